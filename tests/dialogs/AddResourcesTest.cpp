/*
 * Runs the dialog for choosing resource files over a temporary folder and checks what it shows and
 * which paths it gives back. A test queues a handler with expectModal and then calls GetFileList;
 * the handler works the open dialog and ends it by a button or by closing it, after which the
 * returned string is checked. Focusing a list item starts Timer1, and the preview and the state of
 * the Add button are due only once it has run out. The files differ in kind and size, so the size
 * of the preview tells which of them is shown.
 */
#include "dialogs/addresources/frmAddResources.h"

#include "platform/commoncontrols/ToolBar.h"

#include "platform/pictures/AnimatedPicture.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "support/PictureBytes.h"
#include "support/ScriptedInteraction.h"
#include "wizardframe/QtPrinters.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two frames, so that Qt plays it as an animation.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21ff0b4e45545343415045322e30030100000021f904000a00"
    "00002c000000000100010000020244010021f904000a0000002c00000000010001000002024c01003b");

class AddResourcesTest : public ::testing::Test {
protected:
    // Created anew for each test and removed with everything in it when the fixture goes.
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/pictures"; }

    void SetUp() override {
        // mkpath creates the missing parents too, so this one call makes both the pictures folder
        // and its subfolder.
        QDir().mkpath(folder() + "/Sub folder");
        // b.png is written before a.png, so the list test would notice an order by creation
        // instead of by name. Width and height differ between the two, which lets a pixmap size of
        // 30 by 20 stand for b.png.
        write("b.png", lvtest::pngOf(30, 20, Qt::green));
        write("a.png", lvtest::pngOf(10, 40, Qt::green));
        write("c.gif", kGif);
        write("readme.txt", "no picture");
    }
    // The file is closed when f goes out of scope, so its contents are complete before a dialog
    // reads the folder. Returns the full path.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(folder() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Finds an item by its bare file name, or gives -1. The index holds only as long as the list
    // stays in the same folder.
    static int indexOf(frmAddResources& w, const QString& name) {
        for (int i = 0; i < w.ptList->Count(); ++i)
            if (QFileInfo(w.ptList->ItemPath(i)).fileName() == name) return i;
        return -1;
    }
    // Focuses the item as the user moving to it does and waits for the preview.
    static void focus(frmAddResources& w, const QString& name, bool wait = true) {
        const int index = indexOf(w, name);
        // A failed ASSERT leaves only this helper; the calling handler goes on.
        ASSERT_GE(index, 0) << name.toStdString();
        w.ptList->FocusItem(index);
        // An inactive timer is the sign that the preview is up to date. Pass wait as false to look
        // at the state before that.
        if (wait) QTRY_VERIFY_WITH_TIMEOUT(!w.Timer1.isActive(), 2000);
    }
    // Sets the start folder alone. Everything else keeps its default, which the tests rely on for
    // single selection and for playing GIFs.
    frmAddResources::Options options() const {
        frmAddResources::Options o;
        o.startFolder = folder();
        return o;
    }
};

TEST_F(AddResourcesTest, TheListStartsInTheGivenFolderWithFoldersFirstAndAddDisabled) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
        auto& w = dynamic_cast<frmAddResources&>(form);
        EXPECT_EQ(w.windowTitle(), "Add Resources");
        EXPECT_EQ(w.butOpen->text(), "&Add");
        EXPECT_FALSE(w.butOpen->isEnabled());
        EXPECT_TRUE(w.picGif->isHidden());
        EXPECT_EQ(w.ptList->CurrentFolder(), folder());
        EXPECT_EQ(w.ptTree->Folder(), folder());
        QStringList names;
        for (int i = 0; i < w.ptList->Count(); ++i) names << QFileInfo(w.ptList->ItemPath(i)).fileName();
        // Files are not filtered by type: readme.txt is listed among the pictures.
        EXPECT_EQ(names, QStringList({"Sub folder", "a.png", "b.png", "c.gif", "readme.txt"}));
        w.butCancel->click();
    });
    // Cancel gives an empty string, the same as having chosen nothing.
    EXPECT_EQ(frmAddResources::GetFileList(options()), "");
}

TEST_F(AddResourcesTest, ThePreviewFollowsTheLastItem100msAfterTheMovementStops) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
        auto& w = dynamic_cast<frmAddResources&>(form);
        focus(w, "a.png", false);
        // Comes while the timer from a.png is still pending. Only b.png may be previewed in the
        // end, which the size of 30 by 20 shows further down.
        focus(w, "b.png", false);
        EXPECT_TRUE(w.Timer1.isActive());
        EXPECT_EQ(w.Timer1.interval(), 100);
        EXPECT_TRUE(w.picJpg->pixmap().isNull()) << "nothing is shown before the timer fires";
        QTRY_VERIFY_WITH_TIMEOUT(!w.Timer1.isActive(), 2000);
        EXPECT_EQ(w.picJpg->pixmap().size(), QSize(30, 20));
        EXPECT_TRUE(w.butOpen->isEnabled());

        // A folder disables Add; a file that is no picture enables it and keeps the preview.
        focus(w, "Sub folder");
        EXPECT_FALSE(w.butOpen->isEnabled());
        focus(w, "readme.txt");
        EXPECT_TRUE(w.butOpen->isEnabled());
        // Still b.png: neither the folder nor the text file has replaced the picture.
        EXPECT_EQ(w.picJpg->pixmap().size(), QSize(30, 20));

        // A GIF plays in its own control; a still picture afterwards hides it again.
        focus(w, "c.gif");
        EXPECT_FALSE(w.picGif->isHidden());
        EXPECT_TRUE(w.picGif->IsAnimated());
        // The two preview controls exclude each other, so the still picture is cleared while the
        // GIF plays.
        EXPECT_TRUE(w.picJpg->pixmap().isNull());
        focus(w, "a.png");
        EXPECT_TRUE(w.picGif->isHidden());
        EXPECT_EQ(w.picJpg->pixmap().size(), QSize(10, 40));
        w.butCancel->click();
    });
    frmAddResources::GetFileList(options());
}

