/*
 * Turns typed C++ calls into calls by number on the editor control's automation interface. A
 * wrapper picks a dispatch id, packs its arguments into variants and goes through one of three
 * gateways, get, put or call, which check that the handle holds an object before invoking it.
 * Results come back as variants, and the wrapper converts them to a string, number, flag or
 * another handle. The wrappers keep no copy of a value, so a getter asks the control again each
 * time. Keyword sets and spans come from calls on other handles, so work starts from the editor
 * handle and moves inward.
 */
#include "codeeditor/syntax/EditorObjects.h"

#include "platform/ui/Error.h"

namespace codeeditor {

using automation::Invoke;
using automation::Variant;

namespace {

// Dispatch ids of the control's automation interface.
namespace id {
namespace keyword {
// The ids count per interface, so Name is 3 here but 1 for a span; the nested namespaces keep them
// apart. An id must match the control's own numbering, and the gaps in the sequence are not free
// to be filled.
constexpr int Tag = 1, Description = 2, Required = 3, Name = 4, CreateBound = 5, GetBound = 7, SetBound = 9;
}
namespace set {
// Listed by id, not by meaning: the four text styles are 5, 8, 10 and 12. A wrong id still
// compiles, because the gateways take any number.
constexpr int Descriptions = 1, IconID = 2, RequiredIconID = 3, Completion = 4, Underline = 5, Enabled = 6,
              Hyperlinked = 7, Italic = 8, Suffix = 9, Color = 10, MatchCase = 11, Bold = 12, AddKeyword = 13,
              RemoveKeyword = 14, Clear = 15, AddKeywordPair = 16, GetKeyword = 18;
}
namespace span {
// CreateConstraint and CreateSet both yield a keyword set, so the compiler cannot notice if 9 and
// 12 are swapped.
constexpr int Name = 1, Enabled = 2, Start = 3, End = 4, Italic = 5, Underline = 6, Color = 7, Bold = 8,
              CreateConstraint = 9, Inhibit = 10, CreateSet = 12, Inherit = 13;
}
namespace editor {
// The negative ids are the standard automation ids for stock properties, -517 for text and -513
// for foreground colour; the positive ones are the control's own.
constexpr int Text = -517, LockColor = 3, TabSpacing = 4, FontSize = 6, ForeColor = -513, GetDefaultSpan = 11, ResetSpans = 18,
              DefineCustom = 21, DefineQuoted = 22, DefineLine = 23, DefineIcon = 26, DefineAttrValue = 30,
              SetDefaultSpan = 32, UseSpansFrom = 35;
}
}  // namespace id

// Wraps the object carried by a result in the handle type the caller names. Nothing here checks
// that the object really is of that kind, so T must agree with the id that was called.
template <typename T>
T objectOf(const Variant& v) {
    return T(automation::toObject(v));
}

}  // namespace

// An unset handle raises the "object variable not set" error instead of dereferencing null, so
// callers can handle it like other platform errors.
Variant DispatchRef::get(std::int32_t id) const {
    if (!m_object)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("Quilltext"),
                              QStringLiteral("Object variable or With block variable not set"));
    // A property read takes no arguments, but invoke still expects a list.
    std::vector<Variant> none;
    return m_object->invoke(id, Invoke::Get, none);
}

// Writes one property. For example, setFontSize(10) becomes put(6, 10), which invokes id 6 in Put
// mode with the one-element list {10}. The mode is what separates this from a read, since both use
// the same id.
void DispatchRef::put(std::int32_t id, Variant value) const {
    if (!m_object)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("Quilltext"),
                              QStringLiteral("Object variable or With block variable not set"));
    std::vector<Variant> args{std::move(value)};
    m_object->invoke(id, Invoke::Put, args);
}

// Runs a method and returns its raw result; wrappers that return void drop it. Arguments must
// already be in the order the control expects.
Variant DispatchRef::call(std::int32_t id, std::vector<Variant> args) const {
    if (!m_object)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("Quilltext"),
                              QStringLiteral("Object variable or With block variable not set"));
    return m_object->invoke(id, Invoke::Method, args);
}

