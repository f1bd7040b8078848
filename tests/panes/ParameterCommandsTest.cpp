// The parameter commands and the parameter clipboard on a real project, with the dialog,
// the completion keywords and the reference maintenance answered by a fake.
#include "LockingFixture.h"

#include "mainwindow/IReferenceUpdates.h"

#include "store/ParameterDumps.h"
#include "panes/ParameterCommands.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Error.h"

#include <functional>

namespace {

// Builds the dump of a definition with every other field left empty or zero. The tests use it both
// to fill a row and as the expected text, so a stored parameter has to match it in full, not by
// name alone.
QString def(const QString& name, int optional = 0, const QString& description = {}) {
    return lvtest::parameterDump(name, optional, {}, 0, {}, description);
}
QString joined(const QStringList& dumps) { return lvtest::parametersText(dumps); }

// The reference maintenance: what it is asked is logged, the calls are left as they are (or
// fail with callsFailure), and "%(name)" alone is rewritten.
struct FakeReferences : mainwindow::IReferenceUpdates {
    explicit FakeReferences(QStringList& log) : calls(log) {}
    // A reference to the host's list, not a list of its own. Questions, rewrites, dialogs and
    // keyword changes therefore land in one log, and a single comparison can prove that nothing
    // else was called.
    QStringList& calls;
    bool updateReferences = true;
    bool failRewrite = false;
    // Handed out through the error argument of the two calls rewrites, which return the code
    // unchanged. This is the quiet way to fail, while failRewrite makes the project update throw.
    QString callsFailure;

    QStringList ServedKeys() const override { return {}; }
    bool AskUpdateReferences(const QString& q) override {
        calls << "ask " + q;
        return updateReferences;
    }
    bool UpdateReferencesInProject(const QString& o, const QString& n, int kind, const QString& owner) override {
        // Throws before the log entry is made, so a failed project update leaves no "project" line
        // in calls.
        if (failRewrite) throw platform::Error(5, "UpdateReferencesInProject", "The gauge broke.");
        // For a removal the new name is empty, which leaves two spaces in a row in the entry, as
        // in "project Width  6 Home".
        calls << QStringLiteral("project %1 %2 %3 %4").arg(o, n).arg(kind).arg(owner);
        return true;
    }
    QString RenameParameterInCalls(const QString& code, const QString& o, const QString& n, bool component,
                                   const QString& owner, QString& error) override {
        // The bool is formatted as a number, so expected entries carry 1 for a component and 0
        // otherwise.
        calls << QStringLiteral("calls %1 %2 %3 %4").arg(o, n).arg(component).arg(owner);
        error = callsFailure;
        return code;
    }
    QString RemoveParameterFromCalls(const QString& code, const QString& name, bool component, const QString& owner,
                                     QString& error) override {
        calls << QStringLiteral("calls %1 %2 %3").arg(name).arg(component).arg(owner);
        error = callsFailure;
        return code;
    }
    QString RenameParameterReferences(const QString& code, const QString& o, const QString& n) override {
        // Matches without regard to case: renaming WIDTH to Size turns "a %(Width) b" into "a
        // %(Size) b".
        return QString(code).replace("%(" + o + ")", "%(" + n + ")", Qt::CaseInsensitive);
    }
    QString RemoveParameterReferences(const QString& code, const QString& name) override {
        // Takes out the reference and leaves the spaces around it, so "a %(Width) b" becomes "a
        // b" with two spaces.
        return QString(code).replace("%(" + name + ")", "", Qt::CaseInsensitive);
    }
};

struct FakeParameterHost : panes::IParameterHost {
    // Plays the user in the parameter dialog: it edits the definition in place and returns true
    // for OK. Left unset, it counts as Cancel.
    std::function<bool(lvengine::ParameterDefinition&)> dialog;
    QStringList calls;
    // Mutable because the const ReferenceUpdates() hands out a pointer through which the fake can
    // be changed. It is declared after calls, to which it is bound.
    mutable FakeReferences references{calls};
    bool maintained = true;

