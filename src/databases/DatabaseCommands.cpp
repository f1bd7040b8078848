/*
 * Adds a content database to the project and moves one to the recycle bin, changing the stored row
 * first and the tree and syntax keywords after it. An add commits its row, may let the user edit
 * it in the properties dialog, then seeks it again by id and builds the node from what is stored
 * by then. A removal drops the node and keyword only once the row has moved. Effects on the window
 * go through the host interface, and platform errors end here as messages instead of reaching the
 * caller.
 */
#include "databases/DatabaseCommands.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/ProjectObject.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/modShared.h"

namespace databases {

namespace MIF = MiscInterfaceFunctions;
using platform::Error;

namespace {

const QString kAddFailed = QStringLiteral("An error occured while adding the database.");

QString text(dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() ? QString() : v.toString();
}

void warn(const QString& message) {
    platform::ui::MsgBox(message, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// The index is set each time because Seek works on the current index, and a name search selects
// another one. Callers test NoMatch before they read or delete.
void seekId(dao::Recordset& rs, std::int32_t id) {
    rs.setIndex(QStringLiteral("IndexId"));
    rs.Seek(QStringLiteral("="), {id});
}

}  // namespace

// The number is appended to the base, not to the last candidate: with DatabaseName and
// DatabaseName1 taken, the third seek finds DatabaseName2 free and returns it. The cursor is left
// on IndexName without a current match.
QString GetUniqueDatabaseName(dao::Recordset& rs, const QString& sBase) {
    rs.setIndex(QStringLiteral("IndexName"));
    QString candidate = sBase;
    for (int n = 1;; ++n) {
        rs.Seek(QStringLiteral("="), {candidate});
        if (rs.NoMatch()) return candidate;
        candidate = sBase + QString::number(n);
    }
}

void DatabaseCommands::AddDatabase(QString& sNewName, bool bProperties, const QString& sFileName) {
    // The object being edited is saved and released first; if it stays, nothing has been written
    // yet and the add simply ends.
    if (m_host.ObjectInUse() && !m_host.ReleaseCurrentObject(false, true)) return;
    const auto& project = GlobalRoutines::objProject();
    if (!project) return;
    // True only while the new record is pending. The error handler reads it to decide whether
    // there is an edit to cancel.
    bool started = false;
    std::shared_ptr<dao::Recordset> rs;
    try {
        rs = project->Databases();
        // A name given by the caller is used as it stands; only an empty one is replaced by a
        // generated, unused name.
        const QString name =
            sNewName.isEmpty() ? GetUniqueDatabaseName(*project->DatabasesScan(), QStringLiteral("DatabaseName"))
                               : sNewName;
        const auto failed = [&](MIF::LockRetryResult result) {
            if (result == MIF::LockRetryDeletedOrChanged) {
                warn(QStringLiteral("This object was deleted by another process."));
                m_host.ClickSelectedNode(QString(), true, true);
            } else if (result == MIF::LockRetryLocked) {
                MIF::ShowLockedMessage();
            } else {
                warn(kAddFailed);
            }
        };
        MIF::LockRetryResult result = MIF::AddNewRecord(*rs, true, 2);
        if (result != MIF::LockRetryDone) {
            failed(result);
            return;
        }
        started = true;
        // Read while the new record is being edited, because the later seeks need the id to find
        // the row again.
        const std::int32_t id = rs->Fields(QStringLiteral("Id")).Value().toInt();
        rs->Fields(QStringLiteral("Name")).setValue(name);
        // The text fields start as empty strings instead of Null.
        for (const char* field : {"Comment", "CommentRTF", "UID", "Password", "DSN"})
            rs->Fields(QString::fromLatin1(field)).setValue(QString());
        rs->Fields(QStringLiteral("Filename")).setValue(sFileName);
        // A new row starts as a file database. The properties dialog may change that, so the type
        // is read again further down.
        rs->Fields(QStringLiteral("Type")).setValue(0);
        // Committed at once: no transaction stays open while the dialog waits for the user.
        result = MIF::UpdateRecord(*rs, true, 2, false, false);
        if (result != MIF::LockRetryDone) {
            // A failed update can leave the record in edit mode. It is cancelled here, and only if
            // an edit is still open, so that the cursor can be used again.
            if (rs->EditMode() != dao::dbEditNone) rs->CancelUpdate(dao::dbUpdateRegular);
            started = false;
            failed(result);
            return;
        }
        started = false;
        seekId(*rs, id);
        const QString key = QStringLiteral("dbId=%1").arg(id);

        QString finalName = name;
        if (bProperties) {
            finalName = m_host.SetDatabaseProperties(id, true);
            sNewName = finalName;
        }
        // Reached only after the dialog, since the name chosen before it is not empty.
        if (finalName.isEmpty()) {
            // Cancelled: the committed row goes again, so nothing of it is left.
            seekId(*rs, id);
            if (!rs->NoMatch()) {
                const MIF::LockRetryResult removed = MIF::DeleteRecord(*rs, true, 2);
                if (removed == MIF::LockRetryLocked) MIF::ShowLockedMessage();
                else if (removed != MIF::LockRetryDone) warn(kAddFailed);
            }
            m_host.ClickSelectedNode(QString(), true, true);
            return;
        }

        // The dialog may have changed the row and another process may have deleted it, so the row
        // is sought afresh before its fields are read for the tree.
        seekId(*rs, id);
        if (rs->NoMatch()) {
            warn(QStringLiteral("This object was deleted by another process."));
            m_host.ClickSelectedNode(QString(), true, true);
            return;
        }
        const std::int32_t type = rs->Fields(QStringLiteral("Type")).Value().toInt();
        // The keyword is registered for the committed row whatever the tree then does.
        m_host.AddDatabaseKeyword(finalName, type == 1, id);
        TreeView& tree = m_host.MainTree();
        auto node = tree.Add(QStringLiteral("databases"), commoncontrols::tvwChild, key, text(*rs, "Name"),
                             QStringLiteral("accessdatabase"));
        node->setText(finalName);
        node->setTag(id);
        if (Node* section = tree.find(QStringLiteral("databases"))) m_host.SortChildren(*section);
        // The node was added with the file picture; this sets the one that fits the type now
        // stored.
        node->setImage(type == 0 ? QStringLiteral("accessdatabase") : QStringLiteral("odbcdatabase"));
        const QString file =
            type == 0 ? GetDatabaseFilename(text(*rs, "Filename"), *project) : text(*rs, "Filename");
        // Failures to open the database are reported inside this call and do not come back as
        // platform errors, so a file that cannot be found still leaves its node, without tables,
        // to be selected below.
        FillDatabasesWithTables(QString::number(id), file, type, text(*rs, "UID"), text(*rs, "Password"),
                                text(*rs, "DSN"), tree, *project, m_host.TreeContext());
        if (Node* added = tree.find(key)) tree.setSelectedItem(added);
        m_host.ClickSelectedNode(key, false, false);
        m_host.ShowDatabaseSection();
    } catch (const Error& e) {
        if (!started) {
            warn(kAddFailed);
            return;
        }
        modShared::ShowOperationError(kAddFailed, e.description());
        if (rs) {
            try {
                // The user has already seen the first error, so a second one from the cancel is
                // dropped.
                MIF::CancelRecordEdit(*rs);
            } catch (const Error&) {
            }
        }
    }
}

void DatabaseCommands::RemoveDatabase(std::int32_t lId, bool bFromList, bool bPrompt) {
    const auto& project = GlobalRoutines::objProject();
    if (!project || !m_host.RecycleBinServed()) return;
    TreeView& tree = m_host.MainTree();
    try {
        if (lId == 0) {
            Node* selected = tree.SelectedItem();
            if (!selected) return;
            // Skips the five characters of the prefix: the key dbId=12 gives 12.
            lId = selected->Key().mid(5).toInt();
        }
        auto rs = project->DatabasesScan();
        const QString key = QStringLiteral("dbId=%1").arg(lId);
        if (MIF::SeekExistingRecord(*rs, lId, true)) {
            if (!bPrompt || m_host.ConfirmDelete()) {
                const std::int32_t id = rs->Fields(QStringLiteral("Id")).Value().toInt();
                // The name and the tree path are taken before the move, while the row is still
                // current and the node still exists.
                const QString name = text(*rs, "Name");
                Node* node = tree.find(key);
                const QString path = node ? m_host.GetFullPath(*node) : QString();
                // If the move fails, node and keyword stay, in step with the row that is still
                // there.
                if (m_host.MoveToRecycleBin(*rs, *project->DeletedDatabases(), path)) {
                    if (Node* gone = tree.find(QStringLiteral("dbId=%1").arg(id))) tree.Remove(gone);
                    m_host.RemoveDatabaseKeyword(name);
                }
            }
        } else if (Node* gone = tree.find(key)) {
            // The row is already gone, so only its leftover node is taken out, without asking.
            tree.Remove(gone);
        }
        // Runs after a declined confirmation too; a caller working from a list keeps its own
        // selection.
        if (!bFromList) m_host.ClickSelectedNode(QString(), true, true);
    } catch (const Error&) {
        warn(QStringLiteral("An error occurred while removing the database."));
    }
}

}  // namespace databases
