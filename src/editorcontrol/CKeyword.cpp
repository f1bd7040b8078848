/*
 * Keeps one keyword's data, tests whether a text starts with its name, and exposes both to
 * automation by member number. Changes to the name, description or required flag are stored first
 * and then reported to the holding set, which a keyword knows by a raw pointer that the set clears
 * when the keyword leaves it. A keyword outside a set still works, but its changes are reported to
 * nobody.
 */
#include "editorcontrol/CKeyword.h"

#include "editorcontrol/AutomationArgs.h"
#include "editorcontrol/CharClass.h"
#include "editorcontrol/CKeywordSet.h"
#include "platform/automation/DispatchTable.h"

namespace quilltext {

CKeyword::CKeyword(const QString& name, CKeywordSet* set) : m_name(name), m_set(set) {}

CKeyword::~CKeyword() {
    // A keyword whose set did not announce its removal raises the count here, even when it dies
    // long after leaving the set.
    if (!m_announced) ++s_destroyed;
}

void CKeyword::setName(const QString& v) {
    if (v == m_name) return;
    // The set files keywords by name, so it needs the old name to find the index entry and reads
    // the new one from the keyword itself.
    const QString old = m_name;
    m_name = v;
    if (m_set) m_set->renamed(*this, old);
}

void CKeyword::setDescription(const QString& v) {
    if (v == m_description) return;
    m_description = v;
    if (m_set) m_set->changed();
}

void CKeyword::setRequired(bool v) {
    if (v == m_required) return;
    m_required = v;
    if (m_set) m_set->changed();
}

std::shared_ptr<CKeywordSet> CKeyword::CreateBoundKeywordSet() {
    if (!m_bound) {
        std::weak_ptr<CSpan> owner;
        if (m_set) owner = m_set->ownerSpan();
        m_bound = std::make_shared<CKeywordSet>(owner, false);
    }
    return m_bound;
}

std::shared_ptr<CKeywordSet> CKeyword::GetKeywordSet() const {
    return m_set ? m_set->shared_from_this() : nullptr;
}

void CKeyword::SetBoundKeywordSet(std::shared_ptr<CKeywordSet> set) { m_bound = std::move(set); }

// For the name "for", the text "for(" gives 3 and "form" gives 0, because a word character
// follows. An empty name also gives 0, so it never matches.
int CKeyword::MatchAt(QStringView text, bool matchCase) const {
    const qsizetype n = m_name.size();
    if (text.size() < n) return 0;
    if (text.size() > n && chars::isWordChar(text[n])) return 0;
    if (QStringView(m_name).compare(text.left(n), matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
        return 0;
    return static_cast<int>(n);
}

// Each side holds the other weakly, so a pair does not keep itself alive.
void CKeyword::pairWith(const std::shared_ptr<CKeyword>& peer, bool first) {
    m_peer = peer;
    m_firstOfPair = first;
}

void CKeyword::unpair() {
    m_peer.reset();
    m_firstOfPair = false;
}

automation::Variant CKeyword::invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& a) {
    using automation::Variant;
    using T = CKeyword;
    static const automation::DispatchTable<T> table = [] {
        automation::DispatchTable<T> t;
        t.property(1, [](T& k) -> Variant { return k.Tag(); },
                   [](T& k, const Variant& v) { k.setTag(automation::toString(v)); });
        t.property(2, [](T& k) -> Variant { return k.Description(); },
                   [](T& k, const Variant& v) { k.setDescription(automation::toString(v)); });
        t.property(3, [](T& k) -> Variant { return k.Required(); },
                   [](T& k, const Variant& v) { k.setRequired(automation::toBool(v)); });
        t.property(4, [](T& k) -> Variant { return k.Name(); },
                   [](T& k, const Variant& v) { k.setName(automation::toString(v)); });
        t.method(5, 0, 0, [](T& k, std::vector<Variant>&) { return args::object(k.CreateBoundKeywordSet()); });
        t.method(6, 0, 0, [](T& k, std::vector<Variant>&) { return args::object(k.GetPeerKeyword()); });
        t.method(7, 0, 0, [](T& k, std::vector<Variant>&) { return args::object(k.GetBoundKeywordSet()); });
        t.method(8, 0, 0, [](T& k, std::vector<Variant>&) { return args::object(k.GetKeywordSet()); });
        t.method(9, 0, 1, [](T& k, std::vector<Variant>& a) {
            // Without an argument, or with an object that is no keyword set, the bound set is
            // taken away.
            k.SetBoundKeywordSet(a.empty() ? nullptr : std::dynamic_pointer_cast<CKeywordSet>(automation::toObject(a[0])));
            return Variant();
        });
        return t;
    }();
    return table.invoke(*this, id, kind, a);
}

}  // namespace quilltext
