// Custom properties of templates: the name rules, renaming and merging in the list, the
// property dialog, the import dialog over a real project, and the tab of the template dialog.
#include "dialogs/CustomProperties.h"
#include "dialogs/frmEditAddCustomProperty.h"
#include "dialogs/frmImportTemplateProps.h"
#include "dialogs/frmTemplateProperties.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Parses CRLF-separated Name=Value lines, the same text shape these tests put into the
// CustomProperties column.
lvengine::EngineParameterList listOf(const QString& text) {
    lvengine::EngineParameterList list;
    list.setText(text);
    return list;
}

// Flattens the list in its own order, so one comparison checks spelling, values and sequence
// together. A property without a value comes out with a bare trailing sign, as in "Size=".
QStringList names(const lvengine::EngineParameterList& list) {
    QStringList out;
    for (const auto& e : list.Items()->Items()) out << e->Name() + "=" + e->Value();
    return out;
}

TEST(CustomPropertyRules, NamesRefusedAsReservedNumericOrTaken) {
    const auto list = listOf("Color=red\r\nSize=2");
    // An empty refusal means the name must be accepted; otherwise it is a fragment that the
    // refusal must contain. The edited name matters for the cases where isNew is false.
    struct Case { QString name; QString edited; bool isNew; QString refusal; };
    const QString reserved = "The names Name, Extension, Type and Filename cannot be used";
    // "Types", "File" and "Ext" show that reserved names match as a whole, though in any case.
    // Numeric covers padded, exponent and &H forms, while "A1" passes. Lookup of taken names
    // ignores case, but the exemption for the property being edited is exact: "Color" may stay
    // "Color", yet may not become "color".
    const std::vector<Case> cases{
        {"TYPE", "", true, reserved},        {"Filename", "", true, reserved}, {"name", "", true, reserved},
        {"Types", "", true, ""},             {"File", "", true, ""},           {"Ext", "", true, ""},
        {"123", "", true, "The name cannot be a numeric value."},              {" 7 ", "", true, "numeric"},
        {"1.5e3", "", true, "numeric"},      {"&HFF", "", true, "numeric"},    {"A1", "", true, ""},
        {"COLOR", "", true, "This propertie already exists."},
        {"color", "Color", false, "This propertie already exists."},  // a case-only rename
        {"Color", "Color", false, ""},       {"Shade", "Color", false, ""},
    };
    for (const auto& c : cases) {
        const QString refusal = dialogs::CheckCustomPropertyName(list, c.name, c.edited, c.isNew);
        // Every string contains the empty string, so accepted names need this equality check;
        // contains alone would pass whatever refusal came back.
        if (c.refusal.isEmpty())
            EXPECT_EQ(refusal, "") << c.name.toStdString();
        else
            EXPECT_TRUE(refusal.contains(c.refusal)) << c.name.toStdString() << ": " << refusal.toStdString();
    }
}

TEST(CustomPropertyRules, ARenameMovesLastAnUnchangedNameKeepsItsPlaceAndTheMergeKeepsNonEmptyValues) {
    auto list = listOf("Color=red\r\nSize=2\r\nShape=round");
    // Old and new name are equal, so only the value changes and the entry keeps its first place.
    dialogs::ChangeCustomProperty(list, "Color", "Color", "blue");
    EXPECT_EQ(names(list), (QStringList{"Color=blue", "Size=2", "Shape=round"}));
    // A real rename takes the entry out and appends it: Color stood first, Colour now stands after
    // Shape.
    dialogs::ChangeCustomProperty(list, "Color", "Colour", "blue");
    EXPECT_EQ(names(list), (QStringList{"Size=2", "Shape=round", "Colour=blue"}));

    // Three merge outcomes in one call: "SIZE=" finds Size despite its case but its empty value
    // leaves 2, Shape is overwritten where it stands, and the unknown Weight is appended. Colour,
    // absent from the merged list, stays.
    dialogs::MergeCustomProperties(list, listOf("SIZE=\r\nShape=square\r\nWeight=3"));
    EXPECT_EQ(names(list), (QStringList{"Size=2", "Shape=square", "Colour=blue", "Weight=3"}));
}

