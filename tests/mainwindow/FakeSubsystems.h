/*
 * Implements the main window's subsystem interfaces as recording objects, so that a test can check
 * which calls were made, with which arguments and in which order across subsystems. A test makes
 * one QStringList, passes it to the constructor of each fake and sets the public fields that hold
 * the answers. The overrides then append a text entry and return those fields. The log is held by
 * reference, so entries of different fakes stand in true call order and the list must outlive the
 * fakes. Several plain queries answer without an entry, which keeps expected logs free of them.
 */
#pragma once
// Stand-ins for the subsystems the main window hosts: each records the calls it gets, in
// one shared log, and answers as the test sets it up. Each serves every key of its
// interface unless the test narrows `served`.
#include "mainwindow/ICodeWizards.h"
#include "mainwindow/IDatabaseWizards.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IProjectWizards.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/ITableView.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"
#include "tree/classLumivardeClipboard.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace lvtest {

// The table a parameter call was given: "Templates", "Components" or "".
inline QString tableName(const std::shared_ptr<dao::Recordset>& t) { return t ? t->Name() : QString(); }

// Recording a command does not carry it out: ClickSelectedNode leaves `selected` alone and
// InsertFolder adds nothing to `nodes`. A test that needs another tree state sets these fields
// itself between steps.
struct FakeTree : mainwindow::IProjectTree {
    // Being a reference, the list can be appended to from const overrides too, as GetBackDump and
    // GetNextDump do.
    QStringList& log;
    QString selected = QStringLiteral("templates");
    int subSpace = -3;
    // The keys NodeExists answers True for. Empty at first, so no node exists until the test adds
    // its key.
    QStringList nodes;
    QList<int> fillIds{7};  // what FillClipboard puts in
    bool deleted = true;
    // Filled once, while the fake is built. Narrowing it changes what ServedKeys returns from the
    // next call on; a caller that fetched the keys earlier keeps its own list.
    QStringList served = CommandKeys();
    QString backDump, nextDump;
    bool fillsMenu = true;
    explicit FakeTree(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }

