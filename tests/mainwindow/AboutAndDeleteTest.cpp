/*
 * Tests the about window and the delete confirmation by scripting them while they are open. Each
 * test that opens a window first registers a script with expectModal and then makes the static
 * call that shows the window; the script clicks and checks inside that call, and the answer is
 * checked after it returns. The tests of the relationships button pass in a fake subsystem whose
 * fields are set before the call and whose log is read afterwards. The node kinds and fitted sizes
 * are plain calculations and are checked without a window.
 */
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "FakeSubsystems.h"
#include "mainwindow/IReferenceUpdates.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include "platform/system/Shell.h"
#include "relations/NetWork.h"
#include "support/ScriptedInteraction.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using lvtest::ScopedInteraction;

namespace {

// Presses OK with the mouse while the modifiers are held down (the button has the focus
// and sees the key events; a key other than a modifier key carries the mask unchanged).
void okWith(frmAbout& w, Qt::KeyboardModifiers held) {
    // No key release is sent, so for the window the modifiers stay down until the caller sends
    // one.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, held);
    QCoreApplication::sendEvent(w.butOK, &down);
    w.butOK->click();
}

// Asks isHidden and not isVisible, so the answer depends on the label's own state and not on
// whether its window is on screen.
bool anyLabelShown(const frmAbout& w) {
    for (const QLabel* l : {w.Label1, w.Label2, w.Label3, w.labVersion})
        if (!l->isHidden()) return true;
    return false;
}

}  // namespace

TEST(AboutWindow, ModifiersShowTheHiddenPicturesAndOkAloneCloses) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers held;
        bool about, hidden1, hidden2;
    };
    // Alt wins over Shift, and Ctrl suppresses the picture that Shift alone would show. The
    // ordinary picture goes away in each case, even where nothing takes its place.
    const Case cases[] = {
        {"Shift", Qt::ShiftModifier, false, true, false},
        {"Ctrl", Qt::ControlModifier, false, false, false},
        {"Alt", Qt::AltModifier, false, false, true},
        {"Shift and Alt", Qt::ShiftModifier | Qt::AltModifier, false, false, true},
        {"Shift and Ctrl", Qt::ShiftModifier | Qt::ControlModifier, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedInteraction ui;
        ui->expectModal("frmAbout", [&](platform::ui::Form& f) {
            auto& w = static_cast<frmAbout&>(f);
            w.show();  // key and mouse events reach shown widgets only
            EXPECT_TRUE(w.labVersion->text().startsWith("Version: "));
            EXPECT_TRUE(w.imgHidden1->isHidden() && w.imgHidden2->isHidden());
            okWith(w, c.held);
            EXPECT_EQ(w.result(), 0) << "the window stays open";
            EXPECT_EQ(!w.imgAbout->isHidden(), c.about);
            EXPECT_EQ(!w.imgHidden1->isHidden(), c.hidden1);
            EXPECT_EQ(!w.imgHidden2->isHidden(), c.hidden2);
            EXPECT_FALSE(anyLabelShown(w));
            // The release carries an empty modifier mask, which ends the held state; only then
            // does the same button close the window.
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
            QCoreApplication::sendEvent(w.butOK, &up);
            w.butOK->click();
            EXPECT_EQ(w.result(), QDialog::Accepted);
        });
        frmAbout::ShowAbout();
    }
}

TEST(AboutWindow, TheLinkOpensTheSite) {
    std::vector<QUrl> opened;
    // Takes the place of the real opener, so no browser starts. The answer true reports the
    // address as opened.
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    ScopedInteraction ui;
    ui->expectModal("frmAbout", [](platform::ui::Form& f) {
        auto& w = static_cast<frmAbout&>(f);
        w.show();
        // Only the release is sent, without a press before it, so the link has to react to the
        // release.
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w.Label1, &click);
    });
    frmAbout::ShowAbout();
    // The opener refers to the local list, so it must be taken out before the list goes out of
    // scope.
    platform::Shell::SetOpenerForTests(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(frmAbout::WebSite()));
}

