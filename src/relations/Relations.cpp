/*
 * Finds what a piece of template code uses: parses it, walks its tags and turns the names they
 * give into entries of the caller's lists. GetOutgoingRelations packs its arguments into one
 * Outgoing, whose analyse runs three separate steps on each tag it can read: the object called, a
 * resource or database named, and the objects named by parameter values. The first step returns to
 * analyse for code nested in the tag, so nested levels write to the same lists. Names become ids
 * through GetIdByName, which moves the cursor it is given.
 */
#include "relations/Relations.h"

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineCommands.h"
#include "platform/engine/EngineParser.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/RelationLists.h"
#include "store/MemoFields.h"
#include "store/modShared.h"

namespace GlobalRoutines {

using lvengine::EngineTag;
namespace commands = lvengine::commands;

namespace {

const QString kIndexName = QStringLiteral("IndexName");
const QString kFailure = QStringLiteral("An error occurred while determining the relationships.");

// The failures of a tag's own text, which skip the step they strike.
bool passedOver(int number) {
    return number == lvengine::err::TagNotClosed || number == lvengine::err::AttributeSyntax ||
           number == lvengine::err::UnknownAttribute;
}

// Runs one step; a failure of the tag's text is passed over, any other goes on up.
template <typename Step>
void step(Step&& run) {
    try {
        run();
    } catch (const platform::Error& e) {
        // Any other failure ends the whole level in analyse; a passed-over one leaves undone only
        // the rest of this step.
        if (!passedOver(e.number())) throw;
    }
}

// What every call of one analysis shares.
struct Outgoing {
    // The lists are references to the caller's own, so the const methods can still add to them.
    // GetOutgoingRelations fills these fields by position: a new order here must be followed
    // there, and two swapped flags would still compile.
    lvengine::EngineProject& project;
    QString& templates;
    QString& components;
    QString& scripts;
    QString& resources;
    QString& databases;
    bool resourcesAndDatabases;
    bool idsOnly;
    bool scriptsAsTemplates;
    QString separator;
    bool includeSelf;

    // Id 12 named Main with the prefix "tId=" gives "tId=12|Main", or "tId=-12|Main" when
    // indirect, and plain "12" with idsOnly. As whole entries are compared, an object used both
    // ways stands twice in the display form but once among bare ids.
    void add(QString& list, const char* prefix, std::int32_t id, const QString& name, bool indirect) const {
        const QString entry = idsOnly ? QString::number(id)
                                      : QString::fromLatin1(prefix) + (indirect ? QStringLiteral("-") : QString()) +
                                            QString::number(id) + u'|' + name;
        relations::AddEntry(list, entry, separator);
    }

