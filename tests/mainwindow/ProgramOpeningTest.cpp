// Opening projects the program may not change, in the program with its subsystems installed:
// a damaged file chosen through File > Open, and a file that cannot be written. Each opens
// read-only, the program stays up, and the file is left as it was found.
#include "mainwindow/ProgramFixture.h"

#include "DaoProjectFile.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "platform/dao/DBEngine.h"
#include "platform/vellumkit/VellumFileName.h"
#include "support/ScratchMount.h"
#include "support/UserGestures.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace {

QByteArray digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// An index the program never reads while it opens a project or shows its tree.
const QString kUnreadIndex = QStringLiteral("DeletedDatabaseFolders.IndexOriginalId");

class ProgramOpening : public lvtest::ProgramFixture {
protected:
    void SetUp() override {
        lvtest::ProgramFixture::SetUp();
        classApplicationSettings s;
        s.ReadSettings();
        s.bBackupAtStartup = true;
        s.bBackupAtExit = true;
        s.WriteSettings();
    }
    QStringList backupsOf(const QString& name) const {
        return QDir(home.path() + "/Sites/Backup").entryList({"Backup of " + name + ", *.lmd"}, QDir::Files);
    }
};

TEST_F(ProgramOpening, FileOpenOfADamagedProjectNamesItAndOpensItReadOnly) {
    const QString damaged = home.path() + "/Sites/Damaged.lmd";
    ASSERT_TRUE(QFile::copy(project, damaged));
    ASSERT_TRUE(lvtest::DaoProjectFile::OverwritePageOf(damaged, kUnreadIndex));
    const QByteArray before = digest(damaged);
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        auto& d = dynamic_cast<frmNewExistingRecent&>(f);
        ASSERT_TRUE(d.optExisting->isChecked());
        QTest::mouseClick(d.butOpen, Qt::LeftButton);
    });
    seam->expectFile(QStringList{damaged});
    seam->expectMessage("is damaged:", platform::ui::Yes);
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileOpenProject").toStdString(), "");
    ASSERT_EQ(seam->pending().toStdString(), "");
    const auto& asked = seam->messages().back();
    EXPECT_TRUE(asked.text.contains("Damaged.lmd")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("open it read-only?"));
    EXPECT_EQ(asked.style & 0x0f, platform::ui::mb::YesNo);

    ASSERT_TRUE(GlobalRoutines::objProject()->IsOpen());
    EXPECT_TRUE(GlobalRoutines::objProject()->IsReadOnly());
    EXPECT_TRUE(w->windowTitle().contains("Damaged.lmd (read-only) - ")) << w->windowTitle().toStdString();
    // Nothing that would write the file can be chosen.
    EXPECT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuInsert", "mnuInsertTemplate").toStdString(), "mnuInsertTemplate is disabled");
    EXPECT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuPublish", "mnuPublishPublish").toStdString(), "mnuPublishPublish is disabled");
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileExit").toStdString(), "");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dao::DBEngine::OpenInThisProcess(damaged));
    EXPECT_EQ(digest(damaged), before);
    // Neither at the start nor at the end did a copy of it take a good backup's place.
    EXPECT_EQ(backupsOf("Damaged"), QStringList());
}

TEST_F(ProgramOpening, AnsweringNoOpensNothingAndTheUserChoosesAgain) {
    ASSERT_TRUE(lvtest::DaoProjectFile::OverwritePageOf(project, kUnreadIndex));
    const QByteArray before = digest(project);
    lvtest::ScopedInteraction seam;
    seam->expectMessage("is damaged:", platform::ui::No);
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        QTest::mouseClick(dynamic_cast<frmNewExistingRecent&>(f).butCancel, Qt::LeftButton);
    });
    QPointer<frmMain> w = start(project);
    EXPECT_EQ(seam->messages().size(), 1);  // the question only, no second message
    EXPECT_EQ(digest(project), before);
    EXPECT_FALSE(dao::DBEngine::OpenInThisProcess(project));
}

// The project file and its folder cannot be written while the returned guard lives (a probe
// stands for the permissions, which bind no one when the tests run as root).
[[nodiscard]] auto sitesNotWritable() {
    vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& path, int mode) {
        if ((mode & W_OK) && path.contains(QLatin1String("/Sites"))) return false;
        return ::access(QFile::encodeName(path).constData(), mode) == 0;
    });
    return qScopeGuard([] { vellumkit::VellumFileName::SetAccessProbeForTests({}); });
}

