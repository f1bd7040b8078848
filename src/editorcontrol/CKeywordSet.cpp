/*
 * Keeps keywords in the order they were added, finds the one that a text starts with, and tells
 * the owning span when something that affects colouring changes. Each keyword gets a rising order
 * number and is filed under its case-folded name when that name is made of word characters only,
 * else in a separate list of odd names. A lookup searches both and returns the match that comes
 * first in set order. The list owns the keywords while the indexes hold raw pointers, so an index
 * entry has to go before its keyword does. The owner is held weakly, and a set without one works
 * silently.
 */
#include "editorcontrol/CKeywordSet.h"

#include "editorcontrol/AutomationArgs.h"
#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/KeywordFileReader.h"
#include "editorcontrol/OleColor.h"
#include "platform/automation/DispatchTable.h"
#include "platform/ui/Error.h"

#include "editorcontrol/CharClass.h"

#include <algorithm>

namespace quilltext {

namespace {
// A template argument of the file readers: a keyword set, else a type mismatch.
const CKeywordSet& templateArg(const automation::Variant& v) {
    const auto set = std::dynamic_pointer_cast<CKeywordSet>(automation::toObject(v));
    if (!set)
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("KeywordSet.ReadFromFile"),
                              QStringLiteral("Type mismatch"));
    // The reference is good only as long as something besides the local pointer, such as the
    // caller's argument, keeps the set alive.
    return *set;
}
// The key of a plain name: ASCII folded by hand, anything else by Qt's case folding (the
// same folding its case-blind compare uses).
QString foldedKey(QStringView name) {
    // One character beyond ASCII sends the whole name through Qt's folding. The short-word path in
    // lookup repeats the ASCII folding below, so the two must stay alike or names will not be
    // found.
    for (const QChar c : name)
        if (c.unicode() >= 128) return name.toString().toCaseFolded();
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        *out++ = QChar(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }
    return key;
}

// The keyword earlier in set order of two, either of which may be none.
CKeyword* earlier(CKeyword* a, CKeyword* b) {
    if (!a) return b;
    if (!b) return a;
    return a->order() < b->order() ? a : b;
}
}  // namespace

bool CKeywordSet::isPlainName(QStringView name) {
    // An empty name counts as odd, which keeps it out of the index, and as an odd name it never
    // matches.
    if (name.isEmpty()) return false;
    for (const QChar c : name)
        if (!chars::isWordChar(c)) return false;
    return true;
}

CKeywordSet::CKeywordSet(std::weak_ptr<CSpan> owner, bool constraint)
    : m_owner(std::move(owner)), m_constraint(constraint), m_textColor(color::kInherit) {}

CKeywordSet::~CKeywordSet() {
    // Others may still hold a keyword, so its raw pointer to this set is cleared before the set
    // goes.
    for (const auto& k : m_keywords) k->leaveSet();
    if (!m_keywords.empty()) notify();
}

void CKeywordSet::notify() const {
    if (const auto span = m_owner.lock()) span->NotifyChange();
}

// The span is told name by name only if every name is plain and this is no constraint set.
// Otherwise it gets a single general notice: "for" together with an odd name causes one
// NotifyChange and no notice by name.
void CKeywordSet::notifyNames(std::initializer_list<const QString*> names) const {
    const auto span = m_owner.lock();
    if (!span) return;
    bool plain = !m_constraint;
    for (const QString* name : names) plain = plain && isPlainName(*name);
    if (!plain) {
        span->NotifyChange();
        return;
    }
    for (const QString* name : names) span->NotifyKeywordChange(*name);
}

