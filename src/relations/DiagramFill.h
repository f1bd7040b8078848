#pragma once
// Turning relation lists into the entries of a diagram (any diagram: the view's, a
// Relationships window's, the delete confirmation's), and the routines that compute and
// draw one object's relations.
#include <QString>

namespace lvengine {
class EngineProject;
}

namespace relations {

class NetWork;

// What a diagram takes: an entry for each column, drawn at its next Refresh.
class IDiagramEntries {
public:
    virtual ~IDiagramEntries() = default;
    virtual void AddIncoming(const QString& sText, const QString& sKey, int eType, bool bParam) = 0;
    virtual void AddOutgoing(const QString& sText, const QString& sKey, int eType, bool bParam) = 0;
};

// The five outgoing lists: templates (the icon by each template's stored kind), then
// components, publication scripts, resources and databases.
void SetOutgoings(lvengine::EngineProject& project, const QString& sTemplates, const QString& sComponents,
                  const QString& sScripts, const QString& sResources, const QString& sDatabases, IDiagramEntries& net);
// One outgoing list: "-" after the key's "=" marks an indirect relation (and is taken off the
// key); an entry without a name is left out.
void SetOutgoing(lvengine::EngineProject& project, const QString& sList, int eType, IDiagramEntries& net, bool bTemplates);
// The incoming list: a negative id marks an indirect relation; an id or kind that is not a
// number is an error (13) raised to the caller.
void SetIncomings(const QString& sIncoming, IDiagramEntries& net);
void SetIncoming(const QString& sList, IDiagramEntries& net);

// The diagram's kind of the centre by the tree's SubSpace: 0 a template (1 when its Type is
// not 0), 1 a publication script (3), 2 a resource (4), 3 a component (2), 5 a database (5);
// any other kind keeps the previous code.
int CenterNodeType(int subSpace, int templateType, int previous);

// What a diagram shows of one object, as the view and each window keep it.
struct DiagramContent {
    int type = 0;
    QString key, text;
    QString templates, components, scripts, resources, databases;
    QString incoming;
};

// The relations of the object: what the code (of a template, publication script or
// component) uses, and what uses it (the scan with its progress; Cancel gives no users). A
// failure of the scan is raised.
void ComputeRelations(lvengine::EngineProject& project, const QString& code, int subSpace, DiagramContent& content);
// Clear, LineGap 10, the centre, both columns, Refresh.
void DrawDiagram(lvengine::EngineProject& project, NetWork& net, const DiagramContent& content);

}  // namespace relations
