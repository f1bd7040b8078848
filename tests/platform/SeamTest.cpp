/*
 * Plays message boxes, modal forms and popup menus without a user, by putting a scripted
 * interaction in the place where the platform asks for answers. A test first queues what it
 * expects, then makes the calls, which take the queued answers in order. The small dialog shows
 * the usual round trip: a static call shows the form, a handler stores a result and unloads it,
 * and the call returns that result. The last test uses no script and shows a real form to check
 * when loading happens.
 */
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"
#include "support/ScriptedInteraction.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

class frmAsk : public Form {
public:
    frmAsk() {
        setObjectName("frmAsk");
        txtName = new QLineEdit(this);
    }
    void butOK_Click() {
        m_result = txtName->text();
        unload(QDialog::Accepted);
    }
    static std::optional<QString> Ask() {
        frmAsk dlg;
        dlg.showModal();
        return dlg.m_result;
    }
    QLineEdit* txtName;
    int loads = 0;

protected:
    void Form_Load() override { ++loads; }

private:
    // Stays empty unless butOK_Click has run, so Ask can tell a cancelled dialog from one
    // confirmed with an empty text.
    std::optional<QString> m_result;
};

}  // namespace

TEST(Seam, UnexpectedMessageFailsAtOnceWithItsText) {
    lvtest::ScriptedInteraction script;
    // The script lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // previous interaction has to be put back before the script goes out of scope.
    auto previous = installInteraction(std::shared_ptr<IInteraction>(&script, [](IInteraction*) {}));
    try {
        MsgBox("Delete the template?", mb::YesNo);
        ADD_FAILURE() << "no exception";
    } catch (const lvtest::UnexpectedInteraction& e) {
        EXPECT_NE(std::string(e.what()).find("Delete the template?"), std::string::npos);
    }
    installInteraction(previous);
}

TEST(Seam, MessageAnswersAndDefaultTitle) {
    lvtest::ScopedInteraction seam;
    seam->expectMessage("Delete", No);
    EXPECT_EQ(MsgBox("Delete the template?", mb::YesNo | mb::Question), No);
    ASSERT_EQ(seam->messages().size(), 1);
    EXPECT_EQ(seam->messages()[0].title, "Lumivarde");
    EXPECT_EQ(seam->messages()[0].style, mb::YesNo | mb::Question);
}

TEST(Seam, ModalReturnsWhatOkLeftAndCloseBoxIsCancel) {
    lvtest::ScopedInteraction seam;
    seam->expectModal("frmAsk", [](Form& f) {
        auto& ask = static_cast<frmAsk&>(f);
        EXPECT_EQ(ask.loads, 1);
        ask.txtName->setText("index");
        ask.butOK_Click();
    });
    // This step types a text but never clicks OK, so the form closes without a result and the
    // second Ask returns nullopt.
    seam->expectModal("frmAsk", [](Form& f) { static_cast<frmAsk&>(f).txtName->setText("ignored"); });
    EXPECT_EQ(frmAsk::Ask(), std::optional<QString>("index"));
    EXPECT_EQ(frmAsk::Ask(), std::nullopt);
}

TEST(Seam, PopupTriggersTheChosenActionBeforeReturning) {
    lvtest::ScopedInteraction seam;
    Form owner;
    QMenu menu;
    menu.setObjectName("mnuPopup");
    QAction* remove = menu.addAction("Remove");
    remove->setObjectName("mnuRemove");
    bool triggered = false;
    QObject::connect(remove, &QAction::triggered, [&] { triggered = true; });
    seam->expectPopup("mnuPopup", "mnuRemove");
    // An empty action name stands for a menu closed without a choice, which PopupMenu reports as a
    // null pointer.
    seam->expectPopup("mnuPopup", "");
    EXPECT_EQ(owner.PopupMenu(menu), remove);
    EXPECT_TRUE(triggered);
    EXPECT_EQ(owner.PopupMenu(menu), nullptr);
}

TEST(Form, LoadsBeforeAnyOfItsControlsIsShown) {
    class frmHost : public Form {
    public:
        frmHost() { child = new QLineEdit(this); }
        QLineEdit* child;
        // Starts as true so that the test also fails if Form_Load never runs.
        bool childVisibleAtLoad = true;

    protected:
        void Form_Load() override { childVisibleAtLoad = child->isVisible(); }
    };
    frmHost host;
    host.show();
    EXPECT_TRUE(host.isLoaded());
    EXPECT_FALSE(host.childVisibleAtLoad);
    host.hide();
}
