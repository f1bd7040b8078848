// Nothing of the main window is out of the user's reach: every command of the menu bar and of
// the tree's, the object list's and the code's pop-up menus is enabled for some selection and,
// chosen with the mouse, does something the user sees; every kind of tree node and list item
// shows its pop-up menu on a right-click.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IProjectTree.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "mainwindow/ProgramFixture.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/system/Shell.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Form.h"
#include "support/UserGestures.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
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
    bool chosen = false;
    // Runs when the entry to choose is about to be chosen.
    std::function<void()> beforeChoosing;
    // Drives the next window instead of closing it.
    std::function<void(ui::Form&)> nextWindow;

    ui::MsgResult message(const ui::MessageRequest& r) override {
        seen << "message " + r.text;
        const int buttons = r.style & 7;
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
        const QString wanted = std::exchange(choose, QString());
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

TEST_F(Reachability, EveryCommandIsEnabledSomewhereAndDoesSomethingTheUserSees) {
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString homeKey = lvtest::treeKeyOf(*w, "tId=", "Home");
    ASSERT_FALSE(homeKey.isEmpty());
    // Publications go into a folder of the test's home without asking.
    auto profile = w->objTemplates->Project()->Profiles().CurrentProfile();
    profile->setServerLocation(home.path() + "/site");
    profile->setConfirmPublication(false);
    w->objTemplates->Project()->SaveSettings();
    const auto choose = [&](const QString& key) {
        std::map<QString, QList<QAction*>> now;
        for (QAction* top : w->menuBar()->actions())
            if (top->menu()) entriesOf(*top->menu(), {top}, now);
        return now.count(key) ? chooseThrough(*w->menuBar(), now[key]) : QStringLiteral("no entry");
    };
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
    // Going on with a search, or taking back a Replace All, needs a search the user ran first;
    // the walker cancels the Find and Replace dialogs, so these two are not walked.
    const std::set<QString> afterASearch = {"mnuEditFindNext", "mnuEditUndoReplaceAll"};
    std::map<QString, QString> outcome;
    for (const QString& key : keys) {
        if (afterASearch.count(key)) continue;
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
        if (pending.count(key) || key == pause || afterASearch.count(key)) continue;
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

}  // namespace
