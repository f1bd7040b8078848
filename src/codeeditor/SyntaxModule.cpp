/*
 * Joins the code editor's parts behind one object for the main window. Editor events, menu
 * commands, wizards and drops are passed to helper objects that exist only when a host was given;
 * without one those calls do nothing or return an empty result. Syntax colouring goes to one
 * global manager instead, which works without a host. Widgets arrive as plain QWidget pointers and
 * are converted to an editor's automation face before the manager sees them. InitGroups should
 * come before the settings dialog and the zoom windows, since it stores the pictures and the
 * editor they use.
 */
#include "codeeditor/SyntaxModule.h"

#include "codeeditor/CodeCompletion.h"
#include "codeeditor/CodeDrops.h"
#include "codeeditor/CodeHints.h"
#include "codeeditor/CodeHyperlinks.h"
#include "codeeditor/CodeKeys.h"
#include "codeeditor/CodeTabEvents.h"
#include "codeeditor/CodeWizardLaunchers.h"
#include "codeeditor/WordWrap.h"
#include "codeeditor/frmDocumentZoom.h"
#include "codeeditor/frmSyntax.h"
#include "codeeditor/frmSyntaxSettings.h"
#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/HtmlKeywordCase.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "store/MiscInterfaceFunctions.h"

#include <QApplication>
#include <QPointer>