// A file that cannot be written: told by the access probe, and on a real read-only mount
// (where the test may mount one). Either opens read-only, and Exit leaves it as it was.
TEST_F(ProgramOpening, AProjectThatCannotBeWrittenOpensReadOnlyAndExitLeavesItAsItWas) {
    for (const bool realMount : {false, true}) {
        SCOPED_TRACE(realMount ? "a read-only mount" : "the access probe");
        std::optional<lvtest::ScratchMount> mount;
        std::optional<decltype(sitesNotWritable())> probeOff;
        QString file = project;
        if (realMount) {
            mount.emplace(home.path() + "/Mounted", 4 << 20);
            if (!mount->mounted()) {
                std::cout << "[ SKIPPED  ] no mount allowed here: the read-only mount is not tried\n";
                continue;
            }
            file = home.path() + "/Mounted/HelloWorld.lmd";
            ASSERT_TRUE(QFile::copy(project, file));
            ASSERT_TRUE(mount->remountReadOnly());
        } else {
            probeOff.emplace(sitesNotWritable());
        }
        const QByteArray before = digest(file);
        lvtest::ScopedInteraction seam;
        seam->expectMessage("cannot be written: the file or its folder is read-only. It is opened read-only");
        frmMain* w = start(file);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(seam->pending().toStdString(), "");
        EXPECT_TRUE(seam->messages()[0].text.contains("HelloWorld.lmd"));
        EXPECT_TRUE(w->isVisible());
        ASSERT_TRUE(GlobalRoutines::objProject()->IsReadOnly());
        EXPECT_TRUE(w->windowTitle().contains("HelloWorld.lmd (read-only) - ")) << w->windowTitle().toStdString();
        EXPECT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuProject", "mnuFileGeneralProjectSettings").toStdString(),
                  "mnuFileGeneralProjectSettings is disabled");
        // A way out stays: the project can be saved elsewhere.
        EXPECT_TRUE(w->MainToolbars->Tools("mnuFileSaveProjectAs").Enabled());
        ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileExit").toStdString(), "");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (qsizetype i = 1; i < seam->messages().size(); ++i) ADD_FAILURE() << seam->messages()[i].text.toStdString();
        EXPECT_EQ(digest(file), before);
        EXPECT_EQ(backupsOf("HelloWorld"), QStringList());
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath() + "/Backup").entryList(QDir::Files), QStringList());
        EXPECT_FALSE(QFileInfo::exists(file + ".CompactBackup"));
        GlobalRoutines::objProject().reset();
    }
}

// A disk with room for the project but not for its start-up backup (a real full file system,
// where the test may mount one): the user is told why the backup failed and which copy it was,
// no part of the copy is left, and the project opens and can be worked on.
TEST_F(ProgramOpening, AStartUpBackupOnAFullDiskSaysSoAndTheProjectOpens) {
    const qint64 size = QFileInfo(project).size();
    lvtest::ScratchMount disk(home.path() + "/Full", size + size / 2);
    if (!disk.mounted()) GTEST_SKIP() << "no mount allowed here";
    const QString file = home.path() + "/Full/HelloWorld.lmd";
    ASSERT_TRUE(QFile::copy(project, file));
    lvtest::ScopedInteraction seam;
    seam->expectMessage("A backup could not be created: ");
    frmMain* w = start(file);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(seam->pending().toStdString(), "");
    const QString told = seam->messages()[0].text;
    EXPECT_TRUE(told.contains("Backup of HelloWorld")) << told.toStdString();
    EXPECT_FALSE(told.contains("file lockings")) << told.toStdString();
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(GlobalRoutines::objProject() && GlobalRoutines::objProject()->IsOpen());
    EXPECT_FALSE(GlobalRoutines::objProject()->IsReadOnly());
    EXPECT_EQ(QDir(home.path() + "/Full/Backup").entryList(QDir::Files), QStringList());
    EXPECT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuProject", "mnuFileGeneralProjectSettings").toStdString().find("disabled"),
              std::string::npos);
    // The backup at exit meets the same full disk: told again, and the program ends.
    seam->expectMessage("A backup could not be created: ");
    QPointer<frmMain> open = w;
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileExit").toStdString(), "");
    settle();
    EXPECT_EQ(seam->pending().toStdString(), "");
    EXPECT_TRUE(open.isNull() || !open->isVisible());
    for (qsizetype i = 2; i < seam->messages().size(); ++i) ADD_FAILURE() << seam->messages()[i].text.toStdString();
    EXPECT_EQ(QDir(home.path() + "/Full").entryList(QDir::Files), QStringList{"HelloWorld.lmd"});
}

// In a project open read-only, F2 on a folder opens no editor, and a drag, which no command
// holds back, moves nothing: a template dragged onto another folder or onto the recycle bin stays.
TEST_F(ProgramOpening, AReadOnlyProjectTakesNoRenameAndNoDropInTheTree) {
    const auto probeOff = sitesNotWritable();
    const QByteArray before = digest(project);
    lvtest::ScopedInteraction seam;
    seam->expectMessage("cannot be written: the file or its folder is read-only. It is opened read-only");
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(GlobalRoutines::objProject()->IsReadOnly());
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString pages = lvtest::NodeKeyOf(tvw, "mapt", "Pages");
    const QString news = lvtest::NodeKeyOf(tvw, "mapt", "News");
    const QString about = lvtest::NodeKeyOf(tvw, "tId=", "About");
    ASSERT_FALSE(pages.isEmpty() || news.isEmpty() || about.isEmpty());

    ASSERT_TRUE(lvtest::ClickNode(tvw, pages));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), &tvw);
    QTest::keyClick(&tvw, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_FALSE(editor && tvw.isAncestorOf(editor)) << "a label editor opened";

    const QString aboutParent = tvw.find(about)->Parent()->Key();
    for (const QString& target : {news, QStringLiteral("deletedtemplates")}) {
        SCOPED_TRACE(target.toStdString());
        QTest::mouseMove(tvw.viewport(), QPoint(5, 5));
        lvtest::DragWithLeftButton(*tvw.viewport(), lvtest::NodePoint(tvw, about), *tvw.viewport(),
                                   lvtest::NodePoint(tvw, target));
        settle();
        ASSERT_NE(tvw.find(about), nullptr);
        EXPECT_EQ(tvw.find(about)->Parent()->Key(), aboutParent);
    }
    EXPECT_EQ(seam->pending().toStdString(), "");
    for (qsizetype i = 1; i < seam->messages().size(); ++i) ADD_FAILURE() << seam->messages()[i].text.toStdString();
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileExit").toStdString(), "");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(digest(project), before);
}

}  // namespace
