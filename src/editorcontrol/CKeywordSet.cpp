#include "editorcontrol/CKeywordSet.h"

#include "editorcontrol/AutomationArgs.h"
#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/KeywordFileReader.h"
#include "editorcontrol/OleColor.h"
#include "platform/automation/DispatchTable.h"
#include "platform/ui/Error.h"

namespace quilltext {

namespace {
// A template argument of the file readers: a keyword set, else a type mismatch.
const CKeywordSet& templateArg(const automation::Variant& v) {
    const auto set = std::dynamic_pointer_cast<CKeywordSet>(automation::toObject(v));
    if (!set)
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("KeywordSet.ReadFromFile"),
                              QStringLiteral("Type mismatch"));
    return *set;
}
}  // namespace

CKeywordSet::CKeywordSet(std::weak_ptr<CSpan> owner, bool constraint)
    : m_owner(std::move(owner)), m_constraint(constraint), m_textColor(color::kInherit) {}

CKeywordSet::~CKeywordSet() {
    for (const auto& k : m_keywords) k->leaveSet();
    if (!m_keywords.empty()) notify();
}

void CKeywordSet::notify() const {
    if (const auto span = m_owner.lock()) span->NotifyChange();
}

void CKeywordSet::setTextUnderline(bool v) {
    m_underline = v;
    notify();
}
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

std::shared_ptr<CKeyword> CKeywordSet::AddKeyword(const QString& name) {
    auto k = AddKeywordEntry(name);
    notify();
    return k;
}

void CKeywordSet::ReadFromFile(const QString& fileName, const CKeywordSet& templateSet) {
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

void CKeywordSet::release(const std::shared_ptr<CKeyword>& keyword) {
    keyword->leaveSet();
    if (const auto peer = keyword->GetPeerKeyword()) peer->unpair();
    keyword->unpair();
}

void CKeywordSet::RemoveKeyword(const QString& name) {
    for (auto it = m_keywords.begin(); it != m_keywords.end(); ++it) {
        if ((*it)->MatchAt(name, m_matchCase) != 0) {
            const auto keyword = *it;
            m_keywords.erase(it);
            release(keyword);
            break;
        }
    }
    notify();
}

void CKeywordSet::Clear() {
    auto keywords = std::move(m_keywords);
    m_keywords.clear();
    for (const auto& k : keywords) release(k);
    notify();
}

std::shared_ptr<CKeyword> CKeywordSet::AddKeywordPair(const QString& name1, const QString& name2) {
    auto first = AddPairEntry(name1, name2);
    notify();
    return first;
}

std::shared_ptr<CKeyword> CKeywordSet::GetKeyword(const QString& name) const {
    CKeyword* k = FindKeyword(name);
    return k ? k->shared_from_this() : nullptr;
}

CKeyword* CKeywordSet::FindKeyword(QStringView text) const {
    if (!m_enabled) return nullptr;
    for (const auto& k : m_keywords)
        if (k->MatchAt(text, m_matchCase) != 0) return k.get();
    return nullptr;
}

CKeyword* CKeywordSet::FindKeywordById(int id) const {
    for (const auto& k : m_keywords)
        if (k->id() == id) return k.get();
    return nullptr;
}

std::shared_ptr<CKeyword> CKeywordSet::AddKeywordEntry(const QString& name) {
    auto k = std::make_shared<CKeyword>(name, this);
    if (m_constraint)
        if (const auto span = m_owner.lock()) k->setId(span->NextKeywordId());
    m_keywords.push_back(k);
    return k;
}

std::shared_ptr<CKeyword> CKeywordSet::AddPairEntry(const QString& name1, const QString& name2) {
    auto first = AddKeywordEntry(name1);
    auto second = AddKeywordEntry(name2);
    first->pairWith(second, true);
    second->pairWith(first, false);
    return first;
}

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
}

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
    for (const auto& k : m_keywords)
        list.AddItem(k->Name(), k->Description(), k, k->Required() ? m_requiredIconId : m_iconId);
    if (m_keywordDescriptions) list.SetDescriptionColumn(true);
}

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

void CKeywordSet::renumber(int& counter) {
    for (const auto& k : m_keywords) k->setId(++counter);
}

automation::Variant CKeywordSet::invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& a) {
    using automation::Variant;
    using T = CKeywordSet;
    using automation::toBool;
    using automation::toString;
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