namespace codeeditor {

namespace {

// One instance is shared by the whole program, so whatever this module registers there has to be
// taken out again by the module itself.
classSyntaxManager& manager() { return classSyntaxManager::Global(); }

// The automation face of an editor control; none for any other widget.
IQuilltext faceOf(QWidget* widget) {
    // The cast gives null for a null widget too. The empty face tests as false, which is how the
    // callers below skip widgets that are not editors.
    auto* editor = qobject_cast<quilltext::CQuilltextCtrl*>(widget);
    return editor ? IQuilltext(editor->dispatch()) : IQuilltext();
}

}  // namespace

// The parts are created together or not at all, so one non-null part means that the others exist
// as well. The hints come first because completion, keys, hyperlinks and drops are each handed a
// reference to them.
SyntaxModule::SyntaxModule(QWidget* mainWindow, SetMenuState setMenuState, mainwindow::ICodeEditorHost* host)
    : QObject(mainWindow), m_main(mainWindow), m_setMenuState(std::move(setMenuState)) {
    if (!host) return;
    m_hints = std::make_unique<CodeHints>(*host);
    m_completion = std::make_unique<CodeCompletion>(*host, *m_hints);
    m_keys = std::make_unique<CodeKeys>(*host, *m_hints);
    m_hyperlinks = std::make_unique<CodeHyperlinks>(*host, *m_hints);
    m_tabEvents = std::make_unique<CodeTabEvents>(*host);
    m_launchers = std::make_unique<CodeWizardLaunchers>(*host);
    m_drops = std::make_unique<CodeDrops>(*host, *m_hints);
}

// The manager is global and not owned here, so editors still linked would otherwise stay
// registered with it after this module is gone.
SyntaxModule::~SyntaxModule() {
    for (const IQuilltext& face : m_linked) manager().RemoveLinkedEditor(face);
}

QStringList SyntaxModule::ServedKeys() const {
    // The two colouring commands need no host and are offered in every case; the rest depends on
    // the parts built by the constructor.
    QStringList keys{QStringLiteral("mnuViewSyntaxColoring"), QStringLiteral("mnuSyntaxColoring")};
    // Testing m_completion also covers m_launchers, used a few lines below without a test of its
    // own, since the constructor makes both or neither. Keep that if the creation of the parts is
    // ever split up.
    if (m_completion) {
        keys << QStringLiteral("mnuEditCompleteCode") << QStringLiteral("mnuEditIndent")
             << QStringLiteral("mnuEditOutdent") << QStringLiteral("mnuViewGoToDefinition");
        for (const auto& item : CodeCompletion::PopupItems()) keys << item.tool;
        keys << m_launchers->ServedKeys();
    }
    if (m_drops)
        for (const QString& key : DropKeys())
            // The table pop-up's wizard entry only while the Database Table wizard is there.
            if (key != QLatin1String("mnuTable3") || m_drops->TableWizardServed()) keys << key;
    return keys;
}

// The dialog belongs to the syntax window while that is visible, otherwise to the main window.
// Formatting is reset only when the dialog returns True, so a False result leaves the colouring as
// it is.
void SyntaxModule::FileSyntaxColoring() {
    QWidget* owner = m_syntaxWindow && m_syntaxWindow->isVisible() ? m_syntaxWindow.data() : m_main;
    if (frmSyntaxSettings::Settings(owner, m_pictures)) manager().ResetFormatting(false);
}

void SyntaxModule::EditCompleteCode() {
    if (m_completion) m_completion->EditCompleteCode();
}
void SyntaxModule::EditIndentOutdent(bool bIndent) {
    if (m_keys) m_keys->EditIndentOutdent(bIndent);
}
void SyntaxModule::GoToCodeDefinition() {
    if (m_hints) m_hints->GoToCodeDefinition();
}
void SyntaxModule::IfCompletion(int n) {
    if (m_completion) m_completion->IfCompletion(n);
}
void SyntaxModule::IfEmptyCompletion(int n) {
    if (m_completion) m_completion->IfEmptyCompletion(n);
}
void SyntaxModule::GetSetCompletionAttributes(int n) {
    if (m_completion) m_completion->GetSetCompletionAttributes(n);
}
void SyntaxModule::GetSaveDataCompletionAttributes(int n) {
    if (m_completion) m_completion->GetSaveDataCompletionAttributes(n);
}
// The key is passed on by reference, so a code that the handler sets to 0 reaches the caller, who
// can tell from it that the key was consumed. KeyPress works the same way.
void SyntaxModule::txtCode_KeyDown(platform::ui::KeyArgs& key) {
    if (m_keys) m_keys->KeyDown(key);
}
void SyntaxModule::txtCode_KeyPress(platform::ui::KeyAsciiArgs& key) {
    if (m_keys) m_keys->KeyPress(key);
}
void SyntaxModule::txtCode_Change() {
    if (m_tabEvents) m_tabEvents->txtCode_Change();
}
void SyntaxModule::txtCode_Click() {
    if (m_tabEvents) m_tabEvents->txtCode_Click();
}
void SyntaxModule::txtCode_GotFocus() {
    if (m_tabEvents) m_tabEvents->txtCode_GotFocus();
}
void SyntaxModule::tabCode_Click() {
    if (m_tabEvents) m_tabEvents->tabCode_Click();
}
void SyntaxModule::tabCode_MouseDown() {
    if (m_tabEvents) m_tabEvents->tabCode_MouseDown();
}
void SyntaxModule::tabCode_DblClick() {
    if (m_tabEvents) m_tabEvents->tabCode_DblClick();
}
void SyntaxModule::tabCode_GotFocus() {
    if (m_tabEvents) m_tabEvents->tabCode_GotFocus();
}
void SyntaxModule::InsertColor(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertColor(objTextbox);
}
void SyntaxModule::InsertFont(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertFont(objTextbox);
}
void SyntaxModule::InsertFormElement(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertFormElement(objTextbox);
}
void SyntaxModule::InsertTable(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertTable(objTextbox);
}
void SyntaxModule::InsertGetField(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertGetField(objTextbox);
}
void SyntaxModule::InsertForEachRecord(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertForEachRecord(objTextbox);
}
void SyntaxModule::InsertSQL(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertSQL(objTextbox);
}
void SyntaxModule::InsertStyleTrans(QWidget* objTextbox) {
    if (m_launchers) m_launchers->InsertStyleTrans(objTextbox);
}
void SyntaxModule::WizardPublicationScript() {
    if (m_launchers) m_launchers->WizardPublicationScript();
}
void SyntaxModule::txtCode_DblClick() {
    if (m_tabEvents) m_tabEvents->txtCode_DblClick();
}
void SyntaxModule::txtCode_MouseDown(int button) {
    if (m_tabEvents) m_tabEvents->txtCode_MouseDown(button);
}
void SyntaxModule::txtCode_MouseUp(int button) {
    if (m_tabEvents) m_tabEvents->txtCode_MouseUp(button);
}
// Null without a host, so callers must test it. Otherwise it is the address of the object that
// texts() refers to, not a copy: changes made through it are seen by the drop handling.
mainwindow::DropTexts* SyntaxModule::PendingDropTexts() { return m_drops ? &m_drops->texts() : nullptr; }
bool SyntaxModule::txtCode_DragOver(const platform::ui::PayloadDrag& drag) {
    // False without a host, the same answer as for a payload that the drop handler does not
    // accept.
    return m_drops && m_drops->txtCode_DragOver(drag);
}
void SyntaxModule::txtCode_DragDrop(const platform::ui::PayloadDrag& drag) {
    if (m_drops) m_drops->txtCode_DragDrop(drag);
}
bool SyntaxModule::tabCode_DragOver(const platform::ui::PayloadDrag& drag) {
    return m_drops && m_drops->tabCode_DragOver(drag);
}
QString SyntaxModule::GetDropComponent(const QString& sName, bool bComment, const QString& sNodeKey) {
    return m_drops ? m_drops->GetDropComponent(sName, bComment, sNodeKey) : QString();
}
void SyntaxModule::ProcessHyperlinkClick(QWidget* reText, const QString& sTag) {
    if (m_hyperlinks) m_hyperlinks->ProcessHyperlinkClick(reText, sTag);
}

// The window is created on the first call and reused while the pointer to it holds. Its first
// callback sets the menu item's state to 0, its second opens the settings dialog. Both capture
// this module, so the window must not call them after the module has been destroyed.
void SyntaxModule::ViewSyntaxColoring() {
    if (!m_syntaxWindow)
        m_syntaxWindow = new frmSyntax(
            m_main,
            [this] {
                if (m_setMenuState) m_setMenuState(QStringLiteral("mnuViewSyntaxColoring"), 0);
            },
            [this] { FileSyntaxColoring(); });
    m_syntaxWindow->show();
    // Showing a window that is already visible does not bring it forward, so it is raised as well.
    m_syntaxWindow->raise();
}

void SyntaxModule::UnloadSyntaxWindow() {
    // Does nothing when the window was never opened.
    if (m_syntaxWindow) m_syntaxWindow->close();
}

QWidget* SyntaxModule::syntaxWindow() const { return m_syntaxWindow.data(); }

// The pictures and the widget are stored even if the widget is not an editor control; only the
// manager's set-up is skipped then. FileSyntaxColoring later reads the pictures and ZoomDocument
// the widget.
void SyntaxModule::InitGroups(const QString& sDir, QWidget* reQuilltext, commoncontrols::ImageList* imlImages) {
    const IQuilltext editor = faceOf(reQuilltext);
    m_pictures = imlImages;
    m_codeEditor = reQuilltext;
    if (editor) manager().InitGroups(sDir, editor, imlImages);
}

void SyntaxModule::ActivateAll(QLabel* objStatusLabel) {
    // Skipped while the manager has no editor to work on, so an early call is harmless but is not
    // made up for later. SetGroupStates keeps to the same condition.
    if (manager().reEditor) manager().ActivateAll(objStatusLabel);
}

void SyntaxModule::SetGroupStates() {
    if (manager().reEditor) manager().SetGroupStates();
}

// Each link is recorded here as well as in the manager, because the destructor walks m_linked to
// undo them. Widgets that are not editor controls are ignored.
void SyntaxModule::AddLinkedEditor(QWidget* editor) {
    if (const IQuilltext face = faceOf(editor)) {
        manager().AddLinkedEditor(face);
        m_linked.push_back(face);
    }
}

void SyntaxModule::RemoveLinkedEditor(QWidget* editor) {
    if (const IQuilltext face = faceOf(editor)) {
        manager().RemoveLinkedEditor(face);
        // Faces are compared with sameAs because faceOf builds a new one at each call. Every match
        // goes, so an editor that was added twice leaves no entry behind for the destructor.
        std::erase_if(m_linked, [&](const IQuilltext& f) { return f.sameAs(face); });
    }
}

void SyntaxModule::EnableSystemIdentifiers() { manager().EnableSystemIdentifiers(); }

void SyntaxModule::DisableSystemIdentifiers() { manager().DisableSystemIdentifiers(); }

// The view is the one that changes: it takes over the spans of the code editor. Both have to be
// editor controls, otherwise nothing happens.
void SyntaxModule::UseSpansFrom(QWidget* view, QWidget* codeEditor) {
    const IQuilltext target = faceOf(view);
    const IQuilltext source = faceOf(codeEditor);
    if (target && source) target.UseSpansFrom(source);
}

void SyntaxModule::SetLockColor(QWidget* editor, std::uint32_t color) {
    // The face takes a signed number, and the cast keeps the bits: 0x00FF0000 stays 16711680,
    // while 0xFFFFFFFF becomes -1.
    if (const IQuilltext face = faceOf(editor)) face.setLockColor(static_cast<std::int32_t>(color));
}

void SyntaxModule::InitLumivardeKeysets() { manager().InitLumivardeKeysets(); }

void SyntaxModule::SetLumivardeTagDelimiters(const QString& sStart, const QString& sEnd) {
    manager().SetLumivardeTagDelimiters(sStart, sEnd);
}

// This and SyncProfileIdentifiers go to the shared interface functions, not directly to the
// manager.
void SyntaxModule::SyncDestinations() { MiscInterfaceFunctions::SyncDestinations(); }

void SyntaxModule::SyncProfileIdentifiers() { MiscInterfaceFunctions::SyncProfileIdentifiers(); }

// Closes every visible, non-modal top-level window except the main one, whatever its class, so it
// reaches further than the zoom windows. Pop-ups and tool tips are left out.
void SyntaxModule::ReleaseZoomDocuments() {
    // Every other window, the most recently made first, until the main window is alone.
    QList<QPointer<QWidget>> windows;
    // The windows are collected before any is closed, because closing changes the set of top-level
    // widgets. Prepending reverses the order: A, B, C is closed as C, B, A.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_main && w->isVisible() && !w->isModal() && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip)
            windows.prepend(w);
    // Closing one window may delete another that is still in the list. The QPointer then reads as
    // null and the entry is skipped instead of being used after deletion.
    for (const auto& w : windows)
        if (w) w->close();
}

// The editor handed over is the one stored by InitGroups. It is null when InitGroups has not run
// or was given a widget of another class, so the zoom window has to accept null there.
void SyntaxModule::ZoomDocument(const QString& sText, const QString& sFile, bool bHighLight, int lStart, int lLen,
                                bool bOnTop, QWidget* objForm, bool bDocumentWordWrap) {
    frmDocumentZoom::ZoomDocument(sText, sFile, bHighLight, lStart, lLen, bOnTop, objForm,
                                  qobject_cast<quilltext::CQuilltextCtrl*>(m_codeEditor.data()),
                                  bDocumentWordWrap);
}

QString SyntaxModule::WordWrap(const QString& sCode, int& lWidth, bool bBreakOnlyAtSpace) const {
    // The namespace has to be written out: inside the class the plain name finds this method,
    // which would then call itself. The width is a reference all the way through, so a value
    // changed by the function reaches the caller.
    return codeeditor::WordWrap(sCode, lWidth, bBreakOnlyAtSpace);
}

QString SyntaxModule::ApplyHTMLKeywordCase(const QString& sWord) const { return GlobalRoutines::ApplyHTMLKeywordCase(sWord); }

void SyntaxModule::ResetLumivardeKeysets() { manager().ResetLumivardeKeysets(); }

// From here to ModifyParameter the calls keep the manager's lists of names in step with the
// project. They go straight to the manager without testing for a host or an editor, and the caller
// has to report each addition, change and removal.
void SyntaxModule::AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate,
                                     bool bServerScript, std::int32_t lId) {
    manager().AddTemplateScript(sName, sDescription, bTemplate, bServerScript, lId);
}

