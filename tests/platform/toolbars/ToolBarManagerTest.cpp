/*
 * Installs a small set of tools in a real main window and checks the manager that places them in
 * the menu bar, pop-ups and a tool bar. A definition set goes through Install, after which tools
 * are reached by id, and their changes must show in the Qt actions that stand for them. Events
 * come back as signals, which the fixture collects in lists; pop-up choices are scripted so that
 * no menu waits for a user. The remaining tests cover error numbers, calls by dispatch id and the
 * layout file, which stores positions but not definitions.
 */
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::toolbars;
using platform::Error;

namespace {

// Builds the definitions shared by the tests, so counts and indexes further down depend on this
// order. It holds eight tools, among them one state button, one combo and one button with a list
// arrow, mnuViewPrevious, whose entry ends in true.
ToolSetDef sampleTools() {
    ToolSetDef defs;
    defs.tools = {
        {"mnuFile", "&File", "File", "", ToolKind::Menu},
        {"mnuFileNewProject", "&New Project...", "File", "New Project...", ToolKind::Button},
        {"mnuFileReleaseCurrent", "&Release Current...", "File", "", ToolKind::Button},
        {"mnuViewInfoPane", "&Info Pane", "View", "Toggle Info Pane", ToolKind::StateButton},
        {"mnuViewPrevious", "Pre&vious", "View", "Previous Object", ToolKind::Button, true},
        {"mnuPublishProfiles", "Profiles", "Publish", "", ToolKind::Combo},
        {"mnuTreePopup", "TreePopup", "Popup", "", ToolKind::Menu},
        {"mnuPreviousPopup", "PreviousPopup", "Popup", "", ToolKind::Menu},
    };
    // Each entry pairs a tool id with a caption for that placement. An empty caption takes the
    // tool's own, and an empty id makes a separator. mnuFileReleaseCurrent appears with both
    // kinds, which the menu test relies on.
    defs.menus = {
        {"mnuFile", {{"mnuFileNewProject", ""}, {"", ""}, {"mnuFileReleaseCurrent", ""}, {"mnuViewInfoPane", ""}}},
        {"mnuTreePopup", {{"mnuFileNewProject", ""}, {"", ""}, {"mnuFileReleaseCurrent", "&Release..."}}},
    };
    defs.menuBar = {"mnuFile"};
    defs.bands = {{"tlbStandard", "Standard", Qt::TopToolBarArea,
                   {"mnuFileNewProject", "", "mnuViewInfoPane", "mnuViewPrevious", "mnuPublishProfiles"}}};
    return defs;
}

// A main window with its manager installed, counting the events raised.
struct Fixture {
    QMainWindow window;
    ToolBarManager* manager;
    QStringList clicks;
    QStringList comboChanges;
    Fixture() {
        // The main window takes ownership of its central widget, so nothing here deletes it.
        window.setCentralWidget(new QWidget);
        manager = new ToolBarManager(window);
        // Signals are connected after Install, so events raised while the tools are set up would
        // not be counted.
        manager->Install(sampleTools());
        // Both handlers capture this, so a fixture has to stay where it was built; the tests keep
        // it as a local variable. ComboChange records the text shown at the moment of the event,
        // not the id.
        QObject::connect(manager, &ToolBarManager::ToolClick, [this](Tool& t) { clicks << t.ID(); });
        QObject::connect(manager, &ToolBarManager::ComboChange, [this](Tool& t) { comboChanges << t.ComboText(); });
        window.resize(800, 600);
    }
};

// Returns 0 when the call throws nothing, so a call that wrongly succeeds fails the comparison.
// Exceptions of other types pass through to the test framework.
int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Keys are case sensitive, and ToolItem counts from 1, so with eight tools both 0 and 9 are out of
// bounds.
TEST(ToolBarManager, ToolsByExactKeyInCreationOrder) {
    Fixture f;
    EXPECT_EQ(f.manager->ToolCount(), 8);
    EXPECT_EQ(f.manager->ToolItem(1).ID(), "mnuFile");
    EXPECT_EQ(f.manager->Tools("mnuFileNewProject").Caption(), "&New Project...");
    EXPECT_EQ(f.manager->Tools("mnuFileNewProject").ToolTipText(), "New Project...");
    EXPECT_EQ(f.manager->Tools("mnuFileNewProject").Category(), "File");

    // An unknown id gives ElementNotFound, whereas a known tool of the wrong kind, such as a
    // button asked for its menu, gives InvalidProcedureCall.
    const struct {
        std::function<void()> call;
        int number;
    } failures[] = {
        {[&] { f.manager->Tools("mnufilenewproject"); }, platform::err::ElementNotFound},
        {[&] { f.manager->Tools("mnuNothing"); }, platform::err::ElementNotFound},
        {[&] { f.manager->ToolItem(0); }, platform::err::IndexOutOfBounds},
        {[&] { f.manager->ToolItem(9); }, platform::err::IndexOutOfBounds},
        {[&] { f.manager->AddTool("mnuFile", ToolKind::Button); }, platform::err::KeyNotUnique},
        {[&] { f.manager->RemoveTool("mnuNothing"); }, platform::err::ElementNotFound},
        {[&] { f.manager->Tools("mnuFile").Menu().Add("mnuNothing"); }, platform::err::ElementNotFound},
        {[&] { f.manager->Tools("mnuFileNewProject").Menu(); }, platform::err::InvalidProcedureCall},
        {[&] { f.manager->PopupMenu("mnuFileNewProject", {}); }, platform::err::InvalidProcedureCall},
        {[&] { f.manager->PopupMenu("mnuNothing", {}); }, platform::err::ElementNotFound},
    };
    // The calls run here, not when the table is built, and all share one manager. That works
    // because each is expected to be refused.
    for (const auto& c : failures) EXPECT_EQ(errorNumber(c.call), c.number);
}

TEST(ToolBarManager, MenusHoldTheToolsThemselvesAndSeparators) {
    Fixture f;
    const QList<QAction*> bar = f.manager->menuBar()->actions();
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), "&File");
    // The separator counts as an entry, which makes four. An entry without a caption of its own is
    // the tool's own action, not a copy.
    const QList<QAction*> entries = f.manager->Tools("mnuFile").menuWidget()->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], f.manager->Tools("mnuFileNewProject").action());
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_TRUE(entries[3]->isCheckable());

    // One tool in a menu, a pop-up and a tool bar: a change reaches every placement.
    Tool& release = f.manager->Tools("mnuFileReleaseCurrent");
    // Index 2 follows the new project entry and the separator. This placement has its own caption,
    // so it cannot be the tool's action itself, yet it carries the tool's id as object name.
    QAction* placement = f.manager->Tools("mnuTreePopup").menuWidget()->actions().at(2);
    EXPECT_EQ(placement->text(), "&Release...");
    EXPECT_EQ(placement->objectName(), "mnuFileReleaseCurrent");
    release.setEnabled(false);
    EXPECT_FALSE(placement->isEnabled());
    release.setVisible(false);
    EXPECT_FALSE(placement->isVisible());
    // Enabled and visible state reach this placement, but its own caption wins over a new caption
    // of the tool.
    release.setCaption("&Release It...");
    EXPECT_EQ(placement->text(), "&Release...");
}

