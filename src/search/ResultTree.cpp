/*
 * Writes search hits and finished-search options as texts joined by a separator, shows them as
 * tree nodes, and parses them back. Each format places the search text among a fixed number of
 * other fields, so the text can hold the separator and still be recovered whole. AddHit builds
 * nodes while a search runs, Finish puts the options on the tree widget as a property, and Options
 * with ParseOptions give them back for a repeat. The root has to exist before anything hangs from
 * it, so AddHit and Finish create it when it is absent.
 */
#include "search/ResultTree.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QStringList>

namespace search {

namespace {

const QString kRoot = QStringLiteral("project");
const char* const kTag = "Tag";

QString flag(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

// Strict inverse of flag: a text other than the two written forms gives no value, which lets both
// parsers refuse a text they did not write.
std::optional<bool> flagOf(const QString& text) {
    if (text == QLatin1String("-1")) return true;
    if (text == QLatin1String("0")) return false;
    return std::nullopt;
}

const QChar kSep(0);

}  // namespace

QString HitRecord::toTag() const {
    // The text goes last because it is the one field that may hold separators. A hit at 12 of
    // length 3 in "tId=7" becomes the fields "tId=7", "12", "3", "0" and the text.
    return QStringList{key, QString::number(position), QString::number(length), flag(comment), text}.join(kSep);
}

std::optional<HitRecord> HitRecord::fromTag(const QString& tag) {
    const QStringList fields = tag.split(kSep);
    // An empty tag splits into one empty field, so a node without a record leaves here.
    if (fields.size() < 5) return std::nullopt;
    HitRecord hit;
    bool okPos = false, okLength = false;
    hit.key = fields[0];
    hit.position = fields[1].toLongLong(&okPos);
    hit.length = fields[2].toLongLong(&okLength);
    const std::optional<bool> comment = flagOf(fields[3]);
    // The search text may itself hold the separator.
    hit.text = fields.mid(4).join(kSep);
    if (!okPos || !okLength || !comment) return std::nullopt;
    hit.comment = *comment;
    return hit;
}

QString ResultTree::ObjectKey(int eObject, std::int32_t lId) {
    // Every kind other than a component shares the "tId=" prefix, so templates and scripts must
    // not have the same Id.
    return (eObject == soComponent ? QStringLiteral("cId=") : QStringLiteral("tId=")) + QString::number(lId);
}

QString ResultTree::ObjectImage(int eObject, int eType, bool bIsExternal) {
    if (eObject == soScript) return QStringLiteral("script");
    if (eObject == soComponent) return bIsExternal ? QStringLiteral("componentexternal") : QStringLiteral("component");
    if (eType != 0)
        return bIsExternal ? QStringLiteral("templateserverscriptexternal") : QStringLiteral("templateserverscript");
    return bIsExternal ? QStringLiteral("templateexternal") : QStringLiteral("template");
}

QString ResultTree::OptionsText(const SearchSummary& s) {
    return QStringList{flag(s.bSearchComponents), flag(s.bSearchTemplates), flag(s.bSearchScripts),
                       flag(s.bSearchComment),    flag(s.bSearchCode),      s.sSearchText,
                       flag(s.bCaseSensitive),    QString::number(s.lCurrentStartId),
                       QString::number(s.eCurrentStartObject)}
        .join(kSep);
}

std::optional<SearchSummary> ResultTree::ParseOptions(const QString& text) {
    QStringList f = text.split(kSep);
    // Five flags, the text and three closing fields make nine. With one separator inside the text
    // there are ten, and f.mid(5, 2) rejoins the two middle pieces.
    if (f.size() < 9) return std::nullopt;
    // A search text holding the separator spans several fields.
    if (f.size() > 9) f = f.mid(0, 5) + QStringList{f.mid(5, f.size() - 8).join(kSep)} + f.mid(f.size() - 3);
    SearchSummary s;
    // Field 5 is the search text, so the sixth flag comes from field 6.
    const std::optional<bool> flags[] = {flagOf(f[0]), flagOf(f[1]), flagOf(f[2]), flagOf(f[3]), flagOf(f[4]), flagOf(f[6])};
    for (const auto& v : flags)
        if (!v) return std::nullopt;
    bool okId = false, okKind = false;
    s.bSearchComponents = *flags[0];
    s.bSearchTemplates = *flags[1];
    s.bSearchScripts = *flags[2];
    s.bSearchComment = *flags[3];
    s.bSearchCode = *flags[4];
    s.sSearchText = f[5];
    s.bCaseSensitive = *flags[5];
    s.lCurrentStartId = f[7].toInt(&okId);
    s.eCurrentStartObject = f[8].toInt(&okKind);
    if (!okId || !okKind) return std::nullopt;
    return s;
}

void ResultTree::Init() {
    m_tree.SetRedraw(false);
    m_tree.Clear();
    m_tree.SetRedraw(true);
    auto root = m_tree.Add(QString(), commoncontrols::tvwLast, kRoot, QStringLiteral("Objects containing:"), kRoot);
    root->setBold(true);
    root->setExpanded(true);
}

void ResultTree::AddHit(const FoundItem& item, const QString& sSearchText) {
    // A hit may arrive on a tree that has no root yet; Init would also drop existing nodes, hence
    // the test.
    if (!m_tree.find(kRoot)) Init();
    const QString key = ObjectKey(item.eObject, item.lId);
    const QString image = ObjectImage(item.eObject, item.eType, item.bIsExternal);
    commoncontrols::Node* object = m_tree.find(key);
    if (!object) object = m_tree.Add(kRoot, commoncontrols::tvwChild, key, item.sName, image).get();
    // The hit node gets an empty key and cannot be looked up; its tag carries the key of its
    // object instead.
    auto hit = m_tree.Add(object, commoncontrols::tvwChild, QString(),
                          QStringLiteral("Pos: ") + QString::number(item.lPos) +
                              (item.bComment ? QStringLiteral(" (comment)") : QString()),
                          image);
    // The count is taken after the new node is added, so the third hit gives "Name (3)".
    object->setText(item.sName + QStringLiteral(" (") + QString::number(object->Children()) + QLatin1Char(')'));
    hit->setTag(HitRecord{key, item.lPos, item.lLength, item.bComment, sSearchText}.toTag());
}

void ResultTree::Finish(const SearchSummary& summary) {
    // The joined text holds at least eight separators, so even a search for nothing leaves Options
    // non-empty.
    m_tree.setProperty(kTag, OptionsText(summary));
    if (!m_tree.find(kRoot)) Init();
    m_tree.find(kRoot)->setText(QStringLiteral("Objects containing \"") + summary.sSearchText + QLatin1Char('"'));
}

QString ResultTree::Options() const { return m_tree.property(kTag).toString(); }

void ResultTree::ClearOptions() { m_tree.setProperty(kTag, QString()); }

void ResultTree::RemoveObject(const QString& sKey) {
    if (sKey.isEmpty() || sKey == kRoot) return;
    if (m_tree.find(sKey)) m_tree.Remove(sKey);
}

}  // namespace search
