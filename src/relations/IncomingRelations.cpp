#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineCommands.h"
#include "platform/engine/EngineParser.h"
#include "platform/engine/EngineProject.h"
#include "relations/RelationLists.h"
#include "relations/Relations.h"
#include "relations/ScanProgress.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/ObjectContent.h"

namespace GlobalRoutines {

using lvengine::EngineTag;
namespace commands = lvengine::commands;

namespace {

// What one scanner looks for.
enum class Target { Template, Component, Resource, Database };

bool isCall(int command) {
    return command == commands::Publish || command == commands::Link || command == commands::ComponentCall;
}

struct Scanner {
    lvengine::EngineProject& project;
    Target target;
    const QString& name;

    bool named(const QString& value) const { return value.compare(name, Qt::CaseInsensitive) == 0; }

    bool direct(const EngineTag& tag) const {
        switch (target) {
        case Target::Template:
            return (tag.Command() == commands::Publish || tag.Command() == commands::Link) &&
                   named(tag.Attribute(QStringLiteral("template"), false));
        case Target::Component:
            return tag.Command() == commands::ComponentCall && named(tag.Attribute(QStringLiteral("_@_component"), false));
        case Target::Resource: return tag.IsResourceTag() && named(tag.Attribute(QStringLiteral("name"), false));
        case Target::Database: return tag.IsDatabaseTag() && named(tag.Attribute(QStringLiteral("database"), false));
        }
        return false;
    }
    bool searchesNested(const EngineTag& tag) const {
        return target == Target::Template || target == Target::Database || isCall(tag.Command());
    }
    bool takes(int sublistType) const {
        switch (target) {
        case Target::Template: return sublistType == 2 || sublistType == 10 || sublistType == 11;
        case Target::Component: return sublistType == 3;
        case Target::Resource: return sublistType == 1;
        case Target::Database: return sublistType == 5;
        }
        return false;
    }
    // ParameterValuesName for every sub-list type the scanner takes.
    bool parameterValue(const EngineTag& tag) const {
        if (!isCall(tag.Command())) return false;
        const bool call = tag.Command() == commands::ComponentCall;
        const auto cursor = call ? project.ComponentsLookup() : project.TemplatesLookup();
        std::shared_ptr<relations::ParameterTypes> types;
        for (const auto& attribute : tag.Attributes()->Items()) {
            if (!named(attribute->Value())) continue;
            if (!types)
                types = std::make_shared<relations::ParameterTypes>(
                    *cursor, tag.Attribute(call ? QStringLiteral("_@_component") : QStringLiteral("template"), false));
            if (takes(types->SublistType(attribute->Name()))) return true;
        }
        return false;
    }

