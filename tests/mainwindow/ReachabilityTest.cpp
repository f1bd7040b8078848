// Nothing of the main window is out of the user's reach: every command of the menu bar and of
// the tree's, the object list's and the code's pop-up menus is enabled for some selection and,
// chosen with the mouse, does something the user sees; every kind of tree node and list item
// shows its pop-up menu on a right-click; every entry of the pop-ups that a drop, a right-click
// in the panes or a completion opens does something too; a run that lasts pauses and goes on
// from the menu bar; the keys reach a pop-up menu as the program shows it.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/Gestures.h"
#include "mainwindow/IProjectTree.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "mainwindow/ProgramFixture.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/Shell.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Form.h"
#include "platform/ui/QtInteraction.h"
#include "search/frmFind.h"
#include "support/UserGestures.h"
#include "PeerProcess.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <functional>
#include <map>
#include <set>

namespace {

namespace ui = platform::ui;

// The user who says no: questions answered No, other boxes Cancel or OK, every window closed
// with its close box, file and colour dialogs cancelled; each one kept. A pop-up menu chooses
// the entry it is told to, when that entry can be chosen.
class WalkingInteraction : public ui::IInteraction {
public:
    QStringList seen;
    QString choose;
    // Or the entry at that place of the menu, for a menu made afresh each time it shows.
    int chooseAt = -1;
    bool chosen = false;
    // The entries the last pop-up menu showed, in its order, and those of them enabled.
    QStringList offered, enabled;
    // Questions the user answers Yes, by a part of their text.
    QStringList yesTo;
    // Runs when the entry to choose is about to be chosen.
    std::function<void()> beforeChoosing;
    // Drives the next window instead of closing it.
    std::function<void(ui::Form&)> nextWindow;

    ui::MsgResult message(const ui::MessageRequest& r) override {
        seen << "message " + r.text;
        const int buttons = r.style & 7;
        for (const QString& part : yesTo)
            if (r.text.contains(part) && (buttons == ui::mb::YesNo || buttons == ui::mb::YesNoCancel)) return ui::Yes;
        if (buttons == ui::mb::YesNo || buttons == ui::mb::YesNoCancel) return ui::No;
        if (buttons == ui::mb::RetryCancel || buttons == ui::mb::OKCancel || buttons == ui::mb::AbortRetryIgnore)
            return ui::Cancel;
        return ui::OK;
    }
    int runModal(ui::Form& form) override {
        seen << "window " + form.objectName();
        if (auto script = std::exchange(nextWindow, nullptr)) script(form);
        form.close();
        form.setResult(QDialog::Rejected);
        return form.result();
    }
    QAction* popup(QMenu& menu, QPoint) override {
        seen << "pop-up " + menu.objectName();
        offered.clear();
        enabled.clear();
        for (QAction* a : menu.actions()) {
            if (a->isSeparator() || a->objectName().isEmpty() || !a->isVisible()) continue;
            offered << a->objectName();
            if (a->isEnabled()) enabled << a->objectName();
        }
        QString wanted = std::exchange(choose, QString());
        if (const int at = std::exchange(chooseAt, -1); at >= 0) wanted = offered.value(at);
        if (wanted.isEmpty()) return nullptr;
        for (QAction* a : menu.actions()) {
            if (a->objectName() != wanted || !a->isEnabled() || !a->isVisible()) continue;
            chosen = true;
            if (beforeChoosing) beforeChoosing();
            a->trigger();
            return a;
        }
        return nullptr;
    }
    std::optional<QStringList> fileDialog(const ui::FileRequest& r) override {
        seen << "file dialog " + r.title;
        return std::nullopt;
    }
    std::optional<QColor> colorDialog(QWidget*, QColor, int) override {
        seen << "colour dialog";
        return std::nullopt;
    }
};

// The entries of a menu and of its sub-menus, each with the chain of menus that leads to it.
void entriesOf(QMenu& menu, QList<QAction*> path, std::map<QString, QList<QAction*>>& out, QStringList* order = nullptr) {
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || a->objectName().isEmpty() || !a->isVisible()) continue;
        QList<QAction*> here = path;
        here << a;
        if (a->menu()) entriesOf(*a->menu(), here, out, order);
        else if (!out.count(a->objectName())) {
            out[a->objectName()] = here;
            if (order) *order << a->objectName();
        }
    }
}

// Opens each menu of the chain with a click and clicks the entry at its end; "" when done.
QString chooseThrough(QMenuBar& bar, const QList<QAction*>& path) {
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(path.front()).center());
    QApplication::processEvents();
    QMenu* menu = path.front()->menu();
    for (int i = 1; i < path.size(); ++i) {
        if (!menu || !menu->isVisible()) return "the menu did not open";
        QAction* entry = path[i];
        if (!entry->isEnabled()) {
            menu->close();
            return "disabled";
        }
        // What the entry opens is read first: what it runs may build the menus anew.
        QMenu* next = entry->menu();
        if (next) {
            // A sub-menu opens when the pointer rests on its entry.
            QTest::mouseMove(menu, menu->actionGeometry(entry).center());
            for (int wait = 0; wait < 50 && !next->isVisible(); ++wait) QTest::qWait(10);
        } else {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
            QApplication::processEvents();
        }
        menu = next;
    }
    return QString();
}

// Chooses the command of that key from the menu bar as the menus stand now (opening a project
// builds them anew); "" when done, else what stood in the way.
QString chooseFromMenus(frmMain& w, const QString& key) {
    std::map<QString, QList<QAction*>> now;
    for (QAction* top : w.menuBar()->actions())
        if (top->menu()) entriesOf(*top->menu(), {top}, now);
    return now.count(key) ? chooseThrough(*w.menuBar(), now[key]) : QStringLiteral("no entry");
}

