/*
 * Adapts the editor control to the caret interface, shows failure boxes and replays keystrokes.
 * SendKeyToFocus only queues the key; the widget that receives it is looked up when the timer
 * fires, so a focus change made by the calling handler still counts.
 */
#include "codeeditor/CodeEditorSupport.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ProductTitle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace codeeditor {

QString EditorCaret::Text() const { return m_editor.Text(); }
int EditorCaret::SelStart() const { return m_editor.SelStart(); }
void EditorCaret::setSelStart(int position) { m_editor.setSelStart(position); }
void EditorCaret::setSelText(const QString& text) { m_editor.setSelText(text); }

void ShowRoutineError(const QString& sRoutine, const QString& sDescription) {
    platform::ui::MsgBox(QStringLiteral("An error occurred in ") + sRoutine + QStringLiteral(".\r\n") + sDescription,
                         platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

QString CurrentErrorDescription() {
    return platform::errorFromException(std::current_exception()).description();
}

namespace {

// Other codes map to Key_unknown, which SendKeyToFocus drops without sending anything.
Qt::Key qtKeyOf(int vbKeyCode) {
    switch (vbKeyCode) {
        case platform::ui::vbKey::Escape: return Qt::Key_Escape;
        case platform::ui::vbKey::Tab: return Qt::Key_Tab;
        case platform::ui::vbKey::Return: return Qt::Key_Return;
        default: return Qt::Key_unknown;
    }
}

}  // namespace

void SendKeyToFocus(QObject& sender, int vbKeyCode, int shift) {
    Qt::Key key = qtKeyOf(vbKeyCode);
    if (key == Qt::Key_unknown) return;
    Qt::KeyboardModifiers modifiers;
    // The bits combine: a shift state of 3 sets both Shift and Ctrl.
    if (shift & 1) modifiers |= Qt::ShiftModifier;
    if (shift & 2) modifiers |= Qt::ControlModifier;
    if (shift & 4) modifiers |= Qt::AltModifier;
    // Shift+Tab arrives as Backtab, as the keyboard delivers it.
    if (key == Qt::Key_Tab && (shift & 1)) key = Qt::Key_Backtab;
    QTimer::singleShot(0, &sender, [key, modifiers] {
        // Handling the press can delete the focused widget. QPointer then turns null, and the
        // second test keeps the release from going to a dangling pointer.
        QPointer<QWidget> target = QApplication::focusWidget();
        if (!target) return;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        if (!target) return;
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    });
}

}  // namespace codeeditor