class CustomPropertyDialogs : public lvtest::ProjectFixture {
protected:
    // Returns the new row's Id, which the tests use for tree keys, seeks and cursor checks.
    int addTemplate(const Fields& fields) { return add(GlobalRoutines::objProject()->Templates(), fields); }
};

TEST_F(CustomPropertyDialogs, ThePropertyDialogStartsWithOkDisabledAndRefusesWhileOpen) {
    const auto list = listOf("Color=red");
    lvtest::ScopedInteraction ui;
    // The script is queued first and runs while AddProperty below has the dialog open, so its
    // captures must still be alive then.
    ui->expectModal("frmEditAddCustomProperty", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmEditAddCustomProperty&>(f);
        EXPECT_EQ(d.windowTitle(), "Custom Property");
        EXPECT_FALSE(d.butOK->isEnabled());
        // Any text enables OK, even a taken name; the duplicate check waits for the click.
        d.txtIdentifier->setText("color");
        EXPECT_TRUE(d.butOK->isEnabled());
        // The message is raised inside click, so it has to be expected beforehand. After the
        // refusal the dialog is still open, and the same script goes on with a valid name.
        ui->expectMessage("This propertie already exists.");
        d.butOK->click();
        d.txtIdentifier->setText("Size");
        d.txtValue->setText("2");
        d.butOK->click();
    });
    // Filler values show that AddProperty overwrites both arguments.
    QString name = "x", value = "y";
    EXPECT_TRUE(frmEditAddCustomProperty::AddProperty(list, name, value));
    EXPECT_EQ(name, "Size");
    EXPECT_EQ(value, "2");
    ui->expectModal("frmEditAddCustomProperty");  // the close box
    EXPECT_FALSE(frmEditAddCustomProperty::EditProperty(list, name, value));
    // Closing without OK returns false and also clears the name, which held "Size" before the
    // call.
    EXPECT_EQ(name, "");
}

TEST_F(CustomPropertyDialogs, ImportListsTemplatesOnlyEnablesOkByTicksAndKeepsTheMainCursor) {
    // Type 0 makes a template appear in the import tree; the Type 1 row serves as the
    // counterexample at the end of the test.
    const int source = addTemplate({{"Name", "Source"}, {"Type", 0}, {"CustomProperties", "Color=red\r\nSize=2"}});
    addTemplate({{"Name", "Script"}, {"Type", 1}});
    const int here = addTemplate({{"Name", "Here"}, {"Type", 0}});
    auto& main = *GlobalRoutines::objProject()->Templates();
    // The last add leaves the main cursor on this row. The later cursor checks mean something only
    // if that holds at the start.
    ASSERT_EQ(main.Fields("Id").AsLong(), here);
    for (const bool values : {false, true}) {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmImportTemplateProps", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmImportTemplateProps&>(f);
            EXPECT_EQ(d.windowTitle(), "Import Properties");
            EXPECT_NE(d.tvwProjectTree->find(QStringLiteral("tId=%1").arg(source)), nullptr);
            auto* node = d.tvwProjectTree->find(QStringLiteral("tId=%1").arg(source));
            // Tree nodes are keyed "tId=" plus the template's Id, and the click signal is emitted
            // directly to load that template's properties.
            emit d.tvwProjectTree->NodeClick(*node);
            ASSERT_EQ(d.lvwIdentifiers->Count(), 2);
            // Highlight alone enables nothing.
            d.lvwIdentifiers->setSelectedItem(d.lvwIdentifiers->Items(1));
            d.SetButtons();
            EXPECT_FALSE(d.butOK->isEnabled());
            // Items count from 1, so this ticks Size; the highlighted Color must not be imported.
            d.lvwIdentifiers->Items(2)->setChecked(true);
            d.SetButtons();
            EXPECT_TRUE(d.butOK->isEnabled());
            // A click on the section leaves the list.
            emit d.tvwProjectTree->NodeClick(*d.tvwProjectTree->find("templates"));
            EXPECT_EQ(d.lvwIdentifiers->Count(), 2);
            d.chkImportValues->setChecked(values);
            d.butOK->click();
        });
        const auto imported = frmImportTemplateProps::GetProperties();
        ASSERT_TRUE(imported.has_value());
        // Only the ticked property comes back. Without values it is "Size=", the form that a merge
        // treats as leaving an existing value alone.
        EXPECT_EQ(names(*imported), QStringList{values ? "Size=2" : "Size="});
        EXPECT_EQ(main.Fields("Id").AsLong(), here);
    }
    // Starts as true so that the final check fails if the script never runs.
    bool scriptShown = true;
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmImportTemplateProps", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmImportTemplateProps&>(f);
        scriptShown = false;
        for (int i = 1; i <= d.tvwProjectTree->Count(); ++i)
            if (d.tvwProjectTree->Nodes(i)->Text() == "Script") scriptShown = true;
        d.butCancel->click();
    });
    EXPECT_FALSE(frmImportTemplateProps::GetProperties().has_value());
    EXPECT_FALSE(scriptShown);
}