    void ShowList() override {}
    bool EditParameter(lvengine::ParameterDefinition& p, const QString& fullList, bool bNew) override {
        // Logs the list of existing parameters given to the dialog, with each Chr(0) shown as "|"
        // so that the entry can be compared with dumpsOf().
        calls << QStringLiteral("dialog %1 %2").arg(bNew ? "new" : "change", QString(fullList).replace(QChar(0), "|"));
        // Tests the function first, since calling an empty std::function would throw.
        return dialog && dialog(p);
    }
    void FocusAfterAdd() override {}
    void FocusList() override {}
    void ShowParametersPopup() override { calls << "popup"; }
    void AddParameterKeyword(const lvengine::ParameterDefinition& p) override { calls << "add keyword " + p.Name(); }
    void ModifyParameterKeyword(const QString& old, const lvengine::ParameterDefinition& p) override {
        calls << "modify keyword " + old + " " + p.Name();
    }
    void RemoveParameterKeyword(const QString& name) override { calls << "remove keyword " + name; }
    void RemoveRememberedValues() override { calls << "forget values"; }
    // A null pointer stands for a host without reference maintenance.
    mainwindow::IReferenceUpdates* ReferenceUpdates() const override { return maintained ? &references : nullptr; }
};

class ParameterCommandsTest : public lvtest::LockingFixture {
protected:
    // A template (or component) shown in the pane with its parameters listed.
    int show(const QString& parameters, bool component = false, const QString& code = "a %(Width) b") {
        // Each call adds a new row, even though the name is Home every time, so tests must use the
        // returned id. The row is stored before it is opened, and the list is filled from the same
        // text, so pane, list and database start out equal.
        const int id = add(table(component ? "Components" : "Templates"),
                           {{"Name", "Home"}, {"Code", code}, {"Parameters", parameters}});
        const QString key = QLatin1String(component ? "cId=" : "tId=") + QString::number(id);
        host.open(key);
        list.Fill(parameters);
        return id;
    }
    // Reads the stored row and not the list, so what it returns has really been written. Each
    // Chr(0) becomes "|", the same form that dumpsOf() produces.
    QString params(int id, bool component = false) {
        return stored(component ? "Components" : "Templates", id, "Parameters").replace(QChar(0), "|");
    }
    QString dumpsOf(const QStringList& names) {
        QStringList dumps;
        for (const auto& n : names) dumps << def(n);
        return joined(dumps).replace(QChar(0), "|");
    }

    // The fake and the list come before commands, whose initializer takes both.
    FakeParameterHost fake;
    panes::ParameterListModel list;
    panes::ParameterCommands commands{inUse, fake, list};
};

}  // namespace

TEST_F(ParameterCommandsTest, AddAppendsTheNewDefinitionAtOnce) {
    const int id = show("");
    fake.dialog = [](lvengine::ParameterDefinition& p) {
        p.setName("Width");
        return true;
    };
    commands.EditAddParameter();
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(params(id), def("Width"));  // no leading Chr(0)
    fake.dialog = [](lvengine::ParameterDefinition& p) {
        p.setName("Height");
        return true;
    };
    commands.EditAddParameter();
    EXPECT_EQ(params(id), dumpsOf({"Width", "Height"}));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].key, "paramHeight");
    EXPECT_TRUE(fake.calls.contains("add keyword Height"));
    // One entry for each of the two adds.
    EXPECT_EQ(fake.calls.filter("forget values").size(), 2);
    // Cancelled: nothing written.
    fake.calls.clear();
    fake.dialog = nullptr;
    commands.EditAddParameter();
    EXPECT_EQ(params(id), dumpsOf({"Width", "Height"}));
    // The whole log is compared: after a cancel there is the dialog's entry, with both existing
    // parameters in its list, and no keyword added or values forgotten.
    EXPECT_EQ(fake.calls, QStringList{"dialog new " + dumpsOf({"Width", "Height"})});
}

