// The code wizard launchers: each wizard's text goes into the editor at the caret (the
// font wizard's around the selection), a cancelled or failing wizard changes nothing, the
// database wizards need a content database, the Publication Script wizard first releases the
// object in use, and a launcher is offered only while its wizard's subsystem serves it.
#include "CodeEditorHostFixture.h"
#include "codeeditor/CodeWizardLaunchers.h"
#include "mainwindow/ICodeWizards.h"
#include "mainwindow/IDatabaseWizards.h"
#include "mainwindow/IProjectWizards.h"
#include "platform/dao/Recordset.h"

#include <stdexcept>

using namespace lvtest;

namespace {

// What every wizard returns ("" for cancelled); "fail" makes it raise.
struct Wizards : mainwindow::ICodeWizards, mainwindow::IDatabaseWizards, mainwindow::IProjectWizards {
    // One answer serves every wizard, so a test sets it once and then calls whichever launcher it
    // is about.
    QString answer;
    // Only the font wizard hands this back, as the text that closes what its start text opens.
    QString end = QStringLiteral("</font>");
    QStringList ran;
    // Empty until a test fills it, so by default no wizard is reported as served.
    QStringList served;
    QStringList ServedKeys() const override { return served; }

    // The name is recorded before the failure is raised, so a wizard that fails still appears in
    // ran and can be told from one that was not started.
    QString give(const char* wizard) {
        ran << QLatin1String(wizard);
        if (answer == QLatin1String("fail")) throw std::runtime_error("wizard failed");
        return answer;
    }
    void ShowObjectBrowser() override {}
    // On a cancel or failure both out parameters keep the values the caller gave them. The
    // recorded name tells whether the final flag was passed, so a launcher that left it out would
    // show up as "Color".
    void StartColorWizard(QString& sColor, std::int32_t& lClr, bool bShowFinal) override {
        const QString text = give(bShowFinal ? "Color final" : "Color");
        if (!text.isEmpty()) {
            sColor = text;
            lClr = 255;
        }
    }
    // A failure leaves give before sStart is assigned, so neither text changes. On a cancel both
    // come back empty, never a closing text without its opening one.
    void StartFontWizard(QString& sStart, QString& sEnd) override {
        sStart = give("Font");
        sEnd = sStart.isEmpty() ? QString() : end;
    }
    QString GetFormElement() override { return give("FormElement"); }
    QString StartTableWizard() override { return give("Table"); }
    QString GetStyleTranslationCode() override { return give("StyleTrans"); }
    QString ConstructDatabaseLookup() override { return give("DatabaseLookup"); }
    // The plain name is recorded only when both arguments are empty. If either a database or a
    // table were passed in, the name would be "ForEachRecord named" and the comparison in the test
    // would fail.
    QString StartForEachRecord(const QString& sDatabase, const QString& sTable) override {
        return give(sDatabase.isEmpty() && sTable.isEmpty() ? "ForEachRecord" : "ForEachRecord named");
    }
    QString StartSQLWizard() override { return give("SQL"); }
    // Needed by the interface only: it leaves no entry in ran and ignores the answer.
    QString MakeNewProject(bool) override { return {}; }
    QString ConstructPublicationScript() override { return give("PublicationScript"); }
};

class CodeWizardLaunchersTest : public CodeEditorHostFixture {
protected:
    // One object stands behind all three interfaces, so ran shows the calls in order whichever
    // interface a launcher goes through. The base class is set up first.
    void SetUp() override {
        CodeEditorHostFixture::SetUp();
        host.codeWizards = &wizards;
        host.databaseWizards = &wizards;
        host.projectWizards = &wizards;
    }
    // Adds one database row to the open project. The values have to be set between AddNew and
    // Update, since Update is what stores the new row.
    void addDatabase() {
        const auto rs = project().Databases();
        rs->AddNew();
        rs->Fields("Name").setValue(QStringLiteral("content"));
        rs->Fields("Type").setValue(0);
        rs->Fields("Filename").setValue(QStringLiteral("content.db"));
        rs->Update();
    }
    // The editor holding "ab[cd]ef" with cd selected.
    void selectCd() {
        // The text goes in first because the selection refers to it: start 2 and length 2 cover
        // the characters at 2 and 3, "cd".
        editor.setText("abcdef");
        editor.setSelStart(2);
        editor.setSelLength(2);
    }

