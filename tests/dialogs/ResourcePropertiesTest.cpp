// The resource properties dialog on a real project: its checks, the write of the row (the
// picture byte for byte, the size only from a picture shown), its resource file, the two image
// modes with the preview, the name that follows the first picture of a new resource, Browse's
// import, and a second run holding the resource.
#include "dialogs/PropertyDialogs.h"
#include "dialogs/ResourceChanges.h"
#include "dialogs/addresources/frmAddResources.h"
#include "dialogs/frmResourceProperties.h"
#include "PeerProcess.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFiles.h"
#include "store/ProjectFixture.h"
#include "support/PictureBytes.h"
#include "support/ScriptedInteraction.h"
#include "tree/NameRule.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using dialogs::ExternalMode;
using dialogs::ResourceEntries;

// The cast is unchecked, so this may be used just inside a handler registered for
// "frmResourceProperties".
frmResourceProperties& asDialog(platform::ui::Form& f) { return static_cast<frmResourceProperties&>(f); }

// Works on two levels. Tests of the rules fill a ResourceEntries and call ApplyResourceEntries
// directly; tests of the window script its handler first and then open it through SetProperties.
// The row is read back through new snapshots, apart from the recordsets the dialog works with.
class ResourceProperties : public lvtest::ProjectFixture {
protected:
    lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
    dao::Recordset& resources() { return *project().Resources(); }
    dao::Recordset& scan() { return *project().ResourcesScan(); }
    int addResource(const Fields& fields) { return add(project().Resources(), fields); }
    // The answer is text for any field type, so numbers are compared as "40" and flags as "True"
    // or "False".
    QString stored(int id, const QString& name) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Resources where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        const auto& f = rs->Fields(name);
        return f.Type() == dao::dbMemo ? GlobalRoutines::ReadMemoField(f) : f.AsText();
    }
    QByteArray blob(int id) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Resources where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        return GlobalRoutines::ReadMemoBytes(rs->Fields(QStringLiteral("Blob")));
    }
    // Takes in all columns, including the lock mark UserProcessId, so comparing two results shows
    // a change in a field the test did not think of, or a lock left behind.
    QStringList row(int id) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Resources where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i) values << rs->Fields(i).AsText();
        return values;
    }
    // Gives the entries of a dialog opened and not yet changed; equal name and nameAtLoad mean
    // that the resource was not renamed. The comment, the mode and the picture with its size are
    // not filled in, so a test that needs them sets them itself.
    ResourceEntries entriesOf(int id) {
        ResourceEntries e;
        e.id = id;
        e.name = e.nameAtLoad = stored(id, "Name");
        e.type = stored(id, "Type");
        e.tooltip = stored(id, "Tooltip");
        e.location = stored(id, "Location");
        e.linked = stored(id, "ImageIsExternal") == "True";
        e.stored = blob(id);
        e.isExternal = stored(id, "IsExternal") == "True";
        e.externalFile = stored(id, "ExternalFilename");
        return e;
    }
    QString picture(const QString& name, int width, int height) {
        const QString path = dir.filePath(name);
        writeBytes(path, lvtest::pngOf(width, height));
        return path;
    }
    // The add-resources browser answers with that file.
    static void choose(lvtest::ScopedInteraction& ui, const QString& path) {
        // The browser opens in the last file-dialog folder, so setting it is what brings the
        // wanted file into the list. Nothing is clicked yet: the answer is only queued here, and
        // choose() has to be called before the button that opens the browser.
        objApplicationSettings->setLastFileDialogDir(QFileInfo(path).absolutePath());
        ui->expectModal("frmAddResources", [path](platform::ui::Form& f) {
            auto& w = static_cast<frmAddResources&>(f);
            for (int i = 0; i < w.ptList->Count(); ++i)
                if (QFileInfo(w.ptList->ItemPath(i)).fileName() == QFileInfo(path).fileName()) {
                    w.ptList->FocusItem(i);
                    w.ptList->setItemSelected(i, true);
                }
            // "&Add" comes once the preview timer found a file.
            QTRY_VERIFY_WITH_TIMEOUT(w.butOpen->isEnabled(), 2000);
            w.butOpen->click();
        });
    }
    // Width and Height match the stored 40 by 30 picture, so a later change of either value must
    // come from the code under test.
    int logo() {
        return addResource({{"Name", "Logo"}, {"Type", "png"}, {"Width", 40}, {"Height", 30}, {"Tooltip", "The logo"},
                            {"Location", "logo.png"}, {"ImageIsExternal", false}, {"Blob", lvtest::pngOf(40, 30)},
                            {"Comment", "Company logo"}});
    }
};

