#pragma once
// The custom-properties list of the template dialogs: the list view over a named-value list
// with its Add, Edit, Delete and Import buttons, a click anywhere along a row selecting it.
#include <QObject>
#include <functional>

class QWidget;

class QPushButton;

namespace commoncontrols {
class ListView;
}
namespace lvengine {
class EngineParameterList;
}

namespace dialogs {

// The list and its buttons under their design names, placed on the page.
struct CustomPropertiesControls {
    commoncontrols::ListView* lvwIdentifiers;
    QPushButton* butAdd;
    QPushButton* butEdit;
    QPushButton* butDelete;
    QPushButton* butImport;
};
CustomPropertiesControls CreateCustomPropertiesControls(QWidget* page);

class CustomPropertiesEditor : public QObject {
public:
    // editable says whether the buttons that change a row may be enabled.
    CustomPropertiesEditor(commoncontrols::ListView* list, QPushButton* butAdd, QPushButton* butEdit,
                           QPushButton* butDelete, QPushButton* butImport, lvengine::EngineParameterList& properties,
                           std::function<bool()> editable);

    // Rebuilds the list view from the list.
    void Fill();
    // Edit and Delete follow the selection.
    void UpdateButtons();
    void MouseUp(double y);
    void Add();
    void Edit();
    void Delete();
    void Import();

private:
    commoncontrols::ListView* m_list;
    QPushButton* m_edit;
    QPushButton* m_delete;
    lvengine::EngineParameterList& m_properties;
    std::function<bool()> m_editable;
};

}  // namespace dialogs