// A rename needs both names, so the caller must keep the old one until this call. The other values
// are passed in full, not just those that changed; the Modify calls for components, resources and
// databases follow the same pattern.
void SyntaxModule::ModifyTemplateScript(const QString& sOldName, const QString& sNewName, const QString& sDescription,
                                        bool bTemplate, bool bServerScript, std::int32_t lId) {
    manager().ModifyTemplateScript(sOldName, sNewName, sDescription, bTemplate, bServerScript, lId);
}

void SyntaxModule::RemoveTemplate(const QString& sName, bool bTemplate) { manager().RemoveTemplate(sName, bTemplate); }

void SyntaxModule::AddComponent(const QString& sName, bool bExternal, const QString& sParameters,
                                const QString& sDescription, std::int32_t lId) {
    manager().AddComponent(sName, bExternal, sParameters, sDescription, lId);
}

void SyntaxModule::ModifyComponent(const QString& sOldName, const QString& sNewName, bool bExternal,
                                   const QString& sParameters, const QString& sDescription, std::int32_t lId) {
    manager().ModifyComponent(sOldName, sNewName, bExternal, sParameters, sDescription, lId);
}

void SyntaxModule::RemoveComponent(const QString& sName) { manager().RemoveComponent(sName); }

void SyntaxModule::AddResource(const QString& sName, bool bLinked, std::int32_t lId) {
    manager().AddResource(sName, bLinked, lId);
}