TEST(ToolBarManager, StateFromCodeRaisesNoClickAndAUserClickDoes) {
    Fixture f;
    Tool& info = f.manager->Tools("mnuViewInfoPane");
    // Code that sets the state would otherwise run the same handler as a user's click, which is
    // why both directions are checked for silence.
    info.setState(1);
    EXPECT_EQ(info.State(), 1);
    info.setState(0);
    EXPECT_EQ(info.State(), 0);
    EXPECT_TRUE(f.clicks.isEmpty());

    info.action()->trigger();  // what a click on the button or the menu entry does
    EXPECT_EQ(f.clicks, QStringList{"mnuViewInfoPane"});
    // The trigger has switched the state button on as well as raising the click.
    EXPECT_EQ(info.State(), 1);

    // While the manager is inactive, a trigger raises no ToolClick, so the count stays at 1.
    f.manager->setActive(false);
    info.action()->trigger();
    EXPECT_EQ(f.clicks.size(), 1);
}

TEST(ToolBarManager, PopupDispatchesTheChosenEntryBeforeReturning) {
    Fixture f;
    lvtest::ScopedInteraction seam;
    // The scripted answers are used in the order given: the first pop-up picks an entry, and the
    // second, with an empty id, closes without a choice.
    seam->expectPopup("mnuTreePopup", "mnuFileReleaseCurrent");
    seam->expectPopup("mnuTreePopup", "");
    f.manager->PopupMenu("mnuTreePopup", {10, 10});
    // No event loop runs between the call and this check, so the click must have been delivered
    // before PopupMenu returned. Code that reads the result directly after the call depends on
    // that.
    EXPECT_EQ(f.clicks, QStringList{"mnuFileReleaseCurrent"});
    f.manager->PopupMenu("mnuTreePopup", {10, 10});
    EXPECT_EQ(f.clicks.size(), 1);
}

