#pragma once
// What the main window asks of the relationships subsystem: whether references are adjusted
// (by the user's setting, asking when it says so), rewriting them across the project, the
// relationship view and the relations drawn in the delete confirmation. Until it is there no
// reference is rewritten and no relation is shown.
#include "mainwindow/ISeam.h"

#include <QString>

class QWidget;

namespace mainwindow {

class IReferenceUpdates : public ISeam {
public:
    // "butRelationships" is the delete confirmation's Show Relationships button.
    static const QStringList& CommandKeys() {
        static const QStringList keys = {"mnuViewRelationships", "butRelationships"};
        return keys;
    }

    virtual bool AskUpdateReferences(const QString& sQuestion) = 0;
    // Kind 8 renames the project identifiers from their previous names, old and new name
    // then being empty.
    virtual bool UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind,
                                           const QString& sExtra) = 0;

    // The rewrites of one code text after a parameter of sOwner (a component when bComponent,
    // else a template) was renamed or removed: the parameter in every call of sOwner, where
    // sError receives "" or what failed (the code then comes back as it was given); and the
    // references "&(name)" and "%(name)". Names are compared without regard to case.
    virtual QString RenameParameterInCalls(const QString& sCode, const QString& sOldName, const QString& sNewName,
                                           bool bComponent, const QString& sOwner, QString& sError) = 0;
    virtual QString RemoveParameterFromCalls(const QString& sCode, const QString& sName, bool bComponent,
                                             const QString& sOwner, QString& sError) = 0;
    virtual QString RenameParameterReferences(const QString& sCode, const QString& sOldName,
                                              const QString& sNewName) = 0;
    virtual QString RemoveParameterReferences(const QString& sCode, const QString& sName) = 0;

    // View > Relationships for the selected object.
    virtual void ViewRelationships() {}
    // Draws, in the diagram NetWork1 (emptied first), what the object of the tree node uses
    // and what uses it; nodeType is the diagram's kind of the centre node (0 template, 1
    // template with server script, 2 component, 3 publication script, 4 resource, 5
    // database). Failures are raised to the caller.
    virtual void ShowObjectRelations(QWidget* /*NetWork1*/, const QString& /*nodeKey*/, const QString& /*nodeText*/,
                                     int /*subSpace*/, int /*nodeType*/) {}
    virtual void ClearDiagram(QWidget* /*NetWork1*/) {}
    // The drawn diagram's width and height in twips.
    virtual int DiagramWidth(QWidget* /*NetWork1*/) const { return 0; }
    virtual int DiagramHeight(QWidget* /*NetWork1*/) const { return 0; }
    // The update-information window is unloaded when it is loaded.
    virtual void UnloadUpdateInfo() {}
    // The project closes: the update-information window and every Relationships window close.
    virtual void ReleaseWindows() {}
};

}  // namespace mainwindow