void CKeywordSet::indexAdd(CKeyword* keyword) {
    const QString& name = keyword->Name();
    std::vector<CKeyword*>& list = isPlainName(name) ? m_index[foldedKey(name)] : m_oddNames;
    // Kept in set order: a renamed keyword keeps its place.
    const auto at = std::upper_bound(list.begin(), list.end(), keyword,
                                     [](const CKeyword* a, const CKeyword* b) { return a->order() < b->order(); });
    list.insert(at, keyword);
    // Id 0 means that no id was given. As emplace does not overwrite, the first keyword filed
    // under an id keeps it.
    if (keyword->id() != 0) m_byId.emplace(keyword->id(), keyword);
}

// The name is passed in because a renamed keyword already carries its new one, while its entry
// still stands under the old.
void CKeywordSet::indexRemove(CKeyword* keyword, const QString& name) {
    if (isPlainName(name)) {
        const auto it = m_index.find(foldedKey(name));
        if (it != m_index.end()) {
            std::erase(it->second, keyword);
            // Empty lists are dropped so that lookup can skip the word scan when no plain name is
            // left.
            if (it->second.empty()) m_index.erase(it);
        }
    } else {
        std::erase(m_oddNames, keyword);
    }
    const auto id = m_byId.find(keyword->id());
    // The entry is removed only if it is this keyword's own, since another one may hold the same
    // id.
    if (id != m_byId.end() && id->second == keyword) m_byId.erase(id);
}

void CKeywordSet::erase(CKeyword* keyword) {
    indexRemove(keyword, keyword->Name());
    const auto it = std::find_if(m_keywords.begin(), m_keywords.end(), [&](const auto& k) { return k.get() == keyword; });
    if (it == m_keywords.end()) return;
    // The list may be the last owner, so this copy keeps the keyword alive until release has cut
    // its links.
    const auto held = *it;
    m_keywords.erase(it);
    changed();
    release(held);
}

// Called once the keyword has its new name. Its order number and id stay the same, so it returns
// to its old place among equal names. Both names are reported, because lines with the old one may
// lose their mark and lines with the new one may gain it.
void CKeywordSet::renamed(CKeyword& keyword, const QString& oldName) {
    changed();
    indexRemove(&keyword, oldName);
    indexAdd(&keyword);
    notifyNames({&oldName, &keyword.Name()});
}

void CKeywordSet::setTextUnderline(bool v) {
    m_underline = v;
    notify();
}
// A disabled set keeps its keywords: FindKeyword and GetKeyword then return none, while FindAny
// still sees them.
void CKeywordSet::setEnabled(bool v) {
    m_enabled = v;
    notify();
}
void CKeywordSet::setHyperlinked(bool v) {
    m_hyperlinked = v;
    notify();
}
void CKeywordSet::setTextItalic(bool v) {
    m_italic = v;
    notify();
}
void CKeywordSet::setTextColor(std::uint32_t ole) {
    // A colour that cannot be translated leaves the former one in place, yet the span is told all
    // the same.
    if (const auto rgb = color::translate(ole)) m_textColor = *rgb;
    notify();
}
void CKeywordSet::setMatchCase(bool v) {
    m_matchCase = v;
    notify();
}
void CKeywordSet::setTextBold(bool v) {
    m_weight = v ? 700 : 400;
    notify();
}

// Names are not checked for duplicates. If "for" is added twice, both stay, and lookups return the
// earlier one until it is removed.
std::shared_ptr<CKeyword> CKeywordSet::AddKeyword(const QString& name) {
    auto k = AddKeywordEntry(name);
    notifyNames({&name});
    return k;
}

void CKeywordSet::ReadFromFile(const QString& fileName, const CKeywordSet& templateSet) {
    // A temporary second template without an owner, so formatting it notifies no span. The suffix
    // is set after CopyFormat, which would otherwise overwrite it.
    CKeywordSet lower(std::weak_ptr<CSpan>(), false);
    lower.CopyFormat(templateSet);
    lower.setCompletionSuffix(QStringLiteral("*"));
    ReadFromFileEx(fileName, templateSet, lower);
}

