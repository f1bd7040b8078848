/*
 * Builds the custom properties page and keeps its list view in step with the parameter list behind
 * it. Button and mouse signals lead to Add, Edit, Delete and Import, which change both the
 * parameter list and the view. Fill is the one full rebuild; the other changes touch a single
 * line. Lines are keyed by the lower-case property name, and that key ties a line to its property.
 */
#include "dialogs/CustomPropertiesEditor.h"

#include "dialogs/CustomProperties.h"
#include "dialogs/frmEditAddCustomProperty.h"
#include "dialogs/frmImportTemplateProps.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "store/modShared.h"

#include <QPushButton>

namespace dialogs {

using namespace platform::ui;
using platform::ui::Twips;

CustomPropertiesControls CreateCustomPropertiesControls(QWidget* page) {
    auto button = [page](const QString& caption, const char* name, int top) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        Twips::setGeometryTwips(b, 5880, top, 1320, 375);
        return b;
    };
    CustomPropertiesControls c{};
    c.lvwIdentifiers = new commoncontrols::ListView(page);
    c.lvwIdentifiers->setObjectName(QStringLiteral("lvwIdentifiers"));
    Twips::setGeometryTwips(c.lvwIdentifiers, 120, 120, 5640, 4200);
    c.lvwIdentifiers->AddColumnHeader(QStringLiteral("Property"), 2400);
    c.lvwIdentifiers->AddColumnHeader(QStringLiteral("Value"), 3000);
    c.butAdd = button(QStringLiteral("Add..."), "butAdd", 120);
    c.butEdit = button(QStringLiteral("Edit..."), "butEdit", 600);
    c.butDelete = button(QStringLiteral("Delete..."), "butDelete", 1080);
    c.butImport = button(QStringLiteral("Import..."), "butImport", 1560);
    // No line is selected yet, so the two buttons that need one start disabled; UpdateButtons
    // enables them later.
    c.butEdit->setEnabled(false);
    c.butDelete->setEnabled(false);
    return c;
}

// The list view becomes the parent, so the editor is deleted along with it and needs no other
// owner. The properties are held by reference and must outlive the editor.
CustomPropertiesEditor::CustomPropertiesEditor(commoncontrols::ListView* list, QPushButton* butAdd,
                                               QPushButton* butEdit, QPushButton* butDelete, QPushButton* butImport,
                                               lvengine::EngineParameterList& properties,
                                               std::function<bool()> editable)
    : QObject(list),
      m_list(list),
      m_edit(butEdit),
      m_delete(butDelete),
      m_properties(properties),
      m_editable(std::move(editable)) {
    connect(list, &commoncontrols::ListView::Click, this, [this] { UpdateButtons(); });
    connect(list, &commoncontrols::ListView::MouseUp, this, [this](int, int, double, double y) { MouseUp(y); });
    // A double click edits the selected line, or starts a new property when none is selected.
    connect(list, &commoncontrols::ListView::DblClick, this, [this] {
        if (m_list->SelectedItem())
            Edit();
        else
            Add();
    });
    connect(butAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(butEdit, &QPushButton::clicked, this, [this] { Edit(); });
    connect(butDelete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(butImport, &QPushButton::clicked, this, [this] { Import(); });
}

void CustomPropertiesEditor::Fill() {
    m_list->Clear();
    for (const auto& entry : m_properties.Items()->Items()) {
        auto* item = m_list->Add(0, entry->Name().toLower(), entry->Name(), QStringLiteral("systemidentifier"));
        item->setSubItems(1, entry->Value());
    }
}

// Both conditions must hold: editable() returns true and a line is selected. Add and Import are
// not governed here.
void CustomPropertiesEditor::UpdateButtons() {
    const bool on = m_editable() && m_list->SelectedItem() != nullptr;
    m_edit->setEnabled(on);
    m_delete->setEnabled(on);
}

void CustomPropertiesEditor::MouseUp(double y) {
    try {
        // The hit test uses a fixed x of 45 and only the y of the mouse, so a click far to the
        // right, over the value column, finds the same line as one on the name.
        m_list->setSelectedItem(m_list->HitTest(45, y));
        UpdateButtons();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
}

void CustomPropertiesEditor::Add() {
    QString name;
    QString value;
    // A false result leaves before the view or the properties are touched, so the two stay equal.
    if (!frmEditAddCustomProperty::AddProperty(m_properties, name, value)) return;
    auto* item = m_list->Add(0, name.toLower(), name, QStringLiteral("systemidentifier"));
    item->setSubItems(1, value);
    m_properties.Add(name, value, 2);
}

void CustomPropertiesEditor::Edit() {
    auto* item = m_list->SelectedItem();
    if (!item) return;
    // The dialog writes its results into name and value, so the old name is kept apart: it is
    // still needed to find both the property and its line.
    const QString oldName = item->Text();
    QString name = oldName;
    QString value = item->SubItems(1);
    if (!frmEditAddCustomProperty::EditProperty(m_properties, name, value)) return;
    ChangeCustomProperty(m_properties, oldName, name, value);
    // The line stays where it is, under its new key.
    auto* line = m_list->find(oldName.toLower());
    // The line is looked up again by its old key after the dialog. Renaming Size to Width moves
    // the property to the end of m_properties while its line stays in place, so the two orders
    // differ until Fill next runs.
    if (!line) return;
    line->setKey(name.toLower());
    line->setText(name);
    line->setSubItems(1, value);
}

void CustomPropertiesEditor::Delete() {
    auto* item = m_list->SelectedItem();
    if (!item) return;
    if (MsgBox(QStringLiteral("Are you sure you want to delete this custom property?"), mb::YesNo | mb::Question,
               ProductTitle()) != Yes)
        return;
    // The property goes first because its name is read from the line, which must still exist at
    // this point. item is not used after the line is removed.
    m_properties.Remove(item->Text(), 2);
    m_list->Remove(item->Key());
    UpdateButtons();
}

void CustomPropertiesEditor::Import() {
    // Without an import result the properties stay as they are. Fill runs either way and replaces
    // the lines, so the buttons are then set again for the selection that is left.
    if (const auto imported = frmImportTemplateProps::GetProperties()) MergeCustomProperties(m_properties, *imported);
    Fill();
    UpdateButtons();
}

}  // namespace dialogs
