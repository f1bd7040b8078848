// The synchronisation of external objects with their files on a real project: rows brought up
// to date, rows listed with the reason, another process's lock, Cancel.
#include "PeerProcess.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/vellumkit/VellumFileName.h"
#include "projectwizards/IWizardsHost.h"
#include "projectwizards/frmSynchronizeObjects.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/AddRow.h"
#include "support/ScriptedInteraction.h"

#include <QFile>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace lvtest {
namespace {

using projectwizards::frmSynchronizeObjects;

// Runs the synchronisation window on a project in a temporary folder and reads the rows back
// afterwards. external() writes an object file and adds a row pointing to it whose code is
// "cached", so a changed code proves that the file was taken. show() queues a script for the modal
// window, runs the pass inside it and notes whether the window closed itself. The project is a
// global that SetUp creates and TearDown releases, and the window gets its pictures from Host.
class Host : public projectwizards::IWizardsHost {
public:
    Host() {
        QPixmap p(16, 16);
        p.fill(Qt::gray);
        for (const char* k : {"template", "component", "resource"}) images.Add(QString::fromLatin1(k), p);
    }
    commoncontrols::ImageList* MainImages() override { return &images; }
    // Anything that is neither a template nor a component counts as a resource here; the
    // constructor registers a picture for each of the three names.
    QString NodeImage(const QString& key) override {
        return key.startsWith("tId=") ? "template" : key.startsWith("cId=") ? "component" : "resource";
    }
    bool NodeExists(const QString&) override { return true; }
    void ClickSelectedNode(const QString&, bool, bool) override {}
    bool RelationshipsServed() override { return false; }
    void ViewRelationships() override {}
    QWidget* MainWindow() override { return nullptr; }
    void EditRefresh() override {}
    void FillProfiles() override {}
    commoncontrols::ImageList images;
};

class SynchronizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The peer process holds its lock until the window has closed, so waiting for it would
        // only slow the test down.
        dao::Engine().SetLockDelay(0);
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sSessionId = QStringLiteral("this-run");
        // The global has to be set before project() is called, because project() dereferences it.
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        project().CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("Project.lmd"))));
    }
    void TearDown() override {
        // The probe is static and would carry over into later tests; an empty function removes it.
        vellumkit::VellumFileName::SetAccessProbeForTests({});
        // Lets go of the project before the temporary folder is deleted along with the fixture.
        GlobalRoutines::objProject().reset();
    }
    static lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }

    // An external row whose file holds that code (no file when code is null).
    int external(const std::shared_ptr<dao::Recordset>& rs, const QString& name, const QString& file,
                 const char* code, int type = 0) {
        ObjectFileRecord record;
        // Differs from the row's name on purpose, so that a test can tell whether the pass renames
        // the row.
        record.Name = QStringLiteral("NameInFile");
        record.Code = QString::fromLatin1(code ? code : "");
        record.CustomProperties = QStringLiteral("p=1");
        record.IsSecure = true;
        record.Type = type;
        record.bValid = true;
        // The table decides which kind of file is written: a recordset over Components gives a
        // component file, others a template file.
        const bool component = rs->Name().contains(QLatin1String("Components"), Qt::CaseInsensitive);
        if (code) {
            EXPECT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(dir.filePath(file)), record,
                                                              component));
        }
        // The row holds the bare file name while the file lies beside the project, so the pass has
        // to resolve the name from the project's folder.
        return AddRow(rs, {{"Name", name}, {"Type", type}, {"Code", "cached"}, {"IsExternal", true}, {"ExternalFilename", file}});
    }
    QString field(const char* table, const QString& name, const char* column) {
        const auto rs = project().Database()->OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE Name = ?").arg(QLatin1String(column), QLatin1String(table)),
            dao::dbOpenForwardOnly, dao::dbSQLPassThrough, {name});
        return rs->Eof() ? QStringLiteral("<none>") : rs->Fields(0).AsText();
    }
    // Shows the window as the program does; the script sees it once the pass has ended.
    void show(const std::function<void(frmSynchronizeObjects&)>& afterPass = nullptr,
              const std::function<void(frmSynchronizeObjects&)>& beforePass = nullptr,
              const QStringList& messages = {}) {
        seam->expectModal("frmSynchronizeObjects", [&](platform::ui::Form& f) {
            auto& w = static_cast<frmSynchronizeObjects&>(f);
            if (beforePass) beforePass(w);
            // The pass runs inside this call, so beforePass sees the window untouched and
            // afterPass sees the finished list.
            w.Form_Activate();
            // Read before afterPass, which may press the button and close the window itself.
            closedItself = w.result() == QDialog::Accepted;
            if (afterPass) afterPass(w);
        });
        // Queued before Show, since the messages come up during the pass.
        for (const QString& m : messages) seam->expectMessage(m);
        frmSynchronizeObjects::Show(host);
        EXPECT_EQ(seam->pending(), "");
    }
    // A row reads like "tId=3 Missing: File not found". Items are counted from 1.
    static QStringList listed(frmSynchronizeObjects& w) {
        QStringList out;
        for (int i = 1; i <= w.lvwObjects->Count(); ++i) {
            const auto* item = w.lvwObjects->Items(i);
            out << item->Key() + " " + item->Text() + ": " + item->SubItems(1);
        }
        return out;
    }

    QTemporaryDir dir;
    Host host;
    ScopedInteraction seam;
    bool closedItself = false;
};

