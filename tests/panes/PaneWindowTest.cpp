// The panes in the main window on HelloWorld: selecting a template, a component or the
// resource in the tree shows it read-only in its pane, placed by the window's layout, and the
// visit goes into the history; a section shows the list again.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/ProjectFixture.h"
#include "panes/WindowPanes.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/richtext/RichTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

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
    // The key of the tree's node with the text.
    static QString keyOf(frmMain& w, const QString& prefix, const QString& text) {
        std::vector<commoncontrols::Node*> nodes = w.tvwProject->rootNodes();
        while (!nodes.empty()) {
            commoncontrols::Node* n = nodes.back();
            nodes.pop_back();
            if (n->Key().startsWith(prefix) && n->Text() == text) return n->Key();
            nodes.insert(nodes.end(), n->childNodes().begin(), n->childNodes().end());
        }
        return {};
    }
    static void open(frmMain& w, const QString& key) { w.projectTreeSeam()->ClickSelectedNode(key, false, false); }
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
    // Shown is not taken into use: the panes serve no editing in the window yet.
    EXPECT_FALSE(w->objectPanesSeam()->UseSelectedObject(1));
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

}  // namespace