TEST_F(CustomPropertyDialogs, TheTemplateTabAddsEditsDeletesAndImportsAndOkStoresTheList) {
    addTemplate({{"Name", "Source"}, {"Type", 0}, {"CustomProperties", "Shape=square"}});
    const int me = addTemplate({{"Name", "Home"}, {"Type", 0}, {"Filename", "index"}, {"UseDefaultExtension", true},
                                {"CustomProperties", "Color=red\r\nSize=2"}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        // Nothing is selected yet, so there is no property to edit.
        EXPECT_FALSE(d.butEdit->isEnabled());
        ui->expectModal("frmEditAddCustomProperty", [](platform::ui::Form& p) {
            auto& e = static_cast<frmEditAddCustomProperty&>(p);
            e.txtIdentifier->setText("Weight");
            e.txtValue->setText("3");
            e.butOK->click();
        });
        d.butAdd->click();
        // Rename Color: its line stays first, the stored order puts it last.
        d.lvwIdentifiers->setSelectedItem(d.lvwIdentifiers->Items(1));
        emit d.lvwIdentifiers->Click();
        EXPECT_TRUE(d.butEdit->isEnabled());
        ui->expectModal("frmEditAddCustomProperty", [](platform::ui::Form& p) {
            auto& e = static_cast<frmEditAddCustomProperty&>(p);
            EXPECT_EQ(e.txtIdentifier->text(), "Color");
            e.txtIdentifier->setText("Colour");
            e.butOK->click();
        });
        d.butEdit->click();
        EXPECT_EQ(d.lvwIdentifiers->Items(1)->Text(), "Colour");
        // The item's key follows the rename too, as the lower-case form of the new name.
        EXPECT_EQ(d.lvwIdentifiers->Items(1)->Key(), "colour");
        // Delete Size.
        d.lvwIdentifiers->setSelectedItem(d.lvwIdentifiers->Items(2));
        ui->expectMessage("Are you sure you want to delete this custom property?", platform::ui::Yes);
        d.butDelete->click();
        // Import Shape from the other template.
        ui->expectModal("frmImportTemplateProps", [](platform::ui::Form& p) {
            auto& i = static_cast<frmImportTemplateProps&>(p);
            for (int n = 1; n <= i.tvwProjectTree->Count(); ++n)
                if (i.tvwProjectTree->Nodes(n)->Text() == "Source") emit i.tvwProjectTree->NodeClick(*i.tvwProjectTree->Nodes(n));
            i.lvwIdentifiers->Items(1)->setChecked(true);
            i.SetButtons();
            i.chkImportValues->setChecked(true);
            i.butOK->click();
        });
        d.butImport->click();
        // Colour, Weight and the imported Shape remain after the deletion of Size.
        EXPECT_EQ(d.lvwIdentifiers->Count(), 3);
        d.butOK->click();
    });
    EXPECT_EQ(frmTemplateProperties::SetProperties(me, *GlobalRoutines::objProject()->Templates(), false), "Home");
    // Reads the result through the lookup recordset, by Id, instead of the cursor the dialog was
    // given.
    auto& rs = *GlobalRoutines::objProject()->TemplatesLookup();
    rs.setIndex("IndexId");
    rs.Seek("=", {me});
    // The stored order differs from the list view. Color, Size becomes Color, Size, Weight after
    // the add; the rename gives Size, Weight, Colour; the deletion leaves Weight, Colour; the
    // import appends Shape.
    EXPECT_EQ(GlobalRoutines::ReadMemoField(rs.Fields("CustomProperties")), "Weight=3\r\nColour=red\r\nShape=square");
}

}  // namespace
