#pragma once
// What the main window asks of find and replace: opening its recordsets again on the
// project, the Find dialog, the commands of the Edit menu, the result list of a search over
// the project and where the next search starts. The search subsystem implements it; until it
// is there those commands stay disabled and the rest does nothing.
#include "mainwindow/ISeam.h"

#include <QString>
#include <cstdint>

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

    // A project was opened: a new search over it (the last project's search and the undo of
    // its Replace All forgotten).
    virtual void ProjectOpened(lvengine::EngineProject& project) { InitDatabases(project); }
    // The project's objects changed under the search (Edit > Refresh): its recordsets opened again.
    virtual void InitDatabases(lvengine::EngineProject& project) = 0;
    // The search has opened its recordsets in this session.
    virtual bool Initialized() const { return false; }
    // Unloads the Find dialog when it is loaded.
    virtual void EndFind() {}

    // The result list of the last search over the project is shown (tvwSearchResult keeps
    // that search's options), and the node of the object with the tree key sKey leaves it.
    virtual bool SearchResultsShown() const { return false; }
    virtual void RemoveSearchObject(const QString& /*sKey*/) {}
    // The search is limited to the current object.
    virtual bool SearchCurrent() const { return false; }
    // The next search starts in the object of kind eStartObject (1 template, 2 component,
    // 3 publication script) with the record id lId, at lLocation of its comment
    // (bStartInComment) or of its code; raises 64007 "No record with that Id" for none.
    virtual void SetStart(int /*eStartObject*/, std::int32_t /*lLocation*/, std::int32_t /*lId*/,
                          bool /*bStartInComment*/) {}

    // The Find Object dialog over the project tree (tables offered with bTables): the key of
    // the node the user went to, "" when cancelled.
    virtual QString FindObject(bool /*bTables*/) { return {}; }

    // The commands, called only for keys the search serves.
    virtual void EditFind() {}
    virtual void EditFindNext() {}
    virtual void EditReplace() {}
    virtual void EditUndoReplaceAll() {}
};

}  // namespace mainwindow
