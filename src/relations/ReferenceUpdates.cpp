/*
 * Forwards the reference rewriting to ProjectMutations and the asking to GlobalRoutines, and
 * drives the relationship view, diagrams and windows itself. The rewriting calls pass their
 * arguments through unchanged and keep no state here, so sError and the returned code are exactly
 * what the passes produced. The view calls depend on m_view, which stays null until setView is
 * called; until then they do nothing. The diagram calls take a plain QWidget and act only when it
 * really is a NetWork.
 */
#include "relations/ReferenceUpdates.h"

#include "relations/ProjectMutations.h"
#include "relations/NetWork.h"
#include "relations/RelationshipView.h"
#include "relations/frmRelationships.h"
#include "relations/frmUpdateInfo.h"

#include <cmath>

namespace relations {

// The answer follows the present state: no keys before setView, only the button while the view has
// no pane, and the menu entry as well once setViewInPane(true) was called.
QStringList ReferenceUpdates::ServedKeys() const {
    if (!m_view) return {};
    if (!m_viewInPane) return {QStringLiteral("butRelationships")};
    return {QStringLiteral("mnuViewRelationships"), QStringLiteral("butRelationships")};
}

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

// The shown flag is tested first, so a call with no update window open does nothing.
void ReferenceUpdates::UnloadUpdateInfo() {
    if (frmUpdateInfo::bUpdateInfoShown) frmUpdateInfo::Unload();
}

void ReferenceUpdates::ReleaseWindows() {
    UnloadUpdateInfo();
    for (frmRelationships* window : frmRelationships::OpenWindows()) window->close();
}

void ReferenceUpdates::ViewRelationships() {
    if (m_view) m_view->ViewRelationships();
}

// Needs both the view and a NetWork; with either missing the call returns silently and the diagram
// keeps what it showed.
void ReferenceUpdates::ShowObjectRelations(QWidget* NetWork1, const QString& nodeKey, const QString& nodeText,
                                           int subSpace, int nodeType) {
    auto* net = qobject_cast<NetWork*>(NetWork1);
    if (m_view && net) m_view->ShowObjectRelations(*net, nodeKey, nodeText, subSpace, nodeType);
}

// Works without m_view, since the diagram clears itself.
void ReferenceUpdates::ClearDiagram(QWidget* NetWork1) {
    if (auto* net = qobject_cast<NetWork*>(NetWork1)) net->Clear();
}

// Rounds to the nearest whole number where a plain cast would cut off: 120.6 gives 121. A null or
// foreign widget gives 0.
int ReferenceUpdates::DiagramWidth(QWidget* NetWork1) const {
    const auto* net = qobject_cast<const NetWork*>(NetWork1);
    return net ? int(std::lround(net->GetWidth())) : 0;
}

int ReferenceUpdates::DiagramHeight(QWidget* NetWork1) const {
    const auto* net = qobject_cast<const NetWork*>(NetWork1);
    return net ? int(std::lround(net->GetHeight())) : 0;
}

}  // namespace relations
