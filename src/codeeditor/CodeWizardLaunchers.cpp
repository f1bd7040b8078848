/*
 * Runs the code wizards for the editor. A launcher asks the host for the wizard subsystem, which
 * may be null, turns the passed widget into an editor control, runs the wizard and hands its text
 * to one shared insert helper. An empty text stands for a cancelled wizard throughout, so
 * cancelling leaves the code as it was. The database launchers also check the project's databases
 * first, and the publication script works on the host's own editor after releasing the object in
 * use.
 */
#include "codeeditor/CodeWizardLaunchers.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "mainwindow/ICodeWizards.h"
#include "mainwindow/IDatabaseWizards.h"
#include "mainwindow/IProjectWizards.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"

#include <functional>
#include <initializer_list>

namespace codeeditor {

namespace {

// The launchers' keys that the wizards' subsystem serves.
void addServed(QStringList& keys, const mainwindow::ISeam* seam, std::initializer_list<const char*> launchers) {
    // A null subsystem adds no keys, so its launchers are simply not offered.
    if (!seam) return;
    for (const char* key : launchers)
        if (seam->Serves(QLatin1String(key))) keys << QLatin1String(key);
}

// Null for a null widget or for one of another class; the helpers below accept that null.
quilltext::CQuilltextCtrl* editorOf(QWidget* objTextbox) { return qobject_cast<quilltext::CQuilltextCtrl*>(objTextbox); }

void focus(quilltext::CQuilltextCtrl* editor) {
    if (editor) editor->setFocus();
}

// A wizard's text replaces the selection, the caret after it.
void insert(quilltext::CQuilltextCtrl* editor, const QString& text) {
    // Stopping on an empty text matters: setting it as the selected text would delete what the
    // user had selected when the wizard was cancelled.
    if (text.isEmpty() || !editor) return;
    editor->setFocus();
    editor->setSelText(text);
}

// A wizard that fails counts as cancelled.
QString run(const std::function<QString()>& wizard) {
    // The empty string returned after an exception makes insert do nothing, and the launcher still
    // goes on to its focus call.
    try {
        return wizard();
    } catch (...) {
        return {};
    }
}

// The project has a content database; otherwise the user is told so.
bool databaseExists() {
    // No project, no database recordset and an empty recordset all lead to the same message and
    // False.
    auto& project = GlobalRoutines::objProject();
    const auto databases = project ? project->Databases() : nullptr;
    if (databases && !modShared::IsRecordsetEmpty(*databases)) return true;
    platform::ui::MsgBox(QStringLiteral("No database exists yet in this project."), platform::ui::mb::Information,
                         platform::ui::ProductTitle());
    return false;
}

}  // namespace

// Asks the subsystems anew at each call, so the result follows what the host offers at that
// moment. The order is code, database, then project wizards.
QStringList CodeWizardLaunchers::ServedKeys() const {
    QStringList keys;
    addServed(keys, m_host.CodeWizards(),
              {"mnuWizardColor", "mnuWizardFont", "mnuWizardFormElement", "mnuWizardTable", "mnuWizardStyleTrans"});
    addServed(keys, m_host.DatabaseWizards(),
              {"mnuWizardDatabaseLookup", "mnuWizardDatabaseTable", "mnuWizardSQLQuery"});
    addServed(keys, m_host.ProjectWizards(), {"mnuWizardPublicationScript"});
    return keys;
}

void CodeWizardLaunchers::InsertColor(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    mainwindow::ICodeWizards* wizards = m_host.CodeWizards();
    if (!wizards) return;
    // The wizard gives its result through reference arguments; only the text is used and the
    // number is dropped. If it throws, run discards whatever sColor held by then.
    insert(editor, run([&] {
               QString sColor;
               std::int32_t lClr = 0;
               wizards->StartColorWizard(sColor, lClr, true);
               return sColor;
           }));
    focus(editor);
}

void CodeWizardLaunchers::InsertFont(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    mainwindow::ICodeWizards* wizards = m_host.CodeWizards();
    if (!wizards) return;
    // This wizard returns two texts, so it has its own try block instead of run. Clearing sStart
    // alone is enough to cancel, because the insertion below depends on sStart and ignores sEnd
    // without it.
    QString sStart;
    QString sEnd;
    try {
        wizards->StartFontWizard(sStart, sEnd);
    } catch (...) {
        sStart.clear();
    }
    // The selection is read before insert replaces it. With start "[", end "]" and "abc" selected,
    // "[abc]" takes the place of "abc"; with nothing selected, "[]" goes in at the caret.
    if (!sStart.isEmpty() && editor) insert(editor, sStart + editor->SelText() + sEnd);
    focus(editor);
}

void CodeWizardLaunchers::InsertFormElement(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    if (mainwindow::ICodeWizards* wizards = m_host.CodeWizards())
        insert(editor, run([&] { return wizards->GetFormElement(); }));
    focus(editor);
}

void CodeWizardLaunchers::InsertTable(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    if (mainwindow::ICodeWizards* wizards = m_host.CodeWizards())
        insert(editor, run([&] { return wizards->StartTableWizard(); }));
    focus(editor);
}

void CodeWizardLaunchers::InsertStyleTrans(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    mainwindow::ICodeWizards* wizards = m_host.CodeWizards();
    if (!wizards) return;
    // A failure of this wizard ends the launcher.
    insert(editor, wizards->GetStyleTranslationCode());
    focus(editor);
}

void CodeWizardLaunchers::InsertGetField(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    mainwindow::IDatabaseWizards* wizards = m_host.DatabaseWizards();
    // The wizard is tested first, so the message about a missing database appears only when there
    // is a wizard that could have run.
    if (wizards && databaseExists()) insert(editor, run([&] { return wizards->ConstructDatabaseLookup(); }));
    focus(editor);
}

void CodeWizardLaunchers::InsertForEachRecord(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    mainwindow::IDatabaseWizards* wizards = m_host.DatabaseWizards();
    if (!wizards) return;
    // The database and the table are chosen in the wizard; a failure of it ends the launcher.
    if (databaseExists()) insert(editor, wizards->StartForEachRecord(QString(), QString()));
    focus(editor);
}

void CodeWizardLaunchers::InsertSQL(QWidget* objTextbox) {
    auto* editor = editorOf(objTextbox);
    mainwindow::IDatabaseWizards* wizards = m_host.DatabaseWizards();
    if (wizards && databaseExists()) insert(editor, run([&] { return wizards->StartSQLWizard(); }));
    focus(editor);
}

void CodeWizardLaunchers::WizardPublicationScript() {
    mainwindow::IProjectWizards* wizards = m_host.ProjectWizards();
    if (!wizards) return;
    // When an object is in use and its release is refused, the launcher ends before the wizard
    // opens, leaving the editor and the object untouched.
    if (m_host.ObjectInUse() && !m_host.ReleaseCurrentObject(false, true)) return;
    // Called without run, so an exception here leaves the launcher and nothing is inserted.
    const QString text = wizards->ConstructPublicationScript();
    quilltext::CQuilltextCtrl* txtCode = m_host.CodeEditorControl();
    insert(txtCode, text);
    // Insert leaves the focus alone when the text is empty, so it is set here as well, but only on
    // a visible editor.
    if (txtCode && txtCode->isVisible()) txtCode->setFocus();
}

}  // namespace codeeditor
