/*
 * Builds the relationships subsystem and ties it to the main window. The view knows the window
 * only through MainRelationsHost, which passes its requests on to the code editor, the project
 * tree and the info pane. InstallRelations makes the diagram and the host first, since the view
 * takes both by reference, then gives the view to the seam and hooks the info pane's buttons to
 * it. The tree and the info pane may be absent: requests to them then do nothing or give neutral
 * values.
 */
#include "relations/RelationsInstall.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "relations/IRelationsHost.h"
#include "relations/NetWork.h"
#include "relations/ReferenceUpdates.h"
#include "relations/RelationshipView.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QPointer>

namespace relations {

namespace {

// The view's host over the main window and its subsystems.
class MainRelationsHost : public QObject, public IRelationsHost {
public:
    explicit MainRelationsHost(frmMain& window) : QObject(&window), m_window(window) {}

    QWidget* Window() override { return &m_window; }
    void EnableWindow(bool bEnabled) override { m_window.setEnabled(bEnabled); }
    QString CodeText() override {
        const auto* editor = m_window.codeEditorHost().CodeEditorControl();
        // Without an editor the code is empty, which the relation search takes as code that uses
        // nothing.
        return editor ? editor->Text() : QString();
    }
    bool ObjectInUse() override { return m_window.codeEditorHost().ObjectInUse(); }
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) override {
        return m_window.codeEditorHost().ReleaseCurrentObject(bKeepOpen, bSave);
    }
    QString SelectedKey() override { return tree() ? tree()->SelectedKey() : QString(); }
    QString SelectedText() override { return tree() ? tree()->SelectedText() : QString(); }
    // Without a tree this gives -1, a kind for which the view searches no outgoing relations.
    int SubSpace() override { return tree() ? tree()->SubSpace() : -1; }
    int SelectedTemplateType() override {
        // The row the template pane stands on, read without moving any cursor.
        bool ok = false;
        // The id follows a prefix of four characters: "tId=12" gives 12. With nothing selected the
        // rest is empty, the conversion fails and the type is 0.
        const int id = SelectedKey().mid(4).toInt(&ok);
        if (!ok) return 0;
        const auto rs = GlobalRoutines::projectObject().Database()->OpenRecordset(
            QStringLiteral("SELECT Type FROM Templates WHERE Id=?;"), dao::dbOpenSnapshot, 0, {id});
        // The row may be gone from the table, so the end is tested before the field is read.
        return rs->Eof() ? 0 : rs->Fields("Type").AsLong();
    }
    void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) override {
        if (tree()) tree()->ClickSelectedNode(sKey, bCodeFocus, bSelected);
    }
    void ShowDebugPane() override {
        if (mainwindow::IPublishing* publishing = m_window.publishingSeam()) publishing->ShowDebugPane();
    }
    void ShowNetworkView(QWidget* netWork) override {
        mainwindow::IPublishing* publishing = m_window.publishingSeam();
        if (!publishing) return;
        publishing->ShowInfoPaneView(QStringLiteral("network"), netWork);
        publishing->EnableInfoPaneButton(QStringLiteral("refreshsearch"), false);
        publishing->EnableInfoPaneButton(QStringLiteral("zoomrelationships"), true);
    }
    void ShowHelp(int lContextId) override { modShared::ShowHelp(lContextId, &m_window); }

private:
    // May be null, so callers test it before each use.
    mainwindow::IProjectTree* tree() const { return m_window.projectTreeSeam(); }
    frmMain& m_window;
};

}  // namespace

void InstallRelations(frmMain& window) {
    auto* netWork = new NetWork(window.centralWidget());
    netWork->setObjectName(QStringLiteral("NetWork1"));
    // Hidden explicitly, or Qt would show the child together with its parent before the info pane
    // asks for it.
    netWork->hide();
    auto* host = new MainRelationsHost(window);
    // The view is a child of the host it refers to, and the host a child of the window, so they
    // are deleted together.
    auto* view = new RelationshipView(*host, *netWork, host);
    auto* seam = new ReferenceUpdates(&window);
    seam->setView(view);
    // The diagram is the info pane's relationships view: its two buttons, View >
    // Relationships, and emptied with the pane when a project opens.
    if (mainwindow::IPublishing* publishing = window.publishingSeam()) {
        // The handlers stay with the info pane and may be called after the view is deleted; the
        // guarded pointer is null by then and the call does nothing. The diagram gets the same
        // guard below.
        const QPointer<RelationshipView> shown(view);
        publishing->SetInfoPaneButtonHandler(QStringLiteral("network"), [shown] {
            if (shown) shown->ShowNetwork();
        });
        publishing->SetInfoPaneButtonHandler(QStringLiteral("zoomrelationships"), [shown] {
            if (shown) shown->ZoomRelationships();
        });
        const QPointer<NetWork> diagram(netWork);
        publishing->SetInfoPaneViewClear(QStringLiteral("network"), [diagram] {
            if (diagram) diagram->Clear();
        });
        // Set only where the pane exists and its handlers are in place.
        seam->setViewInPane(true);
    }
    // Handed over last, when the seam already has its view.
    window.setReferenceUpdates(seam);
}

}  // namespace relations
