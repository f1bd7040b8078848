/*
 * Joins the content-database commands and the table view to the main window. Two adapters turn
 * what the commands and the table view ask for into calls on the window's tree, panes and optional
 * seams, and a third object offers both to the window as its table-view seam. A request enters
 * through that seam, runs a command or a table-view method, and returns through an adapter to
 * change the tree or panes. Optional seams are looked up at the moment of the call, so an absent
 * one makes its step do nothing or give an empty or false result.
 */
#include "databases/ContentDatabases.h"

#include "databases/DatabaseCommands.h"
#include "databases/DatabaseTree.h"
#include "databases/frmWizardSearchReplaceTable.h"
#include "databases/TableView.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/ITableView.h"
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "mainwindow/MenuState.h"
#include "platform/commoncontrols/TreeView.h"
#include "tree/IPropertyDialogs.h"
#include "tree/TreeHelpers.h"

#include <QObject>

namespace databases {

namespace {

class WindowDatabaseHost : public IDatabaseCommandsHost {
public:
    explicit WindowDatabaseHost(frmMain& window) : w(window), m_treeHost(window) {}

    TreeView& MainTree() override { return *w.tvwProject; }
    // The context points at m_treeHost and its callback captures this host, so it must not be kept
    // beyond the host's life. The callback reopens the current selection, because the key it
    // passes is empty.
    DatabaseTreeContext TreeContext() override {
        return {&m_treeHost, [this] { ClickSelectedNode(QString(), false, true); }};
    }
    bool ObjectInUse() const override { return m_treeHost.ObjectInUse(); }
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) override {
        return m_treeHost.ReleaseCurrentObject(bKeepOpen, bSave);
    }
    void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) override {
        if (mainwindow::IProjectTree* tree = w.projectTreeSeam()) tree->ClickSelectedNode(sKey, bCodeFocus, bSelected);
    }
    void SortChildren(Node& section) override { w.tvwProject->SortChildren(&section, tree::CompareTreeNodes); }
    void ShowDatabaseSection() override {
        m_treeHost.ShowRootSection();
            if (QWidget* table = w.hostedControl(QStringLiteral("contTables"))) table->setVisible(false);
    }
    // Without a syntax module the keyword is dropped silently; the row and its tree node do not
    // depend on it.
    void AddDatabaseKeyword(const QString& sName, bool bODBC, std::int32_t lId) override {
        if (mainwindow::ISyntaxModule* syntax = w.syntaxModuleSeam()) syntax->AddDatabase(sName, bODBC, lId);
    }
    void RemoveDatabaseKeyword(const QString& sName) override {
        if (mainwindow::ISyntaxModule* syntax = w.syntaxModuleSeam()) syntax->RemoveDatabase(sName);
    }
    bool PropertiesServed() const override {
        return tree::servesPropertyDialog(tree::IPropertyDialogs::Entry::Database);
    }
    // AddDatabase takes an empty name as Cancel and deletes the row it has just committed, so the
    // same happens when no dialog is served.
    QString SetDatabaseProperties(std::int32_t lId, bool bAddNew) override {
        return PropertiesServed() ? tree::propertyDialogs()->SetDatabaseProperties(lId, bAddNew) : QString();
    }
    bool ConfirmDelete() override { return m_treeHost.ConfirmDeleteObject(); }
    // The recycle bin's move and the node's stored path are the tree's.
    bool RecycleBinServed() const override { return w.projectTreeSeam() != nullptr; }
    QString GetFullPath(Node& node) override {
        mainwindow::IProjectTree* tree = w.projectTreeSeam();
        return tree ? tree->GetFullPath(node.Key()) : QString();
    }
    // False also stands for an absent project tree; RemoveDatabase then leaves the node and the
    // keyword in place.
    bool MoveToRecycleBin(dao::Recordset& source, dao::Recordset& bin, const QString& sPath) override {
        mainwindow::IProjectTree* tree = w.projectTreeSeam();
        return tree && tree->MoveToRecycleBin(source, bin, sPath);
    }

private:
    frmMain& w;
    mainwindow::MainTreeHost m_treeHost;
};

// The window around the table view.
class WindowTableHost : public ITableViewHost {
public:
    explicit WindowTableHost(frmMain& window) : w(window) {}
    TreeView& MainTree() override { return *w.tvwProject; }
    // The template container, the resource pane and the root list are hidden before the table pane
    // is shown, so that they do not stay visible beside it. The two panes found by name may not
    // exist, hence their null tests.
    void ShowTableSection() override {
        w.contTemplateComponent->setVisible(false);
        if (QWidget* pane = w.hostedControl(QStringLiteral("fraResource"))) pane->setVisible(false);
        w.lvwRoot->setVisible(false);
        if (QWidget* table = w.hostedControl(QStringLiteral("contTables"))) table->setVisible(true);
    }
    void HideTableSection() override {
        if (QWidget* table = w.hostedControl(QStringLiteral("contTables"))) table->setVisible(false);
    }
    void AddHistory(const QString& sKey, const QString& sText) override {
        if (mainwindow::IProjectTree* tree = w.projectTreeSeam()) tree->AddHistory(sKey, sText);
    }
    bool EngineRunning() const override { return w.objTemplates && w.objTemplates->IsRunning(); }
    void DisableGenerate() override { w.menuState().DisableGenerate(); }
    // The key is tested first, so an unknown picture or an absent image list gives a null QImage
    // that the caller has to expect.
    QImage NodePicture(const QString& sImageKey) override {
        if (!w.imlMain || !w.imlMain->contains(sImageKey)) return QImage();
        return w.imlMain->Picture(sImageKey).toImage();
    }
    void ShowHelp(int lContextId) override { modShared::ShowHelp(lContextId, &w); }

private:
    frmMain& w;
};

