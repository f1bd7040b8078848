#pragma once
// What the main window asks of find and replace: opening its recordsets again on the
// project, the Find dialog and the commands of the Edit menu. The search subsystem
// implements it; until it is there those commands stay disabled.
#include "mainwindow/ISeam.h"

namespace lvengine {
class EngineProject;
}

namespace mainwindow {

class ISearchReplace : public ISeam {
public:
    static const QStringList& CommandKeys() {
        static const QStringList keys = {"mnuEditFind", "mnuEditFindNext", "mnuEditReplace", "mnuEditUndoReplaceAll"};
        return keys;
    }

    virtual void InitDatabases(lvengine::EngineProject& project) = 0;
    // The search has opened its recordsets in this session.
    virtual bool Initialized() const { return false; }
    // Unloads the Find dialog when it is loaded.
    virtual void EndFind() {}

    // The commands, called only for keys the search serves.
    virtual void EditFind() {}
    virtual void EditFindNext() {}
    virtual void EditReplace() {}
    virtual void EditUndoReplaceAll() {}
};

}  // namespace mainwindow
