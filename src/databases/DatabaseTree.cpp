/*
 * Builds and refreshes the Databases section of the project tree, from the Databases rows down to
 * the tables and queries inside each database. A database node can be filled at once or given a
 * placeholder child, which is exchanged for the real names when the node is expanded. Both ways
 * end in one routine that reads the names from the opened database and then replaces the node's
 * children. Nodes are tied together by their keys: dbId= and the row's id for a database, tbId=
 * with that id and the name for a table or query.
 */
#include "databases/DatabaseTree.h"

#include "databases/ContentDatabase.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/OdbcDatabase.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/odbc/ConnectString.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/LookupLists.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/modShared.h"
#include "tree/ITreeHost.h"

#include <QFileInfo>

namespace databases {

namespace {

using platform::Error;
namespace err = platform::err;
constexpr int kDatabaseError = 64003;

QString text(dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() ? QString() : v.toString();
}

// Called before an error message is shown; a context without a host has no startup screens to
// close.
void closeScreens(const DatabaseTreeContext& c) {
    if (c.host) c.host->CloseStartupScreens();
}

}  // namespace

QString GetDatabaseFilename(const QString& sFileName, const lvengine::EngineProject& project) {
    vellumkit::VellumFileName name;
    name.setPath(sFileName);
    if (!name.Folder().isEmpty()) return sFileName;
    return project.ProjectFolder() + sFileName;
}

// Keeps what follows the last dot: dbo.Orders gives Orders, a.b.c gives c, and a name without a
// dot is returned whole.
QString GetODBCPointlessName(const QString& sTable) {
    const int dot = static_cast<int>(sTable.lastIndexOf(u'.'));
    return dot < 0 ? sTable : sTable.mid(dot + 1);
}

// Gives an unopened database a child so that it can be expanded. The key is the parent's with fake
// added, such as dbId=7fake, so it shares the database prefix and key scans have to exclude it;
// FillDelayedDatabase recognises it by its tag instead.
void AddFakeTable(TreeView& tree, Node& databaseNode) {
    auto fake = tree.Add(&databaseNode, commoncontrols::tvwChild, databaseNode.Key() + QStringLiteral("fake"),
                         QStringLiteral("Expand node to view tables...."), QStringLiteral("table"));
    fake->setTag(QStringLiteral("fake"));
}

// Rebuilds the whole section. The flags choose between no tables, a placeholder or an immediate
// fill, and whether syntax keywords are registered as well. The gauge value is the caller's own
// counter, which goes on from where it stood.
void FillDatabases(TreeView& tree, lvengine::EngineProject& project, bool bShowGauge, std::int32_t& lGaugeValue,
                   bool bDelayTables, bool bExcludeTables, bool bSyntax, bool bRecycleBin,
                   const DatabaseTreeContext& context) {
    // A key or picture that is not there skips that step only.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const Error& e) {
            if (e.number() != err::ElementNotFound) throw;
        }
    };
    try {
        // The old section goes first, since its fixed key could not be added a second time.
        if (Node* old = tree.find(QStringLiteral("databases"))) tree.Remove(old);
        step([&] {
            auto section = tree.Add(QStringLiteral("project"), commoncontrols::tvwChild, QStringLiteral("databases"),
                                    QStringLiteral("Databases"), QStringLiteral("databases"));
            section->setBold(true);
        });
        if (bRecycleBin)
            step([&] {
                auto bin = tree.Add(QStringLiteral("databases"), commoncontrols::tvwChild,
                                    QStringLiteral("deleteddatabases"), QStringLiteral("Recycle Bin"),
                                    QStringLiteral("deleteddatabases"));
                bin->setBold(true);
            });
        dao::Recordset& rs = *project.Databases();
        // Without rows the section and its recycle bin still stand, just empty.
        if (modShared::IsRecordsetEmpty(rs)) return;
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::int32_t id = rs.Fields(QStringLiteral("Id")).Value().toInt();
            const std::int32_t type = rs.Fields(QStringLiteral("Type")).Value().toInt();
            const QString key = QStringLiteral("dbId=%1").arg(id);
            const QString name = text(rs, "Name");
            // A row of another type gets no node and no gauge step, but its name can still become
            // a keyword below.
            if (type == 0 || type == 1) {
                step([&] {
                    auto node = tree.Add(QStringLiteral("databases"), commoncontrols::tvwChild, key, name,
                                         type == 0 ? QStringLiteral("accessdatabase") : QStringLiteral("odbcdatabase"));
                    // This leaves only the step, not the loop: the gauge, the tag and the keyword
                    // of this row still follow.
                    if (bExcludeTables) return;
                    if (bDelayTables) {
                        AddFakeTable(tree, *node);
                        return;
                    }
                    const QString file =
                        type == 0 ? GetDatabaseFilename(text(rs, "Filename"), project) : text(rs, "Filename");
                    // Its own handler reports a database that cannot be opened, so the loop goes
                    // on with the next row.
                    FillDatabasesWithTables(QString::number(id), file, type, text(rs, "UID"), text(rs, "Password"),
                                            text(rs, "DSN"), tree, project, context);
                });
                if (bShowGauge) {
                    ++lGaugeValue;
                    if (context.host) context.host->SetLoadingGauge(lGaugeValue);
                }
                // A step of its own, so a node that could not be added costs only its tag and the
                // keyword below is still registered.
                step([&] { tree.Nodes(key)->setTag(id); });
            }
            if (bSyntax && context.host) context.host->AddDatabase(name, type == 1, id);
        }
    } catch (const Error& e) {
        closeScreens(context);
        modShared::ShowOperationError(QStringLiteral("An error occurred while adding databases to the Project Tree."),
                                      e.description());
    }
}