// Keyword.
QString IKeyword::Tag() const { return automation::toString(get(id::keyword::Tag)); }
// Setters are const because they change the control's object, not the handle that refers to it.
void IKeyword::setTag(const QString& v) const { put(id::keyword::Tag, v); }
QString IKeyword::Description() const { return automation::toString(get(id::keyword::Description)); }
void IKeyword::setDescription(const QString& v) const { put(id::keyword::Description, v); }
bool IKeyword::Required() const { return automation::toBool(get(id::keyword::Required)); }
void IKeyword::setRequired(bool v) const { put(id::keyword::Required, v); }
QString IKeyword::Name() const { return automation::toString(get(id::keyword::Name)); }
void IKeyword::setName(const QString& v) const { put(id::keyword::Name, v); }
IKeywordSet IKeyword::CreateBoundKeywordSet() const { return objectOf<IKeywordSet>(call(id::keyword::CreateBound)); }
IKeywordSet IKeyword::GetBoundKeywordSet() const { return objectOf<IKeywordSet>(call(id::keyword::GetBound)); }
// Although it reads like a property, the bound set is written by a method call with its own id, 9,
// while reading uses 7. The check in call covers this keyword's handle, not the set passed in.
void IKeyword::SetBoundKeywordSet(const IKeywordSet& set) const {
    call(id::keyword::SetBound, {Variant(set.object())});
}

// Keyword set.
bool IKeywordSet::KeywordDescriptions() const { return automation::toBool(get(id::set::Descriptions)); }
void IKeywordSet::setKeywordDescriptions(bool v) const { put(id::set::Descriptions, v); }
std::int32_t IKeywordSet::IconID() const { return automation::toInt32(get(id::set::IconID)); }
void IKeywordSet::setIconID(std::int32_t v) const { put(id::set::IconID, v); }
std::int32_t IKeywordSet::RequiredIconID() const { return automation::toInt32(get(id::set::RequiredIconID)); }
void IKeywordSet::setRequiredIconID(std::int32_t v) const { put(id::set::RequiredIconID, v); }
bool IKeywordSet::Completion() const { return automation::toBool(get(id::set::Completion)); }
void IKeywordSet::setCompletion(bool v) const { put(id::set::Completion, v); }
bool IKeywordSet::Enabled() const { return automation::toBool(get(id::set::Enabled)); }
void IKeywordSet::setEnabled(bool v) const { put(id::set::Enabled, v); }
bool IKeywordSet::Hyperlinked() const { return automation::toBool(get(id::set::Hyperlinked)); }
void IKeywordSet::setHyperlinked(bool v) const { put(id::set::Hyperlinked, v); }
QString IKeywordSet::CompletionSuffix() const { return automation::toString(get(id::set::Suffix)); }
void IKeywordSet::setCompletionSuffix(const QString& v) const { put(id::set::Suffix, v); }
bool IKeywordSet::MatchCase() const { return automation::toBool(get(id::set::MatchCase)); }
void IKeywordSet::setMatchCase(bool v) const { put(id::set::MatchCase, v); }
bool IKeywordSet::TextBold() const { return automation::toBool(get(id::set::Bold)); }
void IKeywordSet::setTextBold(bool v) const { put(id::set::Bold, v); }
bool IKeywordSet::TextItalic() const { return automation::toBool(get(id::set::Italic)); }
void IKeywordSet::setTextItalic(bool v) const { put(id::set::Italic, v); }
bool IKeywordSet::TextUnderline() const { return automation::toBool(get(id::set::Underline)); }
void IKeywordSet::setTextUnderline(bool v) const { put(id::set::Underline, v); }
std::int32_t IKeywordSet::TextColor() const { return automation::toInt32(get(id::set::Color)); }
// Colours travel as signed 32-bit numbers, so one with the top bit set is negative: 0x80000005 is
// -2147483643. Compare bits or equality, not size.
void IKeywordSet::setTextColor(std::int32_t v) const { put(id::set::Color, v); }
IKeyword IKeywordSet::AddKeyword(const QString& name) const {
    return objectOf<IKeyword>(call(id::set::AddKeyword, {Variant(name)}));
}
// The name goes first and the end name second; both are strings, so a swap would compile.
IKeyword IKeywordSet::AddKeywordPair(const QString& name, const QString& endName) const {
    return objectOf<IKeyword>(call(id::set::AddKeywordPair, {Variant(name), Variant(endName)}));
}
void IKeywordSet::RemoveKeyword(const QString& name) const { call(id::set::RemoveKeyword, {Variant(name)}); }
void IKeywordSet::Clear() const { call(id::set::Clear); }
IKeyword IKeywordSet::GetKeyword(const QString& name) const {
    return objectOf<IKeyword>(call(id::set::GetKeyword, {Variant(name)}));
}