TEST_F(ResourceProperties, ChecksRefuseInTheirOrderAndWriteNothing) {
    const int me = logo();
    addResource({{"Name", "Banner"}});
    const QStringList before = row(me);
    struct Case { const char* what; std::function<void(ResourceEntries&)> change; QString message; };
    // Each case spoils one entry of an otherwise valid set, so the message can be put down to it.
    // "banner" collides with "Banner", which shows that names are compared without regard to case.
    const std::vector<Case> cases{
        {"empty name", [](auto& e) { e.name.clear(); }, "The resource name contains illegal characters. Avoid these characters: " + tree::NameCharacterList()},
        {"pasted illegal name", [](auto& e) { e.name = "a/b"; }, "The resource name contains illegal characters"},
        {"another's name", [](auto& e) { e.name = "banner"; }, "A resource with this name already exists in the project."},
        {"external without a file", [](auto& e) { e.isExternal = true; e.externalFile.clear(); }, "Specify the external filename."},
    };
    for (const auto& c : cases) {
        lvtest::ScopedInteraction ui;
        ui->expectMessage(c.message);
        ResourceEntries e = entriesOf(me);
        c.change(e);
        EXPECT_FALSE(dialogs::ApplyResourceEntries(e, resources(), scan())) << c.what;
        EXPECT_EQ(row(me), before) << c.what;
    }
}

TEST_F(ResourceProperties, OkStoresThePictureByteForByteAndTheSizeOnlyFromAPictureShown) {
    const int me = logo();
    ResourceEntries e = entriesOf(me);
    // These bytes go with the type "bin" and no picture is shown, so they have to pass through
    // without being read as an image.
    e.stored = allBytes();
    e.type = "bin";
    e.tooltip = "Every byte";
    e.comment = "c";
    e.commentRTF = "{\\rtf1 c}";
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(dialogs::ApplyResourceEntries(e, resources(), scan()));
    EXPECT_EQ(blob(me), allBytes());
    EXPECT_EQ(stored(me, "Width"), "40");  // no picture shown: the size stays
    EXPECT_EQ(stored(me, "Height"), "30");
    EXPECT_EQ(stored(me, "Tooltip"), "Every byte");
    EXPECT_EQ(stored(me, "CommentRTF"), "{\\rtf1 c}");
    // This flag lets width and height through to the row. In the first call it was not set, and
    // the row kept 40 by 30.
    e.hasPicture = true;
    e.width = 12;
    e.height = 7;
    // The entries still carry the bytes from the first call, but a linked picture is found by its
    // location, so the stored copy is emptied.
    e.linked = true;
    e.location = "pictures/x.gif";
    ASSERT_TRUE(dialogs::ApplyResourceEntries(e, resources(), scan()));
    EXPECT_EQ(stored(me, "Width"), "12");
    EXPECT_EQ(stored(me, "Height"), "7");
    EXPECT_EQ(stored(me, "ImageIsExternal"), "True");
    EXPECT_TRUE(blob(me).isEmpty());  // the linked mode keeps no data
    // Two writes have been made by now; a depth of 0 shows that each closed the transaction it
    // opened.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(ResourceProperties, TheResourceFileIsWrittenWhenChosenMissingOrItsOwnAndOtherFilesAreLeftAlone) {
    const QString path = dir.filePath("logo.lmvr");
    const int me = logo();
    struct Case { const char* what; std::function<void()> arrange; ExternalMode mode; bool written; };
    // The cases build on each other. The first removes the file and gets a new one, the second
    // finds that one and rewrites it, and the third puts plain text in its place, which is not a
    // resource file and stays. The fourth starts from the same text but with Export chosen, and
    // the file is overwritten.
    const std::vector<Case> cases{
        {"missing", [&] { QFile::remove(path); }, ExternalMode::None, true},
        {"a resource file", [] {}, ExternalMode::None, true},
        {"someone's other file", [&] { writeBytes(path, "notes"); }, ExternalMode::None, false},
        {"chosen for overwriting", [&] { writeBytes(path, "notes"); }, ExternalMode::Export, true},
    };
    for (const auto& c : cases) {
        c.arrange();
        ResourceEntries e = entriesOf(me);
        e.isExternal = true;
        e.externalFile = "logo.lmvr";
        e.mode = c.mode;
        e.tooltip = c.what;
        lvtest::ScopedInteraction ui;
        // Applying succeeds even when the foreign file is left alone; the row is written and just
        // the file is passed over.
        ASSERT_TRUE(dialogs::ApplyResourceEntries(e, resources(), scan())) << c.what;
        const auto record = GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(path));
        EXPECT_EQ(record.bValid, c.written) << c.what;
        if (c.written) {
            EXPECT_EQ(record.Tooltip, c.what);
        } else {
            EXPECT_EQ(bytesOf(path), "notes");
        }
    }
    // Unlinking asks first; No keeps the file and the row keeps its file name.
    for (const auto answer : {platform::ui::No, platform::ui::Yes}) {
        ResourceEntries e = entriesOf(me);
        e.isExternal = true;
        e.externalFile = "logo.lmvr";
        // Links the row and writes the file again, so that both answers start from an existing
        // resource file.
        e.mode = ExternalMode::Export;
        lvtest::ScopedInteraction ui;
        ASSERT_TRUE(dialogs::ApplyResourceEntries(e, resources(), scan()));
        e.isExternal = false;
        ui->expectMessage("Remove external file?", answer);
        ASSERT_TRUE(dialogs::ApplyResourceEntries(e, resources(), scan()));
        EXPECT_EQ(stored(me, "IsExternal"), "False");
        EXPECT_EQ(stored(me, "ExternalFilename"), "logo.lmvr");
        EXPECT_EQ(QFile::exists(path), answer == platform::ui::No);
    }
}

