#pragma once
// The main window's relationship view: the diagram NetWork1 in the info pane with what the
// selected object uses and what uses it, kept until the next view; a click on a node opens
// that object, a double-click makes it the centre; the content goes to a Relationships
// window on request.
#include "relations/DiagramFill.h"

#include <QObject>

namespace relations {

class IRelationsHost;
class NetWork;

class RelationshipView : public QObject {
    Q_OBJECT
public:
    RelationshipView(IRelationsHost& host, NetWork& netWork, QObject* parent = nullptr);

    // Computes and shows the relations of the tree's selected object.
    void ViewRelationships();
    // Switches the info pane to the diagram as it stands.
    void ShowNetwork();
    // A new Relationships window with the view's content (nothing before the first view).
    void ZoomRelationships();

    // Computes and draws the relations of one object in any diagram (the delete
    // confirmation's): raised failures reach the caller.
    void ShowObjectRelations(NetWork& net, const QString& key, const QString& text, int subSpace, int nodeType);

    const DiagramContent& Kept() const { return m_kept; }
    NetWork& Diagram() { return m_net; }

private:
    IRelationsHost& m_host;
    NetWork& m_net;
    DiagramContent m_kept;
};

}  // namespace relations