    // Always succeeds and leaves the number passed by reference as the caller had it. Flags are
    // logged as 1 or 0, so a call with the gauge and without syntax gives "InitTreeProject 1 0".
    bool InitTreeProject(bool gauge, std::int32_t&, bool syntax) override {
        log << QStringLiteral("InitTreeProject %1 %2").arg(gauge).arg(syntax);
        return true;
    }
    void SaveTreeState() override { log << "SaveTreeState"; }
    bool NodeExists(const QString& key) const override { return nodes.contains(key); }
    // The key is quoted in the entry so that an empty one still shows, as ''.
    void ClickSelectedNode(const QString& key, bool focus, bool sel) override {
        log << QStringLiteral("ClickSelectedNode '%1' %2 %3").arg(key).arg(focus).arg(sel);
    }
    QString SelectedKey() const override { return selected; }
    // Leaves no entry, so the log cannot tell whether this was called.
    void EnsureSelectedVisible() override {}
    int SubSpace() const override { return subSpace; }
    // Resets the clipboard before adding, so items of an earlier cut or copy do not mix with
    // `fillIds`. The ids are the same for the list and the tree; only the entry tells the two
    // sources apart. An empty `fillIds` leaves the clipboard just reset.
    void FillClipboard(bool fromList, tree::classLumivardeClipboard& clip) override {
        log << QStringLiteral("FillClipboard %1").arg(fromList ? "list" : "tree");
        clip.Reset();
        for (int id : fillIds) clip.AddItem(id);
    }
    // Logs the number of clipboard items, not their ids. A test that cares which items were pasted
    // has to look at the clipboard itself.
    void ProcessPasteTemplate(const tree::classLumivardeClipboard& clip, std::int32_t folder, bool copy,
                              bool scripts) override {
        log << QStringLiteral("ProcessPasteTemplate %1 folder %2 copy %3 scripts %4")
                   .arg(clip.dicItems.Count()).arg(folder).arg(copy).arg(scripts);
    }
    void ProcessPasteComponent(const tree::classLumivardeClipboard& clip, std::int32_t folder, bool copy) override {
        log << QStringLiteral("ProcessPasteComponent %1 folder %2 copy %3").arg(clip.dicItems.Count()).arg(folder).arg(copy);
    }
    // A null clipboard is logged as "selection" and a given one by its item count, so an empty
    // clipboard gives "EditDeleteObject 0" and stays distinct from null. The result is `deleted`
    // in both cases.
    bool EditDeleteObject(const tree::classLumivardeClipboard* items) override {
        log << QStringLiteral("EditDeleteObject %1").arg(items ? QString::number(items->dicItems.Count()) : "selection");
        return deleted;
    }
    void EditProperties() override { log << "EditProperties"; }
    void Back() override { log << "Back"; }
    void Forward() override { log << "Forward"; }
    QString SelectedText() const override { return QStringLiteral("Selected"); }
    // Two fixed keys, whatever `selected` holds, so callers meet a multiple selection.
    QStringList ListSelectedKeys() const override { return {QStringLiteral("tId=1"), QStringLiteral("tId=2")}; }
    void FileExportResource() override { log << "FileExportResource"; }
    void EmptyRecycleBin() override { log << "EmptyRecycleBin"; }
    void EmptyAllRecycleBins() override { log << "EmptyAllRecycleBins"; }
    void EditSaveAsComponent() override { log << "EditSaveAsComponent"; }
    void EditSetMultipleTemplateProperties() override { log << "EditSetMultipleTemplateProperties"; }
    void EditSetMultipleComponentProperties() override { log << "EditSetMultipleComponentProperties"; }
    void EditSetMultipleResourceProperties() override { log << "EditSetMultipleResourceProperties"; }
    void EditRename() override { log << "EditRename"; }
    void InsertFolder() override { log << "InsertFolder"; }
    void InsertTemplate(bool script) override { log << QStringLiteral("InsertTemplate %1").arg(script); }
    void InsertComponent() override { log << "InsertComponent"; }
    void AddResource() override { log << "AddResource"; }
    void RestoreSelection() override { log << "RestoreSelection"; }
    void NewHistory() override { log << "NewHistory"; }
    // Logged although it is a query. The flag shows only in the entry: the same `backDump` is
    // returned for either value.
    QString GetBackDump(bool current) const override {
        log << QStringLiteral("GetBackDump %1").arg(current);
        return backDump;
    }
    QString GetNextDump() const override {
        log << "GetNextDump";
        return nextDump;
    }
    // The tool bar manager is left untouched, so no menu entries appear; `fillsMenu` only decides
    // the answer. The three texts go into the entry in one pass, so a place marker inside one of
    // them is not replaced by the next, and the flag then takes %4.
    bool FillHistoryButtonMenu(platform::toolbars::ToolBarManager&, const QString& popup, const QString& list,
                               const QString& prefix, bool folders) override {
        log << QStringLiteral("FillHistoryButtonMenu %1 '%2' %3 %4").arg(popup, list, prefix).arg(folders);
        return fillsMenu;
    }
    void GoToHistoryEntry(const QString& text) override { log << "GoToHistoryEntry " + text; }
    void ClearTreeInfo() override { log << "ClearTreeInfo"; }
};