TEST(ToolBarManager, RunTimeToolsInAHistoryPopupComeAndGo) {
    Fixture f;
    // The reference is kept across the adding and removing of tools below and has to show the
    // current entries each time.
    ToolMenu& menu = f.manager->Tools("mnuPreviousPopup").Menu();
    EXPECT_EQ(menu.Count(), 0);
    for (const char* id : {"mnuObjectPrevious1", "mnuObjectPrevious3"}) {
        // The tool must exist before menu.Add names it, because an unknown id raises
        // ElementNotFound.
        Tool& entry = f.manager->AddTool(id, ToolKind::Button);
        entry.setCaption(id);
        entry.setTag(QString(id) + "\tname\t1");
        menu.Add(id);
    }
    EXPECT_EQ(menu.Count(), 2);
    // Menu entries count from 1 like the tools, so 2 is the last one added.
    EXPECT_EQ(menu.Item(2).toolId, "mnuObjectPrevious3");
    EXPECT_EQ(f.manager->Tools("mnuPreviousPopup").menuWidget()->actions().size(), 2);

    lvtest::ScopedInteraction seam;
    seam->expectPopup("mnuPreviousPopup", "mnuObjectPrevious3");
    f.manager->PopupMenu("mnuPreviousPopup", {});
    EXPECT_EQ(f.clicks, QStringList{"mnuObjectPrevious3"});

    // Removing a tool also takes its entry out of the menu that held it, in the manager's list and
    // in the Qt menu alike. Otherwise an entry would remain for a tool that is gone.
    f.manager->RemoveTool("mnuObjectPrevious1");
    EXPECT_EQ(menu.Count(), 1);
    EXPECT_EQ(f.manager->Tools("mnuPreviousPopup").menuWidget()->actions().size(), 1);
    EXPECT_FALSE(f.manager->hasTool("mnuObjectPrevious1"));
    menu.Clear();
    EXPECT_TRUE(f.manager->Tools("mnuPreviousPopup").menuWidget()->actions().isEmpty());
}

TEST(ToolBarManager, ComboChangeForEveryChangeByCodeOrUser) {
    Fixture f;
    Tool& combo = f.manager->Tools("mnuPublishProfiles");
    // An empty combo shows its first item as soon as it is added, and that raises ComboChange. The
    // second item changes nothing shown and raises none.
    combo.ComboAddItem("Default");
    combo.ComboAddItem("Staging");
    EXPECT_EQ(f.comboChanges, QStringList{"Default"});  // the first entry became the shown one
    // List positions count from 0, unlike tools and menu entries, so 1 is "Staging".
    combo.setComboListIndex(1);
    EXPECT_EQ(combo.ComboText(), "Staging");
    // Clearing changes the shown text to nothing, which is a change as well: it adds an empty
    // string to the list and leaves the index at -1.
    combo.ComboClear();
    EXPECT_EQ(combo.ComboListIndex(), -1);
    EXPECT_EQ(f.comboChanges, (QStringList{"Default", "Staging", ""}));
    EXPECT_TRUE(f.clicks.isEmpty());
    // The list is empty by now, so index 3 has no item and is refused. Asking a plain button for
    // combo text fails differently, because the tool is of the wrong kind.
    EXPECT_EQ(errorNumber([&] { combo.setComboListIndex(3); }), platform::err::InvalidPropertyValue);
    EXPECT_EQ(errorNumber([&] { f.manager->Tools("mnuFileNewProject").ComboText(); }),
              platform::err::InvalidProcedureCall);
}