class Reachability : public lvtest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        walker = std::make_shared<WalkingInteraction>();
        previous = ui::installInteraction(walker);
        platform::Shell::SetOpenerForTests([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        platform::Shell::SetOpenerForTests({});
        ui::installInteraction(previous);
        ProgramFixture::TearDown();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the user can see of the window, the project file and the desktop.
    QString snapshot(frmMain& w) const {
        QStringList s;
        s << walker->seen.join('|') << opened.join('|') << QApplication::clipboard()->text();
        if (QWidget* f = QApplication::focusWidget()) s << "focus " + f->objectName();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) s << "window " + top->objectName() + top->windowTitle();
        for (QWidget* child : w.findChildren<QWidget*>())
            if (child->isVisible()) s << child->objectName() + QString::number(child->width()) + "x" + QString::number(child->height());
        for (QLabel* label : w.findChildren<QLabel*>())
            if (label->isVisible()) s << label->text();
        for (int i = 1; i <= w.MainToolbars->ToolCount(); ++i) {
            const platform::toolbars::Tool& t = w.MainToolbars->ToolItem(i);
            s << QString(t.Enabled() ? "E" : "D") + (t.Visible() ? "V" : "H") + QString::number(t.State()) + t.Caption();
        }
        commoncontrols::TreeView& tvw = *w.tvwProject;
        s << "selected " + (tvw.SelectedItem() ? tvw.SelectedItem()->Key() : QString());
        std::vector<commoncontrols::Node*> nodes = tvw.rootNodes();
        while (!nodes.empty()) {
            commoncontrols::Node* n = nodes.back();
            nodes.pop_back();
            s << n->Key() + "=" + n->Text() + n->Image() + (n->Expanded() ? "+" : "");
            nodes.insert(nodes.end(), n->childNodes().begin(), n->childNodes().end());
        }
        for (int i = 1; i <= w.lvwRoot->Count(); ++i) s << "item " + w.lvwRoot->Items(i)->Key();
        if (auto* parameters = w.findChild<commoncontrols::ListView*>("lvwParameters"))
            for (int i = 1; i <= parameters->Count(); ++i) s << "parameter " + parameters->Items(i)->Text();
        if (auto* comments = qobject_cast<platform::richtext::RichTextBox*>(w.hostedControl("rtxtComments")))
            s << comments->Text();
        if (auto* logs = w.findChild<QComboBox*>("cmbPublishLogs"))
            for (int i = 0; i < logs->count(); ++i) s << "log " + logs->itemText(i);
        if (auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl("txtCode"))) {
            s << code->Text() << QString::number(code->SelStart()) + "," + QString::number(code->SelLength());
            // What the editor draws: marks of breakpoints and the running line.
            if (code->isVisible()) {
                const QImage drawn = code->viewport()->grab().toImage();
                s << QString::number(qHashBits(drawn.constBits(), static_cast<size_t>(drawn.sizeInBytes())));
            }
        }
        const QFileInfo file(project);
        s << file.lastModified().toString(Qt::ISODateWithMs) + QString::number(file.size());
        return s.join('\n');
    }

    // Publications go into a folder of the test's home without asking.
    void publishIntoHome(frmMain& w) {
        auto profile = w.objTemplates->Project()->Profiles().CurrentProfile();
        profile->setServerLocation(home.path() + "/site");
        profile->setConfirmPublication(false);
        w.objTemplates->Project()->SaveSettings();
    }

    // NewsItem deleted with the Delete key, so that a recycle bin has something to show.
    void binNewsItem(frmMain& w) {
        ASSERT_TRUE(lvtest::ClickNode(*w.tvwProject, lvtest::treeKeyOf(w, "tId=", "NewsItem")));
        walker->nextWindow = [](ui::Form& f) { static_cast<frmConfirmDeleteObject&>(f).butDelete->click(); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        settle();
        ASSERT_TRUE(lvtest::treeKeyOf(w, "tId=", "NewsItem").isEmpty());
    }

    std::shared_ptr<WalkingInteraction> walker;
    std::shared_ptr<ui::IInteraction> previous;
    QStringList opened;
};

// A place the user stands before choosing a command.
struct Context {
    const char* name;
    std::function<bool(frmMain&)> enter;
    // The right-click that opens this place's pop-up menu.
    std::function<void(frmMain&)> rightClick;
};

