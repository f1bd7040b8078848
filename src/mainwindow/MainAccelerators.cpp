#include "mainwindow/MainAccelerators.h"

#include "platform/toolbars/ToolBarManager.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>

namespace mainwindow::MainAccelerators {

namespace {

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

// Only shown: the key preview handles Alt+Enter by the focused control.
const QString kProperties = QStringLiteral("mnuEditProperties");

}  // namespace

const std::vector<Accelerator>& Table() {
    static const std::vector<Accelerator> table = {
        {QStringLiteral("mnuFileOpenProject"), keys(Qt::CTRL | Qt::Key_O)},
        // In a comments box the command is the box's bold.
        {QStringLiteral("mnuFileBackupProject"), keys(Qt::CTRL | Qt::Key_B)},
        {QStringLiteral("mnuFileSaveCurrentObject"), keys(Qt::CTRL | Qt::Key_S)},
        {QStringLiteral("mnuEditDelete"), keys(Qt::Key_Delete)},
        {QStringLiteral("mnuEditRename"), keys(Qt::Key_F2)},
        {QStringLiteral("mnuEditFind"), keys(Qt::CTRL | Qt::Key_F)},
        {QStringLiteral("mnuEditFindNext"), keys(Qt::Key_F3)},
        {kProperties, keys(Qt::ALT | Qt::Key_Enter)},
        {QStringLiteral("mnuDebugStepInto"), keys(Qt::Key_F11)},
        {QStringLiteral("mnuDebugStepOver"), keys(Qt::Key_F10)},
        {QStringLiteral("mnuDebugBreakpoint"), keys(Qt::Key_F9)},
        {QStringLiteral("mnuPublishPublish"), keys(Qt::Key_F5)},
        {QStringLiteral("mnuPublishStop"), keys(Qt::SHIFT | Qt::Key_F5)},
        {QStringLiteral("mnuHelpContentsandIndex"), keys(Qt::Key_F1)},
    };
    return table;
}

void Install(platform::toolbars::ToolBarManager& tools) {
    for (const Accelerator& a : Table()) {
        QAction* action = tools.Tools(a.tool).action();
        action->setShortcut(a.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        tools.window().addAction(action);
    }
}

bool KeptByControl(ActiveControl active, const QString& focusName, const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const int k = key.key();
    // Alt+Enter goes to the key preview wherever the focus is.
    if ((mods & Qt::AltModifier) && (k == Qt::Key_Return || k == Qt::Key_Enter)) return true;
    // F1 is the help of the control at hand where it has one (the code editor's: the
    // keyword's); elsewhere the help's contents.
    if (k == Qt::Key_F1 && mods == Qt::NoModifier) {
        switch (active) {
            case ActiveControl::CodeEditor:
            case ActiveControl::Comments:
            case ActiveControl::ResourceComments:
            case ActiveControl::Description:
            case ActiveControl::Parameters:
            case ActiveControl::ProjectTree:
            case ActiveControl::PublicationLog: return true;
            default:
                // The info pane's messages, document view, tab strip and search results have help
                // of their own.
                return focusName == QLatin1String("picGIF") || focusName == QLatin1String("rtxtMessages") ||
                       focusName == QLatin1String("txtDocumentContent") || focusName == QLatin1String("tabDebugInfoTabs") ||
                       focusName == QLatin1String("tvwSearchResult");
        }
    }
    switch (active) {
        // Ctrl+O puts in the identifier delimiters; Delete deletes text.
        case ActiveControl::CodeEditor: return (k == Qt::Key_O && mods == Qt::ControlModifier) || k == Qt::Key_Delete;
        case ActiveControl::Comments:
        case ActiveControl::ResourceComments:
        case ActiveControl::Description:
        case ActiveControl::LineNumber:
        case ActiveControl::TableGrid: return k == Qt::Key_Delete;
        default: return false;
    }
}

}  // namespace mainwindow::MainAccelerators