TEST(ToolBarManager, ListArrowRaisesDropDownAtThePopupPlacementsPoint) {
    Fixture f;
    // Moving the window away from the screen's corner makes the frame position matter in the sums
    // below. At the origin, a formula that left it out could still pass.
    f.window.move(100, 50);
    f.window.show();
    // The window has to be laid out before button and arrow rectangles mean anything.
    QApplication::processEvents();
    auto* button = qobject_cast<QToolButton*>(
        f.manager->band("tlbStandard")->widgetForAction(f.manager->Tools("mnuViewPrevious").action()));
    ASSERT_NE(button, nullptr);
    QString dropped;
    float x = 0, y = 0;
    QObject::connect(f.manager, &ToolBarManager::ToolDropDown, [&](Tool& t, float px, float py) {
        dropped = t.ID();
        x = px;
        y = py;
    });
    // The style computes where the arrow lies, so the option must ask for both parts of the button
    // and carry the MenuButtonPopup feature; without it there would be no separate arrow area.
    QStyleOptionToolButton opt;
    opt.initFrom(button);
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    opt.features = QStyleOptionToolButton::MenuButtonPopup;
    const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, button);
    ASSERT_TRUE(arrow.isValid());
    // A press alone is sent, with no release, because the arrow reacts to the press. The handler
    // has therefore filled the variables when sendEvent returns.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow.center()), button->mapToGlobal(QPointF(arrow.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_EQ(dropped, "mnuViewPrevious");
    EXPECT_TRUE(f.clicks.isEmpty());

    // The placement formula of the pop-up gives back the arrow's lower-left corner (96 dpi).
    const QPoint corner = button->mapToGlobal(QPoint(arrow.left(), arrow.bottom() + 1));
    const QPoint frame = f.window.frameGeometry().topLeft();
    // x and y arrive in twips, 15 to a pixel at 96 dpi, and lack the frame position and the fixed
    // 90 and 300. With a corner 40 pixels right of the frame, x must be 40 * 15 - 90 = 510, since
    // (90 + 510) / 15 is 40 again. The vertical sum also adds the height of the top dock area,
    // converted from pixels.
    EXPECT_NEAR((frame.x() * 15 + 90 + x) / 15, corner.x(), 0.01);
    EXPECT_NEAR((frame.y() * 15 + 300 + f.manager->TopDockHeight() * 15 + y) / 15, corner.y(), 0.01);
    EXPECT_GT(f.manager->TopDockHeight(), 0);

    // A change of the tool keeps the list arrow.
    f.manager->Tools("mnuViewPrevious").setCaption("Back");
    f.manager->Tools("mnuViewPrevious").setEnabled(false);
    f.manager->Tools("mnuViewPrevious").setEnabled(true);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);

    // The button's own part still clicks.
    button->click();
    EXPECT_EQ(f.clicks, QStringList{"mnuViewPrevious"});
}

TEST(ToolBarManager, RedrawAndActiveByDispatchId) {
    Fixture f;
    std::vector<automation::Variant> off{false};
    // Putting Redraw through its dispatch id must act like the property itself and stop the tool
    // bar's painting until it is put back to true.
    f.manager->invoke(ToolBarManager::DispRedraw, automation::Invoke::Put, off);
    EXPECT_FALSE(f.manager->Redraw());
    EXPECT_FALSE(f.manager->band("tlbStandard")->updatesEnabled());
    std::vector<automation::Variant> on{true};
    f.manager->invoke(ToolBarManager::DispRedraw, automation::Invoke::Put, on);
    EXPECT_TRUE(f.manager->band("tlbStandard")->updatesEnabled());
    f.manager->invoke(ToolBarManager::DispActive, automation::Invoke::Put, off);
    // A property read takes no arguments but still needs a list to pass.
    std::vector<automation::Variant> none;
    EXPECT_EQ(f.manager->invoke(ToolBarManager::DispActive, automation::Invoke::Get, none), automation::Variant(false));
    // Redraw is on again at this point, so the menu bar's halted painting comes from Active being
    // false.
    EXPECT_FALSE(f.manager->menuBar()->updatesEnabled());
}