// Exchanges the placeholder for the real tables. True means that a placeholder was taken out and
// its row still exists, even if the file was missing or its tables could not be read; false means
// there was nothing to fill, the row is gone or an error was shown.
bool FillDelayedDatabase(Node& databaseNode, TreeView& tree, lvengine::EngineProject& project,
                         const DatabaseTreeContext& context) {
    try {
        Node* first = databaseNode.Child();
        // A node already filled has a real table first, whose tag is a number, so expanding it
        // again costs no database access.
        if (!first || first->Tag().toString() != u"fake") return false;
        // Removed before the database is opened, so a later expansion of this node stops at the
        // test above.
        tree.Remove(first);
        const std::int32_t id = databaseNode.Key().mid(5).toInt();
        dao::Recordset& rs = *project.DatabasesScan();
        rs.setIndex(QStringLiteral("IndexId"));
        rs.Seek(QStringLiteral("="), {id});
        if (rs.NoMatch()) {
            platform::ui::MsgBox(QStringLiteral("This database ") + databaseNode.Text() +
                                     QStringLiteral(" no longer exists in this project."),
                                 platform::ui::mb::Information, platform::ui::ProductTitle());
            // This ends the node the caller passed in, so its reference must not be used after a
            // false result.
            tree.Remove(&databaseNode);
            return false;
        }
        const std::int32_t type = rs.Fields(QStringLiteral("Type")).Value().toInt();
        if (type == 0) {
            const QString file = GetDatabaseFilename(text(rs, "Filename"), project);
            bool exists = false;
            {
                // The inner block limits the busy cursor to the file check, so it is gone before a
                // message box waits for the user.
                platform::ui::BusyCursor busy;
                exists = vellumkit::VellumUtility::FileExists(file);
            }
            if (exists)
                FillDatabasesWithTables(QString::number(id), file, type, text(rs, "UID"), text(rs, "Password"),
                                        text(rs, "DSN"), tree, project, context);
            else
                platform::ui::MsgBox(QStringLiteral("The database ") + file +
                                         QStringLiteral(" cannot be found or is inaccessable."),
                                     platform::ui::mb::Exclamation, platform::ui::ProductTitle());
        } else if (type == 1) {
            // A data source has no file to look for, so a failure shows only when it is opened.
            FillDatabasesWithTables(QString::number(id), text(rs, "Filename"), type, text(rs, "UID"),
                                    text(rs, "Password"), text(rs, "DSN"), tree, project, context);
        }
        return true;
    } catch (const Error& e) {
        modShared::ShowErrorBox(e.description());
        return false;
    }
}