TEST_F(ParameterCommandsTest, ChangesAskAboutReferencesOnlyForARename) {
    const int id = show(joined({def("Width"), def("Height")}));
    struct Case {
        const char* name;
        const char* description;
        bool asks;
    } cases[] = {{"Width", "new description", false}, {"WIDTH", "", true}, {"Size", "", true}};
    for (const auto& c : cases) {
        fake.calls.clear();
        list.selected = 0;
        fake.dialog = [&](lvengine::ParameterDefinition& p) {
            p.setName(c.name);
            p.setDescription(c.description);
            return true;
        };
        commands.EditParameterProperties();
        EXPECT_EQ(!fake.calls.filter("ask Do you want to update all references").isEmpty(), c.asks) << c.name;
        // Compares the start of the text, because Height still follows the changed parameter.
        EXPECT_TRUE(params(id).startsWith(def(c.name, 0, c.description))) << c.name;
        EXPECT_EQ(list.items[0].key, QStringLiteral("param") + c.name);
        EXPECT_EQ(list.selected, 0);
    }
    // The log is cleared for every case, so this entry comes from the last one and its old name is
    // WIDTH, not Width.
    EXPECT_TRUE(fake.calls.contains("project WIDTH Size 5 Home"));
    EXPECT_EQ(host.code, "a %(Size) b");
    // No item selected: nothing, and success.
    list.selected = -1;
    fake.calls.clear();
    commands.EditParameterProperties();
    // The dialog would have logged its opening, so an empty log shows that it was never reached.
    EXPECT_TRUE(fake.calls.isEmpty());
}

TEST_F(ParameterCommandsTest, RemoveAsksFirstAndForgetsRememberedValues) {
    const int id = show(joined({def("Width"), def("Height")}), true);
    list.selected = 0;
    // Declining the confirmation must leave both parameters stored. The next answer, Yes, repeats
    // the same command on the same selection.
    ui->answers = {platform::ui::No};
    commands.EditDeleteParameter();
    EXPECT_EQ(params(id, true), dumpsOf({"Width", "Height"}));
    ui->answers = {platform::ui::Yes};
    commands.EditDeleteParameter();
    EXPECT_EQ(params(id, true), def("Height"));
    EXPECT_TRUE(fake.calls.contains("forget values"));
    EXPECT_TRUE(fake.calls.contains("project Width  6 Home"));
    EXPECT_TRUE(fake.calls.contains("remove keyword Width"));
    EXPECT_EQ(host.code, "a  b");
    EXPECT_GE(host.componentUpdates, 1);
    list.selected = 0;
    ui->answers = {platform::ui::Yes};
    commands.EditDeleteParameter();
    // Removing the last parameter stores an empty text, with no separator left behind.
    EXPECT_EQ(params(id, true), "");
}

TEST_F(ParameterCommandsTest, AFailedRewriteAfterTheCommitIsReportedAndTheChangeStands) {
    const int id = show(joined({def("Width"), def("Height")}));
    fake.references.failRewrite = true;
    list.selected = 0;
    ui->answers = {platform::ui::Yes};
    // Empties the messages gathered so far, so that the check below sees what the removal
    // reported.
    ui->take();
    commands.EditDeleteParameter();
    EXPECT_EQ(params(id), def("Height"));
    // The escaped backslash makes this text contain a backslash followed by an n, not a line
    // break.
    EXPECT_TRUE(ui->take().endsWith("An error occured while removing the parameter.\\nThe gauge broke."));
    // The failure does not release the object: the row still carries this run's mark.
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "this-run");
}