TEST(ToolBarManager, LayoutRoundTripAndRefusedFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lmvmnu." + ToolBarManager::programVersion());
    {
        // The first fixture lives in its own block, so its window is gone before another one loads
        // the file. It docks the band on the left and hides it, both unlike the installed state.
        Fixture f;
        f.window.show();
        f.window.addToolBarBreak();
        f.window.addToolBar(Qt::LeftToolBarArea, f.manager->band("tlbStandard"));
        f.manager->band("tlbStandard")->hide();
        std::vector<automation::Variant> args{path};
        f.manager->invoke(ToolBarManager::DispSaveLayout, automation::Invoke::Method, args);
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("Format=1\n"));
    EXPECT_TRUE(text.contains("Program=" + ToolBarManager::programVersion().toLatin1() + "\n"));
    EXPECT_FALSE(text.contains("New Project"));  // definitions are never stored
    {
        Fixture f;
        f.window.show();
        // The new window starts with the band at the top, so the left area and the hidden state
        // can come from nowhere but the file.
        f.manager->LoadLayout(path);
        EXPECT_EQ(f.window.toolBarArea(f.manager->band("tlbStandard")), Qt::LeftToolBarArea);
        EXPECT_TRUE(f.manager->band("tlbStandard")->isHidden());
    }

    // Returns the full path so the table below can create each file in place. The QFile closes
    // when the lambda ends, which writes the content out before LoadLayout opens it.
    const auto writeFile = [&](const QString& name, const QByteArray& content) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    // Each variant starts from the valid text and alters one line, so a refusal can be traced to
    // that line: another program version, another format number, or a state value that cannot be
    // applied.
    QByteArray older = text;
    older.replace("Program=" + ToolBarManager::programVersion().toLatin1(), "Program=3.5.1");
    QByteArray otherFormat = text;
    otherFormat.replace("Format=1", "Format=2");
    QByteArray badState = text.left(text.indexOf("State=")) + "State=AAAA\n";
    QFile::remove(dir.filePath("plain"));
    // A missing file, a directory in place of a file and a file with unsuitable content give three
    // different error numbers, which lets a caller tell them apart.
    const struct {
        QString path;
        int number;
    } refused[] = {
        {dir.filePath("missing"), platform::err::FileNotFound},
        {dir.path(), platform::err::PathFileAccess},
        {writeFile("older", older), platform::err::InvalidFileFormat},
        {writeFile("format", otherFormat), platform::err::InvalidFileFormat},
        {writeFile("state", badState), platform::err::InvalidFileFormat},
        {writeFile("empty", ""), platform::err::InvalidFileFormat},
    };
    for (const auto& c : refused) {
        Fixture f;
        EXPECT_EQ(errorNumber([&] { f.manager->LoadLayout(c.path); }), c.number) << c.path.toStdString();
        // A refused file must leave the window untouched. The older and format variants still hold
        // the state with the band on the left, so applying it before the check would show here.
        EXPECT_EQ(f.window.toolBarArea(f.manager->band("tlbStandard")), Qt::TopToolBarArea);
    }

    // Saving through a regular file refuses root too.
    Fixture f;
    // "plain" is created as a regular file and then used as a directory in the path. Opening fails
    // whatever the permissions are, and the failure must surface as PathFileAccess.
    EXPECT_EQ(errorNumber([&] { f.manager->SaveLayout(writeFile("plain", "x") + "/lmvmnu.4.0.0"); }),
              platform::err::PathFileAccess);
}