void CKeywordSet::ReadFromFileEx(const QString& fileName, const CKeywordSet& template1, const CKeywordSet& template2) {
    KeywordFileReader reader(*this, template1, template2);
    try {
        reader.Read(fileName);
    } catch (const platform::Error&) {
        // The lines read before the failure stay in the set: the span colours them.
        notify();
        throw;
    }
    notify();
}

// Unpairs both sides, so a peer that stays in the set no longer points to a keyword that left.
void CKeywordSet::release(const std::shared_ptr<CKeyword>& keyword) {
    keyword->leaveSet();
    if (const auto peer = keyword->GetPeerKeyword()) peer->unpair();
    keyword->unpair();
}

void CKeywordSet::RemoveKeyword(const QString& name) {
    // FindAny lets a disabled set lose keywords too. With duplicates, only the first match in set
    // order goes.
    CKeyword* keyword = FindAny(name);
    if (!keyword) {
        notifyNames({&name});  // nothing changes, but the owner is told as for any removal
        return;
    }
    // The name is copied because erase may destroy the keyword, and its case can differ from that
    // of the argument.
    const QString removed = keyword->Name();
    // The lines that show it are relexed by name; with a bound set of keywords whose marks it
    // takes along, every line is.
    const CKeywordSet* bound = keyword->boundSet();
    // This must precede erase, where the keyword may die and its destructor reads the flag.
    if (!bound || bound->keywords().empty()) keyword->setAnnounced();
    erase(keyword);
    notifyNames({&removed});
}

void CKeywordSet::Clear() {
    // The local list keeps the keywords alive while the indexes with their raw pointers are
    // emptied and the pairs are cut. The order counter is not reset, so keywords added later still
    // get higher numbers.
    auto keywords = std::move(m_keywords);
    m_keywords.clear();
    changed();
    m_index.clear();
    m_oddNames.clear();
    m_byId.clear();
    for (const auto& k : keywords) release(k);
    notify();
}

std::shared_ptr<CKeyword> CKeywordSet::AddKeywordPair(const QString& name1, const QString& name2) {
    auto first = AddPairEntry(name1, name2);
    notifyNames({&name1, &name2});
    return first;
}

std::shared_ptr<CKeyword> CKeywordSet::GetKeyword(const QString& name) const {
    CKeyword* k = FindKeyword(name);
    return k ? k->shared_from_this() : nullptr;
}

CKeyword* CKeywordSet::FindKeyword(QStringView text) const { return m_enabled ? lookup(text) : nullptr; }

CKeyword* CKeywordSet::FindAny(QStringView text) const { return lookup(text); }

// Set order decides between plain and odd names, not length. Take the text "for each x", a space
// being no word character: if "for each" was added before "for", it is returned, but if "for" came
// first, the odd names are left at once and "for" wins.
CKeyword* CKeywordSet::lookup(QStringView text) const {
    CKeyword* found = nullptr;
    if (!m_index.empty()) {
        // A plain name matches only the whole word at the start of the text.
        qsizetype w = 0;
        while (w < text.size() && chars::isWordChar(text[w])) ++w;
        if (w > 0) {
            const QStringView word = text.left(w);
            bool ascii = true;
            constexpr qsizetype kShort = 64;
            char16_t buffer[kShort];
            // Words of up to 64 ASCII characters are folded on the stack and looked up without
            // building a string. A longer word, or one with a character beyond ASCII, takes the
            // slower way through foldedKey.
            if (w <= kShort) {
                for (qsizetype i = 0; i < w && ascii; ++i) {
                    const char16_t u = word[i].unicode();
                    ascii = u < 128;
                    buffer[i] = u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u;
                }
            }
            // The index ignores case, so MatchAt decides whether the case fits: with case matching
            // on, "FOR" reaches the list of "for" but is refused there.
            const auto it = w <= kShort && ascii ? m_index.find(QStringView(buffer, w)) : m_index.find(foldedKey(word));
            if (it != m_index.end())
                for (CKeyword* k : it->second)
                    if (k->MatchAt(text, m_matchCase) != 0) {
                        found = k;
                        break;
                    }
        }
    }
    for (CKeyword* k : m_oddNames) {
        // Odd names are kept in set order too, so none after this one could come before the match
        // already found.
        if (found && k->order() > found->order()) break;
        if (k->MatchAt(text, m_matchCase) != 0) return earlier(found, k);
    }
    return found;
}

