/*
 * Gives C++ callers named, typed members over late-bound automation objects. DispatchRef holds a
 * shared pointer to one object, and the classes derived from it add members but no state of their
 * own. Objects are reached from the top down: an IQuilltext hands out spans, a span hands out
 * keyword sets, a set hands out keywords, and a keyword can be bound to a further set. Copies of a
 * face share one automation object, so a change made through one copy reaches the others.
 */
#pragma once
// Typed faces of the editor control's automation objects, driven late-bound by their
// dispatch ids: the control, its spans, its keyword sets and its keywords. A face holding no
// object raises 91 on every member, as a call on Nothing does.
#include "platform/automation/IDispatchById.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace codeeditor {

// Empty by default. Members of the faces are const even where they change the automation object,
// because constness covers only the pointer held here.
class DispatchRef {
public:
    DispatchRef() = default;
    // Explicit, so a bare pointer does not silently become a face of the wrong kind; the derived
    // classes take it over through their using declarations.
    explicit DispatchRef(std::shared_ptr<automation::IDispatchById> object) : m_object(std::move(object)) {}

    explicit operator bool() const { return m_object != nullptr; }
    const std::shared_ptr<automation::IDispatchById>& object() const { return m_object; }
    // The same automation object (identity, not equality).
    bool sameAs(const DispatchRef& other) const { return m_object == other.m_object; }

protected:
    automation::Variant get(std::int32_t id) const;
    void put(std::int32_t id, automation::Variant value) const;
    automation::Variant call(std::int32_t id, std::vector<automation::Variant> args = {}) const;

private:
    // Shared ownership keeps the object alive while a face holds it. Null stands for Nothing, and
    // sameAs is true for two empty faces.
    std::shared_ptr<automation::IDispatchById> m_object;
};

// Declared ahead because keywords return sets and sets return keywords, both by value.
class IKeywordSet;

class IKeyword : public DispatchRef {
public:
    using DispatchRef::DispatchRef;
    // Returns the face itself, so generic code can write obj->TextColor() for a face as for a
    // smart pointer. The result is not null even for an empty face; test with operator bool
    // instead.
    const IKeyword* operator->() const { return this; }

    QString Tag() const;
    void setTag(const QString& v) const;
    QString Description() const;
    void setDescription(const QString& v) const;
    bool Required() const;
    void setRequired(bool v) const;
    QString Name() const;
    void setName(const QString& v) const;
    IKeywordSet CreateBoundKeywordSet() const;
    IKeywordSet GetBoundKeywordSet() const;
    void SetBoundKeywordSet(const IKeywordSet& set) const;
};

class IKeywordSet : public DispatchRef {
public:
    using DispatchRef::DispatchRef;
    const IKeywordSet* operator->() const { return this; }

    bool KeywordDescriptions() const;
    void setKeywordDescriptions(bool v) const;
    std::int32_t IconID() const;
    void setIconID(std::int32_t v) const;
    std::int32_t RequiredIconID() const;
    void setRequiredIconID(std::int32_t v) const;
    bool Completion() const;
    void setCompletion(bool v) const;
    bool Enabled() const;
    void setEnabled(bool v) const;
    bool Hyperlinked() const;
    void setHyperlinked(bool v) const;
    QString CompletionSuffix() const;
    void setCompletionSuffix(const QString& v) const;
    bool MatchCase() const;
    void setMatchCase(bool v) const;
    bool TextBold() const;
    void setTextBold(bool v) const;
    bool TextItalic() const;
    void setTextItalic(bool v) const;
    bool TextUnderline() const;
    void setTextUnderline(bool v) const;
    std::int32_t TextColor() const;
    void setTextColor(std::int32_t v) const;
    IKeyword AddKeyword(const QString& name) const;
    IKeyword AddKeywordPair(const QString& name, const QString& endName) const;
    void RemoveKeyword(const QString& name) const;
    void Clear() const;
    // Nothing when the set holds no such keyword.
    IKeyword GetKeyword(const QString& name) const;
};

class ISpan : public DispatchRef {
public:
    using DispatchRef::DispatchRef;
    const ISpan* operator->() const { return this; }

    QString Name() const;
    void setName(const QString& v) const;
    bool Enabled() const;
    void setEnabled(bool v) const;
    QString StartDelimiter() const;
    void setStartDelimiter(const QString& v) const;
    QString EndDelimiter() const;
    void setEndDelimiter(const QString& v) const;
    // The formatting templates in SyntaxSettings.h use the four Text members and their setters by
    // name, so they must stay spelled alike here and in IKeywordSet.
    bool TextBold() const;
    void setTextBold(bool v) const;
    bool TextItalic() const;
    void setTextItalic(bool v) const;
    bool TextUnderline() const;
    void setTextUnderline(bool v) const;
    std::int32_t TextColor() const;
    void setTextColor(std::int32_t v) const;
    IKeywordSet CreateConstraintKeywordSet() const;
    IKeywordSet CreateKeywordSet() const;
    void InhibitNesting(const ISpan& inner) const;
    void InheritTextColor() const;
};

class IQuilltext : public DispatchRef {
public:
    using DispatchRef::DispatchRef;
    const IQuilltext* operator->() const { return this; }

    QString Text() const;
    void setText(const QString& v) const;
    std::int16_t TabSpacing() const;
    // The argument is narrowed to 16 bits before the call, so keep it within -32768 to 32767.
    void setTabSpacing(std::int16_t v) const;
    std::int16_t FontSize() const;
    void setFontSize(std::int16_t v) const;
    std::int32_t ForeColor() const;
    void setForeColor(std::int32_t v) const;
    void setLockColor(std::int32_t v) const;
    ISpan GetDefaultSpan() const;
    void SetDefaultSpan(const ISpan& span) const;
    void ResetSpans() const;
    ISpan DefineCustomSpan(const QString& start, const QString& end) const;
    ISpan DefineQuotedSpan(const QString& delimiter) const;
    ISpan DefineLineSpan(const QString& start) const;
    ISpan DefineAttrValueSpan(const QString& start) const;
    std::int32_t DefineIcon(const QImage& picture, std::int32_t maskColor) const;
    void UseSpansFrom(const IQuilltext& other) const;
};

}  // namespace codeeditor
