#pragma once
// A list of keywords sharing one format and one set of switches (automation interface
// IKeywordSet). Owned by a span, or bound to a keyword; changes are told to the owner span.
#include "platform/automation/IDispatchById.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quilltext {

class CCompletionList;
class CKeyword;
class CSpan;

class CKeywordSet : public automation::IDispatchById, public std::enable_shared_from_this<CKeywordSet> {
public:
    CKeywordSet(std::weak_ptr<CSpan> owner, bool constraint);
    ~CKeywordSet() override;

    bool KeywordDescriptions() const { return m_keywordDescriptions; }
    void setKeywordDescriptions(bool v) {
        m_keywordDescriptions = v;
        changed();
    }
    std::int32_t IconID() const { return m_iconId; }
    void setIconID(std::int32_t v) {
        m_iconId = v;
        changed();
    }
    std::int32_t RequiredIconID() const { return m_requiredIconId; }
    void setRequiredIconID(std::int32_t v) {
        m_requiredIconId = v;
        changed();
    }
    bool Completion() const { return m_completion; }
    void setCompletion(bool v) {
        m_completion = v;
        changed();
    }
    bool TextUnderline() const { return m_underline; }
    void setTextUnderline(bool v);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v);
    bool Hyperlinked() const { return m_hyperlinked; }
    void setHyperlinked(bool v);
    bool TextItalic() const { return m_italic; }
    void setTextItalic(bool v);
    const QString& CompletionSuffix() const { return m_completionSuffix; }
    void setCompletionSuffix(const QString& v) { m_completionSuffix = v; }
    // RGB, or color::kInherit for the colour of the span in force.
    std::uint32_t TextColor() const { return m_textColor; }
    // Translates an automation colour; an invalid one leaves the colour as it was.
    void setTextColor(std::uint32_t ole);
    bool MatchCase() const { return m_matchCase; }
    void setMatchCase(bool v);
    bool TextBold() const { return m_weight > 400; }
    void setTextBold(bool v);

    std::shared_ptr<CKeyword> AddKeyword(const QString& name);
    void RemoveKeyword(const QString& name);
    void Clear();
    std::shared_ptr<CKeyword> AddKeywordPair(const QString& name1, const QString& name2);
    std::shared_ptr<CKeyword> GetKeyword(const QString& name) const;
    // Append the keywords of a keyword text file; the bound sets made take the format of the
    // templates (ReadFromFile: below the item lists a copy of Template that completes nothing).
    void ReadFromFile(const QString& fileName, const CKeywordSet& templateSet);
    void ReadFromFileEx(const QString& fileName, const CKeywordSet& template1, const CKeywordSet& template2);

    // The first keyword, in set order, whose name starts the text as a whole word; none when
    // disabled. Found through the index, not by comparing every keyword.
    CKeyword* FindKeyword(QStringView text) const;
    // The same rule whatever Enabled says.
    CKeyword* FindAny(QStringView text) const;
    CKeyword* FindKeywordById(int id) const;
    std::shared_ptr<CKeyword> AddKeywordEntry(const QString& name);
    std::shared_ptr<CKeyword> AddPairEntry(const QString& name1, const QString& name2);
    void CopyFormat(const CKeywordSet& from);
    void Detach();
    void FillCompletionList(CCompletionList& list) const;
    // The completion suffix without its caret mark, and where the caret goes.
    int SplitSuffix(QString& text) const;

    const std::vector<std::shared_ptr<CKeyword>>& keywords() const { return m_keywords; }
    bool isConstraint() const { return m_constraint; }
    std::shared_ptr<CSpan> ownerSpan() const { return m_owner.lock(); }
    // Gives every keyword the next id of the counter (constraint sets).
    void renumber(int& counter);
    // A keyword of the set was renamed: the index follows, and the lines that show either
    // name are coloured again.
    void renamed(CKeyword& keyword, const QString& oldName);
    // A name made only of word characters: such a keyword can stand only for the whole word
    // that starts the text, and its lookup is one probe of the index.
    static bool isPlainName(QStringView name);
    // Moves at every change of what a completion list shows of the set (its keywords, their
    // names, descriptions and required flags, its images and switches), to a number no set
    // had before: a list made of the same sets at the same revisions shows the same rows.
    std::uint64_t revision() const { return m_revision; }
    // Every such change moves it; a keyword tells its set of a new description or required flag.
    void changed() { m_revision = ++s_revisions; }

    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override;

private:
    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(QStringView v) const { return qHash(v); }
    };
    struct ViewEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };

    void notify() const;
    // Tells the owner span that keywords of these names came or went; a change that can move
    // span bounds (a constraint set, a name that is not a plain word) relexes everything.
    void notifyNames(std::initializer_list<const QString*> names) const;
    void release(const std::shared_ptr<CKeyword>& keyword);
    void indexAdd(CKeyword* keyword);
    void indexRemove(CKeyword* keyword, const QString& name);
    void erase(CKeyword* keyword);
    CKeyword* lookup(QStringView text) const;

    // The index: case-folded plain name to its keywords in set order; every other name in a
    // short list of its own, also in set order.
    std::unordered_map<QString, std::vector<CKeyword*>, ViewHash, ViewEqual> m_index;
    std::vector<CKeyword*> m_oddNames;
    std::unordered_map<int, CKeyword*> m_byId;
    std::uint64_t m_nextOrder = 0;
    inline static std::uint64_t s_revisions = 0;
    std::uint64_t m_revision = ++s_revisions;

    std::weak_ptr<CSpan> m_owner;
    bool m_constraint;
    bool m_matchCase = false;
    std::uint32_t m_textColor;
    int m_weight = 400;
    std::vector<std::shared_ptr<CKeyword>> m_keywords;
    bool m_keywordDescriptions = false;
    std::int32_t m_iconId = -1;
    std::int32_t m_requiredIconId = -1;
    bool m_completion = true;
    bool m_underline = false;
    bool m_enabled = true;
    bool m_hyperlinked = false;
    bool m_italic = false;
    QString m_completionSuffix;
    bool m_detaching = false;
};

}  // namespace quilltext
