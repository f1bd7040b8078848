/*
 * Plays the main window for the tree. Calls about menus end as on or off values in tools, where
 * the latest one wins; most other requests are appended to calls as text; questions are answered
 * from public fields that a test sets beforehand. The fake acts on little by itself: a granted
 * release ends the use of the object, and a replaced code selection becomes the current one. A
 * test therefore sets the answers, drives the tree and then reads tools, calls and the counters.
 */
#pragma once
// The window around the tree in tests: it keeps every tool's state, applies the fixed tool
// groups as the main window does, and records what the tree asked of it.
#include "tree/ITreeHost.h"

#include <QMap>
#include <QStringList>

namespace lvtest {

class FakeTreeHost : public tree::ITreeHost {
public:
    // A tool has no entry until something switches it. As value() gives false for a missing key,
    // use contains() to tell a disabled tool from an untouched one.
    QMap<QString, bool> tools;
    // One list for all kinds of requests, so the order between them can be checked too.
    QStringList calls;
    // Returned by EngineRunning; true makes the tree behave as during publishing, for example by
    // refusing drags.
    bool running = false;
    bool backupSucceeds = true;
    int backups = 0;
    // False plays a user who keeps the object open: the release fails and objectInUse stays true.
    bool releaseAnswer = true;
    bool objectInUse = false;
    QString objectInUseKey;
    bool releaseDatabaseAnswer = true;
    std::int32_t lastGauge = 0;

    void EnableMenu(const QString& sId, bool bState) override { tools[sId] = bState; }
    // The ids are plain literals, read as Latin-1. Tools not named keep their state.
    void set(std::initializer_list<const char*> ids, bool on) {
        for (const char* id : ids) tools[QString::fromLatin1(id)] = on;
    }
    void DisableWizards(bool) override { set({"mnuWizardFont", "mnuWizardTable"}, false); }
    void DisableParamButtons() override {
        set({"mnuEditUnlockEditPane", "mnuInsertParameter", "mnuEditPaste", "mnuEditDeleteParameter", "mnuEditDelete",
             "mnuEditCut", "mnuEditParameterProperties"},
            false);
    }
    // Back to the idle state: everything for stepping and stopping goes off, and publishing can be
    // started again.
    void DisableGenerate() override {
        set({"mnuDebugStepInto", "mnuDebugStepOver", "mnuDebugBreakpoint", "mnuDebugClearBreakpoints", "mnuPublishStop",
             "mnuPublishPause"},
            false);
        set({"mnuPublishPublish"}, true);
    }
    // The groups are applied one after the other, so a tool named twice would keep the later
    // value.
    void EnableResourceButtons() override {
        set({"mnuEditResetResourceHeightAndWidth", "mnuInsertFolder", "mnuFileExportResource", "mnuEditProperties"},
            true);
        set({"mnuInsertParameter"}, false);
        set({"mnuFileReleaseCurrent", "mnuFileReleaseWithoutSave", "mnuFileSaveCurrentObject"}, true);
        DisableWizards(false);
        set({"mnuViewRelationships"}, true);
        set({"mnuEditCopy", "mnuEditPaste", "mnuEditSaveAsComponent"}, false);
    }
    // Takes back just these two of the tools that EnableResourceButtons switches on; the others
    // stay on until another call changes them.
    void DisableResourceButtons() override {
        set({"mnuEditResetResourceHeightAndWidth", "mnuFileExportResource"}, false);
    }
    void EnablePublishAgain() override { calls << "EnablePublishAgain"; }
    void EnableCopyPaste(const QString&) override {
        // An empty clipboard: paste off; copy for objects and template, script and component folders.
        set({"mnuEditPaste", "mnuEditCut"}, false);
        // Noted as well, since the tools alone may look the same before and after the call.
        calls << "EnableCopyPaste";
    }
    void EnableCopyPasteList() override { calls << "EnableCopyPasteList"; }
    void EnableTemplateTextButtons() override { calls << "EnableTemplateTextButtons"; }
    void DisableFormattingButtons() override { set({"mnuFormatBold", "mnuFormatItalic", "mnuFormatUnderline"}, false); }
    // On and off are told apart, so a test can check that each "redraw off" is followed by a
    // "redraw on".
    void SetToolbarRedraw(bool on) override { calls << (on ? "redraw on" : "redraw off"); }
    // The value is read and not changed, although it comes by reference.
    void SetLoadingGauge(std::int32_t& v) override { lastGauge = v; }
    void CloseStartupScreens() override { calls << "CloseStartupScreens"; }
    // Attempts are counted, failed ones included.
    bool BackupProject(bool) override {
        ++backups;
        return backupSucceeds;
    }
    void ClearPanel(const QString& k) override { calls << "ClearPanel " + k; }
    void FocusCodeEditor() override { calls << "FocusCodeEditor"; }
    // There is no engine behind the fake, even while EngineRunning says true, so code that uses
    // the pointer has to allow for null.
    lvengine::EngineTemplates* Engine() const override { return nullptr; }
    bool EngineRunning() const override { return running; }
    bool ObjectInUse() const override { return objectInUse; }
    QString ObjectInUseKey() const override { return objectInUseKey; }
    // The request is noted before the answer is looked at, so a refused release shows up too.
    bool ReleaseCurrentObject(bool, bool) override {
        calls << "ReleaseCurrentObject";
        if (releaseAnswer) objectInUse = false;
        return releaseAnswer;
    }
    bool ReleaseDatabase() override { return releaseDatabaseAnswer; }
    // With bDebug false the stepping and breakpoint tools go off, with true they come on; the
    // publish tools are the same either way.
    void SetRunningButtons(int, bool bDebug) override {
        set({"mnuPublishPublish"}, true);
        set({"mnuPublishPause", "mnuPublishStop"}, false);
        set({"mnuDebugStepInto", "mnuDebugStepOver"}, bDebug);
        set({"mnuDebugBreakpoint", "mnuDebugClearBreakpoints"}, bDebug);
    }
    void PutInterfaceInPublishMode() override { calls << "PutInterfaceInPublishMode"; }
    // The four Add calls share the prefix "syntax ", so the entry tells the name but not the kind:
    // a table named Orders would read like a template named Orders.
    void AddTemplateScript(const QString& n, const QString&, bool, bool, std::int32_t) override { calls << "syntax " + n; }
    void AddComponent(const QString& n, bool, const QString&, const QString&, std::int32_t) override {
        calls << "syntax " + n;
    }
    void AddResource(const QString& n, bool, std::int32_t) override { calls << "syntax " + n; }
    void AddDatabase(const QString& n, bool, std::int32_t) override { calls << "syntax " + n; }
    void RemoveTemplate(const QString& n, bool) override { calls << "unsyntax " + n; }
    // Old name first: renaming A to B is noted as "modify A B", with the same text for all four
    // kinds.
    void ModifyTemplateScript(const QString& o, const QString& n, const QString&, bool, bool, std::int32_t) override {
        calls << "modify " + o + " " + n;
    }
    void ModifyComponent(const QString& o, const QString& n, bool, const QString&, const QString&, std::int32_t) override {
        calls << "modify " + o + " " + n;
    }
    void ModifyResource(const QString& o, const QString& n, bool, std::int32_t) override { calls << "modify " + o + " " + n; }
    void ModifyDatabase(const QString& o, const QString& n, bool, std::int32_t) override { calls << "modify " + o + " " + n; }

