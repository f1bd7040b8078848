/*
 * Carries the expanded state of tree nodes to and from the project's tables. A folder node is
 * found by a four-letter key prefix plus its row's Id, while the five sections share one settings
 * row whose text is parsed and formatted here. RestoreTreeState reads both kinds and SaveTreeState
 * writes both. The work moves the cursors of the project's recordsets and does not put them back.
 */
#include "tree/FolderState.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/settings/SettingsText.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/LookupLists.h"

namespace tree {

using commoncontrols::Node;

// Flag i of the setting belongs to key i, so reordering these would give stored states to the
// wrong sections.
const std::array<QString, 5> kSectionKeys{QStringLiteral("templates"), QStringLiteral("make"),
                                          QStringLiteral("components"), QStringLiteral("resources"),
                                          QStringLiteral("databases")};

namespace {
// A string of one character with code 0, not an empty string, so joining and splitting have a real
// separator.
const QString kNul(QChar(0));
const QString kSettingKey = QStringLiteral("RootFolderSetting");

QString defaultSetting() {
    QStringList parts;
    for (int i = 0; i < 5; ++i) parts << QStringLiteral("False");
    return parts.join(kNul);
}
}  // namespace

// A null value is turned into empty text, so it takes the same default as a missing row.
QString GetRootFolderSetting(lvengine::EngineProject& project) {
    try {
        dao::Recordset& rs = *project.Settings();
        rs.setIndex(QStringLiteral("IndexKey"));
        rs.Seek(QStringLiteral("="), {kSettingKey});
        if (rs.NoMatch()) return defaultSetting();
        const QVariant v = rs.Fields(QStringLiteral("Value")).Value();
        const QString text = v.isNull() ? QString() : v.toString();
        return text.isEmpty() ? defaultSetting() : text;
    } catch (const platform::Error&) {
        return defaultSetting();
    }
}

std::array<bool, 5> ParseRootFolderSetting(const QString& value) {
    std::array<bool, 5> flags{};
    for (int i = 0; i < 5; ++i) {
        // Fields are asked for as 1 to 5, while the flags are indexed 0 to 4.
        const QString field = vellumkit::VellumUtility::Field(value, i + 1, kNul);
        try {
            flags[static_cast<std::size_t>(i)] = platform::settings::SettingsText::toBool(field);
        } catch (const platform::Error&) {
            // Catching inside the loop lets one bad field read as collapsed without losing the
            // other four.
            flags[static_cast<std::size_t>(i)] = false;
        }
    }
    return flags;
}

// Flags true, false, false, true, false become -1, 0, 0, -1, 0 with four separators between them.
QString FormatRootFolderSetting(const std::array<bool, 5>& flags) {
    QStringList parts;
    for (bool f : flags) parts << (f ? QStringLiteral("-1") : QStringLiteral("0"));
    return parts.join(kNul);
}

void SetFolderExpandedStatus(TreeView& tree, dao::Recordset& folders, const QString& sKeyPrefix) {
    if (modShared::IsRecordsetEmpty(folders)) return;
    for (; !folders.Eof(); folders.MoveNext()) {
        Node* node = tree.find(sKeyPrefix + QString::number(folders.Fields(QStringLiteral("Id")).Value().toInt()));
        if (!node) continue;
        const QVariant v = folders.Fields(QStringLiteral("Expanded")).Value();
        // A null Expanded counts as collapsed.
        node->setExpanded(!v.isNull() && v.toBool());
    }
}

void RestoreTreeState(TreeView& tree, lvengine::EngineProject& project) {
    SetFolderExpandedStatus(tree, *project.MakeFolders(), QStringLiteral("mapm"));
    SetFolderExpandedStatus(tree, *project.TemplateFolders(), QStringLiteral("mapt"));
    SetFolderExpandedStatus(tree, *project.ComponentFolders(), QStringLiteral("mapc"));
    SetFolderExpandedStatus(tree, *project.ResourceFolders(), QStringLiteral("mapp"));
    const std::array<bool, 5> flags = ParseRootFolderSetting(GetRootFolderSetting(project));
    for (std::size_t i = 0; i < kSectionKeys.size(); ++i)
        if (Node* n = tree.find(kSectionKeys[i])) n->setExpanded(flags[i]);
}

void SaveTreeState(TreeView& tree, lvengine::EngineProject& project) {
    try {
        // Nodes are numbered from 1, so the loop includes Count itself.
        for (int i = 1; i <= tree.Count(); ++i) {
            Node* n = tree.Nodes(i).get();
            const QString& key = n->Key();
            std::shared_ptr<dao::Recordset> table;
            if (key.startsWith(u"mapm"))
                table = project.MakeFolders();
            else if (key.startsWith(u"mapt"))
                table = project.TemplateFolders();
            else if (key.startsWith(u"mapp"))
                table = project.ResourceFolders();
            else if (key.startsWith(u"mapc"))
                table = project.ComponentFolders();
            else
                continue;
            // The prefix is four characters long, so "mapt12" leaves Id 12 for the template
            // folders. A platform::Error while storing is caught inside StoreFolderExpanded, and
            // the loop goes on with the next node.
            StoreFolderExpanded(*table, key.mid(4).toInt(), n->Expanded());
        }
        std::array<bool, 5> flags{};
        for (std::size_t i = 0; i < kSectionKeys.size(); ++i) {
            Node* n = tree.find(kSectionKeys[i]);
            // Without all five sections the setting is left as it was, rather than storing an
            // absent one as collapsed. The folder rows have already been written by then.
            if (!n) return;
            flags[i] = n->Expanded();
        }
        StoreRootFolderSetting(project, flags);
    } catch (const platform::Error&) {
    }
}

void StoreRootFolderSetting(lvengine::EngineProject& project, const std::array<bool, 5>& flags) {
    // Declared outside the try so that the handler can reach it; it is still null when Settings()
    // itself throws.
    dao::Recordset* rs = nullptr;
    try {
        rs = project.Settings().get();
        rs->setIndex(QStringLiteral("IndexKey"));
        rs->Seek(QStringLiteral("="), {kSettingKey});
        if (rs->NoMatch()) return;
        rs->Edit();
        rs->Fields(QStringLiteral("Value")).setValue(FormatRootFolderSetting(flags));
        rs->Update();
    } catch (const platform::Error&) {
        try {
            // A pending edit is cancelled so that the recordset is not left in edit mode;
            // cancelling may fail too, hence the inner try.
            if (rs && rs->EditMode() != 0) rs->CancelUpdate();
        } catch (const platform::Error&) {
        }
    }
}

void StoreFolderExpanded(dao::Recordset& folders, std::int32_t lFolderId, bool bExpanded) {
    try {
        folders.setIndex(QStringLiteral("IndexId"));
        // Seek searches the current index, so the index is set first.
        folders.Seek(QStringLiteral("="), {lFolderId});
        if (folders.NoMatch()) return;
        folders.Edit();
        folders.Fields(QStringLiteral("Expanded")).setValue(bExpanded);
        folders.Update();
    } catch (const platform::Error&) {
        try {
            if (folders.EditMode() != 0) folders.CancelUpdate();
        } catch (const platform::Error&) {
        }
    }
}

}  // namespace tree