// The one row is not external, so there is nothing to list and no reason for the window to stay.
TEST_F(SynchronizeTest, WithoutExternalObjectsTheWindowClosesItselfAndChangesNothing) {
    AddRow(project().Templates(), {{"Name", "Home"}, {"Code", "kept"}});
    show();
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(field("Templates", "Home", "Code"), "kept");
}

TEST_F(SynchronizeTest, ReadableFilesAreTakenAndTheOthersListedWithTheirReason) {
    external(project().Templates(), "Page", "page.lmvt", "page code");
    external(project().Templates(), "Build", "build.lmvt", "script code", 1);
    external(project().Templates(), "Missing", "missing.lmvt", nullptr);
    external(project().Components(), "Menu", "menu.lmvc", "menu code");
    // This file exists and can be read but has the wrong content. Its row is added directly,
    // because external() would write a valid file.
    QFile bad(dir.filePath("bad.lmvc"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an object file");
    bad.close();
    AddRow(project().Components(), {{"Name", "Bad"}, {"Code", "cached"}, {"IsExternal", true}, {"ExternalFilename", "bad.lmvc"}});
    external(project().Components(), "Locked", "locked.lmvc", "locked code");
    const QString lockedPath = dir.filePath("locked.lmvc");
    // Denies reading for this one path and asks the system about the others, where access()
    // returns 0 when access is granted. The path is captured by value because the probe stays
    // installed until TearDown, after this function's locals are gone.
    vellumkit::VellumFileName::SetAccessProbeForTests([lockedPath](const QString& path, int mode) {
        if (path == lockedPath) return mode == W_OK;  // writable, not readable
        return ::access(path.toLocal8Bit().constData(), mode) == 0;
    });
    show([&](frmSynchronizeObjects& w) {
        // Ids count per table: Missing is the third template, Bad and Locked the second and third
        // components. Templates are listed before components.
        EXPECT_EQ(listed(w), (QStringList{"tId=3 Missing: File not found", "cId=2 Bad: Invalid file format",
                                          "cId=3 Locked: No read access"}));
        EXPECT_EQ(w.butCancel->text(), "&Close");
        EXPECT_EQ(w.gaProgress->value(), w.gaProgress->maximum());
        // Three templates and three components; rows that fail count towards the progress too.
        EXPECT_EQ(w.gaProgress->maximum(), 6);
        EXPECT_EQ(w.lvwObjects->Items(1)->SmallIcon(), "template");
        // With rows listed the window waits for the user, so the script has to close it.
        w.butCancel->click();
    });
    EXPECT_FALSE(closedItself);
    EXPECT_EQ(field("Templates", "Page", "Code"), "page code");
    EXPECT_EQ(field("Templates", "Page", "CustomProperties"), "p=1");
    EXPECT_EQ(field("Templates", "Build", "Code"), "script code");
    EXPECT_EQ(field("Templates", "Build", "IsSecure"), "True");
    EXPECT_EQ(field("Templates", "Missing", "Code"), "cached");
    EXPECT_EQ(field("Components", "Menu", "Code"), "menu code");
    EXPECT_EQ(field("Components", "Bad", "Code"), "cached");
    EXPECT_EQ(field("Components", "Locked", "Code"), "cached");
    // The row keeps its own name, not the one in the file.
    EXPECT_EQ(field("Templates", "NameInFile", "Code"), "<none>");
    // The failed rows must not leave a transaction open.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(SynchronizeTest, AnotherProcessesLockStopsEachTableOnceAndTheNextIsStillWalked) {
    external(project().Templates(), "Page", "page.lmvt", "page code");
    external(project().Templates(), "Other", "other.lmvt", "other code");
    external(project().Components(), "Menu", "menu.lmvc", "menu code");
    // The rows are written before the peer takes its lock, as they could not be added afterwards.
    PeerProcess peer(project().ProjectFile().FullPath());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the pass can find the rows but not
    // update them.
    ASSERT_EQ(peer.sql("BEGIN IMMEDIATE").left(2), "ok");
    const QString locked = "Not all objects could be synchronized; some were in use by other users.";
    // Two messages for three rows: the first locked row ends the walk of Templates, and Components
    // then meets the lock once more.
    show(nullptr, nullptr, {locked, locked});
    // Released only after the window has closed, so no row could have been written by a late
    // retry.
    ASSERT_EQ(peer.sql("ROLLBACK").left(2), "ok");
    // Locked rows bring a message but do not keep the window open.
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(field("Templates", "Page", "Code"), "cached");
    EXPECT_EQ(field("Components", "Menu", "Code"), "cached");
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(SynchronizeTest, CancelFinishesTheCurrentRowAndSkipsTheRest) {
    external(project().Templates(), "First", "first.lmvt", "first code");
    external(project().Templates(), "Second", "second.lmvt", "second code");
    external(project().Components(), "Menu", "menu.lmvc", "menu code");
    // The timer is set before the pass starts and fires when the pass first lets events through,
    // which happens before the second row is begun.
    show(nullptr, [](frmSynchronizeObjects& w) {
        // The press arrives while the first row is handled.
        QTimer::singleShot(0, w.butCancel, &QPushButton::click);
    });
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(field("Templates", "First", "Code"), "first code");
    EXPECT_EQ(field("Templates", "Second", "Code"), "cached");
    // Cancel ends the whole pass and not just the current table, so the component is not reached
    // either.
    EXPECT_EQ(field("Components", "Menu", "Code"), "cached");
}

}  // namespace
}  // namespace lvtest