    // Taking the selected object into use, and the reference question's answer; each rewrite
    // asked for is "old new kind".
    bool useAnswer = true;
    bool referencesAnswer = true;
    QStringList references;
    bool UseSelectedObject(int) override {
        calls << "UseSelectedObject";
        return useAnswer;
    }
    bool AskUpdateReferences(const QString&) override {
        calls << "AskUpdateReferences";
        return referencesAnswer;
    }
    // Kept out of calls so that rewrites can be compared as a list: renaming A to B with kind 2
    // adds "A B 2". It reports success each time.
    bool UpdateReferencesInProject(const QString& o, const QString& n, int kind) override {
        references << QStringLiteral("%1 %2 %3").arg(o, n).arg(kind);
        return true;
    }
    void RemoveComponent(const QString& n) override { calls << "unsyntax " + n; }
    void RemoveResource(const QString& n) override { calls << "unsyntax " + n; }

    // The answers of "Delete Object", in order; none left answers Cancel.
    QList<bool> confirmAnswers;
    // The answers are used up: with true and false scripted, the first delete goes ahead, the
    // second is cancelled, and so is a third, because the list is empty by then. The emptiness
    // check comes first, as takeFirst needs an element.
    bool ConfirmDeleteObject() override {
        calls << "ConfirmDeleteObject";
        return !confirmAnswers.isEmpty() && confirmAnswers.takeFirst();
    }
    // Shares backupSucceeds with BackupProject but leaves the backups counter alone; this one is
    // seen in calls.
    bool FileBackupProject() override {
        calls << "FileBackupProject";
        return backupSucceeds;
    }
    void EditRefresh() override { calls << "EditRefresh"; }

    // The code editor's selection; a replacement is recorded and becomes the selection.
    QString selection;
    void SetPaneTitle(const QString& caption, const QString& image) override { calls << "title " + caption + " " + image; }
    QString CodeSelection() const override { return selection; }
    // Keeping the text lets a following CodeSelection return what was just put in, as an editor
    // would.
    void ReplaceCodeSelection(const QString& text) override {
        calls << "replace " + text;
        selection = text;
    }
    void ApplyDefaultSyntax(std::int32_t syntax) override { calls << QStringLiteral("default syntax %1").arg(syntax); }
    void SyncDestinations() override { calls << "SyncDestinations"; }
};

}  // namespace lvtest