// Fills the database nodes that still have a placeholder. False means that an error broke the run
// off; databases that failed with their own message do not change the result.
bool ExpandDatabasesInTree(TreeView& tree, lvengine::EngineProject& project, const DatabaseTreeContext& context) {
    platform::ui::BusyCursor busy;
    try {
        // Keys are collected before anything is filled, because filling adds and removes nodes and
        // so shifts the positions being counted, which start at 1. Each key is then looked up
        // again, as its node may have gone meanwhile.
        QStringList keys;
        for (int i = 1; i <= tree.Count(); ++i) {
            const QString& key = tree.Nodes(i)->Key();
            if (key.startsWith(u"dbId=") && !key.endsWith(u"fake")) keys << key;
        }
        for (const QString& key : keys)
            if (Node* n = tree.find(key)) FillDelayedDatabase(*n, tree, project, context);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Reads the names without touching the tree and throws on failure, so the caller decides what to
// show. A type other than 1 is treated as a file.
TableList ListTables(const QString& sFilename, std::int32_t lType, const QString& sUID, const QString& sPassword,
                     const QString& sDSN, const lvengine::EngineProject& project, const QString& projectPassword) {
    TableList out;
    DatabaseRow row;
    row.type = lType;
    row.filename = sFilename;
    row.uid = sUID;
    row.password = sPassword;
    row.dsn = sDSN;
    if (lType != 1) {
        row.type = 0;
        // Used for the checks below and their messages; the row keeps the name as it was passed,
        // and Open resolves it itself.
        const QString full = GetDatabaseFilename(sFilename, project);
        const QString projectFile = project.ProjectFile().FullPath();
        // Applies when the content database is the project's own file: the password given must
        // then equal the project's. Both paths are made absolute and upper-cased, so C:\Work\a.db
        // and c:\work\A.DB count as the same file.
        if (QFileInfo(full).absoluteFilePath().toUpper() == QFileInfo(projectFile).absoluteFilePath().toUpper() &&
            sPassword != projectPassword)
            throw Error(kDatabaseError, QStringLiteral("frmMain"),
                        QStringLiteral("The password for ") + full + QStringLiteral(" is incorrect."));
        // Tested before opening, so a missing file is reported with this number and text and not
        // with the ones Open would raise.
        if (!vellumkit::VellumUtility::FileExists(full))
            throw Error(kDatabaseError, QStringLiteral("frmMain"),
                        QStringLiteral("The database ") + full + QStringLiteral(" cannot be found"));
    }
    const auto db = ContentDatabase::Open(row, project);
    if (db->isOdbc()) {
        // The tree lists a data source's views beside its tables, in the driver's order.
        db->masked([&] {
            // Views land in the table list here, so they later get the table picture and tag; the
            // query list stays empty for a data source.
            for (const odbc::CatalogTable& t : odbc::TablesAndViews(db->odbc()->connection()))
                if (!t.name.startsWith(u'~')) out.tables << t.name;
        });
    } else {
        const TableNames names = db->Tables();
        out.tables = names.tables;
        out.queries = names.queries;
    }
    db->Close();
    return out;
}

// Replaces the children of one database node with its current tables and queries. It can be called
// for a node that is empty, filled or still holding its placeholder, and it reports platform
// errors itself instead of passing them on.
void FillDatabasesWithTables(const QString& sId, const QString& sDatabaseFilename, std::int32_t lType,
                             const QString& sUID, const QString& sPassword, const QString& sDSN, TreeView& tree,
                             lvengine::EngineProject& project, const DatabaseTreeContext& context) {
    try {
        // The names are read completely before the tree is changed. Without a host the project
        // password is passed as an empty string.
        const TableList list = ListTables(sDatabaseFilename, lType, sUID, sPassword, sDSN, project,
                                          context.host ? context.host->ProjectDatabasePassword() : QString());
        // Clears old tables, whose keys would clash with the new ones, and a placeholder if one is
        // left, since that is a child of the same node.
        RemoveTablesFromDatabaseNode(sId, tree);
        const QString parent = QStringLiteral("dbId=") + sId;
        for (const QString& t : list.tables) {
            // Id and name are joined directly: table Orders of database 7 gets the key
            // tbId=7Orders. The tag tells the kinds apart, 0 for a table and 1 for a query.
            auto n = tree.Add(parent, commoncontrols::tvwChild, QStringLiteral("tbId=") + sId + t, t,
                              QStringLiteral("table"));
            n->setTag(0);
        }
        for (const QString& q : list.queries) {
            auto n = tree.Add(parent, commoncontrols::tvwChild, QStringLiteral("tbId=") + sId + q, q,
                              QStringLiteral("query"));
            n->setTag(1);
        }
    } catch (const Error& e) {
        closeScreens(context);
        modShared::ShowOperationError(QStringLiteral("An error occurred while adding table names to the Project Tree."),
                                      e.description());
        // Names from an earlier fill or a partly finished one are taken out too, so a database
        // that failed shows no tables.
        RemoveTablesFromDatabaseNode(sId, tree);
        // The removal may have taken the selected node with it, so the selection is opened again
        // if there is one and the caller supplied a callback.
        if (context.redispatchSelection && tree.SelectedItem()) context.redispatchSelection();
    }
}

// Removes the direct children of the database node, found by comparing the parent's key. With no
// such node nothing matches and nothing happens.
void RemoveTablesFromDatabaseNode(const QString& sId, TreeView& tree) {
    try {
        const QString parent = QStringLiteral("dbId=") + sId;
        QStringList keys;
        for (int i = 1; i <= tree.Count(); ++i) {
            Node* n = tree.Nodes(i).get();
            if (n->Parent() && n->Parent()->Key() == parent) keys << n->Key();
        }
        // Done after the scan, because removing a node inside it would shift the positions still
        // to be visited.
        for (const QString& k : keys) tree.Remove(k);
    } catch (const Error& e) {
        modShared::ShowOperationError(QStringLiteral("An error occurred during updating tables from a database node"),
                                      e.description());
    }
}

}  // namespace databases
