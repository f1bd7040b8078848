// The parameter definition dialog and the ask-parameters dialog, offscreen, driven through the
// interaction seam.
#include "panes/frmAskParameters.h"
#include "panes/frmParameter.h"
#include "store/ParameterDumps.h"
#include "platform/grid/SpreadGrid.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Builds one definition in its stored text form. Several of them are joined with a null character
// to make the list that the dialogs receive.
QString def(const QString& name, int optional, const QString& defaultValue, int sublist = 0, const QString& values = {}) {
    return lvtest::parameterDump(name, optional, defaultValue, sublist, values);
}

class Dialogs : public lvtest::ProjectFixture {};

// The cast is unchecked, so this may only be used in a handler that was registered for
// frmParameter. The same holds for asAsk and frmAskParameters.
frmParameter& asParameter(platform::ui::Form& f) { return static_cast<frmParameter&>(f); }
frmAskParameters& asAsk(platform::ui::Form& f) { return static_cast<frmAskParameters&>(f); }

}  // namespace

TEST_F(Dialogs, ParameterDialogEditsAWorkingCopyAndChecksTheName) {
    lvtest::ScopedInteraction ui;
    // The list holds every parameter including the one being edited. The dialog must therefore
    // refuse Width, the other one's name, but not Height for itself.
    const QString full = QStringList{def("Width", 0, ""), def("Height", 0, "")}.join(QChar(0));
    lvengine::ParameterDefinition param;
    param.SetDump(def("Height", 0, ""));
    bool cancel = false;
    // The handler is registered before EditParameter is called, because the dialog opens and
    // closes inside that call.
    ui->expectModal("frmParameter", [&](platform::ui::Form& f) {
        auto& d = asParameter(f);
        EXPECT_EQ(d.txtParameter->text(), "Height");
        EXPECT_FALSE(d.txtDefault->isEnabled());
        // Refused characters never reach the name, typed or pasted.
        d.txtParameter->clear();
        // The space and the bracket are refused one key at a time, which leaves Width. That result
        // is chosen to clash with the other parameter at the first OK.
        QTest::keyClicks(d.txtParameter, "Wi dth(");
        EXPECT_EQ(d.txtParameter->text(), "Width");
        d.butOK->click();  // taken by the other parameter
        // The refused OK leaves bCancel true, so closing the dialog at this point would count as
        // Cancel and change nothing.
        EXPECT_TRUE(d.bCancel);
        d.txtParameter->setText("Depth;|");
        EXPECT_EQ(d.txtParameter->text(), "Depth");
        d.txtDescription->setText("How deep; really|");
        EXPECT_EQ(d.txtDescription->text(), "How deep really");
        d.chkOptional->click();
        d.txtDefault->setText("5");
        // Values in rows 1 and 3 close up; a pasted bar is left out.
        d.ssValues->setCellText(1, 1, "5");
        d.ssValues->setCellText(1, 3, "10|");
        // The cells are filled from code, so the test raises the change signal for the edited cell
        // itself.
        emit d.ssValues->Change(1, 3);
        // Switching to the predefined lists and back must not lose the typed values or leave a
        // list type behind: the result below has type 0 and the values of the grid.
        d.optPredefined->click();
        EXPECT_EQ(d.cmbSublistType->currentText(), "Resources");
        d.optUserDefined->click();
        d.butOK->click();
    });
    ui->expectMessage("A parameter with that name already exists.");
    frmParameter::EditParameter(param, cancel, full, false);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(param.Name(), "Depth");
    EXPECT_EQ(param.Description(), "How deep really");
    EXPECT_EQ(param.Optional(), 1);
    EXPECT_EQ(param.DefaultValue(), "5");
    EXPECT_EQ(param.SublistType(), 0);
    // Row 2 is empty and is skipped. The bar separates values in the stored list, so one kept from
    // the cell text 10| would have added an empty third value.
    EXPECT_EQ(param.ValueList(), "5|10");
}