// With the defaults each request is granted: objects are released, the selected object may be used
// and there is one parameter. Parameter commands log the name of the table they were given.
struct FakePanes : mainwindow::IObjectPanes {
    QStringList& log;
    // False makes UseSelectedObject refuse. The call is logged before the answer, so a refused use
    // leaves an entry too.
    bool allowUse = true;
    int parameters = 1;
    QStringList served = CommandKeys();
    QString codeTag;
    explicit FakePanes(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    QString CodeTag() const override { return codeTag; }

    // Never refuses, so the caller's path for a failed release is not reached through this fake.
    bool ReleaseCurrentObject(bool keepOpen, bool save) override {
        log << QStringLiteral("ReleaseCurrentObject %1 %2").arg(keepOpen).arg(save);
        return true;
    }
    // Leaves no entry, so locking does not show in the expected log.
    void LockInput() override {}
    bool UseSelectedObject(int reason) override {
        log << QStringLiteral("UseSelectedObject %1").arg(reason);
        return allowUse;
    }
    int ParameterCount() const override { return parameters; }
    void EditCutParameter() override { log << "EditCutParameter"; }
    void CopyParameter() override { log << "CopyParameter"; }
    void EditPasteParameter() override { log << "EditPasteParameter"; }
    // A null table gives an empty name, and the entry then ends in a blank: "EditDeleteParameter
    // ". An expected entry needs that blank as well; the same holds for the two parameter commands
    // below.
    void EditDeleteParameter(const std::shared_ptr<dao::Recordset>& t) override {
        log << "EditDeleteParameter " + tableName(t);
    }
    void EditParameterProperties(const std::shared_ptr<dao::Recordset>& t) override {
        log << "EditParameterProperties " + tableName(t);
    }
    void EditAddParameter(const std::shared_ptr<dao::Recordset>& t) override { log << "EditAddParameter " + tableName(t); }
    void FileReleaseWithoutSave() override { log << "FileReleaseWithoutSave"; }
    void FileReleaseCurrent() override { log << "FileReleaseCurrent"; }
    void FileReleaseAll() override { log << "FileReleaseAll"; }
    void EditUnlockEditPane() override { log << "EditUnlockEditPane"; }
    void ResetResourceSize() override { log << "ResetResourceSize"; }
    void FormatComments(const QString& f) override { log << "FormatComments " + f; }
    void CommentsKeyDown(bool resource, int code, int shift) override {
        log << QStringLiteral("CommentsKeyDown %1 %2 %3").arg(resource).arg(code).arg(shift);
    }
};

// The two dialogs, settings and profiles, draw their results from one queue. Everything else here
// is recorded or answered from a field, and no publishing or debugging takes place.
struct FakePublishing : mainwindow::IPublishing {
    QStringList& log;
    // Each dialog shown: what it answers (the changed flag) and the exit mode it leaves.
    struct Answer {
        // Becomes the dialog's return value, while the exit mode goes out through the reference
        // argument.
        bool changed;
        int exitMode;
    };
    // Used up from the front, one for each dialog shown, whichever of the two it is. The test
    // therefore lists them in the order the dialogs will open.
    QList<Answer> answers;
    std::function<void()> onDialog;  // runs inside each dialog
    QStringList served = CommandKeys();
    bool filling = false;
    // Returned without an entry and independent of `historyDump`. NewPublishHistory does not reset
    // it, so the test keeps the two in step.
    int historyCount = 0;
    QString historyDump;
    explicit FakePublishing(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    bool bFillingProfiles() const override { return filling; }
    // The result is 0 for either pair of flags.
    std::int32_t FillPublishLogs(bool last, bool suspend) override {
        log << QStringLiteral("FillPublishLogs %1 %2").arg(last).arg(suspend);
        return 0;
    }
    void NewPublishHistory() override { log << "NewPublishHistory"; }
    int PublishHistoryCount() const override { return historyCount; }
    QString PublishHistoryBackDump() const override {
        log << "PublishHistoryBackDump";
        return historyDump;
    }
    void ClearDebugInfo(bool all) override { log << QStringLiteral("ClearDebugInfo %1").arg(all); }
    void UpdateDocumentContent() override { log << "UpdateDocumentContent"; }
    void ViewInfoPane() override { log << "ViewInfoPane"; }
    void ViewShowInLumivarde() override { log << "ViewShowInLumivarde"; }
    void ViewShowInBrowser() override { log << "ViewShowInBrowser"; }
    void ViewExplore() override { log << "ViewExplore"; }
    void ViewLaunch() override { log << "ViewLaunch"; }
    void GoToLogObjectDefinition() override { log << "GoToLogObjectDefinition"; }
    void DebugStepInto() override { log << "DebugStepInto"; }
    void DebugStepOver() override { log << "DebugStepOver"; }
    void DebugBreakpoint() override { log << "DebugBreakpoint"; }
    void DebugClearBreakpoints() override { log << "DebugClearBreakpoints"; }
    void GoToPublicationError() override { log << "GoToPublicationError"; }
    void PublishPublish(bool show) override { log << QStringLiteral("PublishPublish %1").arg(show); }
    void PublishAgain() override { log << "PublishAgain"; }
    void PublishPause() override { log << "PublishPause"; }
    void PublishStop() override { log << "PublishStop"; }
    // The quotes make an empty argument visible, as "PublishProfiles ''".
    void PublishProfiles(const QString& p) override { log << "PublishProfiles '" + p + "'"; }
    void PubTreeDeleteAll() override { log << "PubTreeDeleteAll"; }
    void PubTreeDeleteCurrent() override { log << "PubTreeDeleteCurrent"; }

    void ProcessStartEngine(int mode, bool force, const QString& key, bool browser) override {
        log << QStringLiteral("ProcessStartEngine %1 %2 %3 %4").arg(mode).arg(force).arg(key).arg(browser);
    }
    void FillProfiles() override { log << "FillProfiles"; }
    void FTPDisconnect() override { log << "FTPDisconnect"; }
    // The entry carries the dialog's name, not the method's, so expected logs must look for
    // "frmSettings".
    bool StartProjectSettings(int& exitMode) override {
        log << "frmSettings";
        return answer(exitMode);
    }
    // The identifier is logged before it is cleared, as the entry would otherwise show ''. After
    // the call the caller holds an empty identifier, whatever the dialog answered.
    bool StartProjectProfiles(int& exitMode, QString& identifier) override {
        log << "frmProjectProfiles '" + identifier + "'";
        identifier.clear();
        return answer(exitMode);
    }

private:
    // Runs `onDialog` before taking the answer, so the hook can inspect the window while the
    // dialog counts as open and can still append the answer for this very dialog. With the queue
    // empty the dialog reports no change and exit mode 0. The exit mode is written in each case,
    // so a value the caller set beforehand does not survive.
    bool answer(int& exitMode) {
        if (onDialog) onDialog();
        const Answer a = answers.isEmpty() ? Answer{false, 0} : answers.takeFirst();
        exitMode = a.exitMode;
        return a.changed;
    }
};

// The reference maintenance of the fakes below: a code text's rewrites leave it as it is.
struct UnchangedCodeReferences : mainwindow::IReferenceUpdates {
    // The text passed by reference at the end is not written, so the caller keeps what it held
    // before the call.
    QString RenameParameterInCalls(const QString& code, const QString&, const QString&, bool, const QString&,
                                   QString&) override {
        return code;
    }
    QString RemoveParameterFromCalls(const QString& code, const QString&, bool, const QString&, QString&) override {
        return code;
    }
    QString RenameParameterReferences(const QString& code, const QString&, const QString&) override { return code; }
    QString RemoveParameterReferences(const QString& code, const QString&) override { return code; }
};

// Adds the log to the unchanged code rewrites it inherits. Those rewrites leave no entry; the
// questions, updates and relation views below do.
struct FakeReferences : UnchangedCodeReferences {
    QStringList& log;
    // The answer to each question AskUpdateReferences puts. Set to False, it lets a test follow
    // the path where the user declines.
    bool yes = true;
    QStringList served = CommandKeys();
    explicit FakeReferences(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    void ViewRelationships() override { log << "ViewRelationships"; }
    void ShowObjectRelations(QWidget*, const QString& key, const QString& text, int subSpace, int type) override {
        log << QStringLiteral("ShowObjectRelations %1 %2 %3 %4").arg(key, text).arg(subSpace).arg(type);
    }
    // Neither size depends on the widget, and neither query is logged. Both come from the fields
    // below, which a test can change to try other diagram sizes.
    int DiagramWidth(QWidget*) const override { return width; }
    int DiagramHeight(QWidget*) const override { return height; }
    void UnloadUpdateInfo() override { log << "UnloadUpdateInfo"; }
    int width = 3000, height = 2000;
    bool AskUpdateReferences(const QString& q) override {
        log << "AskUpdateReferences " + q;
        return yes;
    }
    // Reports success without changing anything. The old and new names are quoted, so a removal
    // with an empty new name would read as ''.
    bool UpdateReferencesInProject(const QString& o, const QString& n, int kind, const QString& x) override {
        log << QStringLiteral("UpdateReferencesInProject '%1' '%2' %3 '%4'").arg(o, n).arg(kind).arg(x);
        return true;
    }
};

// Editors and target widgets are logged by object name, so a test has to name its widgets to tell
// them apart.
struct FakeSyntax : mainwindow::ISyntaxModule {
    QStringList& log;
    QStringList served = CommandKeys();
    // Handed out by address in PendingDropTexts, so a test can fill it beforehand and see
    // afterwards what the caller changed.
    mainwindow::DropTexts drop;
    explicit FakeSyntax(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    void InitLumivardeKeysets() override { log << "InitLumivardeKeysets"; }
    void SetLumivardeTagDelimiters(const QString& s, const QString& e) override {
        log << "SetLumivardeTagDelimiters " + s + " " + e;
    }
    void SyncDestinations() override { log << "SyncDestinations"; }
    void SyncProfileIdentifiers() override { log << "SyncProfileIdentifiers"; }
    void ReleaseZoomDocuments() override { log << "ReleaseZoomDocuments"; }
    // A null widget reads "none", while a widget without an object name gives an empty text. The
    // two therefore stay distinct in the log.
    static QString name(const QWidget* w) { return w ? w->objectName() : QStringLiteral("none"); }
    // Logs only what follows the last slash, so the entry does not depend on where the folder
    // lies: "/a/b/syntax" gives "syntax". A path ending in a slash would give an empty name. The
    // image list is not logged.
    void InitGroups(const QString& dir, QWidget* editor, commoncontrols::ImageList*) override {
        log << "InitGroups " + dir.section('/', -1) + " " + name(editor);
    }
    // Tells only whether a label was passed, not which one.
    void ActivateAll(QLabel* label) override { log << QStringLiteral("ActivateAll %1").arg(label ? "label" : "none"); }
    void SetGroupStates() override { log << "SetGroupStates"; }
    void AddLinkedEditor(QWidget* e) override { log << "AddLinkedEditor " + name(e); }
    void EnableSystemIdentifiers() override { log << "EnableSystemIdentifiers"; }
    void DisableSystemIdentifiers() override { log << "DisableSystemIdentifiers"; }
    void UseSpansFrom(QWidget* view, QWidget* code) override { log << "UseSpansFrom " + name(view) + " " + name(code); }
    // The colour is written in lower-case hexadecimal without prefix or leading zeros: 255 reads
    // "ff" and 0x00c0c0 reads "c0c0".
    void SetLockColor(QWidget* e, std::uint32_t c) override {
        log << QStringLiteral("SetLockColor %1 %2").arg(name(e)).arg(c, 0, 16);
    }
    void FileSyntaxColoring() override { log << "FileSyntaxColoring"; }
    void EditCompleteCode() override { log << "EditCompleteCode"; }
    void EditIndentOutdent(bool indent) override { log << QStringLiteral("EditIndentOutdent %1").arg(indent); }
    void GoToCodeDefinition() override { log << "GoToCodeDefinition"; }
    void ViewSyntaxColoring() override { log << "ViewSyntaxColoring"; }
    void UnloadSyntaxWindow() override { log << "UnloadSyntaxWindow"; }
    void WizardPublicationScript() override { log << "WizardPublicationScript"; }
    void InsertColor(QWidget* t) override { log << "InsertColor " + name(t); }
    void InsertFont(QWidget* t) override { log << "InsertFont " + name(t); }
    void InsertFormElement(QWidget* t) override { log << "InsertFormElement " + name(t); }
    void InsertTable(QWidget* t) override { log << "InsertTable " + name(t); }
    void InsertGetField(QWidget* t) override { log << "InsertGetField " + name(t); }
    void InsertForEachRecord(QWidget* t) override { log << "InsertForEachRecord " + name(t); }
    void InsertSQL(QWidget* t) override { log << "InsertSQL " + name(t); }
    void InsertStyleTrans(QWidget* t) override { log << "InsertStyleTrans " + name(t); }
    void IfCompletion(int n) override { log << QStringLiteral("IfCompletion %1").arg(n); }
    void IfEmptyCompletion(int n) override { log << QStringLiteral("IfEmptyCompletion %1").arg(n); }
    void GetSetCompletionAttributes(int n) override { log << QStringLiteral("GetSetCompletionAttributes %1").arg(n); }
    void GetSaveDataCompletionAttributes(int n) override {
        log << QStringLiteral("GetSaveDataCompletionAttributes %1").arg(n);
    }
    // Never null. The pointer leads into this object, so it is valid only as long as the fake
    // lives, and repeated calls give the same texts.
    mainwindow::DropTexts* PendingDropTexts() override {
        log << "PendingDropTexts";
        return &drop;
    }
};

// The state queries answer from three plain fields and are not logged. InitDatabases does not set
// `initialized`; the test does that when the code under test should see a ready search.
struct FakeSearch : mainwindow::ISearchReplace {
    QStringList& log;
    QStringList served = CommandKeys();
    bool initialized = false;
    explicit FakeSearch(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    void InitDatabases(lvengine::EngineProject&) override { log << "InitDatabases"; }
    bool Initialized() const override { return initialized; }
    void EndFind() override { log << "EndFind"; }
    void EditFind() override { log << "EditFind"; }
    void EditFindNext() override { log << "EditFindNext"; }
    void EditReplace() override { log << "EditReplace"; }
    void EditUndoReplaceAll() override { log << "EditUndoReplaceAll"; }
    bool SearchResultsShown() const override { return results; }
    void RemoveSearchObject(const QString& key) override { log << "RemoveSearchObject " + key; }
    bool SearchCurrent() const override { return current; }
    // Logs first and throws afterwards, so a failed start still leaves its entry. Any negative id
    // stands for a missing record; 0 and above succeed. This lets a test drive the caller's error
    // handling with, for example, -1.
    void SetStart(int kind, std::int32_t location, std::int32_t id, bool inComment) override {
        log << QStringLiteral("SetStart %1 %2 %3 %4").arg(kind).arg(location).arg(id).arg(inComment);
        if (id < 0) throw platform::Error(64007, QStringLiteral("SetStart"), QStringLiteral("No record with that Id"));
    }
    bool results = false;
    bool current = false;
};

// Holds a count in place of real rows, which is enough for code that deletes while rows remain
// selected.
struct FakeTable : mainwindow::ITableView {
    QStringList& log;
    int selectedRows = 2;
    bool updatable = true;
    int editMode = 0;
    QStringList served = CommandKeys();
    explicit FakeTable(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    void AddDatabase(const QString& n, bool props, const QString& f) override {
        log << QStringLiteral("AddDatabase '%1' %2 '%3'").arg(n).arg(props).arg(f);
    }
    void ShowSearchReplaceTableWizard() override { log << "ShowSearchReplaceTableWizard"; }
    bool HasSelectedRows() const override { return selectedRows > 0; }
    bool Updatable() const override { return updatable; }
    // Lowers the count so that a loop on HasSelectedRows ends: from the default 2 it runs twice
    // and logs two deletions. Without this step such a loop would not stop.
    void DeleteFirstSelectedRow() override {
        log << "DeleteFirstSelectedRow";
        --selectedRows;
    }
    // Answered from the field alone. CancelUpdate does not reset it, so the mode stays until the
    // test changes it.
    int EditMode() const override { return editMode; }
    void CancelUpdate() override { log << "CancelUpdate"; }
};

// Two of the wizards return a text the test prepares; the others only leave their entry.
struct FakeWizards : mainwindow::IProjectWizards {
    QStringList& log;
    QStringList served = CommandKeys();
    // Empty unless the test sets it, and returned for modal and non-modal calls alike.
    QString newProject;
    QString renamed;
    explicit FakeWizards(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    QString MakeNewProject(bool modal) override {
        log << QStringLiteral("MakeNewProject %1").arg(modal);
        return newProject;
    }
    void ShowSynchronizeObjects() override { log << "ShowSynchronizeObjects"; }
    // Returns `renamed` as the outcome of the import. ShowRenamedObjects logs the list it is
    // given, so a test can check that the text was passed on unchanged.
    QString StartImport() override {
        log << "StartImport";
        return renamed;
    }
    void ShowRenamedObjects(const QString& list) override { log << "ShowRenamedObjects " + list; }
    void UnloadRenamedObjects() override { log << "UnloadRenamedObjects"; }
    void ShowFramesetWizard() override { log << "ShowFramesetWizard"; }
};

// Its one command returns nothing, so besides the log and the served keys there is nothing to set
// up.
struct FakeCodeWizards : mainwindow::ICodeWizards {
    QStringList& log;
    QStringList served = CommandKeys();
    explicit FakeCodeWizards(QStringList& l) : log(l) {}
    QStringList ServedKeys() const override { return served; }
    void ShowObjectBrowser() override { log << "ShowObjectBrowser"; }
};

}  // namespace lvtest
