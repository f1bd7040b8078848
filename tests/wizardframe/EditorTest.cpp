// The design-time page editor beside the example wizard in design mode.
#include "QtPrinters.h"
#include "ThreePageWizard.h"
#include "support/ScriptedInteraction.h"
#include "wizardframe/DropDownCombo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace wizardframe;
using wizardtest::ThreePageWizard;

namespace {

// Each test gets a fresh host in design mode with the pages laid out, the editor's list filled and
// page3, the last page, current. Toolbar presses, clicks and check boxes go to the editor, and the
// effect is then read back from the wizard, from the list through listed(), or from the count in
// notices.
class PageEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // Passing the host as parent makes it the owner, so the fixture keeps a plain pointer and
        // never deletes it. The object name matters: it is the text under which the editor's image
        // list choice offers this list.
        imlOther = new commoncontrols::ImageList(&host);
        imlOther->setObjectName(QStringLiteral("imlOther"));
        // Runs for every change notice of the wizard, so a notice with another name fails
        // whichever test caused it. Tests compare the count before and after an action.
        QObject::connect(host.Wizard1, &Wizard::PropertyChanged, host.Wizard1, [this](const QString& name) {
            EXPECT_EQ(name, QStringLiteral("jo"));
            ++notices;
        });
        host.showAndPaint();
        host.designPages();
        ASSERT_NE(editor, nullptr);
        // The pages were made after the editor was obtained, so the list and the fields are
        // brought up to date here before a test reads them.
        editor->FillPageList();
        editor->RefreshEditor();
        // Notices raised while the pages were being set up are dropped; a test counts only its
        // own.
        notices = 0;
    }
    // The list as "name/key" in its order, with "*" for the "finish" icon.
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < editor->lvwPages->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = editor->lvwPages->topLevelItem(i);
            // Column 0 holds the name and column 1 the key, so the page named "Ready" with key
            // page3 and a finish icon reads "Ready/page3*".
            out << item->text(0) + QLatin1Char('/') + item->text(1) + (item->icon(0).isNull() ? "" : "*");
        }
        return out;
    }
    void tool(const char* key) { ThreePageWizard::toolButton(*editor, key); }
    bool nextEnabled() const { return host.Wizard1->NextEnabled(); }

    ThreePageWizard host{true};
    commoncontrols::ImageList* imlOther = nullptr;
    // Must stay declared after host: members are initialized in order of declaration, and this one
    // reads host.Wizard1.
    frmWizardControl* editor = host.Wizard1->editor();
    int notices = 0;
};

}  // namespace

TEST_F(PageEditor, OpensBesideTheControlInDesignMode) {
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Wizard Control"));
    // Page3 is where every test of this fixture starts; the tests that step with "previous" count
    // their presses from here.
    EXPECT_EQ(editor->editedPage(), QStringLiteral("page3"));
    EXPECT_TRUE(editor->ready());
    EXPECT_EQ(listed(), (QStringList{"Welcome/page1", "Kind of site/page2", "Ready/page3*"}));
    EXPECT_EQ(editor->lvwPages->currentItem()->text(1), QStringLiteral("page3"));
    EXPECT_TRUE(editor->chkEnableFinish->isChecked());
    EXPECT_TRUE(host.Wizard1->findChild<QWidget*>(QStringLiteral("shpBox"))->isVisible());
    EXPECT_TRUE(host.Wizard1->Visible());
}

