#pragma once
// One kind of delimited region of the text with its format, the spans that may open
// inside it and its keyword sets (automation interface ISpan).
#include "platform/automation/IDispatchById.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace quilltext {

class CCompletionList;
class CKeyword;
class CKeywordSet;
class ISpanChangeReceiver;

enum class SpanKind { Custom, Line, Quoted, AttrValue, Default };

class CSpan : public automation::IDispatchById, public std::enable_shared_from_this<CSpan> {
public:
    static constexpr int kMaxAllowedSpans = 64;

    // Spans live in shared pointers: their keyword sets refer back to them.
    static std::shared_ptr<CSpan> Create(SpanKind kind, const QString& startDelimiter, const QString& endDelimiter);
    CSpan(SpanKind kind, const QString& startDelimiter, const QString& endDelimiter);
    ~CSpan() override;
    CSpan(const CSpan&) = delete;
    CSpan& operator=(const CSpan&) = delete;

    const QString& Name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v);
    const QString& StartDelimiter() const { return m_start; }
    void setStartDelimiter(const QString& v);
    const QString& EndDelimiter() const { return m_end; }
    void setEndDelimiter(const QString& v);
    bool TextItalic() const { return m_italic; }
    void setTextItalic(bool v);
    bool TextUnderline() const { return m_underline; }
    void setTextUnderline(bool v);
    // RGB, or color::kInherit for the colour of the enclosing span.
    std::uint32_t TextColor() const { return m_textColor; }
    // Translates an automation colour; an invalid one leaves the colour as it was.
    void setTextColor(std::uint32_t ole);
    bool TextBold() const { return m_weight > 400; }
    void setTextBold(bool v);
    std::shared_ptr<CKeywordSet> CreateConstraintKeywordSet();
    void InhibitNesting(CSpan* span);
    std::shared_ptr<CKeyword> GetKeyword(const QString& name) const;
    std::shared_ptr<CKeywordSet> CreateKeywordSet();
    void InheritTextColor() { m_textColor = 0xFFFFFFFFu; }

    // Matchers over the rest of the line from the scan position; 0 is no match.
    int MatchStart(QStringView text, CKeyword*& constraintKeyword) const;
    int MatchEnd(QStringView text) const;
    CKeyword* LookupForLexer(QStringView text, int id) const;
    CKeyword* FindConstraintKeyword(int id) const;
    bool EndsWithStartDelimiter(const QString& lineText, int offset) const;
    QString GetClosingText(int id) const;
    void FillCompletionList(int id, CCompletionList& list) const;

    // Every registered control is told of every change, however many share the span.
    void AddChangeReceiver(ISpanChangeReceiver* receiver);
    void RemoveChangeReceiver(ISpanChangeReceiver* receiver);
    void NotifyChange();
    // Keywords of this name came or went in one of its keyword sets; span bounds stay.
    void NotifyKeywordChange(const QString& name);
    void RenumberKeywordIds();
    // The id for a new constraint keyword.
    int NextKeywordId();
    // Whether constraint keywords were given ids.
    bool handsOutKeywordIds() const { return m_nextKeywordId > 0; }

    // The spans tried, in order, where this one is in force.
    const std::vector<CSpan*>& allowedSpans() const { return m_allowed; }
    // Appends to the allowed spans unless the list is full.
    void AllowNesting(CSpan* span);
    void ClearAllowedSpans();

    SpanKind kind() const { return m_kind; }
    bool isLineSpan() const { return m_kind == SpanKind::Line; }
    bool isAttrValueSpan() const { return m_kind == SpanKind::AttrValue; }
    int tableIndex() const { return m_tableIndex; }
    void setTableIndex(int index) { m_tableIndex = index; }
    const std::vector<std::shared_ptr<CKeywordSet>>& keywordSets() const { return m_keywordSets; }
    const std::vector<std::shared_ptr<CKeywordSet>>& constraintKeywordSets() const { return m_constraintSets; }

    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override;

private:
    static bool startsWithNoCase(QStringView text, const QString& delimiter, QChar foldedFirst);
    void unlistFrom(CSpan* list);

    SpanKind m_kind;
    std::uint32_t m_textColor;
    int m_weight = 400;
    std::vector<CSpan*> m_allowed;
    // The spans whose allowed lists hold this one, so that none keeps a dangling entry.
    std::vector<CSpan*> m_listedBy;
    int m_nextKeywordId = 0;
    int m_tableIndex = -1;
    std::vector<ISpanChangeReceiver*> m_receivers;
    std::vector<std::shared_ptr<CKeywordSet>> m_constraintSets;
    std::vector<std::shared_ptr<CKeywordSet>> m_keywordSets;
    QString m_name = QStringLiteral("NoName");
    bool m_enabled = true;
    QString m_start;
    QString m_end;
    QChar m_startFolded;
    QChar m_endFolded;
    bool m_italic = false;
    bool m_underline = false;
};

}  // namespace quilltext