// The object's own code after a committed removal: without reference maintenance nothing is
// asked or rewritten; with it the calls and the references are rewritten, and a failed rewrite
// of the calls is reported while the removal and the references' rewrite stand.
TEST_F(ParameterCommandsTest, TheOwnCodeAfterARemoval) {
    const struct {
        bool maintained;
        const char* failure;
        const char* code;
        const char* reported;
    } cases[] = {{false, "", "a %(Width) b", ""},
                 {true, "", "a  b", ""},
                 {true, "Cannot parse code due to syntax errors", "a  b",
                  "An error occured while removing the parameter.\\nCannot parse code due to syntax errors"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        const int id = show(joined({def("Width"), def("Height")}));
        fake.calls.clear();
        fake.maintained = c.maintained;
        fake.references.callsFailure = c.failure;
        list.selected = 0;
        ui->answers = {platform::ui::Yes};
        ui->take();
        commands.EditDeleteParameter();
        EXPECT_EQ(params(id), def("Height"));
        EXPECT_EQ(host.code, c.code);
        EXPECT_EQ(!fake.calls.filter("ask ").isEmpty(), c.maintained);
        // The 0 is the component flag, as show() opens a template here.
        EXPECT_EQ(fake.calls.contains("calls Width 0 Home"), c.maintained);
        EXPECT_TRUE(fake.calls.contains("remove keyword Width"));
        const QString shown = ui->take();
        // An empty expected text means that no error may be shown.
        if (*c.reported) EXPECT_TRUE(shown.endsWith(c.reported)) << shown.toStdString();
        else EXPECT_FALSE(shown.contains("error")) << shown.toStdString();
        // Gives the object up before the next pass, where show() opens another row.
        ASSERT_TRUE(release.ReleaseCurrentObject(false, true));
    }
}

TEST_F(ParameterCommandsTest, ARowDeletedByAnotherProcess) {
    const int id = show(def("Width"));
    // The object is taken into use while its row still exists. The row is then deleted directly in
    // the database, so the add finds it gone only when it comes to write.
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockParameters));
    GlobalRoutines::objProject()->Database()->Execute(QStringLiteral("delete from Templates where Id=%1;").arg(id));
    // The dialog confirms, so the false result below cannot come from a cancel.
    fake.dialog = [](lvengine::ParameterDefinition& p) {
        p.setName("Height");
        return true;
    };
    ui->take();
    EXPECT_FALSE(commands.AddParameter());
    EXPECT_EQ(ui->take(), "This object was deleted by another process.");
    EXPECT_EQ(host.clicks, 1);
}

TEST_F(ParameterCommandsTest, CutCopyAndPaste) {
    // The clipboard is reached without a ParameterCommands object and can still hold what another
    // test copied.
    panes::ParameterCommands::Clipboard().reset();
    const int id = show(joined({def("Width"), def("Height")}));
    // Paste with nothing copied fails before the row opens.
    commands.EditPasteParameter();
    EXPECT_EQ(ui->take(), "An error occured while pasting the parameter.");
    // Copy without a selection leaves the clipboard as it is.
    commands.CopyParameter();
    EXPECT_EQ(panes::ParameterCommands::Clipboard(), nullptr);
    list.selected = 0;
    commands.CopyParameter();
    ASSERT_NE(panes::ParameterCommands::Clipboard(), nullptr);
    list.selected = -1;
    commands.CopyParameter();
    EXPECT_EQ(panes::ParameterCommands::Clipboard()->Name(), "Width");
    commands.EditPasteParameter();
    commands.EditPasteParameter();
    // Width is taken, so the first paste becomes CopyOfWidth. That name is then taken too, and the
    // second paste gets the number 1.
    EXPECT_EQ(params(id), dumpsOf({"Width", "Height", "CopyOfWidth", "CopyOfWidth1"}));
    // Cut: no confirmation, but the references question; the clipboard holds the parameter.
    list.selected = 1;
    // Answers No to the references question. The question must still be asked, and the parameter
    // is cut all the same.
    fake.references.updateReferences = false;
    commands.EditCutParameter();
    EXPECT_EQ(params(id), dumpsOf({"Width", "CopyOfWidth", "CopyOfWidth1"}));
    EXPECT_EQ(panes::ParameterCommands::Clipboard()->Name(), "Height");
    EXPECT_FALSE(fake.calls.filter("ask Do you want to remove all references in the code to this paremeter?").isEmpty());
    // Into another object the name stays.
    const int other = add(table("Components"), {{"Name", "Other"}});
    ASSERT_TRUE(release.ReleaseCurrentObject(false, true));
    host.open("cId=" + QString::number(other));
    list.Fill("");
    commands.EditPasteParameter();
    // Nothing in the other object is called Height, so no CopyOf prefix is added.
    EXPECT_EQ(params(other, true), def("Height"));
}

