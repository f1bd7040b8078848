/*
 * Gives each test its own project file in a temporary folder, opened as the global project, and a
 * project tree that works on real controls and a fake host. A test adds rows with add, calls build
 * to turn them into nodes and looks at the result through children or tvw. Rows added after a
 * build are not shown until the next one.
 */
#pragma once
// A fresh project database as the open project, the main tree over it with a fake host, and
// helpers to add rows.
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "tree/FakeTreeHost.h"
#include "tree/ProjectTree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace lvtest {

class TreeFixture : public ::testing::Test {
protected:
    using Fields = std::vector<std::pair<QString, QVariant>>;

    TreeFixture() {
        QPixmap p(16, 16);
        p.fill(Qt::gray);
        // Nodes name their pictures by these keys. One grey square serves for all, since the tests
        // compare keys and not pixels.
        for (const char* k :
             {"project", "templates", "scripts", "components", "resources", "databases", "folder", "template",
              "templatebreakpoint", "templateexternal", "templateserverscript", "templateserverscriptexternal", "script",
              "scriptbreakpoint", "component", "componentbreakpoint", "componentexternal", "executionpoint", "resource",
              "resourcelinked", "resourceexternal", "resourceexternallinked", "accessdatabase", "odbcdatabase", "table",
              "query", "deletedtemplates", "deletedscripts", "deletedcomponents", "deletedresources",
              "deleteddatabases"})
            images.Add(QString::fromLatin1(k), p);
        tvw.setImageList(&images);
        lvw.setSmallIcons(&images);
    }
    void SetUp() override {
        // With no delay, a lock held by another process is reported at once instead of being
        // waited for.
        dao::Engine().SetLockDelay(0);
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sSessionId = QStringLiteral("this-run");
        objApplicationSettings->sUsername = QStringLiteral("Tester");
        path = dir.filePath("Site.lmd");
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        GlobalRoutines::objProject()->CreateProject(vellumkit::VellumFileName(path));
        projectTree = std::make_unique<tree::ProjectTree>(tvw, &lvw, host);
    }
    void TearDown() override {
        // The tree goes before the project it works on.
        projectTree.reset();
        GlobalRoutines::objProject().reset();
    }
    lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }

    // Adds a row; the new Id.
    static int add(const std::shared_ptr<dao::Recordset>& rs, const Fields& fields) {
        rs->AddNew();
        // The Id is there from AddNew on. It is read before Update, after which the recordset no
        // longer stands on the new row.
        const int id = rs->Fields(QStringLiteral("Id")).Value().toInt();
        for (const auto& [name, value] : fields) rs->Fields(name).setValue(value);
        rs->Update();
        return id;
    }
    bool build() {
        // The call needs a variable for its gauge; the value is not used.
        std::int32_t gauge = 0;
        return projectTree->InitTreeProject(true, gauge, true);
    }
    QStringList children(const QString& key) {
        QStringList out;
        // An unknown key gives the same empty list as a node without children.
        if (commoncontrols::Node* n = tvw.find(key))
            for (commoncontrols::Node* c : n->childNodes()) out << c->Key();
        return out;
    }

    QTemporaryDir dir;
    QString path;
    // Members are destroyed in reverse order, so the pictures outlive the two controls that were
    // given their address, and the tree goes before its controls and host.
    commoncontrols::ImageList images;
    commoncontrols::TreeView tvw;
    commoncontrols::ListView lvw;
    FakeTreeHost host;
    std::unique_ptr<tree::ProjectTree> projectTree;
};

}  // namespace lvtest
