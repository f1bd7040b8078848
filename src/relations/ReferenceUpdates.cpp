#include "relations/ReferenceUpdates.h"

#include "relations/ProjectMutations.h"
#include "relations/frmUpdateInfo.h"

namespace relations {

QStringList ReferenceUpdates::ServedKeys() const { return {}; }

bool ReferenceUpdates::AskUpdateReferences(const QString& sQuestion) {
    return GlobalRoutines::AskUpdateReferences(sQuestion);
}

bool ReferenceUpdates::UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind,
                                                 const QString& sExtra) {
    return ProjectMutations::UpdateReferencesInProject(sOldName, sNewName, eKind, sExtra);
}

QString ReferenceUpdates::RenameParameterInCalls(const QString& sCode, const QString& sOldName, const QString& sNewName,
                                                 bool bComponent, const QString& sOwner, QString& sError) {
    return ProjectMutations::RenameParameterInCalls(sCode, sOldName, sNewName, bComponent, sOwner, sError);
}

QString ReferenceUpdates::RemoveParameterFromCalls(const QString& sCode, const QString& sName, bool bComponent,
                                                   const QString& sOwner, QString& sError) {
    return ProjectMutations::RemoveParameterFromCalls(sCode, sName, bComponent, sOwner, sError);
}

QString ReferenceUpdates::RenameParameterReferences(const QString& sCode, const QString& sOldName,
                                                    const QString& sNewName) {
    return ProjectMutations::RenameParameterReferences(sCode, sOldName, sNewName);
}

QString ReferenceUpdates::RemoveParameterReferences(const QString& sCode, const QString& sName) {
    return ProjectMutations::RemoveParameterReferences(sCode, sName);
}

void ReferenceUpdates::UnloadUpdateInfo() {
    if (frmUpdateInfo::bUpdateInfoShown) frmUpdateInfo::Unload();
}

void ReferenceUpdates::ReleaseWindows() { UnloadUpdateInfo(); }

}  // namespace relations