TEST(DeleteConfirmation, OnlyDeleteAnswersTrue) {
    struct Case {
        const char* name;
        std::function<void(frmConfirmDeleteObject&)> act;
        bool result;
    };
    // Enter counts as a refusal because Cancel is the default button. Closing the window or
    // leaving it unanswered must not delete anything either.
    const Case cases[] = {
        {"Delete", [](frmConfirmDeleteObject& d) { d.butDelete->click(); }, true},
        {"Cancel", [](frmConfirmDeleteObject& d) { d.butCancel->click(); }, false},
        {"Enter", [](frmConfirmDeleteObject& d) { QTest::keyClick(&d, Qt::Key_Return); }, false},
        {"close box", [](frmConfirmDeleteObject& d) { d.close(); }, false},
        {"left open", [](frmConfirmDeleteObject&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedInteraction ui;
        ui->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmConfirmDeleteObject&>(f);
            EXPECT_EQ(d.windowTitle(), "Delete Object");
            EXPECT_TRUE(d.butCancel->isDefault());
            c.act(d);
        });
        EXPECT_EQ(frmConfirmDeleteObject::Delete(), c.result);
    }
}

namespace {
// The relationships subsystem as the dialog sees it.
struct Relations : lvtest::UnchangedCodeReferences {
    // The keys listed here decide whether the dialog enables its relationships button; emptying
    // the list switches it off.
    QStringList served = CommandKeys();
    QStringList log;
    QWidget* drawnIn = nullptr;
    // Starts as true, so the false expected later can only come from a drawing call that found the
    // window disabled.
    bool windowEnabled = true;
    bool fails = false;
    QStringList ServedKeys() const override { return served; }
    bool AskUpdateReferences(const QString&) override { return false; }
    bool UpdateReferencesInProject(const QString&, const QString&, int, const QString&) override { return false; }
    void ShowObjectRelations(QWidget* diagram, const QString& key, const QString& text, int subSpace, int type) override {
        drawnIn = diagram;
        // Sampled during the call, because the dialog is enabled again by the time the click
        // returns.
        windowEnabled = diagram->window()->isEnabled();
        log << QStringLiteral("%1 %2 %3 %4").arg(key, text).arg(subSpace).arg(type);
        // Throws after logging, so that a failed attempt still shows up in the log ahead of the
        // clearing.
        if (fails) throw platform::Error(5, "Relations", "no code");
    }
    void ClearDiagram(QWidget*) override { log << "cleared"; }
    int DiagramWidth(QWidget*) const override { return 9000; }
    int DiagramHeight(QWidget*) const override { return 3000; }
};
}  // namespace

TEST(DeleteConfirmation, ShowRelationshipsDrawsTheSelectedObjectThroughTheRelationshipsSubsystem) {
    Relations relations;
    {
        ScopedInteraction ui;
        ui->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmConfirmDeleteObject&>(f);
            EXPECT_TRUE(d.butRelationships->isEnabled());
            // The type in the log is the node kind worked out from the sub space: 2 gives 4, and
            // in the failing case further down 3 gives 2.
            d.butRelationships->click();
            d.butRelationships->click();  // drawn again from scratch
            EXPECT_EQ(relations.drawnIn, d.NetWork1);
            EXPECT_TRUE(d.isEnabled());
            d.butDelete->click();
        });
        EXPECT_TRUE(frmConfirmDeleteObject::Delete({"rId=4", "logo.gif", 2}, &relations));
    }
    // The window was locked while the diagram was being drawn, although the script found it
    // enabled right after the clicks.
    EXPECT_FALSE(relations.windowEnabled);
    EXPECT_EQ(relations.log, QStringList({"rId=4 logo.gif 2 4", "rId=4 logo.gif 2 4"}));
    // A failure is told, the diagram emptied, and the dialog stays usable.
    relations.fails = true;
    relations.log.clear();
    // Lives outside the script because the script itself announces the error box through it.
    ScopedInteraction ui;
    ui->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmConfirmDeleteObject&>(f);
        ui->expectMessage("An error occurred while determining the relationships.");
        d.butRelationships->click();
        EXPECT_TRUE(d.isEnabled());
        d.butCancel->click();
    });
    EXPECT_FALSE(frmConfirmDeleteObject::Delete({"cId=2", "Menu", 3}, &relations));
    EXPECT_EQ(relations.log, QStringList({"cId=2 Menu 3 2", "cleared"}));
}

