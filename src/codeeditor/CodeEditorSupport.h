#pragma once
// What the code editor's commands share: an editor control as a caret text for the caret
// routines, the box of a failed routine, and keystrokes sent to the focused window.
#include "store/ParameterCaret.h"

#include <QString>

class QObject;

namespace quilltext {
class CQuilltextCtrl;
}

namespace codeeditor {

class EditorCaret : public MiscInterfaceFunctions::ICaretText {
public:
    explicit EditorCaret(quilltext::CQuilltextCtrl& editor) : m_editor(editor) {}
    QString Text() const override;
    int SelStart() const override;
    void setSelStart(int position) override;
    void setSelText(const QString& text) override;

private:
    quilltext::CQuilltextCtrl& m_editor;
};

// "An error occurred in <routine>.", CR LF and the description, as a warning titled with the
// product's name.
void ShowRoutineError(const QString& sRoutine, const QString& sDescription);
// The description of the failure being handled (inside a catch block).
QString CurrentErrorDescription();

// Sends a keystroke (a virtual-key code with the shift state, 1 Shift, 2 Ctrl, 4 Alt) to the
// window that has the focus once the running handler has returned, as if it were typed. The key
// belongs to the sender's handler: a sender gone by then takes it along, so it never lands in
// whatever window has the focus later.
void SendKeyToFocus(QObject& sender, int vbKeyCode, int shift = 0);

}  // namespace codeeditor
