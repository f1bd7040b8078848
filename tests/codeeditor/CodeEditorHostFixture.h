/*
 * Drives editor commands against plain recorded state in place of a window. SetUp copies the
 * sample project into a temporary home, opens it through the global project pointer, creates the
 * global settings and hands the editor to the host. A test then sets the host's public fields,
 * runs a command, and reads back the text, the recorded calls or the use requests. The project and
 * settings are globals that the commands read too, so TearDown closes and clears them after each
 * test. A derived fixture that overrides SetUp or TearDown has to call the base versions as well.
 */
#pragma once
// The code editor's commands without the main window: a real editor control, a copy of
// HelloWorld open as the project, and a host that records what the commands ask of the
// window (taking the object into use, pop-ups) and answers as each test sets it.
#include "codeeditor/CodeHints.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <functional>
#include <gtest/gtest.h>

namespace lvtest {

// Queries answer from the public fields below and requests are recorded. Some requests also change
// a field, so a command that asks again sees the new state.
class RecordingHost : public mainwindow::ICodeEditorHost {
public:
    quilltext::CQuilltextCtrl* CodeEditorControl() const override { return editor; }
    QWidget* HostWindow() const override { return nullptr; }
    bool ObjectInUse() const override { return inUse; }
    // The request is recorded even when it is refused. Refusal needs both canUse and inUse to be
    // false: an object already in use stays so and the answer is true.
    bool UseSelectedObject(int eUnlockObject) override {
        useCalls << eUnlockObject;
        if (canUse) inUse = true;
        return inUse;
    }
    int SelectedSubSpace() const override { return subSpace; }
    int ShowingCodeTab() const override { return codeTab; }
    bool PublicationRunning() const override { return running; }
    bool AltKeyDown() const override { return alt; }
    void ClearAltKeyDown() override { alt = false; }
    // The id and position are stored before onPopup runs, so the callback can already read them.
    // The call returns after the callback, which lets the caller act on a choice made inside it.
    void ShowPopupMenu(const QString& sId, int x, int y) override {
        popups << sId;
        popupAt = {x, y};
        if (onPopup) onPopup(sId);
    }
    // Different x and y values make an exchange of the two coordinates visible in popupAt.
    QPoint CodeEditorOriginTwips() const override { return {1000, 2000}; }
    bool CodeEditorActive() const override { return active; }
    // The flags are written as digits: key dbId=1 with focus true and selected false gives
    // "ClickSelectedNode dbId=1 1 0".
    void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) override {
        calls << QStringLiteral("ClickSelectedNode %1 %2 %3").arg(sKey).arg(bCodeFocus).arg(bSelected);
    }
    void OpenParameterProperties(const QString& sKey) override { calls << "OpenParameterProperties " + sKey; }
    void EnableTemplateTextButtons() override { calls << "EnableTemplateTextButtons"; }
    void ShowProjectSettings(int lMode, const QString& sIdentifier) override {
        calls << QStringLiteral("ShowProjectSettings %1 %2").arg(lMode).arg(sIdentifier);
    }
    QString CodeTag() const override { return codeTag; }
    bool SearchResultsShown() const override { return searchResults; }
    void RemoveSearchObject(const QString& sKey) override { calls << "RemoveSearchObject " + sKey; }
    bool CodeTabMouseActivated() const override { return tabActivated; }
    void SetCodeTabMouseActivated() override { tabActivated = true; }
    void FocusCommentsBox() override { calls << "FocusCommentsBox"; }
    // A refusal is recorded too and leaves inUse as it was; the flags passed in have no effect on
    // the answer.
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) override {
        calls << QStringLiteral("ReleaseCurrentObject %1 %2").arg(bKeepOpen).arg(bSave);
        if (canRelease) inUse = false;
        return canRelease;
    }
    mainwindow::ICodeWizards* CodeWizards() const override { return codeWizards; }
    mainwindow::IDatabaseWizards* DatabaseWizards() const override { return databaseWizards; }
    mainwindow::IProjectWizards* ProjectWizards() const override { return projectWizards; }

    // A key that a test has not entered in nodeTypes answers 4.
    int NodeType(const QString& sKey) const override { return nodeTypes.value(sKey, 4); }
    void SelectCurrentNode() override { calls << "SelectCurrentNode"; }
    void EndDrag() override { calls << "EndDrag"; }
    // Tool changes are kept by id and not in calls, so a later value replaces an earlier one and
    // their order is not recorded.
    void SetToolVisible(const QString& sId, bool bVisible) override { toolVisible[sId] = bVisible; }
    void SetToolCaption(const QString& sId, const QString& sCaption) override { toolCaption[sId] = sCaption; }

    // Not owned. The test or fixture that sets it must keep the control alive for as long as
    // commands use this host.
    quilltext::CQuilltextCtrl* editor = nullptr;
    QHash<QString, int> nodeTypes;
    QHash<QString, bool> toolVisible;
    QHash<QString, QString> toolCaption;
    // In use from the start, so a test about something else needs no preparation; tests of taking
    // into use set it to false first.
    bool inUse = true;
    bool canUse = true;
    // One entry for each request, holding its eUnlockObject argument. An empty list shows that the
    // command did not ask at all.
    QList<int> useCalls;
    int subSpace = 0;
    int codeTab = 0;
    bool running = false;
    bool alt = false;
    bool active = true;
    QString codeTag = QStringLiteral("tId=3");
    bool searchResults = false;
    bool tabActivated = false;
    bool canRelease = true;
    mainwindow::ICodeWizards* codeWizards = nullptr;
    mainwindow::IDatabaseWizards* databaseWizards = nullptr;
    mainwindow::IProjectWizards* projectWizards = nullptr;
    QStringList popups;
    // The tree, pane and settings calls, in order.
    QStringList calls;
    QPoint popupAt;
    // Runs while the pop-up is shown, as a click on one of its items would.
    std::function<void(const QString&)> onPopup;
};