TEST_F(PageEditor, ToolBarAddsRemovesMovesAndSteps) {
    int before = notices;
    tool("up");  // page3 before page2
    EXPECT_EQ(listed(), (QStringList{"Welcome/page1", "Ready/page3*", "Kind of site/page2"}));
    EXPECT_GT(notices, before);
    // After the move the order is page1, page3, page2 with page3 still current, so a single step
    // back reaches page1 and not page2.
    tool("previous");
    EXPECT_EQ(host.Wizard1->CurrentPage(), QStringLiteral("page1"));
    EXPECT_TRUE(ThreePageWizard::onPage(host.txtName));
    EXPECT_FALSE(ThreePageWizard::onPage(host.chkOpen));
    before = notices;
    tool("up");  // the first page: nothing moves, the list is refilled and the host told all the same
    EXPECT_EQ(listed(), (QStringList{"Welcome/page1", "Ready/page3*", "Kind of site/page2"}));
    EXPECT_GT(notices, before);
    // Two steps from page1 pass page3 and end on page2, which the earlier move made the last page.
    tool("next");
    tool("next");
    EXPECT_EQ(host.Wizard1->CurrentPage(), QStringLiteral("page2"));
    EXPECT_TRUE(ThreePageWizard::onPage(host.optKind1));
    before = notices;
    tool("down");  // the last page
    EXPECT_GT(notices, before);

    before = notices;
    tool("new");
    EXPECT_EQ(host.Wizard1->CurrentPage(), QStringLiteral("page4"));
    EXPECT_EQ(editor->editedPage(), QStringLiteral("page4"));
    EXPECT_EQ(listed().last(), QStringLiteral("Page4/page4"));
    EXPECT_FALSE(ThreePageWizard::onPage(host.optKind1));  // a new page starts empty
    EXPECT_EQ(notices, before);                            // adding does not notify

    tool("delete");  // the empty new page goes; the first page becomes current
    EXPECT_EQ(host.Wizard1->CurrentPage(), QStringLiteral("page1"));
    EXPECT_EQ(listed().size(), 3);
    // The count was taken before "new", and the check above showed that adding left it unchanged,
    // so the increase comes from the delete.
    EXPECT_GT(notices, before);

    lvtest::ScopedInteraction ui;
    // The answer has to be lined up before the press, because the message appears during the
    // delete. Page1 holds txtName and so counts as not empty; it stays current and the list keeps
    // its three pages.
    ui->expectMessage(QStringLiteral("This page is not empty. Remove all the controls on this page first."));
    tool("delete");
    EXPECT_EQ(host.Wizard1->CurrentPage(), QStringLiteral("page1"));
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(PageEditor, ClickingAPageShowsIt) {
    QTreeWidget* list = editor->lvwPages;
    QTreeWidgetItem* item = list->topLevelItem(1);
    // An item view receives mouse events on its viewport, and visualItemRect gives coordinates
    // relative to that viewport, so both must be used together.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    EXPECT_EQ(editor->editedPage(), QStringLiteral("page2"));
    EXPECT_EQ(host.Wizard1->CurrentPage(), QStringLiteral("page2"));
    EXPECT_TRUE(ThreePageWizard::onPage(host.optKind0));
    EXPECT_FALSE(editor->chkEnableFinish->isChecked());
    // Renaming it in the list changes the page's name; the key stays.
    const int before = notices;
    // Setting the text in code stands for an edit in the list. The count was taken after the
    // click, so exactly one notice belongs to the rename.
    item->setText(0, QStringLiteral("Choose"));
    EXPECT_EQ(host.Wizard1->navigation().Pages().GetPageName(QStringLiteral("page2")), QStringLiteral("Choose"));
    EXPECT_EQ(item->text(1), QStringLiteral("page2"));
    EXPECT_EQ(notices, before + 1);
}

TEST_F(PageEditor, FlagsTakeEffectOnTheControlAtOnce) {
    tool("previous");
    tool("previous");  // page1
    ASSERT_EQ(editor->editedPage(), QStringLiteral("page1"));
    EXPECT_FALSE(host.Wizard1->FinishEnabled());
    // The check box acts on the edited page, which is also the current one, so the Finish button
    // and the list icon both change without another page show.
    editor->chkEnableFinish->click();
    EXPECT_TRUE(host.Wizard1->FinishEnabled());
    EXPECT_EQ(listed().first(), QStringLiteral("Welcome/page1*"));
    editor->chkEnableFinish->click();
    EXPECT_EQ(listed().first(), QStringLiteral("Welcome/page1"));

    EXPECT_TRUE(nextEnabled());
    editor->chkDisableNext->click();
    EXPECT_FALSE(nextEnabled());
    // In run mode a show uses up this flag and the following show enables Next again. In design
    // mode the flag must survive, or the setting would be lost just by looking at the page.
    host.Wizard1->ShowPage(QStringLiteral("page1"));  // kept while designing
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(host.Wizard1->GetPageDisableNext(QStringLiteral("page1")));
}

TEST_F(PageEditor, ImageListAndPictureChoices) {
    // The window opened before the image list was set: it offers the host's image lists.
    DropDownCombo* lists = editor->cmbImageList;
    DropDownCombo* images = editor->cmbImages;
    EXPECT_FALSE(images->isEnabled());
    // Opening the popup is what brings the entries up to date, so it is opened and closed before
    // they are read.
    lists->showPopup();
    lists->hidePopup();
    QStringList entries;
    for (int i = 0; i < lists->count(); ++i) entries << lists->itemText(i);
    EXPECT_EQ(entries, (QStringList{"(none)", "imlPictures", "imlOther"}));
    lists->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to make the editor act.
    emit lists->activated(2);
    EXPECT_TRUE(images->isEnabled());
    EXPECT_EQ(host.Wizard1->ImageList(), QStringLiteral("imlOther"));
    // The picture names checked below belong to imlPictures, so that list is put back first.
    lists->setCurrentIndex(1);
    emit lists->activated(1);
    EXPECT_EQ(host.Wizard1->ImageList(), QStringLiteral("imlPictures"));

    images->showPopup();
    images->hidePopup();
    entries.clear();
    for (int i = 0; i < images->count(); ++i) entries << images->itemText(i);
    EXPECT_EQ(entries, (QStringList{"(none)", "welcome", "choice", "done"}));
    // Refreshing selects the picture of the edited page: page3 uses "done".
    editor->RefreshEditor();
    EXPECT_EQ(images->currentText(), QStringLiteral("done"));

    // Choosing "(none)" stores it; the page then keeps the picture shown before.
    auto* picture = host.Wizard1->findChild<QLabel*>(QStringLiteral("picPageImage"));
    host.Wizard1->ShowPage(QStringLiteral("page3"));
    const QImage before = picture->pixmap().toImage();
    // Without this check two empty images would compare equal below and the test would prove
    // nothing.
    ASSERT_FALSE(before.isNull());
    images->setCurrentIndex(0);
    emit images->activated(0);
    // The entry's text itself is stored as the picture key, not an empty string.
    EXPECT_EQ(host.Wizard1->navigation().Pages().GetImage(QStringLiteral("page3")), QStringLiteral("(none)"));
    EXPECT_EQ(picture->pixmap().toImage(), before);

    // Choosing "(none)" as the image list disables the picture choice and keeps the list.
    lists->setCurrentIndex(0);
    emit lists->activated(0);
    EXPECT_FALSE(images->isEnabled());
    EXPECT_EQ(host.Wizard1->ImageList(), QStringLiteral("imlPictures"));
}

TEST_F(PageEditor, SavedPagesComeBackInDesignMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frm.json"));
    host.save(path);
    ThreePageWizard again(true);
    again.load(path);
    again.showAndPaint();
    // The pages were saved with page3 current, yet the loaded wizard opens on page1, and the
    // controls, the editor's page and its picture choice all have to agree with that.
    EXPECT_EQ(again.Wizard1->CurrentPage(), QStringLiteral("page1"));
    EXPECT_TRUE(ThreePageWizard::onPage(again.txtName));
    EXPECT_FALSE(ThreePageWizard::onPage(again.chkOpen));
    frmWizardControl* reopened = again.Wizard1->editor();
    EXPECT_EQ(reopened->editedPage(), QStringLiteral("page1"));
    EXPECT_EQ(reopened->cmbImageList->currentText(), QStringLiteral("imlPictures"));
    EXPECT_TRUE(reopened->cmbImages->isEnabled());
    EXPECT_EQ(reopened->cmbImages->currentText(), QStringLiteral("welcome"));
}