    // depth: the tags around the code.
    bool uses(const QString& code, bool& indirect, int depth = 0) const {
        const QString& tagStart = project.TagStart();
        const QString& tagEnd = project.TagEnd();
        if (name.isEmpty() || tagStart.isEmpty() || tagEnd.isEmpty()) return false;
        // Every comparison is of a whole value with the name, and a value is part of its tag's
        // text: only a tag holding the name can use it, and code without it uses nothing.
        qsizetype candidate = relations::IndexOfName(code, name, 0);
        if (candidate < 0) return false;
        // Too deep inside the enclosing tag: that tag is passed.
        relations::CheckNesting(code, tagStart, tagEnd, depth);
        // The tags in text order, read up to the first use; a tag that does not hold the name is
        // only walked over, and once no tag ahead can hold it the walk ends.
        lvengine::EngineTagWalk walk(code, tagStart, tagEnd);
        while (true) {
            const auto step = walk.Next();
            if (step.kind == lvengine::EngineTagWalk::Kind::End || step.kind == lvengine::EngineTagWalk::Kind::Unclosed)
                return false;
            if (step.kind != lvengine::EngineTagWalk::Kind::Tag) continue;
            const qsizetype inner = step.open + tagStart.size();
            if (candidate < inner) candidate = relations::IndexOfName(code, name, inner);
            if (candidate < 0) return false;
            if (candidate + name.size() > step.scan.end) continue;
            EngineTag tag(code.sliced(inner, step.scan.end - inner), tagStart, tagEnd, step.scan.keywordStart - inner,
                          step.scan.keywordEnd - inner);
            try {
                tag.ResolveAttributes(lvengine::EngineParameterList(), false, true, true);
                if (direct(tag)) {
                    indirect = false;
                    return true;
                }
                if (target == Target::Resource && tag.IsResourceTag()) continue;
                bool nested = false;
                if (searchesNested(tag) && uses(tag.NestedCode(), nested, depth + 1)) {
                    indirect = true;
                    return true;
                }
                if (parameterValue(tag)) {
                    indirect = true;
                    return true;
                }
            } catch (...) {
                // A tag that cannot be read, or whose called object cannot be looked up, is passed.
            }
        }
    }
};

// The users among one table's rows, in the order of their ids; false when the user
// cancelled. Only a row that may hold the name as the scanners compare (tested on the stored
// code by the database) and an external object (its file is read) are read and parsed.
bool walkUsers(lvengine::EngineProject& project, dao::Recordset& rs, bool components, const Scanner& scanner,
               bool distinguishServerScript, std::int32_t& counter, QString& list) {
    relations::IScanProgress& progress = relations::scanProgress();
    bool cancelled = false;
    relations::ForRowsThatMayHold(project, components, scanner.name, [&](dao::Recordset& row) {
        if (!row.Fields("Code").Value().isNull()) {
            const std::int32_t id = row.Fields("Id").AsLong();
            QString code;
            if (row.Fields("IsExternal").AsLong() == 0) {
                code = ReadMemoField(row.Fields("Code"));
            } else {
                // The file's code, read through the table's scan cursor as the row stands.
                if (rs.Index() != QLatin1String("IndexId")) rs.setIndex(QStringLiteral("IndexId"));
                rs.Seek(QStringLiteral("="), {id});
                ObjectFileRecord record;
                int state = 0;
                if (!rs.NoMatch()) code = GetObjectCode(rs, record, false, true, nullptr, state);
            }
            bool indirect = false;
            if (scanner.uses(code, indirect)) {
                int kind = 2;
                if (!components) {
                    const std::int32_t type = row.Fields("Type").AsLong();
                    kind = type == 1 ? 3 : (distinguishServerScript && type != 0 ? 1 : 0);
                }
                // Each row is visited once and its entry holds its id: the list cannot hold it yet.
                if (!list.isEmpty()) list += QChar(0);
                list += (components ? QStringLiteral("cId=") : QStringLiteral("tId=")) +
                        (indirect ? QStringLiteral("-") : QString()) + QString::number(id) + u'|' +
                        row.Fields("Name").AsText() + u'|' + QString::number(kind);
            }
        }
        ++counter;
        progress.SetGauge(counter, QString());
        cancelled = progress.Cancelled();
        return !cancelled;
    });
    return !cancelled;
}

Target targetOf(int kind, bool& known) {
    known = true;
    switch (kind) {
    case 0:
    case 1: return Target::Template;
    case 2: return Target::Resource;
    case 3: return Target::Component;
    case 5: return Target::Database;
    default: known = false; return Target::Template;
    }
}

bool scan(lvengine::EngineProject& project, Target target, const QString& code, const QString& name, bool& indirect) {
    indirect = false;
    return Scanner{project, target, name}.uses(code, indirect);
}

}  // namespace

QString GetIncomingRelations(lvengine::EngineProject& objProject, const QString& sName, int eKind,
                             bool bDistinguishServerScript) {
    relations::IScanProgress& progress = relations::scanProgress();
    const std::int32_t maximum = CountRecords(objProject, QStringLiteral("Components")) +
                                 CountRecords(objProject, QStringLiteral("Templates"));
    progress.InitGauge(maximum, QStringLiteral("Relationships"), QStringLiteral("Scanning code"), true);
    QString list;
    try {
        bool known = false;
        const Target target = targetOf(eKind, known);
        if (known) {
            const Scanner scanner{objProject, target, sName};
            std::int32_t counter = 0;
            if (!walkUsers(objProject, *objProject.TemplatesScan(), false, scanner, bDistinguishServerScript, counter,
                           list) ||
                !walkUsers(objProject, *objProject.ComponentsScan(), true, scanner, bDistinguishServerScript, counter,
                           list))
                list.clear();
        }
    } catch (...) {
        progress.CloseGauge();
        throw;
    }
    progress.CloseGauge();
    return list;
}

bool CodeUsesTemplate(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect) {
    return scan(objProject, Target::Template, sCode, sName, bIndirect);
}
bool CodeUsesComponent(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect) {
    return scan(objProject, Target::Component, sCode, sName, bIndirect);
}
bool CodeUsesResource(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect) {
    return scan(objProject, Target::Resource, sCode, sName, bIndirect);
}
bool CodeUsesDatabase(lvengine::EngineProject& objProject, const QString& sCode, const QString& sName, bool& bIndirect) {
    return scan(objProject, Target::Database, sCode, sName, bIndirect);
}

}  // namespace GlobalRoutines
