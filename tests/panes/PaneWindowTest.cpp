// The panes in the main window on HelloWorld: selecting a template, a component or the
// resource in the tree shows it read-only in its pane, placed by the window's layout, and the
// visit goes into the history; a section shows the list again.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "PanesPeerProcess.h"
#include "TreeKeys.h"
#include "mainwindow/ProjectFixture.h"
#include "panes/PaneTitleBar.h"
#include "panes/WindowPanes.h"
#include "platform/ui/Twips.h"
#include "panes/frmParameter.h"
#include "platform/toolbars/Tool.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/richtext/RichTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

class PaneWindow : public lvtest::ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        frmMain::setSubsystemInstaller([](frmMain& w) {
            mainwindow::InstallProjectTree(w);
            panes::InstallObjectPanes(w);
        });
    }
    void TearDown() override {
        ProjectFixture::TearDown();
        frmMain::setSubsystemInstaller({});
    }
    template <class T>
    T* control(frmMain& w, const char* name, int index = -1) {
        return qobject_cast<T*>(w.hostedControl(QString::fromLatin1(name), index));
    }
    static QString keyOf(frmMain& w, const QString& prefix, const QString& text) {
        return lvtest::treeKeyOf(w, prefix, text);
    }
    static void open(frmMain& w, const QString& key) { w.projectTreeSeam()->ClickSelectedNode(key, false, false); }
    static bool inUse(frmMain& w) { return w.objectPanesSeam()->ObjectInUse(); }
    static QString user() { return objApplicationSettings->sUsername; }
};