    Wizards wizards;
    // Built before SetUp has filled in the wizard pointers of the host, so the launchers have to
    // look them up there when they are called, not when they are made.
    codeeditor::CodeWizardLaunchers launchers{host};
};

using Launch = void (codeeditor::CodeWizardLaunchers::*)(QWidget*);

TEST_F(CodeWizardLaunchersTest, AWizardsTextReplacesTheSelectionAndACancelOrFailureChangesNothing) {
    // Without this row the three database launchers would stop at their message and their wizards
    // would not run.
    addDatabase();
    struct Case {
        Launch launch;
        const char* wizard;
    };
    const Case cases[] = {{&codeeditor::CodeWizardLaunchers::InsertColor, "Color final"},
                          {&codeeditor::CodeWizardLaunchers::InsertFormElement, "FormElement"},
                          {&codeeditor::CodeWizardLaunchers::InsertTable, "Table"},
                          {&codeeditor::CodeWizardLaunchers::InsertStyleTrans, "StyleTrans"},
                          {&codeeditor::CodeWizardLaunchers::InsertGetField, "DatabaseLookup"},
                          {&codeeditor::CodeWizardLaunchers::InsertForEachRecord, "ForEachRecord"},
                          {&codeeditor::CodeWizardLaunchers::InsertSQL, "SQL"}};
    // Seven launchers with three answers each: a text, a cancel and a failure. The selection is
    // made anew for every answer because a successful insert has replaced it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wizard);
        for (const char* answer : {"<b>", "", "fail"}) {
            selectCd();
            wizards.ran.clear();
            wizards.answer = QLatin1String(answer);
            const bool raises = QLatin1String(answer) == "fail" && (QLatin1String(c.wizard) == "StyleTrans" ||
                                                                     QLatin1String(c.wizard) == "ForEachRecord");
            // Two of the launchers end on a failing wizard; the dispatcher drops the failure.
            if (raises) EXPECT_ANY_THROW((launchers.*c.launch)(&editor));
            else (launchers.*c.launch)(&editor);
            // Comparing the whole list also proves that the wizard was started once and no other
            // one with it.
            EXPECT_EQ(wizards.ran, QStringList{c.wizard});
            // Cancelled or failed: the text and its selection as they were.
            EXPECT_EQ(shown(), QLatin1String(answer) == "<b>" ? "ab<b>|ef" : "ab|cdef") << answer;
            // After "<b>" has replaced "cd" the caret stands behind it with nothing selected;
            // otherwise the two selected characters are still selected.
            EXPECT_EQ(editor.SelLength(), QLatin1String(answer) == "<b>" ? 0 : 2) << answer;
        }
    }
    EXPECT_EQ(interaction->pending(), "");
}

TEST_F(CodeWizardLaunchersTest, TheFontWizardsTextsGoAroundTheSelection) {
    wizards.answer = "<font size=2>";
    selectCd();
    launchers.InsertFont(&editor);
    // The selected text is kept between the two texts, and the caret ends up behind the closing
    // one.
    EXPECT_EQ(shown(), "ab<font size=2>cd</font>|ef");
    // The bar marks the caret, as in what shown returns. With nothing selected the opening and
    // closing texts stand directly next to each other.
    type("ab|ef");
    launchers.InsertFont(&editor);
    EXPECT_EQ(shown(), "ab<font size=2></font>|ef");
    for (const char* answer : {"", "fail"}) {
        wizards.answer = QLatin1String(answer);
        selectCd();
        // No exception is expected here even for "fail": the font launcher has to deal with the
        // failure itself, since one that got out would fail the test.
        launchers.InsertFont(&editor);
        EXPECT_EQ(editor.Text(), "abcdef") << answer;
        EXPECT_EQ(editor.SelLength(), 2) << answer;
    }
}