class CodeEditorHostFixture : public ::testing::Test {
protected:
    // The order matters: the project object must exist before it can open the file, and the host
    // gets its editor last. A failed assertion leaves this method only, not a derived SetUp that
    // called it.
    void SetUp() override {
        const QString file = home.path() + QStringLiteral("/HelloWorld.lmd");
        ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/HelloWorld.lmd"), file));
        // QFile::copy carries the permissions over, so a read-only sample would give a read-only
        // project. Owner write access is added before the project is opened.
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        GlobalRoutines::objProject()->OpenProject(vellumkit::VellumFileName(file));
        ASSERT_TRUE(GlobalRoutines::objProject()->IsOpen());
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        host.editor = &editor;
    }
    // The project is closed while its object still exists, and then the pointer is dropped.
    void TearDown() override {
        GlobalRoutines::objProject()->CloseProject();
        GlobalRoutines::objProject().reset();
        objApplicationSettings.reset();
    }
    lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
    // The help files the hints open, as "file command context key", go to the list.
    static void recordHelp(codeeditor::CodeHints& hints, QStringList& list) {
        // The list is captured by reference and must outlive the hints' use of it. An empty key
        // still leaves the last separator, as in "lumivarde.hlp 1 117 " with its final blank.
        hints.setHelpOpenerForTests([&list](const QString& file, int command, int context, const QString& key) {
            list << QStringLiteral("%1 %2 %3 %4").arg(file).arg(command).arg(context).arg(key);
        });
    }
    // The text with "|" standing for the caret.
    void type(const QString& textWithCaret) {
        // The text must contain a bar, and the first one is taken as the mark: "a|b" sets "ab"
        // with the caret at 1.
        const qsizetype caret = textWithCaret.indexOf(QLatin1Char('|'));
        QString text = textWithCaret;
        text.remove(caret, 1);
        editor.setText(text);
        editor.setSelStart(int(caret));
    }
    // The editor's text with "|" at the caret.
    QString shown() const {
        // Only the start position is marked, so the length of a selection does not show here.
        QString text = editor.Text();
        text.insert(editor.SelStart(), QLatin1Char('|'));
        return text;
    }

    // Members are destroyed in reverse order: the host goes before the editor it points to, and
    // the temporary home goes last, after everything that may use files in it.
    TempHome home;
    ScopedInteraction interaction;
    quilltext::CQuilltextCtrl editor;
    RecordingHost host;
};

}  // namespace lvtest