TEST_F(Dialogs, ParameterDialogCancelEmptyNameAndTheCloseBox) {
    lvtest::ScopedInteraction ui;
    lvengine::ParameterDefinition param;
    // List type 9 is the one the dialog shows as Months, and a type other than 0 makes it start
    // with the predefined option checked.
    param.SetDump(def("Size", 1, "3", 9));
    bool cancel = false;
    ui->expectModal("frmParameter", [](platform::ui::Form& f) {
        auto& d = asParameter(f);
        EXPECT_TRUE(d.optPredefined->isChecked());
        EXPECT_EQ(d.cmbSublistType->currentText(), "Months");
        EXPECT_EQ(d.txtDefault->text(), "3");
        d.txtParameter->clear();
        d.butOK->click();
        d.chkOptional->click();  // unticked: no default, even with text in the box
        // The name was cleared and the box unticked by now, yet param keeps Size, since the dialog
        // copies its fields back only after an accepted OK.
        d.butCancel->click();
    });
    ui->expectMessage("A parameter must have a name.");
    frmParameter::EditParameter(param, cancel, param.Dump(), false);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(param.Name(), "Size");
    // The close box is Cancel.
    ui->expectModal("frmParameter", [](platform::ui::Form& f) { asParameter(f).txtParameter->setText("Other"); });
    frmParameter::EditParameter(param, cancel, param.Dump(), false);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(param.Name(), "Size");
    // Unticking stores Optional 0 and no default.
    ui->expectModal("frmParameter", [](platform::ui::Form& f) {
        auto& d = asParameter(f);
        // This click unticks the box only because both cancelled runs before it left Optional at
        // 1.
        d.chkOptional->click();
        d.butOK->click();
    });
    // The list passed in is the parameter's own dump, so its unchanged name is found there once
    // and must still be accepted.
    frmParameter::EditParameter(param, cancel, param.Dump(), false);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(param.Optional(), 0);
    EXPECT_EQ(param.DefaultValue(), "");
}

TEST_F(Dialogs, AskParametersDialog) {
    lvtest::ScopedInteraction ui;
    const QString text = QStringList{def("Title", 0, ""), def("Colour", 1, "red", 0, "red|green"),
                                     def("Month", 1, "May", 9)}
                             .join(QChar(0));
    auto previous = std::make_shared<lvengine::ParameterDictionary>();
    // Earlier values are looked up by the name in lower case, while the parameter itself keeps its
    // spelling. That is how Hello reaches the row of Title.
    previous->Add("title", std::make_shared<lvengine::EngineParameter>("Title", "Hello"));
    ui->expectModal("frmAskParameters", [](platform::ui::Form& f) {
        auto& d = asAsk(f);
        EXPECT_EQ(d.windowTitle(), "Enter Parameters");
        EXPECT_EQ(d.ssParameters->MaxRows(), 3);
        // Cells are addressed by column and then row: column 3 holds the values, and row 1 is the
        // first definition. A previous value fills it where there is one, otherwise the default
        // does, as May in row 3.
        EXPECT_EQ(d.ssParameters->cellText(3, 1), "Hello");
        EXPECT_EQ(d.ssParameters->cellText(3, 3), "May");
        EXPECT_EQ(d.ssParameters->cellType(3, 3), platform::grid::SpreadGrid::TypeComboBox);
        d.butClear->click();
        EXPECT_EQ(d.ssParameters->cellText(3, 1), "");
        d.ssParameters->setCellText(3, 3, "Smarch");  // not among the choices: taken as typed
        // F5 accepts the dialog like OK, which is why the call below returns a dictionary and not
        // null.
        QTest::keyClick(&d, Qt::Key_F5);
    });
    const auto result = frmAskParameters::GetParameters(text, previous);
    ASSERT_NE(result, nullptr);
    // The keys are in lower case and follow the order of the definitions. A cleared parameter is
    // still present, with an empty value.
    EXPECT_EQ(result->Keys(), (QStringList{"title", "colour", "month"}));
    EXPECT_EQ(result->Item("title")->Value(), "");
    EXPECT_EQ(result->Item("month")->Value(), "Smarch");
    EXPECT_EQ(result->Item("colour")->Name(), "Colour");

    ui->expectModal("frmAskParameters", [](platform::ui::Form& f) { asAsk(f).butCancel->click(); });
    // Null means that the user cancelled. It differs from a dictionary of empty values, which is a
    // valid answer.
    EXPECT_EQ(frmAskParameters::GetParameters(text, previous), nullptr);
    ui->expectModal("frmAskParameters");  // the close box
    EXPECT_EQ(frmAskParameters::GetParameters(text, previous), nullptr);
}
