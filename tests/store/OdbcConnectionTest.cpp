// The data-source chooser: the connect string of the source the user picks and its elements.
#include "platform/odbc/OdbcConnectDialog.h"
#include "support/OdbcFixture.h"
#include "store/classODBCConnection.h"
#include "support/ScriptedInteraction.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class OdbcConnectionTest : public ::testing::Test {
protected:
    lvtest::OdbcFixture fixture;
};

TEST_F(OdbcConnectionTest, ChosenSourceGivesItsElements) {
    classODBCConnection chooser;
    EXPECT_EQ(chooser.GetConnectElement(QStringLiteral("DSN")), QString());  // before any choice
    lvtest::ScopedInteraction ui;
    // GetConnect returns when the dialog closes, so the user's actions are scripted first and run
    // inside the call. The handler picks no source: the DSN expected below is the one the dialog
    // opens with.
    ui->expectModal(QStringLiteral("OdbcConnectDialog"), [](platform::ui::Form& form) {
        auto& dlg = static_cast<odbc::OdbcConnectDialog&>(form);
        dlg.txtUID->setText(QStringLiteral("jane"));
        // Contains ; and =, the separators of a connect string, and still has to come back whole
        // as PWD.
        dlg.txtPWD->setText(QStringLiteral("pa;ss=word"));
        dlg.butOK->click();
    });
    const QString connect = chooser.GetConnect();
    EXPECT_TRUE(connect.startsWith(QStringLiteral("ODBC;")));
    struct Case {
        const char* element;
        const char* value;
    };
    // Element names match in any letter case. The ODBC prefix has no value and an unknown name is
    // no error: both give an empty text.
    const Case cases[] = {{"DSN", "LumivardeTest"}, {"dsn", "LumivardeTest"}, {"Uid", "jane"},
                          {"PWD", "pa;ss=word"},    {"ODBC", ""},            {"NoSuchKey", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(chooser.GetConnectElement(QString::fromLatin1(c.element)), QString::fromLatin1(c.value)) << c.element;
}

TEST_F(OdbcConnectionTest, CancelGivesAnEmptyConnectAndKeepsTheElements) {
    classODBCConnection chooser;
    lvtest::ScopedInteraction ui;
    ui->expectModal(QStringLiteral("OdbcConnectDialog"), [](platform::ui::Form& form) {
        static_cast<odbc::OdbcConnectDialog&>(form).butOK->click();
    });
    ui->expectModal(QStringLiteral("OdbcConnectDialog"));  // the close box
    ASSERT_FALSE(chooser.GetConnect().isEmpty());
    // The second call meets the close box. It returns an empty text but leaves the elements of the
    // first choice in place.
    EXPECT_EQ(chooser.GetConnect(), QString());
    EXPECT_EQ(chooser.GetConnectElement(QStringLiteral("DSN")), QStringLiteral("LumivardeTest"));
}

}  // namespace
