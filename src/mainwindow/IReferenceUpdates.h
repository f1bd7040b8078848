#pragma once
// What the main window asks of the reference maintenance: whether references are adjusted
// (by the user's setting, asking when it says so) and rewriting them across the project.
// The relationships subsystem implements it; until it is there no reference is rewritten.
#include <QString>

namespace mainwindow {

class IReferenceUpdates {
public:
    virtual ~IReferenceUpdates() = default;

    virtual bool AskUpdateReferences(const QString& sQuestion) = 0;
    // Kind 8 renames the project identifiers from their previous names, old and new name
    // then being empty.
    virtual bool UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind,
                                           const QString& sExtra) = 0;
};

}  // namespace mainwindow
