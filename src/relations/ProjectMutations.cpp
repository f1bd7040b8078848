/*
 * Carries a rename or removal through the code of templates and components.
 * UpdateReferencesInProject walks the templates, then the components; for each row RunPasses picks
 * the passes for the kind of change, and writeRow stores the code if it changed. Most passes parse
 * the code, edit matching tags and put the text together again, while parameter references and
 * identifiers are replaced in the plain text. Failures travel as text: a pass that fails gives
 * back its input with a message, and the messages of the rows are gathered and shown at the end.
 * The passes share the global project object for delimiters, lookups and profiles.
 */
#include "relations/ProjectMutations.h"

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineCommands.h"
#include "platform/engine/EngineParser.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "relations/IMainTreeLink.h"
#include "relations/RelationLists.h"
#include "relations/ScanProgress.h"
#include "relations/frmUpdateInfo.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QHash>
#include <QSet>
#include <QWidget>

namespace ProjectMutations {

using lvengine::EngineTag;
namespace commands = lvengine::commands;

namespace {

const QString kSource = QStringLiteral("ProjectMutations");
// The attribute under which a component call holds its component's name. The passes that edit
// attributes leave it alone, so a parameter change cannot alter which component is called.
const QString kPseudoComponent = QString::fromUtf16(lvengine::ComponentNameAttribute);

// Thrown from inside an edit and caught in pass, which turns it into the error text and gives the
// code back unchanged.
[[noreturn]] void refuse() {
    throw platform::Error(platform::err::InvalidPropertyValue, kSource, kCannotStand);
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The commands whose attributes are parameters handed to a template or component.
bool isCall(int command) {
    return command == commands::Publish || command == commands::Link || command == commands::ComponentCall;
}

// The common frame of the passes: code without the search text comes back unparsed; code
// that does not parse comes back unchanged with the parse message, and so does nested code
// (inside depth tags) that goes deeper than a run allows; otherwise each tag is handed to the
// edit and the code is written back element by element.
template <typename Edit>
QString pass(const QString& code, const QString& search, QString& error, int depth, Edit&& edit) {
    // Cleared first, since callers take an empty error as success, also on the early return below.
    error.clear();
    // A plain search spares parsing code that cannot be affected. It ignores case, as the
    // comparisons in the edits do; a hit in ordinary text merely costs a parse.
    if (search.isEmpty() || !code.contains(search, Qt::CaseInsensitive)) return code;
    lvengine::EngineProject& project = GlobalRoutines::projectObject();
    lvengine::EngineParser parser;
    parser.SetCode(code, project.TagStart(), project.TagEnd());
    parser.Parse();
    if (!parser.Succeeded()) {
        error = kCannotParse;
        return code;
    }
    try {
        // Runs before the first edit and inside the try, so an exception from it also ends as an
        // error text with the code unchanged.
        relations::CheckNesting(parser, depth);
        QString out;
        out.reserve(code.size() + 64);
        // The parser's items count from 1.
        for (qsizetype i = 1; i <= parser.Count(); ++i) {
            const auto element = parser.Item(i);
            if (element->Kind() != lvengine::EngineParseElement::TagElement) {
                // Text outside tags is copied as it stands.
                out += element->Text();
                continue;
            }
            EngineTag& tag = *element->Tag();
            edit(tag);
            // Each tag is written back between the project's delimiters, whether the edit changed
            // it or not.
            out += project.TagStart() + tag.FullText() + project.TagEnd();
        }
        return out;
    } catch (...) {
        error = platform::errorFromException(std::current_exception()).description();
        // The output built so far is dropped, so a failure at the third tag also undoes the edits
        // of the first two.
        return code;
    }
}

// Rewrites a tag's nested code with the same pass, one level deeper; nested code that does
// not parse stays, a refusal or a failure goes on up.
template <typename Pass>
void recurse(EngineTag& tag, int depth, Pass&& nestedPass) {
    // The nested pass reports by text, not by exception. Throwing its message again here makes the
    // enclosing pass fail as well, and so on up to the outermost one, so a refusal deep inside
    // leaves the whole code as it was.
    QString error;
    const QString inner = nestedPass(tag.NestedCode(), error, depth + 1);
    if (error == kCannotParse) return;
    if (!error.isEmpty()) throw platform::Error(platform::err::InvalidPropertyValue, kSource, error);
    // Set only when different, which leaves tags without a nested change untouched.
    if (inner != tag.NestedCode()) tag.setNestedCode(inner);
}

// Loads the tag's attributes with an empty parameter list. The passes call it before they use
// Attributes() or calledName, and after the nested code has been dealt with.
void readRaw(EngineTag& tag) { tag.ReadAttributes(lvengine::EngineParameterList(), 0, true, true, 0); }

// The call's owner: its template ("Template") or component.
QString calledName(const EngineTag& tag) {
    // The passes compare this name, ignoring case, or look the owner's parameters up by it.
    return tag.Attribute(tag.Command() == commands::ComponentCall ? kPseudoComponent : QStringLiteral("template"), false);
}

// "&(" or "%(" name ")" with the name's new text ("" to remove), all found in the text as
// it was.
QString replaceReferences(const QString& code, const QHash<QString, QString>& renamed, const QSet<QString>& removed) {
    // Works on plain text, without the parser. Both collections have to hold case-folded names,
    // because the name found is folded before the lookup. For "a&(Old)b" with old renamed to New,
    // the scan stops at 1, finds the bracket at 6, writes "a" and "&(New)", and the tail adds "b".
    if (renamed.isEmpty() && removed.isEmpty()) return code;
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i + 1 < code.size(); ++i) {
        if ((code[i] != u'&' && code[i] != u'%') || code[i + 1] != u'(') continue;
        const qsizetype close = code.indexOf(u')', i + 2);
        // No closing bracket from here on means that no later reference can be complete either.
        if (close < 0) break;
        const QString name = code.sliced(i + 2, close - i - 2).toCaseFolded();
        // Stays empty for a removed name, so the whole reference disappears, its "&(" and ")"
        // included.
        QString replacement;
        // Tested before the removed names: a name in both collections is renamed. The leading "&"
        // or "%" is kept.
        if (const auto it = renamed.constFind(name); it != renamed.constEnd())
            replacement = code.sliced(i, 2) + *it + u')';
        else if (!removed.contains(name))
            continue;
        // Copies the untouched text between the previous reference and this one. An unknown name
        // does not get here: the scan goes on with the next character, so in "&(a&(old)" the inner
        // reference is still found.
        out += QStringView(code).sliced(copied, i - copied);
        out += replacement;
        copied = close + 1;
        // Skips the reference just handled. Replacements are not scanned again, so exchanging two
        // names, A to B and B to A, works in one run.
        i = close;
    }
    // Nothing was replaced, so the original string goes back without a copy being built.
    if (copied == 0) return code;
    out += QStringView(code).sliced(copied);
    return out;
}

// Renames the keyword of component calls, which is the component's name. Calls nested in a call's
// own code are handled before its keyword, whatever component the outer call names.
QString renameComponentCalls(const QString& code, const QString& sOld, const QString& sNew, QString& error, int depth) {
    return pass(code, sOld, error, depth, [&](EngineTag& tag) {
        if (tag.Command() != commands::ComponentCall) return;
        recurse(tag, depth, [&](const QString& inner, QString& e, int d) {
            return renameComponentCalls(inner, sOld, sNew, e, d);
        });
        if (same(tag.Keyword(), sOld) && !tag.TrySetKeyword(sNew)) refuse();
    });
}

// Renames values handed to parameters that choose from a list of objects. The value alone does not
// show that it names such an object, so the declared type of the owner's parameter decides.
QString renameSublistValues(const QString& code, int lSublistType, const QString& sOld, const QString& sNew,
                            bool bTemplateLists, QString& error, int depth) {
    return pass(code, sOld, error, depth, [&](EngineTag& tag) {
        if (!isCall(tag.Command())) return;
        recurse(tag, depth, [&](const QString& inner, QString& e, int d) {
            return renameSublistValues(inner, lSublistType, sOld, sNew, bTemplateLists, e, d);
        });
        readRaw(tag);
        lvengine::EngineProject& project = GlobalRoutines::projectObject();
        // The owner's parameters are looked up among the components or the templates, depending on
        // the command.
        const auto cursor = tag.Command() == commands::ComponentCall ? project.ComponentsLookup() : project.TemplatesLookup();
        const relations::ParameterTypes types(*cursor, calledName(tag));
        // Without known parameter types no value can be matched, and the call stays as it is.
        if (types.IsEmpty()) return;
        const auto attributes = tag.Attributes()->Items();
        for (int i = 0; i < int(attributes.size()); ++i) {
            const auto& attribute = attributes[size_t(i)];
            // The whole value has to equal the old name; a longer text that contains it is left
            // alone.
            if (attribute->Name() == kPseudoComponent || attribute->Value().isEmpty() || !same(attribute->Value(), sOld))
                continue;
            const int type = types.SublistType(attribute->Name());
            // With bTemplateLists, types 2, 10 and 11 match as well as lSublistType. RunPasses
            // sets it for a renamed template only.
            const bool matches = type == lSublistType || (bTemplateLists && (type == 2 || type == 10 || type == 11));
            if (matches && !tag.SetAttributeValueAt(i, sNew)) refuse();
        }
    });
}

// Renames the value of one named attribute in tags picked by command or by the database and
// resource flags. A tag qualifies if any one of the three tests holds.
QString renameAttributeValues(const QString& code, int lCommand, const QString& sAttribute, const QString& sOld,
                              const QString& sNew, QString& error, bool bDatabaseTags, bool bResourceTags, int depth) {
    return pass(code, sOld, error, depth, [&](EngineTag& tag) {
        // Nested tags are uses too: they are rewritten with the others.
        recurse(tag, depth, [&](const QString& inner, QString& e, int d) {
            return renameAttributeValues(inner, lCommand, sAttribute, sOld, sNew, e, bDatabaseTags, bResourceTags, d);
        });
        const bool qualifies = (bDatabaseTags && tag.IsDatabaseTag()) || (bResourceTags && tag.IsResourceTag()) ||
                               tag.Command() == lCommand;
        // Comes after the nested code, so uses inside a tag that does not qualify itself are still
        // renamed.
        if (!qualifies) return;
        readRaw(tag);
        const auto attributes = tag.Attributes()->Items();
        for (int i = 0; i < int(attributes.size()); ++i) {
            const auto& attribute = attributes[size_t(i)];
            if (attribute->Name() == kPseudoComponent || attribute->Value().isEmpty()) continue;
            if (same(attribute->Name(), sAttribute) && same(attribute->Value(), sOld) && !tag.SetAttributeValueAt(i, sNew))
                refuse();
        }
    });
}

// The calls of the owner whose attribute named sName a parameter pass changes.
template <typename Change>
QString parameterPass(const QString& code, const QString& name, bool component, const QString& owner, QString& error,
                      int depth, Change&& change) {
    // The search text is the parameter's name, so code without that name is not parsed. The change
    // to make, renaming or removing, comes from the caller.
    return pass(code, name, error, depth, [&](EngineTag& tag) {
        if (!isCall(tag.Command())) return;
        // Nested code is walked before the owner test, because a call of another owner may hold
        // calls of this one.
        recurse(tag, depth, [&](const QString& inner, QString& e, int d) {
            return parameterPass(inner, name, component, owner, e, d, change);
        });
        readRaw(tag);
        // A template's parameters are set in Publish and Link tags, a component's in component
        // calls. This keeps a template and a component of the same name apart.
        const bool call = component ? tag.Command() == commands::ComponentCall
                                    : tag.Command() == commands::Publish || tag.Command() == commands::Link;
        if (!call || !same(calledName(tag), owner)) return;
        const auto attributes = tag.Attributes()->Items();
        // From the last, so that a removal leaves the places before it as they are.
        for (int i = int(attributes.size()) - 1; i >= 0; --i) {
            const auto& attribute = attributes[size_t(i)];
            // Every attribute of that name is changed, not just the first one found.
            if (attribute->Name() != kPseudoComponent && same(attribute->Name(), name)) change(tag, i);
        }
    });
}

}  // namespace

// The exported forms start the nesting depth at 0; the forms above pass it on, one higher for each
// level.
QString RenameComponentCalls(const QString& sCode, const QString& sOld, const QString& sNew, QString& sError) {
    return renameComponentCalls(sCode, sOld, sNew, sError, 0);
}

QString RenameSublistValues(const QString& sCode, int lSublistType, const QString& sOld, const QString& sNew,
                            bool bTemplateLists, QString& sError) {
    return renameSublistValues(sCode, lSublistType, sOld, sNew, bTemplateLists, sError, 0);
}

QString RenameAttributeValues(const QString& sCode, int lCommand, const QString& sAttribute, const QString& sOld,
                              const QString& sNew, QString& sError, bool bDatabaseTags, bool bResourceTags) {
    return renameAttributeValues(sCode, lCommand, sAttribute, sOld, sNew, sError, bDatabaseTags, bResourceTags, 0);
}

QString RenameParameterInCalls(const QString& sCode, const QString& sOldName, const QString& sNewName, bool bComponent,
                               const QString& sOwner, QString& sError) {
    // A new name the tag does not accept ends the pass through refuse, and the whole code stays as
    // it was.
    return parameterPass(sCode, sOldName, bComponent, sOwner, sError, 0, [&](EngineTag& tag, int i) {
        if (!tag.RenameAttributeAt(i, sNewName)) refuse();
    });
}

QString RemoveParameterFromCalls(const QString& sCode, const QString& sName, bool bComponent, const QString& sOwner,
                                 QString& sError) {
    // Goes from the last attribute to the first: removing place 3 leaves places 0 to 2 valid for
    // the rest of the loop.
    return parameterPass(sCode, sName, bComponent, sOwner, sError, 0,
                         [&](EngineTag& tag, int i) { tag.RemoveAttributeAt(i); });
}

QString RenameParameterReferences(const QString& sCode, const QString& sOldName, const QString& sNewName) {
    // An empty name would match the reference "&()" and fill it with the new name.
    if (sOldName.isEmpty()) return sCode;
    return replaceReferences(sCode, {{sOldName.toCaseFolded(), sNewName}}, {});
}

// Takes out the complete reference: "x%(Old)y" becomes "xy" for the name Old.
QString RemoveParameterReferences(const QString& sCode, const QString& sName) {
    if (sName.isEmpty()) return sCode;
    return replaceReferences(sCode, {}, {sName.toCaseFolded()});
}

// Applies all pending identifier changes in a single scan, so one rename cannot feed the next.
// Identifiers of the current profile with a previous name count as renamed.
QString ApplyIdentifierChanges(const QString& sCode) {
    const lvengine::ProjectProfileList& profiles = GlobalRoutines::projectObject().Profiles();
    QHash<QString, QString> renamed;
    QSet<QString> removed;
    // Without a current profile, only the removed identifiers are applied.
    if (const auto profile = profiles.CurrentProfile())
        for (const auto& identifier : profile->Identifiers()->Items())
            if (!identifier->PreviousName().isEmpty())
                renamed.insert(identifier->PreviousName().toCaseFolded(), identifier->Name());
    // The removed identifiers are counted from 1.
    for (int i = 1; i <= profiles.RemovedIdentifierCount(); ++i) removed.insert(profiles.RemovedIdentifier(i).toCaseFolded());
    return replaceReferences(sCode, renamed, removed);
}

// Chooses the passes for a kind of change and runs them in turn on each other's output. An unknown
// kind gives the code back unchanged with no error.
QString RunPasses(const QString& sCode, const QString& sOldName, const QString& sNewName, int eKind,
                  const QString& sOwner, QString& sError) {
    sError.clear();
    QString code = sCode;
    // Skips the step once an earlier one has failed. The test also keeps the first message,
    // because each pass clears sError when it starts.
    const auto run = [&](auto&& step) {
        if (sError.isEmpty()) code = step(code);
    };
    switch (eKind) {
    case mkComponentRenamed:
        run([&](const QString& c) { return RenameComponentCalls(c, sOldName, sNewName, sError); });
        // The number is the list type to match: 3 for components here, 2 for templates, 1 for
        // resources and 5 for databases below.
        run([&](const QString& c) { return RenameSublistValues(c, 3, sOldName, sNewName, false, sError); });
        break;
    case mkTemplateRenamed:
        // A template is named in Link tags, in Publish tags and in values of list parameters,
        // hence three passes over the code.
        run([&](const QString& c) {
            return RenameAttributeValues(c, commands::Link, QStringLiteral("Template"), sOldName, sNewName, sError, false, false);
        });
        run([&](const QString& c) {
            return RenameAttributeValues(c, commands::Publish, QStringLiteral("Template"), sOldName, sNewName, sError, false,
                                         false);
        });
        run([&](const QString& c) { return RenameSublistValues(c, 2, sOldName, sNewName, true, sError); });
        break;
    case mkResourceRenamed:
        run([&](const QString& c) {
            // Here the last flag picks the resource tags; the database case below sets the flag
            // before it instead.
            return RenameAttributeValues(c, 0, QStringLiteral("Name"), sOldName, sNewName, sError, false, true);
        });
        run([&](const QString& c) { return RenameSublistValues(c, 1, sOldName, sNewName, false, sError); });
        break;
    case mkDatabaseRenamed:
        run([&](const QString& c) {
            return RenameAttributeValues(c, 0, QStringLiteral("Database"), sOldName, sNewName, sError, true, false);
        });
        run([&](const QString& c) { return RenameSublistValues(c, 5, sOldName, sNewName, false, sError); });
        break;
    case mkComponentParameterRenamed:
    case mkTemplateParameterRenamed:
        run([&](const QString& c) {
            // The two kinds share one pass; the comparison tells it whether sOwner is a component
            // or a template.
            return RenameParameterInCalls(c, sOldName, sNewName, eKind == mkComponentParameterRenamed, sOwner, sError);
        });
        break;
    case mkComponentParameterRemoved:
    case mkTemplateParameterRemoved:
        run([&](const QString& c) {
            return RemoveParameterFromCalls(c, sOldName, eKind == mkComponentParameterRemoved, sOwner, sError);
        });
        break;
    // Needs no error check: it replaces plain text and reports no failure.
    case mkIdentifiersChanged: code = ApplyIdentifierChanges(code); break;
    default: break;
    }
    // A failed pass leaves the object as it was.
    return sError.isEmpty() ? code : sCode;
}

namespace {

// An empty result means the file can be read. A file that is readable but not writable passes
// here; the caller objects only when there is a change to write.
QString accessProblem(int state) {
    switch (state) {
    case eaWrite: return QStringLiteral("No read accesss");
    case eaFileNotFound: return QStringLiteral("External object not found");
    case eaInvalidFormat: return QStringLiteral("Invalid file format");
    case eaNoAccess: return QStringLiteral("No read/write access");
    default: return QString();
    }
}

// The fallback serves results other than the two named; if it is empty, a general message takes
// its place, so the text is never empty.
QString resultProblem(MiscInterfaceFunctions::LockRetryResult result, const QString& fallback) {
    switch (result) {
    case MiscInterfaceFunctions::LockRetryLocked: return kInUse;
    case MiscInterfaceFunctions::LockRetryDeletedOrChanged: return QStringLiteral("This object was deleted by another process.");
    default: return fallback.isEmpty() ? QStringLiteral("The object could not be written.") : fallback;
    }
}

// Writes the new code: the external file first (the record read from it with only its code
// changed), then the row in one short transaction; a failure leaves both as they were.
QString writeRow(dao::Recordset& rs, const QString& code, bool external, bool component,
                 const vellumkit::VellumFileName& file, const ObjectFileRecord& record) {
    using namespace MiscInterfaceFunctions;
    // Returns an empty string on success, otherwise the text to list for this object. A locked
    // object is turned away before an edit is opened.
    if (GlobalRoutines::IsObjectLocked(rs, false, false)) return kInUse;
    const LockRetryResult edit = EditRecord(rs, true, 2, true, false);
    if (edit != LockRetryDone) return resultProblem(edit, QString());
    // Tells the failure paths below whether the external file has to be put back.
    bool fileWritten = false;
    try {
        // The lock is read again inside the edit: another run may have taken it meanwhile.
        if (GlobalRoutines::IsObjectLocked(rs, false, false)) {
            // The edit opened above has to be cancelled on each way out that does not update the
            // row.
            CancelRecordEdit(rs);
            return kInUse;
        }
        // Goes into the row's edit buffer; nothing is stored in the table until UpdateRecord
        // succeeds.
        GlobalRoutines::WriteMemoField(code, rs.Fields("Code"));
        if (external) {
            // A copy, so that record still holds the old contents if the file has to be restored.
            ObjectFileRecord changed = record;
            changed.Code = code;
            // Written before the row is updated: if the file fails, cancelling the edit is enough.
            if (!GlobalRoutines::WriteObjectFileRecord(file, changed, component)) {
                CancelRecordEdit(rs);
                return QStringLiteral("The external object file could not be written.");
            }
            fileWritten = true;
        }
        const LockRetryResult update = UpdateRecord(rs, true, 2, false, false);
        if (update != LockRetryDone) {
            // The row was refused after the file had been changed, so the old record is written
            // back to keep the two in step.
            if (fileWritten) GlobalRoutines::WriteObjectFileRecord(file, record, component);
            // Edit mode 0 means no edit is open; cancelling is done only while one is.
            if (rs.EditMode() != 0) CancelRecordEdit(rs);
            return resultProblem(update, QString());
        }
        return QString();
    } catch (...) {
        // Read before the clean-up, which makes further calls on the file and the row.
        const QString description = platform::errorFromException(std::current_exception()).description();
        if (fileWritten) GlobalRoutines::WriteObjectFileRecord(file, record, component);
        if (rs.EditMode() != 0) CancelRecordEdit(rs);
        return description;
    }
}

}  // namespace

// Returns the objects that could not be updated, joined by Chr(0), each as key, name and problem
// with tabs between. A row that fails is listed and the walk goes on. The rows come from a cursor
// of their own, while objCursor finds and writes the record.
QString UpdateReferencesInTable(dao::Recordset& objCursor, const QString& sOldName, const QString& sNewName,
                                std::int32_t& lCounter, int eKind, const QString& sOwner, bool& bCancelled) {
    relations::IScanProgress& progress = relations::scanProgress();
    QString list;
    try {
        // Decides the key prefix, the format of the external file and which table is walked.
        const bool component = objCursor.Name().compare(QLatin1String("Components"), Qt::CaseInsensitive) == 0;
        // The passes parse only code that holds the name they rename: only those rows are read,
        // with every external object, whose file is looked at in every update. Identifier
        // changes look at every row.
        const bool named = eKind >= mkComponentRenamed && eKind <= mkTemplateParameterRemoved;
        relations::ForRowsThatMayHold(GlobalRoutines::projectObject(), component, named ? sOldName : QString(),
                                      [&](dao::Recordset& row) {
            // Counts visited rows only; rows left out by the name filter do not move it.
            ++lCounter;
            progress.SetGauge(lCounter, row.Fields("Name").AsText());
            if (progress.Cancelled()) {
                bCancelled = true;
                // False ends the walk, true goes on to the next row. Changes already written stay.
                return false;
            }
            if (row.Fields("Code").Value().isNull()) return true;
            // Seek searches through the current index, so it has to be the one on the id.
            if (objCursor.Index() != QLatin1String("IndexId")) objCursor.setIndex(QStringLiteral("IndexId"));
            objCursor.Seek(QStringLiteral("="), {row.Fields("Id").Value()});
            // The row may have been deleted since the walk read it; there is nothing left to
            // update.
            if (objCursor.NoMatch()) return true;
            const QString name = objCursor.Fields("Name").AsText();
            const QString key = (component ? QStringLiteral("cId=") : QStringLiteral("tId=")) +
                                QString::number(objCursor.Fields("Id").AsLong());
            QString problem;
            QString code;
            bool read = true;
            const bool external = objCursor.Fields("IsExternal").AsLong() != 0;
            int state = eaNotExternal;
            vellumkit::VellumFileName file;
            ObjectFileRecord record;
            if (external) {
                QString fileName;
                bool resource = false;
                state = GlobalRoutines::GetExternalAccessState(&objCursor, fileName, resource);
                // For an external object the code comes from its file, so an unreadable file is
                // reported and no pass is run.
                problem = accessProblem(state);
                if (!problem.isEmpty()) {
                    read = false;
                } else {
                    QString path = objCursor.Fields("ExternalFilename").AsText();
                    file = MiscInterfaceFunctions::ResolveProjectPath(&GlobalRoutines::projectObject(), nullptr, path);
                    record = GlobalRoutines::ReadObjectFile(file, component);
                    if (!record.bValid) {
                        problem = QStringLiteral("Invalid file format");
                        read = false;
                    }
                    code = record.Code;
                }
            } else {
                code = GlobalRoutines::ReadMemoField(objCursor.Fields("Code"));
            }
            if (read) {
                QString error;
                const QString rewritten = RunPasses(code, sOldName, sNewName, eKind, sOwner, error);
                // RunPasses gave back the old code along with the message, so nothing is written.
                if (!error.isEmpty()) problem = error;
                else if (rewritten != code) {
                    // A read-only file is a problem only now that its code has to change;
                    // unchanged code is neither written nor reported.
                    if (external && state == eaRead) problem = QStringLiteral("No write access");
                    else problem = writeRow(objCursor, rewritten, external, component, file, record);
                }
            }
            // An object with id 12 in the templates, named Home, gives "tId=12", a tab, "Home", a
            // tab and the problem.
            if (!problem.isEmpty()) relations::AddEntry(list, key + u'\t' + name + u'\t' + problem, QString(QChar(0)));
            return true;
        });
    } catch (...) {
        // The entries gathered so far are kept; the next table is still walked.
    }
    return list;
}

// Returns true only if no object was listed and the user did not cancel.
bool UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind, const QString& sOwner) {
    lvengine::EngineProject& project = GlobalRoutines::projectObject();
    const std::int32_t templates = GlobalRoutines::CountRecords(project, QStringLiteral("Templates"));
    const std::int32_t components = GlobalRoutines::CountRecords(project, QStringLiteral("Components"));
    relations::IMainTreeLink* link = relations::mainTreeLink();
    QWidget* window = link ? link->Window() : nullptr;
    // Keeps the main window from being used while its objects are rewritten; it is enabled again
    // after the walk.
    if (window) window->setEnabled(false);
    relations::IScanProgress& progress = relations::scanProgress();
    progress.InitGauge(templates + components, QStringLiteral("Updating Code"), QStringLiteral("Preparing..."), true);
    bool cancelled = false;
    std::int32_t counter = 0;
    QString list = UpdateReferencesInTable(*project.TemplatesScan(), sOldName, sNewName, counter, eKind, sOwner, cancelled);
    if (!cancelled) {
        // Sets the gauge to the end of the templates, however few were visited. With 40 templates
        // and 25 components the range is 65, and the first component shows as 41 even if 7
        // templates were looked at.
        counter = templates;
        const QString more =
            UpdateReferencesInTable(*project.ComponentsScan(), sOldName, sNewName, counter, eKind, sOwner, cancelled);
        // The separator goes in only when both tables have entries, so the list holds no empty
        // one.
        if (!more.isEmpty()) list += (list.isEmpty() ? QString() : QString(QChar(0))) + more;
    }
    progress.CloseGauge();
    if (window) window->setEnabled(true);
    // Shown after the gauge is closed and the window is usable again.
    if (!list.isEmpty()) frmUpdateInfo::Start(list);
    return list.isEmpty() && !cancelled;
}

}  // namespace ProjectMutations

namespace GlobalRoutines {

bool AskUpdateReferences(const QString& sQuestion) {
    // Without a settings object the setting counts as 1.
    const int setting = objApplicationSettings ? int(objApplicationSettings->eUpdateCode) : 1;
    if (setting == classApplicationSettings::UpdateNever) return false;
    if (setting == classApplicationSettings::UpdateAlways) return true;
    // Reached when the setting is neither never nor always; any answer but Yes leaves the
    // references alone.
    return platform::ui::MsgBox(sQuestion, platform::ui::mb::YesNo | platform::ui::mb::Question,
                                platform::ui::ProductTitle()) == platform::ui::Yes;
}

}  // namespace GlobalRoutines