TEST_F(CodeWizardLaunchersTest, TheDatabaseWizardsNeedAContentDatabase) {
    wizards.answer = "<b>";
    // No database is added in this test, so each of these launchers must stop before its wizard.
    for (Launch launch : {&codeeditor::CodeWizardLaunchers::InsertGetField,
                          &codeeditor::CodeWizardLaunchers::InsertForEachRecord,
                          &codeeditor::CodeWizardLaunchers::InsertSQL}) {
        // The message comes up inside the launch call, so it has to be announced beforehand.
        interaction->expectMessage("No database exists yet in this project.");
        type("ab|");
        (launchers.*launch)(&editor);
        EXPECT_EQ(shown(), "ab|");
        // Ends the test if no message was shown, since back on an empty list is not allowed.
        ASSERT_FALSE(interaction->messages().isEmpty());
        EXPECT_EQ(interaction->messages().back().title, "Lumivarde 4.0");
        EXPECT_EQ(interaction->messages().back().style, platform::ui::mb::Information);
    }
    // The wizards had an answer ready, so the empty list shows that the check for a database comes
    // before the wizard is started.
    EXPECT_TRUE(wizards.ran.isEmpty());
    EXPECT_EQ(interaction->pending(), "");
}

TEST_F(CodeWizardLaunchersTest, ThePublicationScriptWizardReleasesTheObjectInUseFirst) {
    struct Case {
        bool inUse;
        bool canRelease;
        const char* answer;
        QStringList calls;
        QStringList ran;
        const char* shown;
    };
    // The second case is the refusal: the release is asked for and recorded, but the wizard does
    // not run and the text stays. With no object in use no release is asked for at all, whatever
    // canRelease says.
    const Case cases[] = {
        {true, true, "{{publish}}", {"ReleaseCurrentObject 0 1"}, {"PublicationScript"}, "ab{{publish}}|"},
        {true, false, "{{publish}}", {"ReleaseCurrentObject 0 1"}, {}, "ab|"},
        {false, true, "{{publish}}", {}, {"PublicationScript"}, "ab{{publish}}|"},
        // A new publication script was made: nothing to add here.
        {false, true, "", {}, {"PublicationScript"}, "ab|"},
    };
    for (const Case& c : cases) {
        // Both flags are set for every case, so none depends on what the release before it left
        // behind.
        host.inUse = c.inUse;
        host.canRelease = c.canRelease;
        host.calls.clear();
        wizards.ran.clear();
        wizards.answer = QLatin1String(c.answer);
        type("ab|");
        // This launcher is given no editor, yet its text must arrive in the same one that shown
        // reads.
        launchers.WizardPublicationScript();
        EXPECT_EQ(host.calls, c.calls) << c.inUse << c.canRelease;
        EXPECT_EQ(wizards.ran, c.ran) << c.inUse << c.canRelease;
        EXPECT_EQ(shown(), c.shown) << c.inUse << c.canRelease;
    }
}

TEST_F(CodeWizardLaunchersTest, ALauncherIsOfferedWhileItsWizardIsServed) {
    // The wizards are present here but serve nothing, so having the pointers alone is not enough.
    EXPECT_TRUE(launchers.ServedKeys().isEmpty());
    wizards.served = {"mnuWizardTable", "mnuWizardSQLQuery", "mnuWizardPublicationScript", "mnuWizardObjectBrowser"};
    // The object browser's key is left out although it is served, because it is not one of these
    // launchers. All three interfaces give the same four keys here, yet each launcher is listed
    // once.
    EXPECT_EQ(launchers.ServedKeys(), (QStringList{"mnuWizardTable", "mnuWizardSQLQuery", "mnuWizardPublicationScript"}));
    // The served list is still filled, so the empty result below comes from the missing wizards,
    // which the launchers have to tolerate.
    host.codeWizards = nullptr;
    host.databaseWizards = nullptr;
    host.projectWizards = nullptr;
    EXPECT_TRUE(launchers.ServedKeys().isEmpty());
}

}  // namespace
