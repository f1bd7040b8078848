#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfirmDeleteObject.h"

#include "platform/system/Shell.h"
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
    QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, held);
    QCoreApplication::sendEvent(w.butOK, &down);
    w.butOK->click();
}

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
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    ScopedInteraction ui;
    ui->expectModal("frmAbout", [](platform::ui::Form& f) {
        auto& w = static_cast<frmAbout&>(f);
        w.show();
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w.Label1, &click);
    });
    frmAbout::ShowAbout();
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

TEST(DeleteConfirmation, ShowRelationshipsHandsTheDiagramToTheHost) {
    QWidget* painted = nullptr;
    bool enabledWhilePainting = true;
    ScopedInteraction ui;
    ui->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmConfirmDeleteObject&>(f);
        d.butRelationships->click();
        EXPECT_EQ(painted, d.NetWork1);
        EXPECT_TRUE(d.isEnabled());
        d.butDelete->click();
    });
    EXPECT_TRUE(frmConfirmDeleteObject::Delete([&](QWidget* diagram) {
        painted = diagram;
        enabledWhilePainting = diagram->window()->isEnabled();
    }));
    EXPECT_FALSE(enabledWhilePainting);
}