// Span.
QString ISpan::Name() const { return automation::toString(get(id::span::Name)); }
void ISpan::setName(const QString& v) const { put(id::span::Name, v); }
bool ISpan::Enabled() const { return automation::toBool(get(id::span::Enabled)); }
void ISpan::setEnabled(bool v) const { put(id::span::Enabled, v); }
QString ISpan::StartDelimiter() const { return automation::toString(get(id::span::Start)); }
void ISpan::setStartDelimiter(const QString& v) const { put(id::span::Start, v); }
QString ISpan::EndDelimiter() const { return automation::toString(get(id::span::End)); }
void ISpan::setEndDelimiter(const QString& v) const { put(id::span::End, v); }
bool ISpan::TextBold() const { return automation::toBool(get(id::span::Bold)); }
void ISpan::setTextBold(bool v) const { put(id::span::Bold, v); }
bool ISpan::TextItalic() const { return automation::toBool(get(id::span::Italic)); }
void ISpan::setTextItalic(bool v) const { put(id::span::Italic, v); }
bool ISpan::TextUnderline() const { return automation::toBool(get(id::span::Underline)); }
void ISpan::setTextUnderline(bool v) const { put(id::span::Underline, v); }
std::int32_t ISpan::TextColor() const { return automation::toInt32(get(id::span::Color)); }
void ISpan::setTextColor(std::int32_t v) const { put(id::span::Color, v); }
IKeywordSet ISpan::CreateConstraintKeywordSet() const { return objectOf<IKeywordSet>(call(id::span::CreateConstraint)); }
IKeywordSet ISpan::CreateKeywordSet() const { return objectOf<IKeywordSet>(call(id::span::CreateSet)); }
// The receiver and the argument have different roles: this span gets the call and inner is only
// passed along.
void ISpan::InhibitNesting(const ISpan& inner) const { call(id::span::Inhibit, {Variant(inner.object())}); }
void ISpan::InheritTextColor() const { call(id::span::Inherit); }

// Control.
QString IQuilltext::Text() const { return automation::toString(get(id::editor::Text)); }
void IQuilltext::setText(const QString& v) const { put(id::editor::Text, v); }
std::int16_t IQuilltext::TabSpacing() const { return automation::toInt16(get(id::editor::TabSpacing)); }
// The value is 16 bits wide, so a caller's larger int is narrowed before it gets here: 40000 would
// arrive as -25536.
void IQuilltext::setTabSpacing(std::int16_t v) const { put(id::editor::TabSpacing, v); }
std::int16_t IQuilltext::FontSize() const { return automation::toInt16(get(id::editor::FontSize)); }
void IQuilltext::setFontSize(std::int16_t v) const { put(id::editor::FontSize, v); }
std::int32_t IQuilltext::ForeColor() const { return automation::toInt32(get(id::editor::ForeColor)); }
void IQuilltext::setForeColor(std::int32_t v) const { put(id::editor::ForeColor, v); }
void IQuilltext::setLockColor(std::int32_t v) const { put(id::editor::LockColor, v); }
ISpan IQuilltext::GetDefaultSpan() const { return objectOf<ISpan>(call(id::editor::GetDefaultSpan)); }
// Hands over the span's underlying object, not the C++ handle, since a variant carries the
// automation object.
void IQuilltext::SetDefaultSpan(const ISpan& span) const { call(id::editor::SetDefaultSpan, {Variant(span.object())}); }
void IQuilltext::ResetSpans() const { call(id::editor::ResetSpans); }
ISpan IQuilltext::DefineCustomSpan(const QString& start, const QString& end) const {
    return objectOf<ISpan>(call(id::editor::DefineCustom, {Variant(start), Variant(end)}));
}
ISpan IQuilltext::DefineQuotedSpan(const QString& delimiter) const {
    return objectOf<ISpan>(call(id::editor::DefineQuoted, {Variant(delimiter)}));
}
ISpan IQuilltext::DefineLineSpan(const QString& start) const {
    return objectOf<ISpan>(call(id::editor::DefineLine, {Variant(start)}));
}
ISpan IQuilltext::DefineAttrValueSpan(const QString& start) const {
    return objectOf<ISpan>(call(id::editor::DefineAttrValue, {Variant(start)}));
}
// Unlike the span definitions, this returns a plain number rather than a handle, so the result is
// converted with toInt32 and not objectOf.
std::int32_t IQuilltext::DefineIcon(const QImage& picture, std::int32_t maskColor) const {
    return automation::toInt32(call(id::editor::DefineIcon, {Variant(picture), Variant(maskColor)}));
}
// This editor receives the call and other is the source, so the direction matters.
void IQuilltext::UseSpansFrom(const IQuilltext& other) const {
    call(id::editor::UseSpansFrom, {Variant(other.object())});
}

}  // namespace codeeditor
