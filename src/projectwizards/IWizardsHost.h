#pragma once
// What the project wizards use of the main window: its picture list and the pictures of the
// project tree's nodes. The main window implements it; tests give their own.
#include <QString>
#include <cstdint>

class QWidget;

namespace commoncontrols {
class ImageList;
class TreeView;
}  // namespace commoncontrols

namespace projectwizards {

class IWizardsHost {
public:
    virtual ~IWizardsHost() = default;
    // The main window's object pictures ("imlMain").
    virtual commoncontrols::ImageList* MainImages() = 0;
    // The picture key of the project tree's node of that key; "" when there is none.
    virtual QString NodeImage(const QString& sKey) = 0;
    // The project tree: whether a node of the key is there, and its node click (the object in
    // its pane, with bCodeFocus the focus in the code editor).
    virtual bool NodeExists(const QString& sKey) = 0;
    virtual void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) = 0;
    // The relationship view of the object selected in the tree, while it is served.
    virtual bool RelationshipsServed() = 0;
    virtual void ViewRelationships() = 0;
    // The main window, owner of the windows shown beside it.
    virtual QWidget* MainWindow() = 0;

    // What the wizards that make objects use: a node of the project tree under the parent's
    // key, the code editor's keywords of a new template or publication script and of a new
    // component, and the HTML keyword case the user chose.
    virtual void AddTreeNode(const QString& /*sParentKey*/, const QString& /*sKey*/, const QString& /*sText*/,
                             const QString& /*sImage*/) {}
    virtual void AddTemplateScript(const QString& /*sName*/, const QString& /*sDescription*/, bool /*bTemplate*/,
                                   bool /*bServerScript*/, std::int32_t /*lId*/) {}
    virtual void AddComponent(const QString& /*sName*/, bool /*bExternal*/, const QString& /*sParameters*/,
                              const QString& /*sDescription*/, std::int32_t /*lId*/) {}
    virtual QString ApplyHTMLKeywordCase(const QString& sMarkup) { return sMarkup; }
    // The folder picker, modal, starting at the folder: the folder chosen, "" when cancelled.
    virtual QString GetPath(const QString& /*sCurrentPath*/) { return QString(); }
    // The Open Project dialog (without its New choice unless bShowNew): 1 with the file chosen,
    // -1 when cancelled.
    virtual int HowToStart(QString& /*sFileName*/, bool /*bShowNew*/) { return -1; }
    // Find Object over a wizard's tree: the key of the node chosen, "" when cancelled.
    virtual QString FindObject(commoncontrols::TreeView& /*tree*/, bool /*bTables*/) { return QString(); }

    // What the Publication Script wizard uses of the main window: whether the code pane shows,
    // the object in use (taken into use for its code, released with saving), and a new
    // template or publication script added to the project and its tree (its id, 0 when none).
    virtual bool CodePaneVisible() { return false; }
    virtual bool ObjectInUse() { return false; }
    virtual bool UseSelectedObject(int /*eUnlockObject*/) { return false; }
    virtual bool ReleaseCurrentObject(bool /*bKeepOpen*/, bool /*bSave*/) { return false; }
    virtual std::int32_t AddTemplate(int /*eType*/, const QString& /*sCode*/, const QString& /*sName*/,
                                     const QString& /*sParameters*/, std::int32_t /*lFolderId*/,
                                     const QString& /*sFolderKey*/, bool /*bEdit*/, bool /*bSelect*/) {
        return 0;
    }

    // Reloads the open project into the window (tree, panes), and refills the publish-profile
    // box with the open project's profiles, the current one chosen.
    virtual void EditRefresh() {}
    virtual void FillProfiles() {}
};

}  // namespace projectwizards
