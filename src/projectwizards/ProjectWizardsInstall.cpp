/*
 * Connects the project wizards to a main window. An adapter answers the wizards' host interface by
 * forwarding to the window's controls and seams, and a small QObject holds that adapter together
 * with the command hub that uses it. Installing creates the pair as a child of the window and
 * gives the window a pointer to the hub; from then on a command runs from the window to the hub,
 * into a wizard, and back through the adapter to the window.
 */
#include "projectwizards/ProjectWizardsInstall.h"

#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/frmGetPath.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "search/frmFindObject.h"
#include "tree/ProjectTree.h"
#include "tree/TreeHelpers.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "projectwizards/IWizardsHost.h"
#include "projectwizards/ProjectWizards.h"

#include <QObject>

namespace projectwizards {

namespace {

// The seams are fetched from the window at each call and not kept, so a part that is set or
// replaced after installation is picked up. Where a seam is null, the call does nothing or returns
// a neutral value that the wizard can carry on with.
class WindowWizardsHost : public IWizardsHost {
public:
    explicit WindowWizardsHost(frmMain& window) : w(window) {}
    commoncontrols::ImageList* MainImages() override { return w.imlMain; }
    // A null string stands both for a missing tree and for a key the tree does not hold, so
    // callers cannot tell the two apart.
    QString NodeImage(const QString& sKey) override {
        const commoncontrols::Node* node = w.tvwProject ? w.tvwProject->find(sKey) : nullptr;
        return node ? node->Image() : QString();
    }

    bool NodeExists(const QString& sKey) override {
        const mainwindow::IProjectTree* tree = w.projectTreeSeam();
        return tree && tree->NodeExists(sKey);
    }
    void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) override {
        if (mainwindow::IProjectTree* tree = w.projectTreeSeam()) tree->ClickSelectedNode(sKey, bCodeFocus, bSelected);
    }
    bool RelationshipsServed() override {
        const mainwindow::IReferenceUpdates* references = w.referenceUpdates();
        return references && references->Serves(QStringLiteral("mnuViewRelationships"));
    }
    // Asks RelationshipsServed() first because that also proves referenceUpdates() is not null
    // before it is dereferenced here.
    void ViewRelationships() override {
        if (RelationshipsServed()) w.referenceUpdates()->ViewRelationships();
    }
    QWidget* MainWindow() override { return &w; }
    void AddTreeNode(const QString& sParentKey, const QString& sKey, const QString& sText, const QString& sImage) override {
        if (!w.tvwProject) return;
        w.tvwProject->Add(sParentKey, commoncontrols::tvwChild, sKey, sText, sImage);
        // In its place among the others, as a node the tree adds itself.
        tree::SortChildNodes(*w.tvwProject, w.tvwProject->find(sParentKey));
    }
    void AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate, bool bServerScript,
                           std::int32_t lId) override {
        if (mainwindow::ISyntaxModule* syntax = w.syntaxModuleSeam())
            syntax->AddTemplateScript(sName, sDescription, bTemplate, bServerScript, lId);
    }
    void AddComponent(const QString& sName, bool bExternal, const QString& sParameters, const QString& sDescription,
                      std::int32_t lId) override {
        if (mainwindow::ISyntaxModule* syntax = w.syntaxModuleSeam())
            syntax->AddComponent(sName, bExternal, sParameters, sDescription, lId);
    }
    QString GetPath(const QString& sCurrentPath) override { return frmGetPath::GetPath(sCurrentPath); }
    int HowToStart(QString& sFileName, bool bShowNew) override {
        return frmNewExistingRecent::HowToStart(sFileName, bShowNew);
    }
    QString FindObject(commoncontrols::TreeView& tree, bool bTables) override {
        return search::frmFindObject::GetObject(tree, bTables);
    }
    bool CodePaneVisible() override { return w.tabCode && w.tabCode->isVisible(); }
    bool ObjectInUse() override {
        const mainwindow::IObjectPanes* panes = w.objectPanesSeam();
        return panes && panes->ObjectInUse();
    }
    bool UseSelectedObject(int eUnlockObject) override {
        mainwindow::IObjectPanes* panes = w.objectPanesSeam();
        return panes && panes->UseSelectedObject(eUnlockObject);
    }
    // Without object panes this answers true, unlike its neighbours: nothing is open that could
    // refuse to be released, so the wizard may go on. False comes only from the panes themselves.
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) override {
        mainwindow::IObjectPanes* panes = w.objectPanesSeam();
        return !panes || panes->ReleaseCurrentObject(bKeepOpen, bSave);
    }
    // AddTemplate is called on the concrete ProjectTree, hence the cast from the seam's interface.
    // When the seam is null or holds another implementation, the cast gives null and the result is
    // 0, with nothing added.
    std::int32_t AddTemplate(int eType, const QString& sCode, const QString& sName, const QString& sParameters,
                             std::int32_t lFolderId, const QString& sFolderKey, bool bEdit, bool bSelect) override {
        auto* tree = dynamic_cast<tree::ProjectTree*>(w.projectTreeSeam());
        return tree ? tree->AddTemplate(eType, sCode, sName, sParameters, lFolderId, sFolderKey, bEdit, bSelect) : 0;
    }
    // Without a syntax module the markup comes back as it was given, so the caller can use the
    // result either way.
    QString ApplyHTMLKeywordCase(const QString& sMarkup) override {
        const mainwindow::ISyntaxModule* syntax = w.syntaxModuleSeam();
        return syntax ? syntax->ApplyHTMLKeywordCase(sMarkup) : sMarkup;
    }
    void EditRefresh() override { w.EditRefresh(); }
    void FillProfiles() override {
        if (mainwindow::IPublishing* publishing = w.publishingSeam()) publishing->FillProfiles();
    }

private:
    frmMain& w;
};

// The host and the hub live as long as their window.
class Installed : public QObject {
public:
    // The window is the QObject parent, so it deletes this object. Members are initialised in the
    // order they are declared, not in the order of this list: host must stay declared above
    // wizards, because wizards takes a reference to it.
    explicit Installed(frmMain& window) : QObject(&window), host(window), wizards(host) {}
    WindowWizardsHost host;
    ProjectWizards wizards;
};

}  // namespace

// The window receives a bare pointer to a member of Installed, so it must not delete it; ownership
// stays with the parent link made in the constructor.
void InstallProjectWizards(frmMain& window) {
    auto* installed = new Installed(window);
    window.setProjectWizards(&installed->wizards);
}

}  // namespace projectwizards
