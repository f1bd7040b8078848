#pragma once
// The parameter commands of the object in use: add, change and delete through the definition
// dialog, and cut, copy and paste through a clipboard that outlives objects and projects.
// Each writes the object's Parameters field at once in a transaction of its own, the row
// sought by the object's key; the pane's list, the completion keywords and the values
// remembered for the next publication follow.
#include "panes/ObjectInUse.h"
#include "store/ParameterList.h"

#include <functional>
#include <memory>
#include <vector>

namespace lvengine {
class ParameterDefinition;
}
namespace mainwindow {
class IReferenceUpdates;
}

namespace panes {

// The pane's parameter list: its items in order and the selected one (-1 for none).
struct ParameterListModel {
    std::vector<MiscInterfaceFunctions::ParameterListItem> items;
    int selected = -1;

    void Fill(const QString& parameters);
    QStringList Tags() const;
    int IndexOfKey(const QString& key) const;
};

// What the commands use around them besides the pane.
class IParameterHost {
public:
    virtual ~IParameterHost() = default;
    // The list widget shows the model again.
    virtual void ShowList() = 0;
    // The definition dialog on param; False when it was cancelled (param then unchanged).
    virtual bool EditParameter(lvengine::ParameterDefinition& param, const QString& fullList, bool bNew) = 0;
    // After an addition: the code editor, or the comment box when the comments tab shows.
    virtual void FocusAfterAdd() = 0;
    virtual void FocusList() = 0;
    virtual void ShowParametersPopup() = 0;

    // The code completion's parameter keywords.
    virtual void AddParameterKeyword(const lvengine::ParameterDefinition& param) = 0;
    virtual void ModifyParameterKeyword(const QString& oldName, const lvengine::ParameterDefinition& param) = 0;
    virtual void RemoveParameterKeyword(const QString& name) = 0;
    // Forgets the values remembered for the next publication of the tree's selected node.
    virtual void RemoveRememberedValues() = 0;

    // The reference maintenance that rewrites the project's code and the shown object's own
    // after a rename or a removal; null while there is none (nothing is then asked or rewritten).
    virtual mainwindow::IReferenceUpdates* ReferenceUpdates() const = 0;
};

// A host without the parameter list's gestures, the completion keywords or reference
// maintenance: the list is not shown, a definition is never edited, code stays as it is.
class InertParameterHost : public IParameterHost {
public:
    void ShowList() override {}
    bool EditParameter(lvengine::ParameterDefinition&, const QString&, bool) override { return false; }
    void FocusAfterAdd() override {}
    void FocusList() override {}
    void ShowParametersPopup() override {}
    void AddParameterKeyword(const lvengine::ParameterDefinition&) override {}
    void ModifyParameterKeyword(const QString&, const lvengine::ParameterDefinition&) override {}
    void RemoveParameterKeyword(const QString&) override {}
    void RemoveRememberedValues() override {}
    mainwindow::IReferenceUpdates* ReferenceUpdates() const override { return nullptr; }
};

class ParameterCommands {
public:
    ParameterCommands(ObjectInUse& inUse, IParameterHost& host, ParameterListModel& list)
        : m_inUse(inUse), m_pane(inUse.host()), m_host(host), m_list(list) {}

    // The working operations, on the object in use; False after a failure (told to the user).
    bool AddParameter();
    bool ParameterProperties();
    bool RemoveParameter();
    // Take the object into use for its parameters first, then refresh a component's entry.
    void EditAddParameter();
    void EditParameterProperties();
    void EditDeleteParameter();

    // The clipboard: a copy without a selected parameter leaves it as it was.
    void CopyParameter();
    bool CutParameter();
    bool PasteParameter();
    void EditCutParameter();
    void EditPasteParameter();
    static QString GetUniqueParameterName(const QString& sParameter, const QString& sParameterList);
    // The program's parameter clipboard (null until the first copy or cut).
    static std::shared_ptr<lvengine::ParameterDefinition>& Clipboard();

    // The list's tools after a mouse button went up on item (-1: on no item).
    void ProcessParameterMouseUp(int item, bool bShowPopup);
    // A double-click on the list: while the engine is idle the object is taken into use for its
    // parameters, then a parameter is added (no item selected) or the selected one opened.
    void ListDblClick();

private:
    enum class Action { Add, Edit, Remove, Cut, Paste };
    std::shared_ptr<dao::Recordset> objectRow(int& result);
    bool writeParameters(Action action, const std::function<QString(const QString& stored)>& newText);
    bool fail(Action action, int result, const QString& description, bool afterOpen);
    void refill();
    void rewriteReferences(Action action, const QString& oldName, const QString& newName);
    void refreshComponent();
    bool component() const;
    bool useForParameters();

    ObjectInUse& m_inUse;
    IPaneHost& m_pane;
    IParameterHost& m_host;
    ParameterListModel& m_list;
};

}  // namespace panes