TEST_F(Reachability, EveryCommandIsEnabledSomewhereAndDoesSomethingTheUserSees) {
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString homeKey = lvtest::treeKeyOf(*w, "tId=", "Home");
    ASSERT_FALSE(homeKey.isEmpty());
    publishIntoHome(*w);
    const auto choose = [&](const QString& key) { return chooseFromMenus(*w, key); };
    const QPointer<frmMain> alive(w);
    // Opening another project replaces the engine for a while.
    const auto running = [&] { return alive && w->objTemplates && w->objTemplates->IsRunning(); };
    const auto engineIdle = [&] { return QTest::qWaitFor([&] { return !running(); }, 5000); };
    const auto node = [&](const char* prefix, const char* name) {
        return [&, prefix, name](frmMain& win) { return lvtest::ClickNode(tvw, lvtest::treeKeyOf(win, prefix, name)); };
    };
    const auto rightClickSelected = [&](frmMain&) {
        if (tvw.SelectedItem()) lvtest::ClickNode(tvw, tvw.SelectedItem()->Key(), Qt::RightButton);
    };
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(code, nullptr);
    const auto rightClickCode = [&](frmMain&) {
        QTest::mouseClick(code->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(2 * code->charWidth(), code->lineHeight() / 2));
    };
    // A Replace All in every object goes on without the comments, and is taken back.
    walker->yesTo = {"The comments are excluded", "Are you sure you want to undo the replacements"};
    const auto clickIntoCode = [&](const QString& key) {
        if (!lvtest::ClickNode(tvw, key)) return false;
        QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, code->lineHeight() / 2));
        return true;
    };
    // Home's code clicked into, then Find or Replace from the Edit menu with "Hello" typed as
    // what to find, and the rest of the user's gestures in the dialog.
    const auto searchFromHomesCode = [&](const char* command, std::function<void(search::frmFind&)> then) {
        return [&, command, then](frmMain&) {
            if (!clickIntoCode(homeKey)) return false;
            walker->nextWindow = [then](ui::Form& f) {
                auto& d = static_cast<search::frmFind&>(f);
                d.show();
                lvtest::TypeOver(d.cmbSearchText->lineEdit(), "Hello");
                then(d);
            };
            return choose(QString::fromLatin1(command)).isEmpty();
        };
    };
    const std::vector<Context> contexts = {
        {"a word selected in Home's code",
         [&](frmMain&) {
             if (!lvtest::ClickNode(tvw, homeKey)) return false;
             QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2 * code->charWidth(), code->lineHeight() / 2));
             QTest::keyClick(code, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
             return true;
         },
         rightClickCode},
        {"Home's code typed into",
         [&](frmMain&) {
             if (!lvtest::ClickNode(tvw, homeKey)) return false;
             QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, code->lineHeight() / 2));
             QTest::keyClick(code, Qt::Key_End);
             QTest::keyClicks(code, " ");
             return true;
         },
         rightClickCode},
        {"the caret on the <p> of Home's second line",
         [&](frmMain&) {
             if (!lvtest::ClickNode(tvw, homeKey)) return false;
             QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(code->charWidth() + 1, code->lineHeight() + code->lineHeight() / 2));
             return true;
         },
         rightClickCode},
        {"back at Home from About",
         [&](frmMain& win) {
             return lvtest::ClickNode(tvw, homeKey) && lvtest::ClickNode(tvw, lvtest::treeKeyOf(win, "tId=", "About")) &&
                    choose("mnuViewPrevious").isEmpty();
         },
         rightClickSelected},
        {"the template About", node("tId=", "About"), rightClickSelected},
        {"the resource Logo", node("pId=", "Logo"), rightClickSelected},
        {"the component PageHeader", node("cId=", "PageHeader"), rightClickSelected},
        {"the publication script PublishSite", node("tId=", "PublishSite"), rightClickSelected},
        {"the folder Pages", node("mapt", "Pages"), rightClickSelected},
        {"the Templates section", [&](frmMain&) { return lvtest::ClickNode(tvw, "templates"); }, rightClickSelected},
        {"the project", [&](frmMain&) { return lvtest::ClickNode(tvw, "project"); }, rightClickSelected},
        {"Home in the object list",
         [&](frmMain&) { return lvtest::ClickNode(tvw, "templates") && lvtest::ClickItem(*w->lvwRoot, homeKey); },
         [&](frmMain&) { lvtest::ClickItem(*w->lvwRoot, homeKey, Qt::RightButton); }},
        {"the templates' recycle bin", [&](frmMain&) { return lvtest::ClickNode(tvw, "deletedtemplates"); }, rightClickSelected},
        {"a template in the recycle bin's list",
         [&](frmMain&) {
             if (!lvtest::ClickNode(tvw, "deletedtemplates") || w->lvwRoot->Count() == 0) return false;
             return lvtest::ClickItem(*w->lvwRoot, w->lvwRoot->Items(1)->Key());
         },
         [&](frmMain&) { lvtest::ClickItem(*w->lvwRoot, w->lvwRoot->Items(1)->Key(), Qt::RightButton); }},
        {"a search for \"Hello\" run from Home's code",
         searchFromHomesCode("mnuEditFind", [](search::frmFind& d) { QTest::mouseClick(d.butFindNext, Qt::LeftButton); }),
         rightClickCode},
        {"\"Hello\" replaced by \"Howdy\" in the project's objects from Home's code",
         searchFromHomesCode("mnuEditReplace",
                             [](search::frmFind& d) {
                                 lvtest::TypeOver(d.cmbReplacement->lineEdit(), "Howdy");
                                 QTest::mouseClick(d.optSelected, Qt::LeftButton, Qt::NoModifier,
                                                   QPoint(6, d.optSelected->height() / 2));
                                 QTest::mouseClick(d.butReplaceAll, Qt::LeftButton);
                             }),
         rightClickCode},
        {"Home just published",
         [&](frmMain&) {
             return lvtest::ClickNode(tvw, homeKey) && choose("mnuPublishPublish").isEmpty() && engineIdle() &&
                    lvtest::ClickNode(tvw, homeKey);
         },
         rightClickSelected},
    };
    // A step pauses the run inside the command's own click: the user then chooses Publish > Stop,
    // which is only ever enabled while a run goes on.
    bool stopChosen = false;
    bool stopping = false;
    QTimer guard;
    guard.setInterval(50);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (stopping || !running() || !w->MainToolbars->Tools("mnuPublishStop").Enabled()) return;
        stopping = true;
        stopChosen = choose("mnuPublishStop").isEmpty() || stopChosen;
        stopping = false;
    });
    guard.start();
    // A run still paused at the end of a try is stopped.
    const auto stopRun = [&] {
        if (running() && w->MainToolbars->Tools("mnuPublishStop").Enabled()) choose("mnuPublishStop");
        engineIdle();
    };

    // Where each command stands: the menu bar, else the pop-up menus that hold it.
    std::map<QString, QList<QAction*>> inMenuBar;
    QStringList keys;
    for (QAction* top : w->menuBar()->actions())
        if (top->menu()) entriesOf(*top->menu(), {top}, inMenuBar, &keys);
    const QStringList popups = {"mnuTreePopup", "mnuPopupRecycleBin", "mnuListPopup", "mnuListRestore", "mnuCodePopup"};
    std::map<QString, QStringList> inPopups;
    for (const QString& popup : popups) {
        std::map<QString, QList<QAction*>> entries;
        entriesOf(*w->MainToolbars->Tools(popup).menuWidget(), {}, entries);
        for (const auto& [key, path] : entries) inPopups[key] << popup;
    }
    for (const auto& [key, where] : inPopups)
        if (!inMenuBar.count(key)) keys << key;
    // Choices that leave the project or the program come last.
    const QStringList last = {"mnuFile1", "mnuFile2", "mnuFile3", "mnuFile4", "mnuFile5", "mnuFileExit"};
    std::stable_partition(keys.begin(), keys.end(), [&](const QString& k) { return !last.contains(k); });

    // A template goes to the bin first, so that the bin's commands have something to act on.
    binNewsItem(*w);

    // The commands whose subsystem is not served yet: disabled everywhere until it is.
    const QStringList unserved = w->dispatcher().PendingKeys();
    const std::set<QString> pending(unserved.begin(), unserved.end());
    // Enabled only while a run goes on unpaused, which a sample this small ends within the click
    // that starts it: disabled at rest.
    const QString pause = QStringLiteral("mnuPublishPause");
    std::map<QString, QString> outcome;
    for (const QString& key : keys) {
        if (key == pause) {
            EXPECT_FALSE(w->MainToolbars->Tools(key).Enabled());
            continue;
        }
        if (pending.count(key)) {
            // Disabled wherever the user stands until its subsystem serves it.
            EXPECT_FALSE(w->MainToolbars->Tools(key).Enabled()) << key.toStdString();
            continue;
        }
        // Where a command shows what it does: saving after a change, the definition of the tag
        // under the caret (the HTML reference's page), going forward after going back.
        static const std::map<QString, QString> where = {{"mnuFileSaveCurrentObject", "Home's code typed into"},
                                                         {"mnuEditFindNext", "a search for \"Hello\" run from Home's code"},
                                                         {"mnuEditUndoReplaceAll",
                                                          "\"Hello\" replaced by \"Howdy\" in the project's objects from Home's code"},
                                                         {"mnuViewGoToDefinition", "the caret on the <p> of Home's second line"},
                                                         {"mnuViewNext", "back at Home from About"}};
        for (const Context& c : contexts) {
            if (where.count(key) && where.at(key) != c.name) continue;
            if (!alive || !w->isVisible()) break;
            stopRun();
            walker->seen.clear();
            // A window closed offscreen gives the activation back to no one, as a desktop would.
            if (!w->isActiveWindow()) {
                w->activateWindow();
                (void)QTest::qWaitForWindowActive(w, 2000);
            }
            if (!c.enter(*w)) continue;
            settle();
            QString before = snapshot(*w);
            if (inMenuBar.count(key)) {
                // The menus as they stand now: opening a project builds them anew.
                std::map<QString, QList<QAction*>> now;
                for (QAction* top : w->menuBar()->actions())
                    if (top->menu()) entriesOf(*top->menu(), {top}, now);
                if (!now.count(key) || !now[key].back()->isEnabled()) continue;
                const bool toggle = now[key].back()->isCheckable();
                const QString refused = chooseThrough(*w->menuBar(), now[key]);
                if (!refused.isEmpty()) {
                    outcome[key] = refused + " in the menu at " + c.name;
                    continue;
                }
                if (toggle) {
                    // Chosen again, a switch is back as it was for the commands after it.
                    settle();
                    const bool changed = snapshot(*w) != before;
                    now.clear();
                    for (QAction* top : w->menuBar()->actions())
                        if (top->menu()) entriesOf(*top->menu(), {top}, now);
                    if (now.count(key)) chooseThrough(*w->menuBar(), now[key]);
                    settle();
                    outcome[key] = changed ? "done at " + QString(c.name) : "nothing seen at " + QString(c.name);
                    break;
                }
            } else {
                // What the entry does is seen against the window as its pop-up menu showed it.
                walker->chosen = false;
                walker->choose = key;
                walker->beforeChoosing = [&] { before = snapshot(*w); };
                c.rightClick(*w);
                walker->beforeChoosing = nullptr;
                walker->choose.clear();
                if (!walker->chosen) continue;
            }
            settle();
            const bool gone = !alive || !w->isVisible();
            outcome[key] = gone || snapshot(*w) != before ? "done at " + QString(c.name) : "nothing seen at " + QString(c.name);
            break;
        }
        if (!alive || !w->isVisible()) break;
        stopRun();
    }
    guard.stop();
    if (stopChosen && !running()) outcome["mnuPublishStop"] = "done while a step paused the run";
    for (const QString& key : keys) {
        if (pending.count(key) || key == pause) continue;
        EXPECT_TRUE(outcome[key].startsWith("done"))
            << key.toStdString() << ": " << (outcome[key].isEmpty() ? "enabled nowhere" : outcome[key].toStdString());
    }
}