TEST_F(ResourceProperties, AMissingRowOpensNoWindowAndAnswersNothingApplied) {
    lvtest::ScopedInteraction ui;
    // True means that nothing was applied, the opposite sense of ApplyResourceEntries, where true
    // means written. No modal window is scripted, as none may open for an Id without a row.
    EXPECT_TRUE(frmResourceProperties::SetProperties(999, resources(), false, false));
}

TEST_F(ResourceProperties, TheDialogLoadsShowsThePictureAndOkStoresItsSizeUnderThisRunsLock) {
    const int me = logo();
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmResourceProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_EQ(d.windowTitle(), "Resource Properties");
        // The row is marked as held by this run while the window is open, but no transaction is,
        // so other runs can keep writing to the project in the meantime.
        EXPECT_EQ(stored(me, "UserProcessId"), "this-run");
        EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
        EXPECT_TRUE(d.optInProject->isChecked());
        EXPECT_TRUE(d.butSetImage->isEnabled());
        EXPECT_FALSE(d.butBrowseLink->isEnabled());
        EXPECT_TRUE(d.picGif->isVisibleTo(&d));
        EXPECT_EQ(d.picGif->PictureWidth(), 40);
        EXPECT_EQ(d.txtTooltip->text(), "The logo");
        // A picture chosen for an existing resource leaves its name alone.
        const QString wide = picture("wide.png", 64, 16);
        // The browser's answer is queued inside the dialog's own handler, because the second
        // window opens on top of the first while that one is still running.
        choose(ui, wide);
        d.butSetImage->click();
        EXPECT_EQ(d.txtName->text(), "Logo");
        EXPECT_EQ(d.typeText(), "png");
        EXPECT_EQ(d.locationText(), "wide.png");
        EXPECT_EQ(d.picGif->PictureWidth(), 64);
        QSignalSpy help(&d, &frmResourceProperties::helpRequested);
        ui->expectMessage("The help files cannot be found.");
        QTest::keyClick(d.txtName, Qt::Key_F1);
        ASSERT_EQ(help.count(), 1);
        EXPECT_EQ(help.front().front().toInt(), 250);
        d.butOK->click();
    });
    dialogs::PropertyDialogs dialogs;
    EXPECT_TRUE(dialogs.Serves(tree::IPropertyDialogs::Entry::Resource));
    // False stands for applied. The values checked next come from wide.png, 64 by 16, chosen in
    // the window, and not from the 40 by 30 the row began with.
    EXPECT_FALSE(dialogs.SetResourceProperties(me, resources(), false, false));
    EXPECT_EQ(stored(me, "Width"), "64");
    EXPECT_EQ(stored(me, "Height"), "16");
    EXPECT_EQ(blob(me), bytesOf(dir.filePath("wide.png")));
    EXPECT_EQ(stored(me, "Location"), "wide.png");
    EXPECT_EQ(stored(me, "Comment"), "Company logo");  // passed through
    // The lock is given back once the dialog has closed.
    EXPECT_EQ(stored(me, "UserProcessId"), "");
    EXPECT_EQ(resources().Fields("Id").AsLong(), me);
}