TEST_F(AddResourcesTest, WithoutAnimationAGifShowsAsAStillPicture) {
    auto o = options();
    o.animateGif = false;
    o.acceptCaption = "&Open";
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
        auto& w = dynamic_cast<frmAddResources&>(form);
        EXPECT_EQ(w.butOpen->text(), "&Open");
        focus(w, "c.gif");
        // The GIF now goes to the control for still pictures, and the player stays hidden.
        EXPECT_TRUE(w.picGif->isHidden());
        EXPECT_EQ(w.picJpg->pixmap().size(), QSize(1, 1));
        w.butCancel->click();
    });
    frmAddResources::GetFileList(o);
}

TEST_F(AddResourcesTest, SelectedFilesComeBackJoinedByNulInListOrder) {
    auto o = options();
    o.multiSelect = true;
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
        auto& w = dynamic_cast<frmAddResources&>(form);
        // The button starts disabled and is enabled once a file has been focused and the timer has
        // run out. Without this step the click below would do nothing.
        focus(w, "readme.txt");
        // Selected in the order c, a, readme, while the result is expected as a, c, readme: the
        // list decides the order, not the user.
        for (const char* name : {"c.gif", "a.png", "readme.txt"}) w.ptList->setItemSelected(indexOf(w, name), true);
        w.butOpen->click();
    });
    const QString result = frmAddResources::GetFileList(o);
    // NUL cannot occur in a file name, so the paths can be split without quoting, even with blanks
    // in them.
    EXPECT_EQ(result.split(QChar(0)),
              QStringList({folder() + "/a.png", folder() + "/c.gif", folder() + "/readme.txt"}));

    // Without multiple selection a second choice replaces the first.
    ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
        auto& w = dynamic_cast<frmAddResources&>(form);
        focus(w, "b.png");
        w.ptList->setItemSelected(indexOf(w, "a.png"), true);
        // a.png was selected just before and has to drop out, so the result is one path without a
        // separator.
        w.ptList->setItemSelected(indexOf(w, "b.png"), true);
        w.butOpen->click();
    });
    EXPECT_EQ(frmAddResources::GetFileList(options()), folder() + "/b.png");
}

TEST_F(AddResourcesTest, CancelAndTheCloseBoxGiveNothingAndRememberTheFolderShown) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        QStringList remembered;
        auto o = options();
        o.rememberFolder = [&](const QString& f) { remembered << f; };
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
            auto& w = dynamic_cast<frmAddResources&>(form);
            // Moves away from the start folder, so that the remembered folder can be told from the
            // one passed in.
            w.ptList->setCurrentFolder(folder() + "/Sub folder");
            if (closeBox)
                w.close();
            else
                w.butCancel->click();
        });
        EXPECT_EQ(frmAddResources::GetFileList(o), "");
        // Comparing the whole list also checks that the folder is reported exactly once.
        EXPECT_EQ(remembered, QStringList({folder() + "/Sub folder"}));
    }
}

TEST_F(AddResourcesTest, UpdateModeChangesOnlyTheCaptions) {
    auto o = options();
    o.update = true;
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
        auto& w = dynamic_cast<frmAddResources&>(form);
        EXPECT_EQ(w.windowTitle(), "Update Resource");
        EXPECT_EQ(w.butOpen->text(), "&Update");
        focus(w, "a.png");
        w.ptList->setItemSelected(indexOf(w, "a.png"), true);
        w.butOpen->click();
    });
    // The choice itself works as in the add mode: the path of the selected file comes back.
    EXPECT_EQ(frmAddResources::GetFileList(o), folder() + "/a.png");
}

TEST_F(AddResourcesTest, GoingUpOneLevelMovesTreeAndList) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", [&](platform::ui::Form& form) {
        auto& w = dynamic_cast<frmAddResources&>(form);
        // Only the list is told; the tree has to follow it. The button below then has to move both
        // back up.
        w.ptList->setCurrentFolder(folder() + "/Sub folder");
        EXPECT_EQ(w.ptTree->Folder(), folder() + "/Sub folder");
        w.Toolbar1->Buttons("goup").action()->trigger();
        EXPECT_EQ(w.ptTree->Folder(), folder());
        EXPECT_EQ(w.ptList->CurrentFolder(), folder());
        w.Toolbar1->Buttons("details").action()->trigger();
        EXPECT_EQ(w.ptList->View(), platform::shell::ShellList::ListView::Details);
        w.Toolbar1->Buttons("list").action()->trigger();
        EXPECT_EQ(w.ptList->View(), platform::shell::ShellList::ListView::List);
        w.butCancel->click();
    });
    frmAddResources::GetFileList(options());
}

}  // namespace