// A right-click on each kind of node, and on each kind of item of the object list, selects it and
// shows its pop-up menu; a recycle bin in the list and the database section's items show none.
TEST_F(Reachability, EveryKindOfNodeAndListItemShowsItsPopUpOnARightClick) {
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    struct NodeCase {
        const char* kind;
        const char* prefix;
        const char* name;  // the key itself when no prefix
        const char* popup;
    };
    const NodeCase nodes[] = {
        {"the project", "", "project", "mnuTreePopup"},
        {"a section", "", "templates", "mnuTreePopup"},
        {"the scripts' section", "", "make", "mnuTreePopup"},
        {"the databases' section", "", "databases", "mnuTreePopup"},
        {"a template folder", "mapt", "Pages", "mnuTreePopup"},
        {"a script folder", "mapm", "Build", "mnuTreePopup"},
        {"a component folder", "mapc", "Layout", "mnuTreePopup"},
        {"a resource folder", "mapp", "Images", "mnuTreePopup"},
        {"a template", "tId=", "About", "mnuTreePopup"},
        {"a publication script", "tId=", "PublishSite", "mnuTreePopup"},
        {"a component", "cId=", "PageHeader", "mnuTreePopup"},
        {"a resource", "pId=", "Logo", "mnuTreePopup"},
        {"a recycle bin", "", "deletedtemplates", "mnuPopupRecycleBin"},
        {"the components' bin", "", "deletedcomponents", "mnuPopupRecycleBin"},
    };
    for (const NodeCase& c : nodes) {
        SCOPED_TRACE(c.kind);
        const QString key = *c.prefix ? lvtest::treeKeyOf(*w, c.prefix, c.name) : QString(c.name);
        ASSERT_FALSE(key.isEmpty());
        walker->seen.clear();
        ASSERT_TRUE(lvtest::ClickNode(tvw, key, Qt::RightButton));
        settle();
        ASSERT_NE(tvw.SelectedItem(), nullptr);
        EXPECT_EQ(tvw.SelectedItem()->Key(), key);
        EXPECT_EQ(walker->seen.join("|").toStdString(), "pop-up " + std::string(c.popup));
    }

    // The list shows the section's or folder's children; a template goes to the bin first, so
    // that the bin's list has an item.
    binNewsItem(*w);
    struct ItemCase {
        const char* kind;
        const char* shownPrefix;  // the node whose children the list shows; its key when no prefix
        const char* shownName;
        const char* prefix;  // the item; its key when no prefix, the list's first when no name either
        const char* name;
        const char* popup;  // "" for none
    };
    const ItemCase items[] = {
        {"a template", "", "templates", "tId=", "Home", "mnuListPopup"},
        {"a template folder", "", "templates", "mapt", "Pages", "mnuListPopup"},
        {"a component", "mapc", "Layout", "cId=", "PageHeader", "mnuListPopup"},
        {"a resource", "mapp", "Images", "pId=", "Logo", "mnuListPopup"},
        {"a publication script", "mapm", "Build", "tId=", "PublishSite", "mnuListPopup"},
        {"a recycle bin", "", "templates", "", "deletedtemplates", ""},
        {"a deleted template", "", "deletedtemplates", "", "", "mnuListRestore"},
    };
    const auto keyOf = [&](const char* prefix, const char* name) {
        return *prefix ? lvtest::treeKeyOf(*w, prefix, name) : QString(name);
    };
    for (const ItemCase& c : items) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(lvtest::ClickNode(tvw, keyOf(c.shownPrefix, c.shownName)));
        settle();
        commoncontrols::ListView& list = *w->lvwRoot;
        ASSERT_GT(list.Count(), 0);
        const QString key = *c.prefix || *c.name ? keyOf(c.prefix, c.name) : list.Items(1)->Key();
        walker->seen.clear();
        ASSERT_TRUE(lvtest::ClickItem(list, key, Qt::RightButton));
        settle();
        EXPECT_EQ(walker->seen.join("|").toStdString(), *c.popup ? "pop-up " + std::string(c.popup) : std::string());
    }
}