TEST_F(PaneWindow, SelectedObjectsShowReadOnlyInTheirPanes) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->objectPanesSeam(), nullptr);
    auto* fraResource = control<QFrame>(*w, "fraResource");
    ASSERT_NE(fraResource, nullptr);

    // A template with parameters.
    const QString news = keyOf(*w, "tId=", "NewsItem");
    ASSERT_FALSE(news.isEmpty());
    open(*w, news);
    EXPECT_TRUE(w->contTemplateComponent->isVisible());
    EXPECT_FALSE(w->lvwRoot->isVisible());
    EXPECT_FALSE(fraResource->isVisible());
    EXPECT_EQ(control<QLabel>(*w, "labTemplateTitle")->text(), "     NewsItem");
    auto* description = control<QLineEdit>(*w, "txtDescription");
    EXPECT_EQ(description->text(), "One news item");
    EXPECT_TRUE(description->isReadOnly());
    EXPECT_TRUE(control<platform::richtext::RichTextBox>(*w, "rtxtComments")->Locked());
    auto* parameters = control<commoncontrols::ListView>(*w, "lvwParameters");
    ASSERT_EQ(parameters->Count(), 1);
    EXPECT_EQ(parameters->Items(1)->Key(), "paramItem");
    EXPECT_EQ(parameters->Items(1)->Text(), " Item");
    EXPECT_EQ(parameters->Items(1)->SubItems(1), "The number of the news item");
    EXPECT_EQ(parameters->Items(1)->SmallIcon(), "parameter");
    EXPECT_EQ(w->panUser->text(), "Not edited");
    auto* code = control<quilltext::CQuilltextCtrl>(*w, "txtCode");
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->Text().startsWith("{{PageHeader Title='News item %(Item)'}}")) << code->Text().toStdString();
    EXPECT_TRUE(code->Locked());
    // The comments fields live on the code tab's "Comments" page.
    auto* tabCode = control<QTabWidget>(*w, "tabCode");
    ASSERT_NE(tabCode, nullptr);
    EXPECT_TRUE(tabCode->widget(1)->isAncestorOf(description));
    // The window's layout places the pane's controls: the list spans the pane.
    w->resize(w->width() + 40, w->height() + 40);
    QApplication::processEvents();
    EXPECT_EQ(parameters->width(), w->contTemplateComponent->width());
    EXPECT_EQ(fraResource->geometry(), w->contTemplateComponent->geometry());
    // Shown is not taken into use.
    EXPECT_FALSE(w->objectPanesSeam()->ObjectInUse());

    // A component without parameters empties the list.
    const QString footer = keyOf(*w, "cId=", "PageFooter");
    ASSERT_FALSE(footer.isEmpty());
    open(*w, footer);
    EXPECT_EQ(control<QLabel>(*w, "labTemplateTitle")->text(), "     PageFooter");
    EXPECT_EQ(description->text(), "The foot of every page");
    EXPECT_TRUE(code->Text().contains("%(Copyright)"));
    EXPECT_EQ(parameters->Count(), 0);

    // The resource: its pane instead of the template pane, with its picture and fields.
    const QString logo = keyOf(*w, "pId=", "Logo");
    ASSERT_FALSE(logo.isEmpty());
    open(*w, logo);
    EXPECT_TRUE(fraResource->isVisible());
    EXPECT_FALSE(w->contTemplateComponent->isVisible());
    EXPECT_EQ(control<QLabel>(*w, "labResource")->text(), "     Logo");
    EXPECT_EQ(control<QLineEdit>(*w, "txtWidth")->text(), "120");
    EXPECT_EQ(control<QLineEdit>(*w, "txtHeight")->text(), "40");
    EXPECT_EQ(control<QLineEdit>(*w, "txtTooltip")->text(), "Hello World");
    EXPECT_EQ(control<QLineEdit>(*w, "txtResourceType")->text(), "svg");
    for (const char* name : {"txtWidth", "txtHeight", "txtTooltip"}) EXPECT_TRUE(control<QLineEdit>(*w, name)->isReadOnly()) << name;
    auto* picture = control<QLabel>(*w, "picGIF");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(120, 40));
    EXPECT_EQ(control<QWidget>(*w, "scResource")->property("Tag").toString(), logo);
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();

    // The history went through the panes: back to the component, then the template.
    w->projectTreeSeam()->Back();
    EXPECT_EQ(w->tvwProject->SelectedItem()->Key(), footer);
    EXPECT_TRUE(w->contTemplateComponent->isVisible());
    EXPECT_FALSE(fraResource->isVisible());
    w->projectTreeSeam()->Back();
    EXPECT_EQ(w->tvwProject->SelectedItem()->Key(), news);
    EXPECT_EQ(parameters->Count(), 1);

    // A section shows its list and neither pane.
    open(*w, logo);
    open(*w, QStringLiteral("templates"));
    EXPECT_TRUE(w->lvwRoot->isVisible());
    EXPECT_FALSE(fraResource->isVisible());
    EXPECT_FALSE(w->contTemplateComponent->isVisible());
}