    // depth: the tags around the code.
    void analyse(const QString& code, const QString& selfId, bool nested, int depth) const;
    void target(EngineTag& tag, const QString& selfId, bool nested, int depth) const;
    void resourceOrDatabase(EngineTag& tag, bool nested) const;
    void parameterValues(EngineTag& tag, const QString& selfId) const;
    void searchNested(EngineTag& tag, const QString& selfId, int depth) const {
        // The test is needed, not just quicker: analyse empties three lists for code without a
        // start delimiter, which would throw away what the outer tags had added.
        if (tag.NestedCode().contains(project.TagStart())) analyse(tag.NestedCode(), selfId, true, depth + 1);
    }
};

void Outgoing::analyse(const QString& code, const QString& selfId, bool nested, int depth) const {
    if (!code.contains(project.TagStart())) {
        templates.clear();
        components.clear();
        scripts.clear();
        return;
    }
    try {
        lvengine::EngineParser parser;
        parser.SetCode(code, project.TagStart(), project.TagEnd());
        parser.ParseElements(lvengine::EngineParameterList(), false, false);
        // Checked before the first element is read, so a level that is too deep adds nothing; the
        // failure is caught below and the enclosing level goes on.
        relations::CheckNesting(parser, depth);
        for (qsizetype i = 1; i <= parser.ElementCount(); ++i) {
            const auto element = parser.Element(i);
            if (element->Kind() != lvengine::EngineParseElement::TagElement) continue;
            EngineTag& tag = *element->Tag();
            // The lambda cannot continue the loop itself, so this flag tells whether the
            // attributes were resolved; a tag whose text failed here is skipped whole.
            bool read = false;
            step([&] {
                tag.ResolveAttributes(lvengine::EngineParameterList(), false, true, true);
                read = true;
            });
            if (!read) continue;
            // Separate steps, so that a text failure in one does not cost the tag the other two.
            step([&] { target(tag, selfId, nested, depth); });
            step([&] { resourceOrDatabase(tag, nested); });
            step([&] { parameterValues(tag, selfId); });
        }
    } catch (...) {
        // What was found before stays; the enclosing call (if any) goes on.
        modShared::ShowOperationError(kFailure, platform::errorFromException(std::current_exception()).description());
    }
}

// A name with no row ends the step at once, its nested code unsearched. An object left out as the
// code's own still has its nested code searched.
void Outgoing::target(EngineTag& tag, const QString& selfId, bool nested, int depth) const {
    const int command = tag.Command();
    if (command == commands::ComponentCall) {
        const QString name = tag.Attribute(QStringLiteral("_@_component"), false);
        const std::int32_t id = GetIdByName(*project.ComponentsScan(), name, nullptr);
        if (id == 0) return;
        if (includeSelf || QString::number(id) != selfId) add(components, "cId=", id, name, nested);
        searchNested(tag, selfId, depth);
    } else if (command == commands::Publish || command == commands::Link) {
        const QString name = tag.Attribute(QStringLiteral("template"), false);
        // Must not start at -1, which tells GetIdByName to leave the Type unread.
        std::int32_t type = 0;
        const std::int32_t id = GetIdByName(*project.TemplatesScan(), name, &type);
        if (id == 0) return;
        const QString idText = QString::number(id);
        if (includeSelf || idText != selfId) {
            // Only a Publish tag naming a row of Type 1 counts as a script; a Link to the same row
            // is listed among the templates.
            const bool script = command == commands::Publish && !scriptsAsTemplates && type == 1;
            add(script ? scripts : templates, "tId=", id, name, nested);
        }
        // While a Link tag's nested code is searched, the linked template is the object itself.
        searchNested(tag, command == commands::Link ? idText : selfId, depth);
    }
}

void Outgoing::resourceOrDatabase(EngineTag& tag, bool nested) const {
    if (!resourcesAndDatabases) return;
    if (tag.IsDatabaseTag()) {
        const QString name = tag.Attribute(QStringLiteral("database"), false);
        // A database that does not exist is listed with id 0.
        if (!name.isEmpty()) add(databases, "dbId=", GetIdByName(*project.DatabasesScan(), name, nullptr), name, nested);
    } else if (tag.IsResourceTag()) {
        const QString name = tag.Attribute(QStringLiteral("name"), false);
        if (name.isEmpty()) return;
        const std::int32_t id = GetIdByName(*project.ResourcesScan(), name, nullptr);
        if (id != 0) add(resources, "pId=", id, name, nested);
    }
}

// The called object's definitions tell what kind of object each value names. Unlike in target, a
// value with no row is still listed, with id 0: a component parameter given Menu adds
// "cId=-0|Menu".
void Outgoing::parameterValues(EngineTag& tag, const QString& selfId) const {
    const int command = tag.Command();
    const bool call = command == commands::ComponentCall;
    if (!call && command != commands::Publish && command != commands::Link) return;
    const auto cursor = call ? project.ComponentsLookup() : project.TemplatesLookup();
    const QString called = tag.Attribute(call ? QStringLiteral("_@_component") : QStringLiteral("template"), false);
    // Reads the definitions before the loop, because the look-ups below may move this same cursor
    // to other rows.
    const relations::ParameterTypes types(*cursor, called);
    for (const auto& attribute : tag.Attributes()->Items()) {
        const QString& value = attribute->Value();
        if (value.isEmpty()) continue;
        int type = types.SublistType(attribute->Name());
        // Type 11 takes a template or a script, so the named row decides: Type 1 gives 10,
        // anything else gives 2, also a missing row, which sets kind to -1. Kind is declared
        // inside the loop because a -1 left from one value would keep the next Type from being
        // read.
        if (type == 11) {
            std::int32_t kind = 0;
            GetIdByName(*project.TemplatesLookup(), value, &kind);
            type = kind == 1 ? 10 : 2;
        }
        const auto notSelf = [&](std::int32_t id) { return includeSelf || QString::number(id) != selfId; };
        switch (type) {
        case 1: add(resources, "pId=", GetIdByName(*project.ResourcesLookup(), value, nullptr), value, true); break;
        case 5: add(databases, "dbId=", GetIdByName(*project.DatabasesLookup(), value, nullptr), value, true); break;
        case 2:
        case 10: {
            const std::int32_t id = GetIdByName(*project.TemplatesLookup(), value, nullptr);
            if (notSelf(id)) add(type == 10 && !scriptsAsTemplates ? scripts : templates, "tId=", id, value, true);
            break;
        }
        case 3: {
            const std::int32_t id = GetIdByName(*project.ComponentsLookup(), value, nullptr);
            if (notSelf(id)) add(components, "cId=", id, value, true);
            break;
        }
        default: break;
        }
    }
}

}  // namespace

void GetOutgoingRelations(lvengine::EngineProject& objProject, const QString& sCode, const QString& sSelfId,
                          QString& sTemplates, QString& sComponents, QString& sScripts, bool bNested,
                          bool bResourcesAndDatabases, QString& sResources, QString& sDatabases, bool bIdsOnly,
                          bool bScriptsAsTemplates, const QString& sSeparator, bool bIncludeSelf) {
    const Outgoing call{objProject,  sTemplates, sComponents,         sScripts,   sResources, sDatabases,
                        bResourcesAndDatabases,  bIdsOnly,   bScriptsAsTemplates, sSeparator, bIncludeSelf};
    // Depth 0 means code inside no tag; each nested search adds 1.
    call.analyse(sCode, sSelfId, bNested, 0);
}

std::int32_t GetIdByName(dao::Recordset& cursor, const QString& sName, std::int32_t* lType) {
    // Seek goes by the cursor's current index, so the name index must be set before it.
    if (cursor.Index() != kIndexName) cursor.setIndex(kIndexName);
    cursor.Seek(QStringLiteral("="), {sName});
    if (cursor.NoMatch()) {
        if (lType) *lType = -1;
        return 0;
    }
    // Read only on request, so callers pass null for rows where they need no Type, such as
    // components.
    if (lType && *lType != -1) *lType = cursor.Fields("Type").AsLong();
    return cursor.Fields("Id").AsLong();
}

// Gives 0 for a missing row and for a row of Type 0 alike, so it cannot tell whether the name
// exists.
std::int32_t GetTemplateTypeByName(lvengine::EngineProject& objProject, const QString& sName) {
    std::int32_t type = 0;
    return GetIdByName(*objProject.TemplatesScan(), sName, &type) == 0 ? 0 : type;
}

// Moves the cursor and reads the object's definitions anew at each call; for several parameters of
// one object, a ParameterTypes that is kept saves the repeated reads.
int GetParameterSublistType(lvengine::EngineProject&, const QString& sObjectName, const QString& sParameterName,
                            dao::Recordset& cursor) {
    try {
        return relations::ParameterTypes(cursor, sObjectName).SublistType(sParameterName);
    } catch (...) {
        return 0;
    }
}

}  // namespace GlobalRoutines