// A place where a gesture of the user opens a pop-up menu no menu of the menu bar holds.
struct PopupPlace {
    const char* name;
    const char* popup;
    // Where the user stands before the gesture; false when the place cannot be reached.
    std::function<bool()> enter;
    std::function<void()> gesture;
    // The text an entry goes into, when it is one: the entry is done when that text changed or
    // when the entry opened a window; otherwise when anything the user sees changed.
    std::function<QString()> into;
    // The menu is made afresh each time it shows (a history): its entries are chosen by place.
    bool madeAfresh = false;
};

// Every entry of the pop-up menus that a gesture opens (an object dragged onto the code or the
// comments, a right-click in the parameter list or on a publication log, the log pane's remove
// button, the arrows of Previous, Next and Publish, Complete Code after an attribute-taking tag) is enabled where its menu shows and does
// something the user sees; what a drop or a completion inserts goes into the code or comments.
TEST_F(Reachability, EveryEntryOfThePopUpsOfADropARightClickOrACompletionDoesSomething) {
    // A content database of the project, for a table to drag.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/Products.db"), home.path() + "/Sites/Products.db"));
    {
        lvtest::PeerProcess peer(project);
        ASSERT_EQ(peer.sql("INSERT INTO Databases (Name, Filename) VALUES ('Catalogue', 'Products.db')"), "ok 1");
        // A comment for the component's comment to be inserted.
        ASSERT_EQ(peer.sql("UPDATE Components SET Comment='Closes every page', CommentRTF='{\\rtf1 Closes every page\\par}' "
                           "WHERE Name='PageFooter'"),
                  "ok 1");
    }
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    publishIntoHome(*w);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    auto* tabs = qobject_cast<commoncontrols::TabControl*>(w->hostedControl("tabCode"));
    auto* comments = qobject_cast<platform::richtext::RichTextBox*>(w->hostedControl("rtxtComments"));
    auto* parameters = w->findChild<commoncontrols::ListView*>("lvwParameters");
    auto* logs = w->findChild<commoncontrols::TreeView*>("tvwPublicationLog");
    auto* logBar = w->findChild<QToolBar*>("tlbPublishLogs");
    auto* document = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtDocumentContent"));
    ASSERT_TRUE(code && tabs && comments && parameters && logs && logBar && document);
    const QString homeKey = lvtest::treeKeyOf(*w, "tId=", "Home");
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    const QString news = lvtest::treeKeyOf(*w, "tId=", "NewsItem");
    const QString logo = lvtest::treeKeyOf(*w, "pId=", "Logo");
    const QString footer = lvtest::treeKeyOf(*w, "cId=", "PageFooter");
    const QString database = lvtest::treeKeyOf(*w, "dbId=", "Catalogue");
    for (const QString& key : {homeKey, about, news, logo, footer, database}) ASSERT_FALSE(key.isEmpty());

    const auto homeAt = [&](int tab) {
        if (!lvtest::ClickNode(tvw, homeKey)) return false;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(tab).center());
        settle();
        return tabs->Tab() == tab;
    };
    const auto dragOnto = [&](std::function<QString()> key, QWidget* onto) {
        return [&tvw, key, onto] {
            lvtest::DragWithLeftButton(*tvw.viewport(), lvtest::NodePoint(tvw, key()), *onto, QPoint(4, 4));
        };
    };
    const auto fixed = [](const QString& key) { return [key] { return key; }; };
    // The tables show once their database's branch is opened.
    const auto table = [&] {
        if (lvtest::treeKeyOf(*w, "tbId=", "Products").isEmpty()) lvtest::ClickBranchArrow(tvw, database);
        return lvtest::treeKeyOf(*w, "tbId=", "Products");
    };
    const auto codeText = [&] { return code->Text(); };
    const auto commentText = [&] { return comments->Text(); };
    // A new line typed at the end of Home's code, the caret after the tag's name.
    const auto typedAtTheEnd = [&](const QString& tag) {
        return [&, tag] {
            if (!homeAt(0)) return false;
            QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, code->lineHeight() / 2));
            QTest::keyClick(code, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClicks(code, "{{" + tag);
            return code->Text().endsWith("{{" + tag);
        };
    };
    const auto completeCode = [&] {
        const QString refused = chooseFromMenus(*w, "mnuEditCompleteCode");
        EXPECT_EQ(refused.toStdString(), "") << code->Text().right(40).toStdString();
    };
    const auto firstParameter = [&] {
        if (parameters->Count() == 0) return;
        QTest::mouseClick(parameters->viewport(), Qt::RightButton, Qt::NoModifier,
                          parameters->visualItemRect(parameters->Items(1)).center());
    };
    // About published, so that the log pane holds its log; Home shown, so that going to the
    // definition of the log line has somewhere to go.
    const auto aboutsLog = [&] {
        for (commoncontrols::Node* n : logs->rootNodes())
            if (n->Text().startsWith("About")) return n;
        return static_cast<commoncontrols::Node*>(nullptr);
    };
    const auto aboutPublished = [&] {
        if (!aboutsLog()) {
            if (!lvtest::ClickNode(tvw, about) || !chooseFromMenus(*w, "mnuPublishPublish").isEmpty()) return false;
            if (!QTest::qWaitFor([&] { return !w->objTemplates->IsRunning(); }, 10000)) return false;
        }
        return aboutsLog() && lvtest::ClickNode(tvw, homeKey);
    };
    const auto rightClickAboutsLog = [&] {
        if (commoncontrols::Node* n = aboutsLog()) lvtest::clickNode(*logs, n, Qt::RightButton);
    };
    // Home, About and PageFooter opened in turn, for the history to go back in; gone back to
    // About and Home, for the history to go forward in.
    const auto visited = [&] {
        return lvtest::ClickNode(tvw, homeKey) && lvtest::ClickNode(tvw, about) && lvtest::ClickNode(tvw, footer);
    };
    const auto wentBack = [&] {
        return visited() && chooseFromMenus(*w, "mnuViewPrevious").isEmpty() && chooseFromMenus(*w, "mnuViewPrevious").isEmpty();
    };
    const auto arrowOf = [&](const char* key) {
        return [w, key] { EXPECT_TRUE(lvtest::clickDropDownArrow(*w, QString::fromLatin1(key))) << key; };
    };
    // A run that stops at a break would wait for the user: it is stopped, and the test fails.
    QTimer breaks;
    breaks.setInterval(100);
    QObject::connect(&breaks, &QTimer::timeout, [&] {
        if (!w->objTemplates->IsRunning() || !w->objTemplates->IsPaused()) return;
        ADD_FAILURE() << "a run stopped at a break";
        w->objTemplates->StopPublication();
    });
    breaks.start();
    const auto removeButton = [&] {
        QAction* remove = nullptr;
        for (QAction* a : logBar->actions())
            if (a->objectName() == "remove") remove = a;
        if (QWidget* button = remove ? logBar->widgetForAction(remove) : nullptr) QTest::mouseClick(button, Qt::LeftButton);
    };

    const PopupPlace places[] = {
        {"the template About dragged onto Home's code", "mnuDropLinkPopup", [&] { return homeAt(0); },
         dragOnto(fixed(about), code->viewport()), codeText},
        {"the resource Logo dragged onto Home's code", "mnuDropResourcePopup", [&] { return homeAt(0); },
         dragOnto(fixed(logo), code->viewport()), codeText},
        {"the component PageFooter dragged onto Home's code", "mnuDropComponentPopup", [&] { return homeAt(0); },
         dragOnto(fixed(footer), code->viewport()), codeText},
        {"the component PageFooter dragged onto Home's comments", "mnuDropComponentPopup", [&] { return homeAt(1); },
         dragOnto(fixed(footer), comments->viewport()), commentText},
        {"the table Products dragged onto Home's code", "mnuDropTablePopup", [&] { return homeAt(0); },
         dragOnto(table, code->viewport()), codeText},
        {"the parameter Item of NewsItem right-clicked", "mnuParametersPopup", [&] { return lvtest::ClickNode(tvw, news); },
         firstParameter, nullptr},
        {"About's publication log right-clicked", "mnuPublicationPopup", aboutPublished, rightClickAboutsLog, nullptr},
        {"the log pane's remove button", "mnuPublicationTree", aboutPublished, removeButton, nullptr},
        {"Previous's arrow after Home, About and PageFooter", "mnuPreviousPopup", visited, arrowOf("mnuViewPrevious"), nullptr, true},
        {"Next's arrow after going back twice", "mnuNextPopup", wentBack, arrowOf("mnuViewNext"), nullptr, true},
        {"Publish's arrow after About was published", "mnuPublisHistory", aboutPublished, arrowOf("mnuPublishPublish"), nullptr, true},
        {"Complete Code after {{IfEqual", "mnuIfCompletionPopup", typedAtTheEnd("IfEqual"), completeCode, codeText},
        {"Complete Code after {{IfEmpty", "mnuIfEmptyCompletionPopup", typedAtTheEnd("IfEmpty"), completeCode, codeText},
        {"Complete Code after {{Set", "mnuSetCompletionPopup", typedAtTheEnd("Set"), completeCode, codeText},
        {"Complete Code after {{SaveData", "mnuSaveDataPopup", typedAtTheEnd("SaveData"), completeCode, codeText},
    };
    // The entries that take away what the next ones act on come last.
    const QStringList takingAway = {"mnuEditCut", "mnuEditDeleteParameter", "mnuPubTreeDeleteAll"};
    walker->yesTo = {"Are you sure you want to delete"};
    for (const PopupPlace& place : places) {
        SCOPED_TRACE(place.name);
        walker->seen.clear();
        ASSERT_TRUE(place.enter());
        settle();
        place.gesture();
        settle();
        ASSERT_EQ(walker->seen.filter("pop-up ").join('|').toStdString(), "pop-up " + std::string(place.popup));
        QStringList entries = walker->offered;
        ASSERT_FALSE(entries.isEmpty());
        std::stable_partition(entries.begin(), entries.end(), [&](const QString& e) { return !takingAway.contains(e); });
        for (int at = 0; at < entries.size(); ++at) {
            const QString& entry = entries[at];
            SCOPED_TRACE(entry.toStdString());
            if (!w->isActiveWindow()) {
                w->activateWindow();
                (void)QTest::qWaitForWindowActive(w, 2000);
            }
            ASSERT_TRUE(place.enter());
            settle();
            QString before, textBefore;
            walker->seen.clear();
            walker->chosen = false;
            if (place.madeAfresh) walker->chooseAt = at;
            else walker->choose = entry;
            walker->beforeChoosing = [&] {
                before = snapshot(*w);
                if (place.into) textBefore = place.into();
            };
            place.gesture();
            settle();
            walker->beforeChoosing = nullptr;
            walker->choose.clear();
            EXPECT_TRUE(walker->chosen) << "disabled";
            if (!walker->chosen) continue;
            const bool window = !walker->seen.filter(QRegularExpression("^window ")).isEmpty();
            if (entry == "mnuEditCopy") {
                // What was copied is offered for pasting by the next pop-up.
                const bool before = walker->enabled.contains("mnuEditPaste");
                place.gesture();
                settle();
                EXPECT_TRUE(!before && walker->enabled.contains("mnuEditPaste")) << walker->enabled.join(',').toStdString();
            } else if (entry == "mnuViewShowInLumivarde") {
                // The click on a log line shows its page already; the page is what the view shows.
                EXPECT_EQ(w->tabDebugInfo->currentIndex(), 2);
                EXPECT_TRUE(document->Text().contains("published from the HelloWorld sample")) << document->Text().toStdString();
            } else if (place.into)
                EXPECT_TRUE(window || place.into() != textBefore) << "nothing inserted: " << walker->seen.join('|').toStdString();
            else
                EXPECT_NE(snapshot(*w), before) << "nothing seen";
        }
    }
}