// The caret of each object is kept in the tree information cache, beside the values
// remembered for its publication, and comes back when the object is shown again; the title
// picture follows what the tree shows (a breakpoint set on the object).
TEST_F(PaneWindow, TheCaretOfEachObjectIsTheTreeCachesAndTheTitlePictureFollows) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    const QString news = keyOf(*w, "tId=", "NewsItem");
    const QString footer = keyOf(*w, "cId=", "PageFooter");
    auto* code = control<quilltext::CQuilltextCtrl>(*w, "txtCode");
    const auto values = std::make_shared<lvengine::ParameterDictionary>();
    tree->RememberParameters(news, values);
    open(*w, news);
    code->setSelStart(12);
    open(*w, footer);
    EXPECT_EQ(tree->RememberedCaret(news), 12);
    EXPECT_EQ(tree->RememberedParameters(news), values);
    code->setSelStart(9);
    open(*w, news);
    EXPECT_EQ(code->SelStart(), 12);
    open(*w, footer);
    EXPECT_EQ(code->SelStart(), 9);
    // A project opened again starts with an empty cache.
    tree->ClearTreeInfo();
    open(*w, news);
    EXPECT_EQ(code->SelStart(), 0);

    auto* picture = control<TransPicOCX>(*w, "tpTitle", 0);
    ASSERT_NE(picture, nullptr);
    w->objectPanesSeam()->SetTitlePicture(QStringLiteral("templatebreakpoint"));
    EXPECT_EQ(picture->TransPicture(), w->imlMain->Picture(QStringLiteral("templatebreakpoint")).toImage());
    w->objectPanesSeam()->SetTitlePicture(QStringLiteral("no such image"));
    EXPECT_TRUE(picture->TransPicture().isNull());
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// Typing and double-clicks in the window's fields take the shown object into use; a second
// run of the program on the same project file holds it, refuses it and sees its saves.
TEST_F(PaneWindow, FieldsTakeTheShownObjectIntoUseAgainstASecondRun) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->bUnlockWithAnyKey = true;
    const QString news = keyOf(*w, "tId=", "NewsItem");
    const QString footer = keyOf(*w, "cId=", "PageFooter");
    auto* description = control<QLineEdit>(*w, "txtDescription");
    auto* code = control<quilltext::CQuilltextCtrl>(*w, "txtCode");
    lvtest::PanesPeerProcess peer(project, QStringLiteral("peer-session"), QStringLiteral("Peer"));

    // The other run holds the template: a double-click here is refused with its user's name.
    EXPECT_EQ(peer.run("open " + news), "ok 1");
    EXPECT_EQ(peer.run("use 1"), "ok 1");
    open(*w, news);
    EXPECT_EQ(w->panUser->text(), "Edited by Peer ");
    seam->expectMessage("This object is currently edited by Peer");
    QTest::mouseDClick(description, Qt::LeftButton);
    EXPECT_FALSE(inUse(*w));
    EXPECT_TRUE(description->isReadOnly());
    ASSERT_EQ(seam->messages().size(), 1);
    EXPECT_EQ(seam->messages().front().text, "This object is currently edited by Peer");

    // It saves a change and releases it: the next selection here shows the change.
    EXPECT_EQ(peer.run("type <!-- from the peer -->"), "ok 1");
    EXPECT_EQ(peer.run("release"), "ok 1");
    open(*w, footer);
    open(*w, news);
    EXPECT_TRUE(code->Text().endsWith("<!-- from the peer -->")) << code->Text().toStdString();
    EXPECT_EQ(w->panUser->text(), "Not edited");

    // A typed character takes it into use here and goes on into the field.
    description->end(false);
    QTest::keyClicks(description, "!");
    EXPECT_TRUE(inUse(*w));
    EXPECT_EQ(description->text(), "One news item!");
    EXPECT_FALSE(description->isReadOnly());
    EXPECT_FALSE(code->Locked());
    EXPECT_FALSE(control<platform::richtext::RichTextBox>(*w, "rtxtComments")->Locked());
    EXPECT_EQ(w->panUser->text(), "Edited by " + user() + " ");
    const QString refused = peer.run("use 1");
    EXPECT_TRUE(refused.startsWith("ok 0\tThis object is currently edited by " + user())) << refused.toStdString();

    auto* comments = control<platform::richtext::RichTextBox>(*w, "rtxtComments");
    EXPECT_TRUE(w->tabCode->tabIcon(1).isNull());
    QTest::keyClicks(comments, "Reviewed");

    // Another selection saves and releases it: the other run takes it and the row has the text.
    open(*w, footer);
    EXPECT_FALSE(inUse(*w));
    EXPECT_TRUE(description->isReadOnly());
    EXPECT_EQ(peer.run("use 1"), "ok 1");
    EXPECT_EQ(peer.run("discard"), "ok 1");
    open(*w, news);
    EXPECT_EQ(description->text(), "One news item!");
    EXPECT_EQ(comments->Text(), "Reviewed");
    // A commented object's comments tab carries the "comment" picture.
    EXPECT_FALSE(w->tabCode->tabIcon(1).isNull());
    EXPECT_EQ(seam->messages().size(), 1);
}

