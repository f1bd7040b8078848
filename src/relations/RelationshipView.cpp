/*
 * Computes the relations of the tree's selected object and draws them around it as the centre.
 * ViewRelationships fills m_kept, draws from it and shows the pane; ZoomRelationships later passes
 * the same content to a window without a new search. Node clicks go back to the host, which
 * selects the object in the tree, and a double-click then runs ViewRelationships on that
 * selection. ShowObjectRelations works beside this on content of its own.
 */
#include "relations/RelationshipView.h"

#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/IRelationsHost.h"
#include "relations/NetWork.h"
#include "relations/Relations.h"
#include "relations/frmRelationships.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QApplication>
#include <QTimer>

namespace relations {

namespace {
const QString kFailure = QStringLiteral("An error occurred while determining the relationships.");
}

RelationshipView::RelationshipView(IRelationsHost& host, NetWork& netWork, QObject* parent)
    : QObject(parent), m_host(host), m_net(netWork) {
    const auto click = [this](const QString& key) { m_host.ClickSelectedNode(key, false, false); };
    // The double-click comes after the click of the same gesture: the node is selected in the
    // tree, then becomes the centre once the node's own event is over.
    const auto dblClick = [this](const QString&) { QTimer::singleShot(0, this, [this] { ViewRelationships(); }); };
    connect(&m_net, &NetWork::IncomingClick, this, click);
    connect(&m_net, &NetWork::OutgoingClick, this, click);
    connect(&m_net, &NetWork::CenterClick, this, click);
    connect(&m_net, &NetWork::IncomingDblClick, this, dblClick);
    connect(&m_net, &NetWork::OutgoingDblClick, this, dblClick);
    connect(&m_net, &NetWork::CenterDblClick, this, dblClick);
    connect(&m_net, &NetWork::KeyDown, this, [this](int keyCode, int) {
        if (keyCode == 112) m_host.ShowHelp(83);
    });
}

void RelationshipView::ViewRelationships() {
    vellumkit::VellumUtility::HourglassOn();
    // Disabled before the pending events are processed, so that waiting clicks and keys cannot
    // start a second run inside this one.
    m_host.EnableWindow(false);
    QApplication::processEvents();
    try {
        // Comes before anything is read: the object is released with saving asked for, and the
        // incoming search reads stored code.
        if (m_host.ObjectInUse()) m_host.ReleaseCurrentObject(false, true);
        lvengine::EngineProject& project = GlobalRoutines::projectObject();
        const QString key = m_host.SelectedKey(), text = m_host.SelectedText();
        const int subSpace = m_host.SubSpace();
        // GetOutgoingRelations adds to the lists, so entries of the previous centre would
        // otherwise stay. For a kind without code, such as a resource, they simply remain empty.
        m_kept.templates.clear();
        m_kept.components.clear();
        m_kept.scripts.clear();
        m_kept.resources.clear();
        m_kept.databases.clear();
        if (subSpace == 0 || subSpace == 1 || subSpace == 3)
            GlobalRoutines::GetOutgoingRelations(project, m_host.CodeText(), key.mid(4), m_kept.templates,
                                                 m_kept.components, m_kept.scripts, false, true, m_kept.resources,
                                                 m_kept.databases, false, false, QString(QChar(0)), true);
        vellumkit::VellumUtility::HourglassOff();
        // Searches by name, not by id. After Cancel the result is empty and the diagram is still
        // drawn, with no incoming relations.
        m_kept.incoming = GlobalRoutines::GetIncomingRelations(project, text, subSpace, true);
        m_kept.key = key;
        m_kept.text = text;
        m_kept.type = CenterNodeType(subSpace, subSpace == 0 ? m_host.SelectedTemplateType() : 0, m_kept.type);
        DrawDiagram(project, m_net, m_kept);
        m_host.ShowDebugPane();
        ShowNetwork();
        m_host.EnableWindow(true);
        vellumkit::VellumUtility::HourglassOff();
    } catch (...) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        // Enabled here as well as on the normal path, and before the message, or the window would
        // stay locked after a failure.
        m_host.EnableWindow(true);
        modShared::ShowOperationError(kFailure, description);
        platform::tryStep([&] { m_net.Clear(); });
        vellumkit::VellumUtility::HourglassOff();
    }
}

void RelationshipView::ShowNetwork() { m_host.ShowNetworkView(&m_net); }

void RelationshipView::ZoomRelationships() {
    // The key is first set once both searches have succeeded, so an empty one means there is
    // nothing to show yet.
    if (m_kept.key.isEmpty()) return;
    frmRelationships::ShowRelationships(m_host, m_kept);
}

void RelationshipView::ShowObjectRelations(NetWork& net, const QString& key, const QString& text, int subSpace,
                                           int nodeType) {
    // Local content, so the kept view and its Relationships window are not affected. The code
    // comes from the host's editor, not by the key, so the editor must hold this object's code.
    DiagramContent content;
    content.key = key;
    content.text = text;
    content.type = nodeType;
    lvengine::EngineProject& project = GlobalRoutines::projectObject();
    ComputeRelations(project, m_host.CodeText(), subSpace, content);
    DrawDiagram(project, net, content);
}

}  // namespace relations