// The table-view seam given to the window. Table work goes to m_view, and adding or removing a
// database goes to m_commands, which reaches the window through the shared host.
class WindowTableView : public mainwindow::ITableView {
public:
    WindowTableView(frmMain& window, IDatabaseCommandsHost& host)
        : m_host(host), m_commands(host), m_tableHost(window), m_view(*window.centralWidget(), m_tableHost, window.imlMain) {}

    // Inserting a database is listed only while the properties dialog is served, since an add with
    // properties would otherwise end as a cancel. The wizard's key is listed unconditionally.
    QStringList ServedKeys() const override {
        QStringList keys;
        if (m_host.PropertiesServed()) keys << QStringLiteral("mnuInsertDatabase");
        keys << QStringLiteral("mnuWizardSearchReplaceTable");
        return keys;
    }
    bool HasSelectedRows() const override { return !m_view.gridBinding->SelectedRows().isEmpty(); }
    bool Updatable() const override { return m_view.dcTable->Updatable(); }
    void DeleteFirstSelectedRow() override { m_view.DeleteFirstSelectedRow(); }
    int EditMode() const override { return m_view.dcTable->EditMode(); }
    void CancelUpdate() override { m_view.dcTable->CancelUpdate(); }
    bool ReleaseDatabase() override { return m_view.ReleaseDatabase(); }
    bool DatacontrolDisconnected() const override { return m_view.bDatacontrolDisconnected; }
    void DisconnectDatacontrol() override { m_view.DisconnectDatacontrol(); }
    // The result is true whatever the view did with the click, so it does not tell whether the
    // table was opened.
    bool ProcessTableClick(const QString& sKey) override {
        m_view.ProcessTableClick(sKey);
        return true;
    }
    void AddDatabase(const QString& sNewName, bool bProperties, const QString& sFileName) override {
        // The command writes the final name back through its reference parameter; the copy takes
        // that write, and the seam's caller does not receive the name.
        QString name = sNewName;
        m_commands.AddDatabase(name, bProperties, sFileName);
    }
    void RemoveDatabase(std::int32_t lId, bool bFromList, bool bPrompt) override {
        m_commands.RemoveDatabase(lId, bFromList, bPrompt);
    }
    // The same condition that makes RemoveDatabase return without doing anything, so a caller can
    // ask beforehand.
    bool ServesRemoveDatabase() const override { return m_host.RecycleBinServed(); }
    void ShowSearchReplaceTableWizard() override {
        // Both callbacks capture this object, so the wizard may call them only while the window's
        // installation exists.
        SearchReplaceWizardHost host;
        // With properties off no dialog opens, and the row is kept under the name the wizard
        // supplies.
        host.addDatabase = [this](const QString& name, const QString& path) { AddDatabase(name, false, path); };
        host.showDatabase = [this](const DatabaseRow& row) {
            const auto& project = GlobalRoutines::objProject();
            if (!project) return;
            const QString id = QString::number(row.id);
            // The table nodes are reloaded before the click, so the database opens with its
            // current tables below it. Only type 0 has its name resolved against the project
            // folder; for another type the stored text is passed on as it is.
            FillDatabasesWithTables(id, row.type == 0 ? GetDatabaseFilename(row.filename, *project) : row.filename,
                                    row.type, row.uid, row.password, row.dsn, m_host.MainTree(), *project,
                                    m_host.TreeContext());
            m_host.ClickSelectedNode(QStringLiteral("dbId=") + id, true, false);
        };
        frmWizardSearchReplaceTable::Start(std::move(host));
    }

private:
    IDatabaseCommandsHost& m_host;
    DatabaseCommands m_commands;
    // Must stay declared before m_view, which is constructed with it; members are built in
    // declaration order and destroyed in reverse.
    WindowTableHost m_tableHost;
    TableView m_view;
};

// Owns the host and the seam for the window's lifetime.
class Installation : public QObject {
public:
    explicit Installation(frmMain& window) : QObject(&window), host(window), table(window, host) {}
    // Must stay declared before table, which keeps a reference to it.
    WindowDatabaseHost host;
    WindowTableView table;
};

}  // namespace

void InstallContentDatabases(frmMain& window) {
    // The window is the QObject parent and deletes this object, so the pointer handed to
    // setTableView must not be used beyond the window's life.
    auto* installation = new Installation(window);
    window.setTableView(&installation->table);
}

}  // namespace databases
