/*
 * Keeps one span's delimiters, format, nesting list and keyword sets, and answers the lexer's
 * questions about where the span opens and closes and which keyword stands at the scan position.
 * The setters defined here store the value and then call NotifyChange, which passes the change to
 * the registered receivers. Nesting is held as raw pointers on both sides, m_allowed in the outer
 * span and m_listedBy in the inner one, so the two lists must change together. Constraint keywords
 * carry small ids that stack entries use to name the keyword that opened a span.
 */
#include "editorcontrol/CSpan.h"

#include "editorcontrol/AutomationArgs.h"
#include "editorcontrol/CharClass.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/ISpanChangeReceiver.h"
#include "editorcontrol/OleColor.h"
#include "editorcontrol/SpanStack.h"
#include "platform/automation/DispatchTable.h"

#include <algorithm>

namespace quilltext {

namespace {
// An empty delimiter yields a null QChar; startsWithNoCase turns empty delimiters away before it
// looks at this character.
QChar foldedFirst(const QString& s) { return s.isEmpty() ? QChar() : s.front().toCaseFolded(); }
}  // namespace

std::shared_ptr<CSpan> CSpan::Create(SpanKind kind, const QString& startDelimiter, const QString& endDelimiter) {
    return std::make_shared<CSpan>(kind, startDelimiter, endDelimiter);
}

CSpan::CSpan(SpanKind kind, const QString& startDelimiter, const QString& endDelimiter)
    : m_kind(kind), m_textColor(color::kInherit), m_start(startDelimiter), m_end(endDelimiter),
      m_startFolded(foldedFirst(startDelimiter)), m_endFolded(foldedFirst(endDelimiter)) {
    // The default span takes table slot 0 at once; the other kinds stay at -1 until setTableIndex
    // is called.
    if (kind == SpanKind::Default) {
        m_name = QStringLiteral("Default Span");
        m_tableIndex = 0;
    }
}

// Unhooks the raw pointers in both directions, so no other span keeps one to this object.
// std::erase drops repeated entries too, since AllowNesting does not filter duplicates. Keyword
// sets are shared and may outlive the span, hence the Detach calls.
CSpan::~CSpan() {
    for (CSpan* list : m_listedBy) std::erase(list->m_allowed, this);
    for (CSpan* allowed : m_allowed) allowed->unlistFrom(this);
    for (const auto& set : m_constraintSets) set->Detach();
    for (const auto& set : m_keywordSets) set->Detach();
}

// Removes a single entry, because AllowNesting adds one per call: a span listed twice by the same
// owner must keep its second back link.
void CSpan::unlistFrom(CSpan* list) {
    const auto it = std::find(m_listedBy.begin(), m_listedBy.end(), list);
    if (it != m_listedBy.end()) m_listedBy.erase(it);
}

void CSpan::setEnabled(bool v) {
    m_enabled = v;
    NotifyChange();
}
void CSpan::setStartDelimiter(const QString& v) {
    m_start = v;
    // The cached first character has to follow the delimiter, or startsWithNoCase would reject
    // matches of the new one.
    m_startFolded = foldedFirst(v);
    NotifyChange();
}
void CSpan::setEndDelimiter(const QString& v) {
    m_end = v;
    m_endFolded = foldedFirst(v);
    NotifyChange();
}
void CSpan::setTextItalic(bool v) {
    m_italic = v;
    NotifyChange();
}
void CSpan::setTextUnderline(bool v) {
    m_underline = v;
    NotifyChange();
}
void CSpan::setTextColor(std::uint32_t ole) {
    if (const auto rgb = color::translate(ole)) m_textColor = *rgb;
    NotifyChange();
}
void CSpan::setTextBold(bool v) {
    m_weight = v ? 700 : 400;
    NotifyChange();
}

std::shared_ptr<CKeywordSet> CSpan::CreateConstraintKeywordSet() {
    // weak_from_this gives a usable reference only while a shared pointer owns the span, which is
    // why spans are made through Create. The flag true marks a constraint set.
    auto set = std::make_shared<CKeywordSet>(weak_from_this(), true);
    m_constraintSets.push_back(set);
    NotifyChange();
    return set;
}

std::shared_ptr<CKeywordSet> CSpan::CreateKeywordSet() {
    auto set = std::make_shared<CKeywordSet>(weak_from_this(), false);
    m_keywordSets.push_back(set);
    NotifyChange();
    return set;
}

// Takes out the first matching entry and its back link. Receivers are told even if the span was
// not listed.
void CSpan::InhibitNesting(CSpan* span) {
    const auto it = std::find(m_allowed.begin(), m_allowed.end(), span);
    if (it != m_allowed.end()) {
        m_allowed.erase(it);
        span->unlistFrom(this);
    }
    NotifyChange();
}

// Position in the list is the order in which spans are tried, so the caller's call order matters.
// The 65th span is dropped silently, before either list is touched, which keeps both sides in
// step. Receivers are not told.
void CSpan::AllowNesting(CSpan* span) {
    if (static_cast<int>(m_allowed.size()) >= kMaxAllowedSpans) return;
    m_allowed.push_back(span);
    span->m_listedBy.push_back(this);
}

void CSpan::ClearAllowedSpans() {
    for (CSpan* allowed : m_allowed) allowed->unlistFrom(this);
    m_allowed.clear();
}

// Ordinary sets are searched before constraint sets, so a name present in both resolves to the
// ordinary keyword.
std::shared_ptr<CKeyword> CSpan::GetKeyword(const QString& name) const {
    for (const auto& set : m_keywordSets)
        if (auto k = set->GetKeyword(name)) return k;
    for (const auto& set : m_constraintSets)
        if (auto k = set->GetKeyword(name)) return k;
    return nullptr;
}

bool CSpan::startsWithNoCase(QStringView text, const QString& delimiter, QChar foldedFirst) {
    if (delimiter.isEmpty() || text.size() < delimiter.size()) return false;
    // Comparing one folded character first spares the full comparison at positions that cannot
    // match.
    if (text.front().toCaseFolded() != foldedFirst) return false;
    return text.left(delimiter.size()).compare(delimiter, Qt::CaseInsensitive) == 0;
}

// Returns the length of the start delimiter alone, even when a constraint keyword was found, so
// that keyword still lies ahead of the scan position. With the delimiter "<" and the text "<b>", n
// is 1 and the sets are searched from "b>".
int CSpan::MatchStart(QStringView text, CKeyword*& constraintKeyword) const {
    constraintKeyword = nullptr;
    if (m_kind == SpanKind::Default || !m_enabled) return 0;
    if (!startsWithNoCase(text, m_start, m_startFolded)) return 0;
    const int n = static_cast<int>(m_start.size());
    // For Custom and Line spans a constraint set makes the keyword compulsory: without a match the
    // delimiter does not open the span. Other kinds open on the delimiter alone, even if they have
    // such sets.
    if ((m_kind == SpanKind::Custom || m_kind == SpanKind::Line) && !m_constraintSets.empty()) {
        const QStringView rest = text.mid(n);
        // The keyword must touch the delimiter, so "< b" opens nothing.
        if (rest.isEmpty() || !chars::isWordChar(rest.front())) return 0;
        for (const auto& set : m_constraintSets) {
            if (CKeyword* k = set->FindKeyword(rest)) {
                constraintKeyword = k;
                return n;
            }
        }
        return 0;
    }
    return n;
}

// Does not look at m_enabled, so a span that is already open can still close after being disabled.
// An empty end delimiter gives 0, no match.
int CSpan::MatchEnd(QStringView text) const {
    if (m_kind == SpanKind::Default) return 0;
    return startsWithNoCase(text, m_end, m_endFolded) ? static_cast<int>(m_end.size()) : 0;
}

CKeyword* CSpan::LookupForLexer(QStringView text, int id) const {
    if (!m_enabled) return nullptr;
    // Words bound to the constraint keyword that opened the span win over the span's own sets. Id
    // 0 means that no such keyword opened it.
    if (id != 0)
        if (CKeyword* c = FindConstraintKeyword(id); c && c->boundSet())
            if (CKeyword* k = c->boundSet()->FindKeyword(text)) return k;
    for (const auto& set : m_keywordSets)
        if (CKeyword* k = set->FindKeyword(text)) return k;
    return nullptr;
}

CKeyword* CSpan::FindConstraintKeyword(int id) const {
    for (const auto& set : m_constraintSets)
        if (CKeyword* k = set->FindKeywordById(id)) return k;
    return nullptr;
}

// The offset is the place just after the delimiter: for "<" and offset 1 in "<a", the character at
// 0 is compared.
bool CSpan::EndsWithStartDelimiter(const QString& lineText, int offset) const {
    const int n = static_cast<int>(m_start.size());
    if (!m_enabled || offset < n || offset > lineText.size()) return false;
    return QStringView(lineText).mid(offset - n, n).compare(m_start, Qt::CaseInsensitive) == 0;
}

// Adds a second line when the opening keyword is the first of a pair. With delimiters "<" and ">"
// and a peer named "/b", the result is ">", a line break, then "</b>".
QString CSpan::GetClosingText(int id) const {
    QString text = m_end;
    if (id > 0)
        if (CKeyword* k = FindConstraintKeyword(id); k && k->isFirstOfPair())
            if (const auto peer = k->GetPeerKeyword())
                text += QStringLiteral("\r\n") + m_start + peer->Name() + m_end;
    return text;
}

void CSpan::FillCompletionList(int id, CCompletionList& list) const {
    // A negative id asks for what may follow the start delimiter, so only constraint keywords are
    // offered. A span without constraint sets falls through to its ordinary ones.
    if (id < 0 && !m_constraintSets.empty()) {
        for (const auto& set : m_constraintSets) set->FillCompletionList(list);
        return;
    }
    for (const auto& set : m_keywordSets) set->FillCompletionList(list);
    if (id > 0)
        if (CKeyword* c = FindConstraintKeyword(id); c && c->boundSet()) c->boundSet()->FillCompletionList(list);
}

// Receivers are not owned and must unregister before they die. One added twice is told twice, and
// each removal takes out one entry.
void CSpan::AddChangeReceiver(ISpanChangeReceiver* receiver) { m_receivers.push_back(receiver); }

void CSpan::RemoveChangeReceiver(ISpanChangeReceiver* receiver) {
    const auto it = std::find(m_receivers.begin(), m_receivers.end(), receiver);
    if (it != m_receivers.end()) m_receivers.erase(it);
}

void CSpan::NotifyChange() {
    const auto receivers = m_receivers;  // a receiver may unregister while told
    for (ISpanChangeReceiver* r : receivers) r->SpanChanged(*this);
}

void CSpan::NotifyKeywordChange(const QString& name) {
    const auto receivers = m_receivers;
    for (ISpanChangeReceiver* r : receivers) r->KeywordChanged(*this, name);
}

// Numbers the constraint keywords afresh, set by set. Lexed marks may still hold the old ids, so
// receivers have to hear of the change.
void CSpan::RenumberKeywordIds() {
    m_nextKeywordId = 0;
    for (const auto& set : m_constraintSets) set->renumber(m_nextKeywordId);
    NotifyChange();
}

// Ids start at 1, as 0 stands for no keyword. At the limit the existing keywords are renumbered
// first, which reclaims ids left by removed ones.
int CSpan::NextKeywordId() {
    if (m_nextKeywordId >= kMaxConstraintId) RenumberKeywordIds();
    return ++m_nextKeywordId;
}

automation::Variant CSpan::invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& a) {
    using automation::Variant;
    using automation::toBool;
    using automation::toString;
    using T = CSpan;
    // Built on the first call and shared by all spans, since the handlers receive the span as an
    // argument. The numbers are what callers pass as id, so an existing one must keep its meaning.
    static const automation::DispatchTable<T> table = [] {
        automation::DispatchTable<T> t;
        t.property(1, [](T& s) -> Variant { return s.Name(); },
                   [](T& s, const Variant& v) { s.setName(toString(v)); });
        t.property(2, [](T& s) -> Variant { return s.Enabled(); },
                   [](T& s, const Variant& v) { s.setEnabled(toBool(v)); });
        t.property(3, [](T& s) -> Variant { return s.StartDelimiter(); },
                   [](T& s, const Variant& v) { s.setStartDelimiter(toString(v)); });
        t.property(4, [](T& s) -> Variant { return s.EndDelimiter(); },
                   [](T& s, const Variant& v) { s.setEndDelimiter(toString(v)); });
        t.property(5, [](T& s) -> Variant { return s.TextItalic(); },
                   [](T& s, const Variant& v) { s.setTextItalic(toBool(v)); });
        t.property(6, [](T& s) -> Variant { return s.TextUnderline(); },
                   [](T& s, const Variant& v) { s.setTextUnderline(toBool(v)); });
        t.property(7, [](T& s) -> Variant { return args::fromColor(s.TextColor()); },
                   [](T& s, const Variant& v) { s.setTextColor(args::toColor(v)); });
        t.property(8, [](T& s) -> Variant { return s.TextBold(); },
                   [](T& s, const Variant& v) { s.setTextBold(toBool(v)); });
        t.method(9, 0, 0, [](T& s, std::vector<Variant>&) { return args::object(s.CreateConstraintKeywordSet()); });
        t.method(10, 1, 1, [](T& s, std::vector<Variant>& a) {
            // An argument that is not a CSpan is ignored and the call still returns an empty
            // value.
            if (const auto other = std::dynamic_pointer_cast<CSpan>(automation::toObject(a[0])))
                s.InhibitNesting(other.get());
            return Variant();
        });
        t.method(11, 1, 1, [](T& s, std::vector<Variant>& a) { return args::object(s.GetKeyword(toString(a[0]))); });
        t.method(12, 0, 0, [](T& s, std::vector<Variant>&) { return args::object(s.CreateKeywordSet()); });
        t.method(13, 0, 0, [](T& s, std::vector<Variant>&) {
            s.InheritTextColor();
            return Variant();
        });
        return t;
    }();
    return table.invoke(*this, id, kind, a);
}

}  // namespace quilltext
