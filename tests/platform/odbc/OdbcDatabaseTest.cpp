// Opening an ODBC content database with DAO's prompt modes against the fixture source.
#include "platform/dao/DBEngine.h"
#include "platform/dao/OdbcDatabase.h"
#include "platform/odbc/OdbcConnectDialog.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"
#include "support/OdbcFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using dao::OdbcDatabase;

// Opens databases through OdbcDatabase::Open against the source the fixture sets up, once for each
// prompt mode. expectDialog queues the answer to the connect dialog before the call that shows it,
// and failure turns a thrown error into a number that can be compared.
class OdbcDatabaseTest : public ::testing::Test {
protected:
    lvtest::OdbcFixture fixture;

    static void expectDialog(lvtest::ScriptedInteraction& ui, const QString& presetDsn, bool ok) {
        // Captures by value: the handler runs later, inside Open, when the arguments of
        // expectDialog are gone.
        ui.expectModal(QStringLiteral("OdbcConnectDialog"), [=](platform::ui::Form& form) {
            auto& dlg = static_cast<odbc::OdbcConnectDialog&>(form);
            if (!presetDsn.isEmpty()) {
                EXPECT_EQ(dlg.txtUID->text(), QStringLiteral("jane"));
            }
            if (ok) dlg.butOK->click();
        });
    }

    // Gives 0 when nothing was thrown, so a call that wrongly succeeds fails the comparison with
    // the expected number.
    static int failure(const std::function<void()>& open) {
        try {
            open();
        } catch (const platform::Error& e) {
            EXPECT_FALSE(e.description().contains(QStringLiteral("TopSecret")));
            // The thrown error must also head DAO's Errors collection, where code written for DAO
            // looks for it.
            EXPECT_EQ(dao::Engine().Errors().front().number(), e.number());
            return e.number();
        }
        return 0;
    }
};

TEST_F(OdbcDatabaseTest, CompleteDetailsConnectWithoutADialog) {
    for (const int prompt : {dao::dbDriverComplete, dao::dbDriverNoPrompt, dao::dbDriverCompleteRequired}) {
        lvtest::ScopedInteraction noDialog;
        // Prefix and keys are in lower case and DSN is not first, yet Connect must still begin
        // with "ODBC;".
        const auto db = OdbcDatabase::Open(QString(), prompt, QStringLiteral("odbc;uid=jane;DSN=LumivardeTest;PWD=TopSecret;"));
        EXPECT_EQ(db->Name(), QStringLiteral("LumivardeTest"));
        EXPECT_TRUE(db->Connect().startsWith(QStringLiteral("ODBC;")));
        EXPECT_TRUE(db->Connect().contains(QStringLiteral("DSN=LumivardeTest;")));
        db->Close();
    }
    // The name stands for the source.
    lvtest::ScopedInteraction noDialog;
    // The connect string holds no DSN, so the source can come only from the first argument.
    EXPECT_EQ(OdbcDatabase::Open(QStringLiteral("LumivardeTest"), dao::dbDriverNoPrompt, QStringLiteral("ODBC;"))->Name(),
              QStringLiteral("LumivardeTest"));
}

TEST_F(OdbcDatabaseTest, MissingDetailsPromptUnlessNoPromptIsAsked) {
    const QString unknown = QStringLiteral("ODBC;DSN=NoSuchSource;UID=jane;PWD=TopSecret;");
    {
        lvtest::ScopedInteraction noDialog;
        // Without a prompt the failed connection itself surfaces, as 3151.
        EXPECT_EQ(failure([&] { OdbcDatabase::Open(QString(), dao::dbDriverNoPrompt, unknown); }), 3151);
    }
    for (const int prompt : {dao::dbDriverComplete, dao::dbDriverCompleteRequired, dao::dbDriverPrompt}) {
        SCOPED_TRACE(prompt);
        lvtest::ScopedInteraction ui;
        expectDialog(ui.script(), QStringLiteral("NoSuchSource"), true);  // the first source is chosen
        EXPECT_EQ(OdbcDatabase::Open(QString(), prompt, unknown)->Name(), QStringLiteral("LumivardeTest"));
    }
    lvtest::ScopedInteraction ui;
    expectDialog(ui.script(), QString(), false);
    // The script leaves without OK, which ends in 3059, so a cancelled dialog can be told from a
    // failed connection.
    EXPECT_EQ(failure([&] { OdbcDatabase::Open(QString(), dao::dbDriverPrompt, QStringLiteral("ODBC;")); }), 3059);
}

}  // namespace