void SyntaxModule::ModifyResource(const QString& sOldName, const QString& sNewName, bool bLinked, std::int32_t lId) {
    manager().ModifyResource(sOldName, sNewName, bLinked, lId);
}

void SyntaxModule::RemoveResource(const QString& sName) { manager().RemoveResource(sName); }

void SyntaxModule::AddDatabase(const QString& sName, bool bODBC, std::int32_t lId) {
    manager().AddDatabase(sName, bODBC, lId);
}

void SyntaxModule::ModifyDatabase(const QString& sOldName, const QString& sNewName, bool bODBC, std::int32_t lId) {
    manager().ModifyDatabase(sOldName, sNewName, bODBC, lId);
}

void SyntaxModule::RemoveDatabase(const QString& sName) { manager().RemoveDatabase(sName); }

void SyntaxModule::AddParameters(const QString& sParameters) { manager().AddParameters(sParameters); }

void SyntaxModule::AddParameter(const lvengine::ParameterDefinition& objParam) { manager().AddParameter(objParam); }

void SyntaxModule::RemoveParameter(const QString& sName) { manager().RemoveParameter(sName); }

// The old parameter is given by name only, the new one as a whole definition that carries its own
// name.
void SyntaxModule::ModifyParameter(const QString& sOldParam, const lvengine::ParameterDefinition& objNewParam) {
    manager().ModifyParameter(sOldParam, objNewParam);
}

// Like the Sync calls, this goes through the shared interface functions and not directly to the
// manager.
void SyntaxModule::ApplyDefaultSyntax(std::int32_t lDefaultSyntax) {
    MiscInterfaceFunctions::ApplyDefaultSyntax(lDefaultSyntax);
}

}  // namespace codeeditor