TEST_F(ParameterCommandsTest, UniqueNames) {
    const QString text = joined({def("Width"), def("copyofwidth"), def("CopyOfWidth1")});
    struct Case {
        const char* name;
        const char* unique;
    } cases[] = {{"Height", "Height"}, {"WIDTH", "CopyOfWIDTH2"}, {"Width", "CopyOfWidth2"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(panes::ParameterCommands::GetUniqueParameterName(c.name, text), c.unique);
}

TEST_F(ParameterCommandsTest, ListToolsAfterAMouseUp) {
    show(joined({def("Width"), def("Height")}));
    // With an empty clipboard, Paste has to be disabled as well in the checks below.
    panes::ParameterCommands::Clipboard().reset();
    list.selected = 1;
    // Row -1 is a release beside every item: it clears the selection made above. The true asks for
    // the pop-up, and the later call with false selects a row.
    commands.ProcessParameterMouseUp(-1, true);
    EXPECT_EQ(list.selected, -1);
    EXPECT_TRUE(host.enabled["mnuInsertParameter"]);
    for (const char* tool : {"mnuEditPaste", "mnuEditDelete", "mnuEditParameterProperties", "mnuEditCut", "mnuEditCopy",
                             "mnuEditDeleteParameter"})
        EXPECT_FALSE(host.enabled[tool]) << tool;
    EXPECT_EQ(fake.calls, QStringList{"popup"});
    commands.ProcessParameterMouseUp(0, false);
    EXPECT_EQ(list.selected, 0);
    EXPECT_TRUE(host.enabled["mnuEditCut"]);

    // Opens beginRun() and endRun() to the test, so the engine can count as running without
    // publishing anything.
    struct RunningEngine : lvengine::EngineTemplates {
        void start() { beginRun(); }
        void stop() { endRun(); }
    } engine;
    host.engine = &engine;
    engine.start();
    fake.calls.clear();
    commands.ProcessParameterMouseUp(1, true);
    EXPECT_FALSE(host.enabled["mnuInsertParameter"]);
    EXPECT_TRUE(fake.calls.isEmpty());
    engine.stop();
    // The engine is local to this test, so the host must let go of it before it is destroyed.
    host.engine = nullptr;
}

TEST_F(ParameterCommandsTest, ADoubleClickAddsOrOpensTheSelectedParameter) {
    const int id = show(def("Width"));
    fake.dialog = [](lvengine::ParameterDefinition& p) {
        // The name tells the two uses apart: a new definition arrives without one and becomes
        // Height, while an existing Width becomes Width2.
        p.setName(p.Name().isEmpty() ? QStringLiteral("Height") : p.Name() + QStringLiteral("2"));
        return true;
    };
    commands.ListDblClick();
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(params(id), dumpsOf({"Width", "Height"}));
    // With an item selected, the same double-click changes that item instead of adding one.
    list.selected = 0;
    fake.references.updateReferences = false;
    commands.ListDblClick();
    EXPECT_EQ(params(id), dumpsOf({"Width2", "Height"}));

    struct RunningEngine : lvengine::EngineTemplates {
        void start() { beginRun(); }
        void stop() { endRun(); }
    } engine;
    host.engine = &engine;
    engine.start();
    fake.calls.clear();
    commands.ListDblClick();
    // During a run the double-click must not even open the dialog, which would have left an entry.
    EXPECT_TRUE(fake.calls.isEmpty());
    engine.stop();
    host.engine = nullptr;
}