// A run that lasts, all through the menu bar: Publish > Pause holds it where it stands (Pause
// off, Publish on to go on, Stop on), Publish goes on from there, and the page comes out whole.
TEST_F(Reachability, PauseHoldsARunThatLastsAndPublishGoesOnToItsEnd) {
    const int last = 1000000;
    {
        lvtest::PeerProcess peer(project);
        ASSERT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET Code='{{For Varname=''i'' From=''1'' To=''%1''}}"
                                          "{{Print Value=''&(i) ''}}{{EndFor}}end' WHERE Name='Home'")
                               .arg(last)),
                  "ok 1");
    }
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    publishIntoHome(*w);
    ASSERT_TRUE(lvtest::ClickNode(*w->tvwProject, lvtest::treeKeyOf(*w, "tId=", "Home")));
    const QString page = home.path() + "/site/index.html";
    const auto enabled = [&](const char* key) { return w->MainToolbars->Tools(QString::fromLatin1(key)).Enabled(); };
    QStringList seen;
    bool paused = false, wentOn = false;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!w->objTemplates->IsRunning()) return;
        if (!paused && enabled("mnuPublishPause")) {
            user.stop();
            paused = chooseFromMenus(*w, "mnuPublishPause").isEmpty();
            user.start();
        } else if (paused && !wentOn && w->objTemplates->IsPaused()) {
            // The menus show the held run once its pause has been handled, as the user looks.
            if (!enabled("mnuPublishPublish")) return;
            seen << QStringLiteral("paused: Pause %1, Publish %2, Stop %3, page %4")
                        .arg(enabled("mnuPublishPause"))
                        .arg(enabled("mnuPublishPublish"))
                        .arg(enabled("mnuPublishStop"))
                        .arg(QFileInfo::exists(page));
            user.stop();
            wentOn = chooseFromMenus(*w, "mnuPublishPublish").isEmpty();
            user.start();
        } else if (wentOn && w->objTemplates->IsPaused()) {
            // Held again, the run would wait for the user for ever.
            ADD_FAILURE() << "the run stopped again";
            w->objTemplates->StopPublication();
        }
    });
    user.start();
    ASSERT_EQ(chooseFromMenus(*w, "mnuPublishPublish").toStdString(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->objTemplates->IsRunning(); }, 60000));
    user.stop();
    EXPECT_TRUE(paused);
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(seen.join('|').toStdString(), "paused: Pause 0, Publish 1, Stop 1, page 0");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList numbers = text.split(' ');
    ASSERT_EQ(numbers.size(), last + 1);
    EXPECT_EQ(numbers.front(), "1");
    EXPECT_EQ(numbers[last - 1], QString::number(last));
    EXPECT_EQ(numbers.back(), "end");
    EXPECT_FALSE(enabled("mnuPublishPause"));
    EXPECT_TRUE(enabled("mnuPublishPublish"));
}