CKeyword* CKeywordSet::FindKeywordById(int id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

// Adds without telling the span, which is left to the caller, so many entries can share one
// notice. Order and id must be set before indexAdd, which reads both. Only a constraint set whose
// span still lives takes an id here; otherwise it stays 0.
std::shared_ptr<CKeyword> CKeywordSet::AddKeywordEntry(const QString& name) {
    auto k = std::make_shared<CKeyword>(name, this);
    if (m_constraint)
        if (const auto span = m_owner.lock()) k->setId(span->NextKeywordId());
    k->setOrder(m_nextOrder++);
    m_keywords.push_back(k);
    changed();
    indexAdd(k.get());
    return k;
}

std::shared_ptr<CKeyword> CKeywordSet::AddPairEntry(const QString& name1, const QString& name2) {
    auto first = AddKeywordEntry(name1);
    auto second = AddKeywordEntry(name2);
    first->pairWith(second, true);
    second->pairWith(first, false);
    return first;
}

// Takes over look, matching and completion options, but not the keywords, the owner or the
// constraint flag. The span is not told.
void CKeywordSet::CopyFormat(const CKeywordSet& from) {
    m_textColor = from.m_textColor;
    m_weight = from.m_weight;
    m_italic = from.m_italic;
    m_underline = from.m_underline;
    m_hyperlinked = from.m_hyperlinked;
    m_matchCase = from.m_matchCase;
    m_enabled = from.m_enabled;
    m_completion = from.m_completion;
    m_completionSuffix = from.m_completionSuffix;
    m_keywordDescriptions = from.m_keywordDescriptions;
    m_iconId = from.m_iconId;
    m_requiredIconId = from.m_requiredIconId;
    changed();
}

// Cuts this set and the sets bound to its keywords, at any depth, from their span, after which
// their changes notify nobody. If A leads to B and B back to A, the second visit to A returns at
// once.
void CKeywordSet::Detach() {
    if (m_detaching) return;  // bound sets may form a cycle
    m_detaching = true;
    m_owner.reset();
    for (const auto& k : m_keywords)
        if (CKeywordSet* bound = k->boundSet()) bound->Detach();
    m_detaching = false;
}

void CKeywordSet::FillCompletionList(CCompletionList& list) const {
    if (!m_completion) return;
    list.AddKeywords(*this);
    // The column is only switched on here, so a set without descriptions does not turn it off for
    // another set.
    if (m_keywordDescriptions) list.SetDescriptionColumn(true);
}

// The first '^' marks where the caret goes and is cut from the text: "(^)" gives "()" and 1, while
// "()" without a mark gives 2, the end. A lone "*" stands for no text.
int CKeywordSet::SplitSuffix(QString& text) const {
    const qsizetype caret = m_completionSuffix.indexOf(QLatin1Char('^'));
    int result;
    if (caret < 0) {
        text = m_completionSuffix;
        result = static_cast<int>(text.size());
    } else {
        text = m_completionSuffix.left(caret) + m_completionSuffix.mid(caret + 1);
        result = static_cast<int>(caret);
    }
    if (text == QLatin1String("*")) text.clear();
    return result;
}

// The counter runs on for the caller, so several sets can share one sequence: starting at 4, three
// keywords get 5, 6 and 7, and the counter is left at 7.
void CKeywordSet::renumber(int& counter) {
    m_byId.clear();
    for (const auto& k : m_keywords) {
        k->setId(++counter);
        m_byId.emplace(k->id(), k.get());
    }
}

automation::Variant CKeywordSet::invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& a) {
    using automation::Variant;
    using T = CKeywordSet;
    using automation::toBool;
    using automation::toString;
    // Built once and shared by all sets, so the handlers capture nothing and get the set as an
    // argument. Callers use the member numbers, so these must not change; the order of the entries
    // follows no number sequence.
    static const automation::DispatchTable<T> table = [] {
        automation::DispatchTable<T> t;
        t.property(1, [](T& s) -> Variant { return s.KeywordDescriptions(); },
                   [](T& s, const Variant& v) { s.setKeywordDescriptions(toBool(v)); });
        t.property(2, [](T& s) -> Variant { return s.IconID(); },
                   [](T& s, const Variant& v) { s.setIconID(automation::toInt32(v)); });
        t.property(3, [](T& s) -> Variant { return s.RequiredIconID(); },
                   [](T& s, const Variant& v) { s.setRequiredIconID(automation::toInt32(v)); });
        t.property(4, [](T& s) -> Variant { return s.Completion(); },
                   [](T& s, const Variant& v) { s.setCompletion(toBool(v)); });
        t.property(5, [](T& s) -> Variant { return s.TextUnderline(); },
                   [](T& s, const Variant& v) { s.setTextUnderline(toBool(v)); });
        t.property(6, [](T& s) -> Variant { return s.Enabled(); },
                   [](T& s, const Variant& v) { s.setEnabled(toBool(v)); });
        t.property(7, [](T& s) -> Variant { return s.Hyperlinked(); },
                   [](T& s, const Variant& v) { s.setHyperlinked(toBool(v)); });
        t.property(8, [](T& s) -> Variant { return s.TextItalic(); },
                   [](T& s, const Variant& v) { s.setTextItalic(toBool(v)); });
        t.property(9, [](T& s) -> Variant { return s.CompletionSuffix(); },
                   [](T& s, const Variant& v) { s.setCompletionSuffix(toString(v)); });
        t.property(10, [](T& s) -> Variant { return args::fromColor(s.TextColor()); },
                   [](T& s, const Variant& v) { s.setTextColor(args::toColor(v)); });
        t.property(11, [](T& s) -> Variant { return s.MatchCase(); },
                   [](T& s, const Variant& v) { s.setMatchCase(toBool(v)); });
        t.property(12, [](T& s) -> Variant { return s.TextBold(); },
                   [](T& s, const Variant& v) { s.setTextBold(toBool(v)); });
        t.method(13, 1, 1, [](T& s, std::vector<Variant>& a) { return args::object(s.AddKeyword(toString(a[0]))); });
        t.method(14, 1, 1, [](T& s, std::vector<Variant>& a) {
            s.RemoveKeyword(toString(a[0]));
            return Variant();
        });
        t.method(15, 0, 0, [](T& s, std::vector<Variant>&) {
            s.Clear();
            return Variant();
        });
        t.method(16, 2, 2, [](T& s, std::vector<Variant>& a) {
            return args::object(s.AddKeywordPair(toString(a[0]), toString(a[1])));
        });
        t.method(17, 2, 2, [](T& s, std::vector<Variant>& a) {
            // The template is checked before the call, so a wrong type raises the error with the
            // set still unchanged.
            s.ReadFromFile(toString(a[0]), templateArg(a[1]));
            return Variant();
        });
        t.method(19, 3, 3, [](T& s, std::vector<Variant>& a) {
            s.ReadFromFileEx(toString(a[0]), templateArg(a[1]), templateArg(a[2]));
            return Variant();
        });
        t.method(18, 1, 1, [](T& s, std::vector<Variant>& a) { return args::object(s.GetKeyword(toString(a[0]))); });
        return t;
    }();
    return table.invoke(*this, id, kind, a);
}

}  // namespace quilltext
