/*
 * Lets tests run the database commands against a project tree through a host whose answers are set
 * beforehand. SetUp builds in layers: TreeFixture first, then the host over its tree, then the
 * commands over the host. The host answers from its public fields, forwards to the tree, or
 * records the call in a counter, list or map for the test to check. Two helpers make SQLite files
 * and read back the project's database rows.
 */
#pragma once
// The main tree of a fresh project (see the tree's fixture) with the content databases'
// commands over a host that answers their dialogs from the test and records the keywords.
#include "databases/DatabaseCommands.h"
#include "platform/engine/EngineProject.h"
#include "tree/TreeFixture.h"
#include "store/LookupLists.h"
#include "tree/RecycleBins.h"
#include "tree/TreeHelpers.h"

#include <sqlite3.h>

#include <functional>
#include <map>

namespace lvtest {

// Holds references only, so the tree, project tree and tree host must outlive it.
class DatabaseHost : public databases::IDatabaseCommandsHost {
public:
    DatabaseHost(commoncontrols::TreeView& tree, tree::ProjectTree& projectTree, tree::ITreeHost& treeHost)
        : m_tree(tree), m_projectTree(projectTree), m_treeHost(treeHost) {}

    commoncontrols::TreeView& MainTree() override { return m_tree; }
    databases::DatabaseTreeContext TreeContext() override { return {&m_treeHost, {}}; }
    bool ObjectInUse() const override { return inUse; }
    bool ReleaseCurrentObject(bool, bool) override {
        // Counted before the answer is given, so a refused release is recorded too.
        ++releases;
        return releaseSucceeds;
    }
    void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) override {
        clicks << sKey;
        m_projectTree.ClickSelectedNode(sKey, bCodeFocus, bSelected);
    }
    void SortChildren(commoncontrols::Node& section) override { tree::SortChildNodes(m_tree, &section); }
    void ShowDatabaseSection() override { ++databaseSectionShown; }
    void AddDatabaseKeyword(const QString& sName, bool bODBC, std::int32_t lId) override {
        // Adding a name again overwrites its entry: the map shows the last values, not how many
        // calls came.
        keywords[sName] = {bODBC, lId};
    }
    void RemoveDatabaseKeyword(const QString& sName) override { keywords.erase(sName); }
    bool PropertiesServed() const override { return static_cast<bool>(properties); }
    // An empty std::function throws std::bad_function_call when called, so a test sets properties
    // before a command reaches this; until then PropertiesServed answers false.
    QString SetDatabaseProperties(std::int32_t lId, bool bAddNew) override { return properties(lId, bAddNew); }
    bool ConfirmDelete() override { return confirm; }
    bool RecycleBinServed() const override { return static_cast<bool>(moveToBin); }
    QString GetFullPath(commoncontrols::Node& node) override { return tree::GetFullPath(node); }
    bool MoveToRecycleBin(dao::Recordset& source, dao::Recordset& bin, const QString& sPath) override {
        return moveToBin(source, bin, sPath);
    }

    bool inUse = false;
    bool releaseSucceeds = true;
    int releases = 0;
    int databaseSectionShown = 0;
    bool confirm = true;
    QStringList clicks;
    std::map<QString, std::pair<bool, int>> keywords;
    std::function<QString(std::int32_t, bool)> properties;
    std::function<bool(dao::Recordset&, dao::Recordset&, const QString&)> moveToBin;

private:
    commoncontrols::TreeView& m_tree;
    tree::ProjectTree& m_projectTree;
    tree::ITreeHost& m_treeHost;
};

class DatabaseFixture : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        databaseHost = std::make_unique<DatabaseHost>(tvw, *projectTree, host);
        commands = std::make_unique<databases::DatabaseCommands>(*databaseHost);
    }
    void TearDown() override {
        // The reverse of SetUp: the commands were built on the host, and the host refers to
        // objects of TreeFixture.
        commands.reset();
        databaseHost.reset();
        TreeFixture::TearDown();
    }
    // A SQLite file with the statements run on it.
    QString makeFile(const QString& name, const char* sql) {
        const QString file = dir.filePath(name);
        sqlite3* db = nullptr;
        // SQLite creates a missing file, and one sqlite3_exec call runs several statements
        // separated by semicolons.
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }
    // The Databases rows' names, in Id order.
    QStringList databaseNames() {
        QStringList out;
        auto rs = project().DatabasesScan();
        // The index sets the order of the walk, so it is chosen before MoveFirst.
        rs->setIndex(QStringLiteral("IndexId"));
        if (modShared::IsRecordsetEmpty(*rs)) return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out << rs->Fields(QStringLiteral("Name")).Value().toString();
        return out;
    }

    std::unique_ptr<DatabaseHost> databaseHost;
    std::unique_ptr<databases::DatabaseCommands> commands;
};

}  // namespace lvtest