// Typing in the template comments takes the shown object out of the search results shown;
// filling the box from a selection does not.
TEST_F(PaneWindow, TypedCommentsTakeTheObjectOutOfTheSearchResults) {
    struct Search : mainwindow::ISearchReplace {
        QStringList removed;
        QStringList ServedKeys() const override { return {}; }
        void InitDatabases(lvengine::EngineProject&) override {}
        void RemoveSearchObject(const QString& key) override { removed << key; }
        bool SearchResultsShown() const override { return shown; }
        bool shown = true;
    } search;
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->bUnlockWithAnyKey = true;
    w->setSearchReplace(&search);
    const QString news = keyOf(*w, "tId=", "NewsItem");
    open(*w, news);
    open(*w, keyOf(*w, "cId=", "PageFooter"));
    open(*w, news);
    EXPECT_TRUE(search.removed.isEmpty());
    QTest::keyClicks(control<platform::richtext::RichTextBox>(*w, "rtxtComments"), "x");
    EXPECT_TRUE(inUse(*w));
    EXPECT_FALSE(search.removed.isEmpty());
    EXPECT_EQ(search.removed.filter(news).size(), search.removed.size());
    // A search list that is not shown has nothing to take out.
    search.shown = false;
    const qsizetype removed = search.removed.size();
    QTest::keyClicks(control<platform::richtext::RichTextBox>(*w, "rtxtComments"), "y");
    EXPECT_EQ(search.removed.size(), removed);
    w->setSearchReplace(nullptr);
}