// The user's keys into a pop-up menu as the program shows it: a letter chooses the entry it
// underlines, arrows move over the enabled entries (Right into a sub-menu) and Return chooses,
// Esc closes the menu with nothing done. What the entry runs finds the control as the menu found it.
TEST_F(Reachability, KeysIntoAShownPopUpChooseItsEntries) {
    // The pop-up shows as the program shows it; the keys go to it once it is up.
    class KeyedInteraction : public WalkingInteraction {
    public:
        QList<int> keys;
        QPointer<QWidget> window;
        QAction* popup(QMenu& menu, QPoint at) override {
            seen << "pop-up " + menu.objectName();
            QTimer::singleShot(0, [this] {
                // The window system has the menu shown and active first.
                QApplication::processEvents();
                // Each key goes to the menu shown at that moment: a sub-menu once it opened.
                for (int key : std::exchange(keys, {}))
                    if (QWidget* shown = QApplication::activePopupWidget())
                        QTest::keyClick(shown, Qt::Key(key & ~Qt::KeyboardModifierMask),
                                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
                // Left open, the menus would wait for the user.
                if (QApplication::activePopupWidget()) seen << "left open";
                while (QWidget* open = QApplication::activePopupWidget()) open->close();
            });
            // The window the menu came from is active again once the menu hides, as on a
            // desktop, before the chosen entry runs.
            struct GivesActivationBack : QObject {
                QPointer<QWidget> window;
                bool eventFilter(QObject*, QEvent* e) override {
                    if (e->type() == QEvent::Hide && window) QApplication::setActiveWindow(window);
                    return false;
                }
            } back;
            back.window = window;
            menu.installEventFilter(&back);
            QAction* chosen = platform::ui::QtInteraction().popup(menu, at);
            menu.removeEventFilter(&back);
            seen << "chosen " + (chosen ? chosen->objectName() : QString());
            return chosen;
        }
    };
    auto keyed = std::make_shared<KeyedInteraction>();
    ui::installInteraction(keyed);
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(code, nullptr);
    const QString homeKey = lvtest::treeKeyOf(*w, "tId=", "Home");
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    ASSERT_FALSE(homeKey.isEmpty() || about.isEmpty());

    struct Case {
        const char* gesture;
        std::function<void()> rightClick;
        QList<int> keys;
        const char* seen;  // what the user met, in order
        std::function<bool()> done;
    };
    const auto homeInTheList = [&] {
        lvtest::ClickNode(tvw, "templates");
        settle();
        lvtest::ClickItem(*w->lvwRoot, homeKey, Qt::RightButton);
    };
    const auto aboutInTheTree = [&] { lvtest::ClickNode(tvw, about, Qt::RightButton); };
    const auto homesCode = [&] {
        lvtest::ClickNode(tvw, homeKey);
        settle();
        QTest::mouseClick(code->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(2 * code->charWidth(), code->lineHeight() / 2));
    };
    // The in-place editor of a node's label, open on that label (any when none is named).
    const auto labelEditor = [&](const QString& label = QString()) -> QLineEdit* {
        for (auto* editor : tvw.viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible() && (label.isEmpty() || editor->text() == label)) return editor;
        return nullptr;
    };
    const QString toTheBin = "message Are you sure you want to send the selected object(s) to the Recycle Bin?";
    const Case cases[] = {
        {"Home right-clicked in the list, Down to Copy, Down over the disabled Paste to Delete..., Return", homeInTheList,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "pop-up mnuListPopup|chosen mnuEditDelete", nullptr},
        {"Home right-clicked in the list, D", homeInTheList, {Qt::Key_D}, "pop-up mnuListPopup|chosen mnuEditDelete", nullptr},
        {"About right-clicked in the tree, O", aboutInTheTree, {Qt::Key_O},
         "pop-up mnuTreePopup|window frmTemplateProperties|chosen mnuEditProperties", nullptr},
        // Three entries underline R: the first press goes to the first enabled one, Return
        // chooses it.
        {"About right-clicked in the tree, R, Return", aboutInTheTree, {Qt::Key_R, Qt::Key_Return},
         "pop-up mnuTreePopup|chosen mnuEditRename", [&] { return labelEditor("About") != nullptr; }},
        {"the Templates section right-clicked, Down to Insert, Right into it, Return on Folder",
         [&] { lvtest::ClickNode(tvw, "templates", Qt::RightButton); }, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return},
         "pop-up mnuTreePopup|chosen mnuInsertFolder", [&] { return labelEditor("New Folder") != nullptr; }},
        {"Home's code right-clicked, S", homesCode, {Qt::Key_S}, "pop-up mnuCodePopup|chosen mnuEditSelectAll",
         [&] { return code->SelStart() == 0 && code->SelLength() == code->Text().size(); }},
        {"About right-clicked in the tree, Esc", aboutInTheTree, {Qt::Key_Escape}, "pop-up mnuTreePopup|chosen ",
         [&] { return tvw.SelectedItem() && tvw.SelectedItem()->Key() == about && QApplication::focusWidget() == &tvw; }},
    };
    keyed->window = w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        QApplication::setActiveWindow(w);
        keyed->seen.clear();
        keyed->keys = c.keys;
        c.rightClick();
        settle();
        QStringList met = keyed->seen;
        // Sending to the bin asks first; the walker answers No.
        const bool asked = met.removeAll(toTheBin) > 0;
        EXPECT_EQ(met.join('|').toStdString(), c.seen);
        if (QString(c.seen).endsWith("mnuEditDelete")) {
            EXPECT_TRUE(asked) << keyed->seen.join('|').toStdString();
        }
        if (c.done) {
            EXPECT_TRUE(c.done());
        }
        // A label edit begun is left with Esc.
        if (QLineEdit* editor = labelEditor()) QTest::keyClick(editor, Qt::Key_Escape);
        settle();
    }
}

}  // namespace
