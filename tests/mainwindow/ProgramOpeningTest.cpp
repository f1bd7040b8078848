// Opening projects the program may not change, in the program with its subsystems installed:
// a damaged file chosen through File > Open, and a file that cannot be written. Each opens
// read-only, the program stays up, and the file is left as it was found.
#include "mainwindow/ProgramFixture.h"

#include "DaoProjectFile.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "platform/dao/DBEngine.h"
#include "platform/vellumkit/VellumFileName.h"
#include "support/UserGestures.h"

#include <QCryptographicHash>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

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

TEST_F(ProgramOpening, AProjectThatCannotBeWrittenOpensReadOnlyAndExitLeavesItAsItWas) {
    // The file and its folder cannot be written (a probe stands for the permissions, which
    // bind no one when the tests run as root).
    vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& path, int mode) {
        if ((mode & W_OK) && path.contains(QLatin1String("/Sites"))) return false;
        return ::access(QFile::encodeName(path).constData(), mode) == 0;
    });
    const auto probeOff = qScopeGuard([] { vellumkit::VellumFileName::SetAccessProbeForTests({}); });
    const QByteArray before = digest(project);
    lvtest::ScopedInteraction seam;
    seam->expectMessage("cannot be written: the file or its folder is read-only. It is opened read-only");
    frmMain* w = start(project);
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
    EXPECT_EQ(digest(project), before);
    EXPECT_EQ(backupsOf("HelloWorld"), QStringList());
    EXPECT_FALSE(QFileInfo::exists(project + ".CompactBackup"));
}

}  // namespace
