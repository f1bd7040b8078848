#pragma once
// The code editor's keys: the character handler that brings the shown object into use, the
// key-down handler with its snippet keys, the macro keys that insert a component's code, and
// Edit > Indent and Outdent. Escape, Tab and Shift+Tab are sent after the handler returns.
#include "platform/ui/Keys.h"

#include <QString>

namespace quilltext {
class CQuilltextCtrl;
}
namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeHints;

class CodeKeys {
public:
    CodeKeys(mainwindow::ICodeEditorHost& host, CodeHints& hints);

    // txtCode's KeyPress and KeyDown: a code set to 0 is consumed.
    void KeyPress(platform::ui::KeyAsciiArgs& key);
    void KeyDown(platform::ui::KeyArgs& key);
    void EditIndentOutdent(bool bIndent);

    // The snippets, each at the caret of the editor.
    void InserTagDelimiters(quilltext::CQuilltextCtrl& editor);
    void InsertTableRow(quilltext::CQuilltextCtrl& editor);
    void InsertTableColumn(quilltext::CQuilltextCtrl& editor, bool bValignTop);
    void InsertComment(quilltext::CQuilltextCtrl& editor);
    void InsertPrintShortcut(quilltext::CQuilltextCtrl& editor);
    void InserIdentifierDelimiters(quilltext::CQuilltextCtrl& editor);
    void InsertParam(quilltext::CQuilltextCtrl& editor);

    // The project's macro entry n (1 to 10): the code of its component at the caret.
    void InsertMacro(quilltext::CQuilltextCtrl& editor, int n);

private:
    // Brings the shown object into use when it is not; True when it is in use then.
    bool bringIntoUse();
    void insertAt(quilltext::CQuilltextCtrl& editor, const QString& text, int caretAfter);

    mainwindow::ICodeEditorHost& m_host;
    CodeHints& m_hints;
};

}  // namespace codeeditor
