#pragma once
// Rewriting the references in the project's code after an object, a parameter or project
// identifiers were renamed or removed. Every pass changes only the keyword, attribute name
// or value it renames, or the one attribute it removes; every other character of the code
// stays as it was. A new text that cannot stand in a tag (a value holding its own quote, a
// blank in an unquoted word) leaves the object unchanged and is reported.
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace ProjectMutations {

enum MutationKind : int {
    mkComponentRenamed = 0,
    mkTemplateRenamed = 1,
    mkResourceRenamed = 2,
    mkDatabaseRenamed = 3,
    mkComponentParameterRenamed = 4,
    mkTemplateParameterRenamed = 5,
    mkComponentParameterRemoved = 6,
    mkTemplateParameterRemoved = 7,
    mkIdentifiersChanged = 8,
};

// The problem texts of the update list.
inline const QString kCannotParse = QStringLiteral("Cannot parse code due to syntax errors");
inline const QString kInUse = QStringLiteral("In use by another user");
inline const QString kCannotStand = QStringLiteral("The new name cannot be written into this code");

// Rewrites the code of every template and publication script, then every component, with
// the main window disabled and the progress "Updating Code" ("Preparing...", Cancel) shown.
// Each changed row is written in its own short transaction (two lock retries, no question),
// an external object's file first. What could not be updated (another run's lock, an
// external file that cannot be used, code that does not parse, a failure) is listed in
// "Update Code". True when nothing was listed and the user did not cancel.
bool UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind, const QString& sOwner);
// One table's walk; the entries "key TAB name TAB problem" joined by Chr(0). bCancelled
// tells that the user cancelled (the entries gathered until then are kept).
QString UpdateReferencesInTable(dao::Recordset& objCursor, const QString& sOldName, const QString& sNewName,
                                std::int32_t& lCounter, int eKind, const QString& sOwner, bool& bCancelled);

// The passes over one code text: sError receives "" or what failed, the code then coming
// back as it was given. Names are compared without regard to letter case. A text that does
// not hold the name is not parsed.
QString RenameComponentCalls(const QString& sCode, const QString& sOld, const QString& sNew, QString& sError);
QString RenameSublistValues(const QString& sCode, int lSublistType, const QString& sOld, const QString& sNew,
                            bool bTemplateLists, QString& sError);
QString RenameAttributeValues(const QString& sCode, int lCommand, const QString& sAttribute, const QString& sOld,
                              const QString& sNew, QString& sError, bool bDatabaseTags, bool bResourceTags);
QString RenameParameterInCalls(const QString& sCode, const QString& sOldName, const QString& sNewName, bool bComponent,
                               const QString& sOwner, QString& sError);
QString RemoveParameterFromCalls(const QString& sCode, const QString& sName, bool bComponent, const QString& sOwner,
                                 QString& sError);
// "&(" name ")" and "%(" name ")" (letter case ignored) take the new name, or go.
QString RenameParameterReferences(const QString& sCode, const QString& sOldName, const QString& sNewName);
QString RemoveParameterReferences(const QString& sCode, const QString& sName);
// The current profile's renamed and removed identifiers, applied together to the text as
// it was: swapped names swap, and a name given to another identifier after its own was
// removed keeps the renamed references.
QString ApplyIdentifierChanges(const QString& sCode);

// The passes of a kind, in order, while no pass failed.
QString RunPasses(const QString& sCode, const QString& sOldName, const QString& sNewName, int eKind,
                  const QString& sOwner, QString& sError);

}  // namespace ProjectMutations

namespace GlobalRoutines {

// Whether references are adjusted, by the setting "UpdateCode": 0 always, 2 never, else the
// question (Yes and No) is asked.
bool AskUpdateReferences(const QString& sQuestion);

}  // namespace GlobalRoutines
