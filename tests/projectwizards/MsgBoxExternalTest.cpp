// The external object notice: one text per mode, silenced per mode for the rest of the run.
#include "projectwizards/frmMsgBoxExternal.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

enum class Close { OK, CloseBox };

class MsgBoxExternalTest : public ::testing::Test {
protected:
    // Each case starts a fresh run: nothing silenced.
    void SetUp() override { frmMsgBoxExternal::bDontShowNotFound = frmMsgBoxExternal::bDontShowNoAccess = false; }
    void TearDown() override { SetUp(); }

    // Expects one notice, checks which text it shows, clicks the box `clicks` times and closes it.
    static void expectNotice(lvtest::ScriptedInteraction& ui, bool noAccess, int clicks, Close close) {
        ui.expectModal(QStringLiteral("frmMsgBoxExternal"), [=](platform::ui::Form& form) {
            auto& notice = static_cast<frmMsgBoxExternal&>(form);
            EXPECT_EQ(notice.windowTitle(), QStringLiteral("External Object"));
            EXPECT_EQ(!notice.labNoAccess->isHidden(), noAccess);
            EXPECT_EQ(!notice.labNotFound->isHidden(), !noAccess);
            EXPECT_FALSE(notice.chkDontShow->isChecked());
            for (int i = 0; i < clicks; ++i) notice.chkDontShow->click();
            if (close == Close::OK) notice.butOK->click();
        });
    }
};

TEST_F(MsgBoxExternalTest, UncheckedNoticesShowEveryTime) {
    lvtest::ScopedInteraction ui;
    expectNotice(ui.script(), false, 0, Close::OK);
    expectNotice(ui.script(), false, 2, Close::OK);  // checked and unchecked again silences nothing
    expectNotice(ui.script(), false, 0, Close::CloseBox);
    for (int i = 0; i < 3; ++i) frmMsgBoxExternal::ShowMessage(QStringLiteral("notfound"));
    EXPECT_FALSE(frmMsgBoxExternal::bDontShowNotFound);
}

TEST_F(MsgBoxExternalTest, CheckedNoticeSilencesOnlyItsMode) {
    struct Case {
        const char* mode;
        Close close;
        const char* otherMode;
    };
    const Case cases[] = {
        {"notfound", Close::OK, "noaccess"},
        {"notfound", Close::CloseBox, "noaccess"},
        {"noaccess", Close::OK, "notfound"},
        {"anything else", Close::OK, "noaccess"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        const bool noAccess = QString::fromLatin1(c.mode) == QLatin1String("noaccess");
        lvtest::ScopedInteraction ui;
        expectNotice(ui.script(), noAccess, 1, c.close);
        expectNotice(ui.script(), !noAccess, 0, Close::OK);
        frmMsgBoxExternal::ShowMessage(QString::fromLatin1(c.mode));
        frmMsgBoxExternal::ShowMessage(QString::fromLatin1(c.mode));  // silenced: nothing shown
        frmMsgBoxExternal::ShowMessage(QString::fromLatin1(c.otherMode));
    }
    // Any other text counts as "notfound".
    EXPECT_TRUE(frmMsgBoxExternal::bDontShowNotFound);
}

TEST_F(MsgBoxExternalTest, NoSecondNoticeWhileOneIsShown) {
    lvtest::ScopedInteraction ui;
    ui->expectModal(QStringLiteral("frmMsgBoxExternal"), [](platform::ui::Form& form) {
        frmMsgBoxExternal::ShowMessage(QStringLiteral("noaccess"));  // would fail as an unexpected window
        static_cast<frmMsgBoxExternal&>(form).butOK->click();
    });
    frmMsgBoxExternal::ShowMessage(QStringLiteral("notfound"));
}

}  // namespace
