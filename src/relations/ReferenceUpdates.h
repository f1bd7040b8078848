#pragma once
// The relationships subsystem as the main window reaches it: whether references are
// adjusted, their rewriting across the project and in the shown code, and the
// update-information window.
#include "mainwindow/IReferenceUpdates.h"

#include <QObject>

namespace relations {

class RelationshipView;

class ReferenceUpdates : public QObject, public mainwindow::IReferenceUpdates {
    Q_OBJECT
public:
    explicit ReferenceUpdates(QObject* parent = nullptr) : QObject(parent) {}

    QStringList ServedKeys() const override;

    bool AskUpdateReferences(const QString& sQuestion) override;
    bool UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind,
                                   const QString& sExtra) override;
    QString RenameParameterInCalls(const QString& sCode, const QString& sOldName, const QString& sNewName,
                                   bool bComponent, const QString& sOwner, QString& sError) override;
    QString RemoveParameterFromCalls(const QString& sCode, const QString& sName, bool bComponent, const QString& sOwner,
                                     QString& sError) override;
    QString RenameParameterReferences(const QString& sCode, const QString& sOldName, const QString& sNewName) override;
    QString RemoveParameterReferences(const QString& sCode, const QString& sName) override;

    void UnloadUpdateInfo() override;
    void ReleaseWindows() override;

    // The relationship view and the delete confirmation's diagram, once the window has a view.
    void setView(RelationshipView* view) { m_view = view; }
    // The info pane shows the view's diagram (View > Relationships is served from then on).
    void setViewInPane(bool inPane) { m_viewInPane = inPane; }
    void ViewRelationships() override;
    void ShowObjectRelations(QWidget* NetWork1, const QString& nodeKey, const QString& nodeText, int subSpace,
                             int nodeType) override;
    void ClearDiagram(QWidget* NetWork1) override;
    int DiagramWidth(QWidget* NetWork1) const override;
    int DiagramHeight(QWidget* NetWork1) const override;

private:
    RelationshipView* m_view = nullptr;
    bool m_viewInPane = false;
};

}  // namespace relations