// Without any-key unlocking only Enter takes the object into use from a field, and the Enter
// goes no further; a letter changes nothing.
TEST_F(PaneWindow, WithoutAnyKeyUnlockingOnlyEnterTakesTheObjectIntoUse) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->bUnlockWithAnyKey = false;
    const struct {
        const char* object;
        const char* prefix;
        const char* field;
    } cases[] = {{"NewsItem", "tId=", "txtDescription"},
                 {"NewsItem", "tId=", "rtxtComments"},
                 {"Logo", "pId=", "txtWidth"},
                 {"Logo", "pId=", "txtTooltip"},
                 {"Logo", "pId=", "rtxtResourceComments"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        open(*w, keyOf(*w, c.prefix, c.object));
        QWidget* field = control<QWidget>(*w, c.field);
        ASSERT_NE(field, nullptr);
        const auto text = [&] {
            if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
            return qobject_cast<platform::richtext::RichTextBox*>(field)->Text();
        };
        const QString before = text();
        QTest::keyClick(field, Qt::Key_A);
        EXPECT_FALSE(inUse(*w));
        EXPECT_EQ(text(), before);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(inUse(*w));
        EXPECT_EQ(text(), before);
        // The section releases it again.
        open(*w, QStringLiteral("templates"));
        EXPECT_FALSE(inUse(*w));
    }
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// The position fields follow the mouse over the picture, counting pixels from 1, and show "--"
// over the container outside it.
TEST_F(PaneWindow, PositionFieldsFollowTheMouseOverThePicture) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    open(*w, keyOf(*w, "pId=", "Logo"));
    QWidget* picture = control<QWidget>(*w, "picGIF");
    auto* container = control<QScrollArea>(*w, "scResource");
    auto* x = control<QLineEdit>(*w, "txtX");
    auto* y = control<QLineEdit>(*w, "txtY");
    const auto move = [](QWidget* target, QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    const struct {
        bool onPicture;
        QPoint at;
        const char *x, *y;
    } cases[] = {{true, {0, 0}, "1", "1"}, {true, {119, 39}, "120", "40"}, {false, {1, 1}, "--", "--"}};
    for (const auto& c : cases) {
        move(c.onPicture ? picture : container->viewport(), c.at);
        EXPECT_EQ(x->text(), c.x);
        EXPECT_EQ(y->text(), c.y);
    }
}

// The parameter list's gestures: a click selects an item and its tools follow; a right-click
// on empty space clears the selection and offers Add, which takes the template into use and
// writes the new parameter; a double-click on an item opens its definition.
TEST_F(PaneWindow, ParameterListGestures) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    open(*w, keyOf(*w, "tId=", "NewsItem"));
    auto* list = control<commoncontrols::ListView>(*w, "lvwParameters");
    const auto enabled = [&](const char* tool) { return w->MainToolbars->Tools(QString::fromLatin1(tool)).Enabled(); };
    const QRect first = list->visualItemRect(list->Items(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_NE(list->SelectedItem(), nullptr);
    EXPECT_EQ(list->SelectedItem()->Key(), "paramItem");
    for (const char* tool : {"mnuEditParameterProperties", "mnuEditDeleteParameter", "mnuEditCopy", "mnuEditCut"})
        EXPECT_TRUE(enabled(tool)) << tool;
    EXPECT_FALSE(inUse(*w));

    const QString news = keyOf(*w, "tId=", "NewsItem");
    w->projectTreeSeam()->RememberParameters(news, std::make_shared<lvengine::ParameterDictionary>());
    seam->expectPopup("mnuParametersPopup", "mnuInsertParameter");
    seam->expectModal("frmParameter", [](platform::ui::Form& f) {
        auto& d = static_cast<frmParameter&>(f);
        d.txtParameter->setText("Count");
        d.butOK->click();
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 5));
    for (const char* tool : {"mnuEditParameterProperties", "mnuEditDeleteParameter", "mnuEditCopy", "mnuEditCut"})
        EXPECT_FALSE(enabled(tool)) << tool;
    EXPECT_TRUE(inUse(*w));
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(2)->Key(), "paramCount");
    // The values remembered for the next publication named the old parameters.
    EXPECT_EQ(w->projectTreeSeam()->RememberedParameters(news), nullptr);

    // A double-click on the new item opens its definition; Cancel changes nothing.
    const QRect second = list->visualItemRect(list->Items(2));
    seam->expectModal("frmParameter", [](platform::ui::Form& f) {
        auto& d = static_cast<frmParameter&>(f);
        EXPECT_EQ(d.txtParameter->text(), "Count");
        d.butCancel->click();
    });
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(list->Count(), 2);
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();

    // Saved with the next selection: the template shows both parameters when opened again.
    open(*w, keyOf(*w, "cId=", "PageFooter"));
    open(*w, keyOf(*w, "tId=", "NewsItem"));
    EXPECT_EQ(list->Count(), 2);
}

}  // namespace

TEST(PaneTitleBarLabels, EndThirtyTwipsInsideTheBarWhateverTheirText) {
    QWidget pane;
    panes::PaneTitleBar bar(&pane, "labTemplateTitle", 0, 0);
    platform::ui::Twips::setGeometryTwips(bar.title, 0, 0, 6000, 330);
    const int barRight = bar.title->x() + bar.title->width();
    const int inset = platform::ui::Twips::toPxX(30, bar.title);
    for (const QString& name : {QStringLiteral("a.htm"), QStringLiteral("C:\\...\\a much longer file name.htm")}) {
        bar.setExternalLabels(true, name, QStringLiteral("(read/write)"), false);
        for (QLabel* label : {bar.labExternalFilename, bar.labExternalFileRights}) {
            EXPECT_EQ(label->x() + label->width(), barRight - inset) << name.toStdString();
            EXPECT_FALSE(label->isHidden());
        }
    }
    bar.setExternalLabels(false, {}, {}, false);
    EXPECT_TRUE(bar.labExternalFilename->isHidden());
    EXPECT_TRUE(bar.labExternalFileRights->isHidden());
}