TEST_F(ResourceProperties, ANewResourceTakesThePicturesNameUntilTypedOverAndLinksRelativeToTheProject) {
    const int me = addResource({{"Name", "Resource1"}, {"ImageIsExternal", false}, {"IsExternal", false}, {"Location", ""}});
    // This file lies directly in the project folder and is linked as "logo.png". The banner sits
    // one folder deeper and is linked by its full path, although it is below the project folder
    // too.
    const QString inProject = picture("logo.png", 8, 8);
    QDir().mkpath(dir.filePath("pictures"));
    const QString elsewhere = picture("pictures/banner.png", 20, 10);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmResourceProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_FALSE(d.butOK->isEnabled());  // no picture yet
        EXPECT_FALSE(d.picGif->isVisibleTo(&d));
        d.optLink->click();
        EXPECT_TRUE(d.butBrowseLink->isEnabled());
        choose(ui, inProject);
        d.butBrowseLink->click();
        EXPECT_EQ(d.txtName->text(), "logo");
        EXPECT_EQ(d.txtLink->text(), "logo.png");
        EXPECT_TRUE(d.butOK->isEnabled());
        // From here on the name no longer equals the one taken from the picture, so choosing the
        // banner must not replace it.
        d.txtName->setText("Mine");
        choose(ui, elsewhere);
        d.butBrowseLink->click();
        EXPECT_EQ(d.txtName->text(), "Mine");
        EXPECT_EQ(d.txtLink->text(), elsewhere);
        // The stored mode has no picture: OK waits; back to the link, its preview comes back unread.
        d.optInProject->click();
        EXPECT_FALSE(d.butOK->isEnabled());
        EXPECT_FALSE(d.picGif->isVisibleTo(&d));
        // With the file gone, the width of 20 checked after switching back can only come from the
        // picture kept since it was chosen.
        QFile::remove(elsewhere);
        d.optLink->click();
        EXPECT_TRUE(d.butOK->isEnabled());
        EXPECT_EQ(d.picGif->PictureWidth(), 20);
        d.txtName->clear();
        EXPECT_FALSE(d.butOK->isEnabled());
        d.txtName->setText("Mine");
        d.chkIsExternal->click();
        EXPECT_FALSE(d.butOK->isEnabled());  // ticked without a file
        d.chkIsExternal->click();
        d.butOK->click();
    });
    // The last argument is true for a new resource. It makes the name follow the picture and keeps
    // OK disabled until there is one; the tests of existing resources pass false.
    EXPECT_FALSE(frmResourceProperties::SetProperties(me, resources(), false, true));
    EXPECT_EQ(stored(me, "Name"), "Mine");
    EXPECT_EQ(stored(me, "Location"), elsewhere);
    EXPECT_EQ(stored(me, "ImageIsExternal"), "True");
    EXPECT_EQ(stored(me, "Type"), "png");
    EXPECT_EQ(stored(me, "Width"), "20");
}

TEST_F(ResourceProperties, AMissingLinkedPictureWarnsAndStillAllowsOk) {
    const int me = addResource({{"Name", "Gone"}, {"ImageIsExternal", true}, {"Location", "gone.gif"}, {"Width", 5}});
    lvtest::ScopedInteraction ui;
    // The message is scripted ahead of the window because the picture is looked for while the
    // dialog loads.
    ui->expectMessage("The image " + dir.filePath("gone.gif") + " cannot be found.");
    ui->expectModal("frmResourceProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_FALSE(d.picGif->isVisibleTo(&d));
        EXPECT_EQ(d.typeText(), "gif");  // an empty type takes the location's extension
        EXPECT_TRUE(d.butOK->isEnabled());
        d.butOK->click();
    });
    EXPECT_FALSE(frmResourceProperties::SetProperties(me, resources(), false, false));
    EXPECT_EQ(stored(me, "Type"), "gif");
    // No picture was shown, so the old width stays although OK was pressed.
    EXPECT_EQ(stored(me, "Width"), "5");
}

