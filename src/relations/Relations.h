#pragma once
// Which objects a piece of template code uses (outgoing relations) and which templates,
// publication scripts and components use an object (incoming relations), found by parsing
// the code with the engine's parser. Relation lists are entries joined by a separator:
// "tId=", "cId=", "pId=" or "dbId=", "-" for an indirect relation (inside another tag's
// nested code, or a parameter value), the record id, "|" and the name; incoming entries add
// "|" and the user's kind (0 template, 1 template with server script, 2 component, 3
// publication script).
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}

namespace GlobalRoutines {

// Adds to the five lists what sCode uses: the templates and publication scripts of Publish
// and Link tags, the components called, the content databases and resources of database
// and resource tags (only with bResourcesAndDatabases), and the objects named by values of
// parameters whose definition takes them. Names are looked up in the project's scan and
// lookup cursors, never its main cursors. The display form keeps the name as written; with
// bIdsOnly an entry is the bare id. bNested marks every entry of the call indirect (the
// callers pass false). sSelfId is the id of the code's object, left out with bIncludeSelf
// false; a Link tag's target is that object while its nested code is searched. Code without
// the start delimiter empties the template, component and script lists. A failure shows
// "An error occurred while determining the relationships." and keeps what was found.
void GetOutgoingRelations(lvengine::EngineProject& objProject, const QString& sCode, const QString& sSelfId,
                          QString& sTemplates, QString& sComponents, QString& sScripts, bool bNested,
                          bool bResourcesAndDatabases, QString& sResources, QString& sDatabases, bool bIdsOnly,
                          bool bScriptsAsTemplates, const QString& sSeparator, bool bIncludeSelf);

// The Id of the row named sName (letter case ignored), the cursor left on it; 0 and *lType
// -1 when there is none. With lType given and not -1 on entry it receives the row's Type.
std::int32_t GetIdByName(dao::Recordset& cursor, const QString& sName, std::int32_t* lType);
// The Type of the template or publication script of that name; 0 when there is none.
std::int32_t GetTemplateTypeByName(lvengine::EngineProject& objProject, const QString& sName);
// The sub-list type of the parameter sParameterName (letter case ignored, as the engine
// matches parameters) of the object named sObjectName in the cursor; 0 when there is no
// such object or parameter, and on any failure.
int GetParameterSublistType(lvengine::EngineProject& objProject, const QString& sObjectName,
                            const QString& sParameterName, dao::Recordset& cursor);

// The templates, publication scripts and components whose code uses the object named sName
// of the kind eKind (the tree's SubSpace: 0 and 1 a template or publication script, 2 a
// resource, 3 a component, 5 a database; any other kind has no users): templates first,
// then components, each once, marked indirect when the first use found was. An external
// object is read from its file when it can be. With bDistinguishServerScript a template with
// server script is kind 1. The scan shows its progress ("Relationships", "Scanning code",
// with Cancel); Cancel gives "". A failure of the walk closes the progress and is raised.
QString GetIncomingRelations(lvengine::EngineProject& objProject, const QString& sName, int eKind,
                             bool bDistinguishServerScript);

// Whether the code uses the object named sName (letter case ignored): directly by a tag, in
// the nested code of a tag (bIndirect), or as the value of a parameter whose definition takes
// such objects (bIndirect). The first use found decides. A tag that cannot be read is passed.
bool CodeUsesTemplate(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect);
bool CodeUsesComponent(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect);
bool CodeUsesResource(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect);
bool CodeUsesDatabase(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect);

}  // namespace GlobalRoutines