TEST(DeleteConfirmation, ShowRelationshipsIsOffUntilTheRelationshipsSubsystemServesIt) {
    Relations relations;
    // Nothing is served now, so the fake has to have the same effect as no subsystem at all.
    relations.served.clear();
    // The casts give both entries one type; without them the list in the loop could not be
    // deduced.
    for (mainwindow::IReferenceUpdates* r : {static_cast<mainwindow::IReferenceUpdates*>(nullptr),
                                             static_cast<mainwindow::IReferenceUpdates*>(&relations)}) {
        ScopedInteraction ui;
        ui->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmConfirmDeleteObject&>(f);
            EXPECT_FALSE(d.butRelationships->isEnabled());
            d.butCancel->click();
        });
        frmConfirmDeleteObject::Delete({"tId=1", "Home", 0}, r);
    }
    EXPECT_TRUE(relations.log.isEmpty());
}

TEST(DeleteConfirmation, TheCentreNodeKindAndTheFittedSizes) {
    struct Kind {
        int subSpace, templateType, nodeType;
    };
    // For sub space 0 the template type matters: 0 gives kind 0 and 2 gives kind 1. A sub space
    // without a kind, such as -3, gives -1.
    for (const Kind k : {Kind{0, 0, 0}, Kind{0, 2, 1}, Kind{1, 0, 3}, Kind{2, 0, 4}, Kind{3, 0, 2}, Kind{5, 0, 5},
                         Kind{-3, 0, -1}})
        EXPECT_EQ(frmConfirmDeleteObject::CenterNodeType(k.subSpace, k.templateType), k.nodeType) << k.subSpace;
    struct Fit {
        int w, h, screenW, screenH;
        QSize diagram, window;
    };
    // The first drawing fits: 3000 + 400 = 3400 and 2000 + 400 = 2400 for the diagram, then 3400 +
    // 200 = 3600 and 2400 + 490 = 2890 for the window. The second is too large, so the screen sets
    // the limit: 20000 - 200 = 19800 wide, 15000 - 1000 = 14000 high, and a window of 20000 by
    // 14490.
    for (const Fit f : {Fit{3000, 2000, 20000, 15000, {3400, 2400}, {3600, 2890}},
                        Fit{30000, 20000, 20000, 15000, {19800, 14000}, {20000, 14490}}}) {
        const auto s = frmConfirmDeleteObject::FitSizes(f.w, f.h, f.screenW, f.screenH);
        EXPECT_EQ(s.diagram, f.diagram);
        EXPECT_EQ(s.window, f.window);
    }
    // SetSize asks the relationships subsystem for the drawn size.
    Relations relations;
    ScopedInteraction ui;
    ui->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmConfirmDeleteObject&>(f);
        d.SetSize();
        // The fake reports 9000 by 3000, and the margin of 400 makes that 9400 by 3400. The
        // tolerance of 15 twips is one pixel at 96 dpi, since widgets are sized in whole pixels.
        EXPECT_NEAR(platform::ui::Twips::width(d.NetWork1), 9400, 15);
        EXPECT_NEAR(platform::ui::Twips::height(d.NetWork1), 3400, 15);
        d.butCancel->click();
    });
    frmConfirmDeleteObject::Delete({"tId=1", "Home", 0}, &relations);
}