TEST_F(ResourceProperties, BrowseImportsAReadOnlyFileWithoutTheFirstQuestionAndLocksItsFields) {
    const int me = logo();
    ResourceFileRecord r;
    r.Name = "FromFile";
    r.Tooltip = "File tooltip";
    r.Location = "file.png";
    r.Type = "png";
    r.Comment = "File comment";
    r.Blob = lvtest::pngOf(9, 9);
    const QString path = dir.filePath("shared.lmvr");
    ASSERT_TRUE(GlobalRoutines::WriteResourceFileRecord(vellumkit::VellumFileName(path), r));
    // Refuses any mode that includes writing for resource files and grants the rest. It is
    // installed after the file has been written, so the set-up is not affected by it.
    vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& p, int mode) { return !(p.endsWith(".lmvr") && (mode & W_OK)); });
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmResourceProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        d.chkIsExternal->click();
        ASSERT_TRUE(d.butBrowse->isEnabled());
        // The file choice is followed by a single question, the one about the name; any other
        // would find no scripted answer. No keeps "Logo", while the remaining fields are taken
        // from the file.
        ui->expectFile(QStringList{path});
        ui->expectMessage("Overwrite the name with the name stored in the external resource?", platform::ui::No);
        d.butBrowse->click();
        // Checked before OK, so the question is known to belong to Browse and not to the closing
        // of the dialog.
        EXPECT_EQ(ui->pending(), "");
        EXPECT_EQ(d.txtName->text(), "Logo");
        EXPECT_EQ(d.txtTooltip->text(), "File tooltip");
        EXPECT_EQ(d.txtExternalSource->text(), "shared.lmvr");
        EXPECT_EQ(d.labAccessRights->text(), "File access rights: read");
        // The file cannot be written, so the fields it holds are locked: an edit could be stored
        // in the row but not in the file.
        EXPECT_TRUE(d.txtTooltip->isReadOnly());
        EXPECT_FALSE(d.optLink->isEnabled());
        EXPECT_EQ(d.picGif->PictureWidth(), 9);
        d.butOK->click();
    });
    EXPECT_FALSE(frmResourceProperties::SetProperties(me, resources(), false, false));
    EXPECT_EQ(stored(me, "Tooltip"), "File tooltip");
    EXPECT_EQ(stored(me, "Comment"), "File comment");
    EXPECT_EQ(stored(me, "ExternalFilename"), "shared.lmvr");
    EXPECT_EQ(blob(me), r.Blob);
}

TEST_F(ResourceProperties, AnotherRunsLockOpensReadOnlyAndCancelOrTheCloseBoxApplyNothing) {
    const int me = logo();
    const QStringList before = row(me);
    for (const bool closeBox : {false, true}) {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmResourceProperties", [&](platform::ui::Form& f) {
            asDialog(f).txtTooltip->setText("Changed");
            // For the close box nothing is clicked; the handler just returns with the window still
            // open. The tooltip was changed before, so there is something to be thrown away in
            // both passes.
            if (!closeBox) asDialog(f).butCancel->click();
        });
        EXPECT_TRUE(frmResourceProperties::SetProperties(me, resources(), false, false));
        // The comparison covers the lock mark as well, so leaving without applying has also
        // released the row.
        EXPECT_EQ(row(me), before);
    }
    lvtest::PeerProcess peer(project().ProjectFile().FullPath(), true);
    ASSERT_EQ(peer.sql(QStringLiteral("update Resources set UserProcessId='other-run', UserName='Mia' where Id=%1").arg(me)),
              "ok 1");
    lvtest::ScopedInteraction ui;
    // The user named in the row appears in the message, which comes before the window opens
    // read-only.
    ui->expectMessage("This object is currently edited by Mia");
    ui->expectModal("frmResourceProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        for (QWidget* w : std::initializer_list<QWidget*>{d.butOK, d.optInProject, d.optLink, d.butSetImage, d.butBrowse,
                                                          d.chkIsExternal, d.picExternal, d.butBrowseLink})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d.txtName->isReadOnly());
        EXPECT_TRUE(d.txtTooltip->isReadOnly());
        // The signal is sent directly, since a disabled control would not react to a real click.
        // The handler behind it has to refuse on its own, and the box stays unticked.
        emit d.picExternal->Click();
        EXPECT_FALSE(d.chkIsExternal->isChecked());
        d.butCancel->click();
    });
    EXPECT_TRUE(frmResourceProperties::SetProperties(me, resources(), false, false));
}

}  // namespace
