/*
 * Handles keys pressed in the code editor: shortcuts insert script or HTML snippets, open help or
 * work the clipboard, and the object is brought into use before a snippet changes its text. A key
 * is consumed by setting its code to 0. Fixed snippets go through insertAt, which puts the caret
 * at a given offset in the new text; some shortcuts then queue an Escape that arrives after the
 * handler has returned.
 */
#include "codeeditor/CodeKeys.h"

#include "codeeditor/CodeEditorSupport.h"
#include "codeeditor/CodeHints.h"
#include "codeeditor/syntax/HtmlKeywordCase.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/MacroKeys.h"
#include "store/ObjectContent.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <functional>

namespace codeeditor {

namespace {

namespace vk = platform::ui::vbKey;
constexpr int kShift = platform::ui::vbShift::Shift;
constexpr int kCtrl = platform::ui::vbShift::Ctrl;

bool unlockWithAnyKey() { return objApplicationSettings && objApplicationSettings->bUnlockWithAnyKey; }

MiscInterfaceFunctions::TagDelimiters delimiters() { return MiscInterfaceFunctions::ProjectTagDelimiters(); }

}  // namespace

CodeKeys::CodeKeys(mainwindow::ICodeEditorHost& host, CodeHints& hints) : m_host(host), m_hints(hints) {}

bool CodeKeys::bringIntoUse() {
    if (m_host.ObjectInUse()) return true;
    m_host.UseSelectedObject(1);
    // Asks the host again instead of using the call's result, so callers learn whether an object
    // is now in use.
    return m_host.ObjectInUse();
}

void CodeKeys::KeyPress(platform::ui::KeyAsciiArgs& key) {
    // The character is swallowed and the flag cleared, so the next question mark is treated as an
    // ordinary key.
    if (key.KeyAscii == '?' && m_host.AltKeyDown()) {
        key.KeyAscii = 0;
        m_host.ClearAltKeyDown();
        return;
    }
    if (m_host.PublicationRunning() || m_host.ObjectInUse()) return;
    // With this setting the key keeps its code after the object is taken into use. Without it only
    // Return does so, and it is consumed, so it adds no line break.
    if (unlockWithAnyKey()) {
        m_host.UseSelectedObject(1);
    } else if (key.KeyAscii == vk::Return) {
        key.KeyAscii = 0;
        m_host.UseSelectedObject(1);
    }
}

void CodeKeys::KeyDown(platform::ui::KeyArgs& key) {
    auto* txtCode = m_host.CodeEditorControl();
    if (!txtCode) return;
    const int shift = key.Shift;
    const bool ctrl = (shift & kCtrl) != 0;
    const bool shifted = (shift & kShift) != 0;
    // Reads the code anew at each test: once a branch sets it to 0, the tests after it fail, so
    // Shift+Delete cuts and does not also reach the Delete test below.
    const auto is = [&](int code) { return key.KeyCode == code; };
    // A snippet key: brought into use, the snippet, and the key consumed in any case.
    const auto snippet = [&](const std::function<void()>& insert) {
        if (bringIntoUse()) insert();
        key.KeyCode = 0;
    };

    if ((ctrl && is('X')) || (shifted && is(vk::Delete))) {
        if (bringIntoUse()) txtCode->Cut();
        key.KeyCode = 0;
    }
    if (ctrl && is(vk::Insert)) txtCode->Copy();
    if (ctrl && is('P')) snippet([&] {
            InsertParam(*txtCode);
            SendKeyToFocus(*txtCode, vk::Escape);
        });
    if ((ctrl && is(vk::V)) || (shifted && is(vk::Insert))) {
        // Ctrl+V only brings the object into use here and keeps its key code; Paste is called for
        // Shift+Insert.
        if (bringIntoUse() && shifted && is(vk::Insert)) txtCode->Paste();
    }
    if ((is(vk::Delete) || is(vk::Back)) && unlockWithAnyKey() && !m_host.ObjectInUse()) m_host.UseSelectedObject(1);
    if (ctrl && is('T')) snippet([&] { InserTagDelimiters(*txtCode); });
    if (ctrl && is('R')) snippet([&] { InsertTableRow(*txtCode); });
    if (ctrl && is('E')) snippet([&] { InsertTableColumn(*txtCode, shifted); });
    if (ctrl && is('L')) snippet([&] { InsertComment(*txtCode); });
    if (ctrl && is('U')) {
        snippet([&] {
            InsertPrintShortcut(*txtCode);
            SendKeyToFocus(*txtCode, vk::Escape);
        });
        return;
    }
    if (ctrl && is('O')) {
        snippet([&] {
            InserIdentifierDelimiters(*txtCode);
            SendKeyToFocus(*txtCode, vk::Escape);
        });
        return;
    }
    if (is(vk::F1)) {
        EditorCaret caret(*txtCode);
        QString word = MiscInterfaceFunctions::GetWordAtCursor(caret, true, true, true, delimiters());
        if (shifted) m_hints.ShowHTMLHelp(word);
        else m_hints.ShowKeywordHelp(word, true);
        return;
    }
    if (ctrl && shifted && key.KeyCode >= vk::Key0 && key.KeyCode <= vk::Key0 + 9) {
        // The digit is taken before the code is cleared. Ctrl+Shift+3 gives macro 3 and
        // Ctrl+Shift+0 gives macro 10.
        const int digit = key.KeyCode - vk::Key0;
        key.KeyCode = 0;
        InsertMacro(*txtCode, digit == 0 ? 10 : digit);
    }
}

void CodeKeys::InsertMacro(quilltext::CQuilltextCtrl& editor, int n) {
    auto& project = GlobalRoutines::objProject();
    if (!project) return;
    if (!bringIntoUse()) return;
    platform::tryStep([&] {
        // On the scan cursor: the main one holds the object in use, which a save writes back.
        dao::Recordset* rs = GlobalRoutines::SeekMacroComponent(*project, n);
        if (!rs) return;
        ObjectFileRecord record;
        int state = 0;
        editor.InsertText(GlobalRoutines::GetObjectCode(*rs, record, false, true, nullptr, state));
    });
}

void CodeKeys::EditIndentOutdent(bool bIndent) {
    if (!m_host.UseSelectedObject(1)) return;
    auto* txtCode = m_host.CodeEditorControl();
    if (!txtCode) return;
    // The focus must be in the editor, because the key goes to the focused window: Tab to indent,
    // Shift+Tab, sent as Backtab, to outdent.
    txtCode->setFocus();
    SendKeyToFocus(*txtCode, vk::Tab, bIndent ? 0 : kShift);
}

void CodeKeys::insertAt(quilltext::CQuilltextCtrl& editor, const QString& text, int caretAfter) {
    editor.setFocus();
    // Read before the insertion, so caretAfter counts from the start of the new text: with the
    // caret at 20 and an offset of 4 it ends at 24.
    const int p = editor.SelStart();
    editor.InsertText(text);
    editor.setSelStart(p + caretAfter);
}

void CodeKeys::InserTagDelimiters(quilltext::CQuilltextCtrl& editor) {
    const auto d = delimiters();
    insertAt(editor, d.start + d.end, int(d.start.size()));
    SendKeyToFocus(editor, vk::Escape);
}

void CodeKeys::InsertTableRow(quilltext::CQuilltextCtrl& editor) {
    // Offset 4 is the length of the opening TR tag, so the caret lands before the line break. This
    // holds as long as the case change keeps the length.
    insertAt(editor, GlobalRoutines::ApplyHTMLKeywordCase(QStringLiteral("<TR>\r\n</TR>")), 4);
}

void CodeKeys::InsertTableColumn(quilltext::CQuilltextCtrl& editor, bool bValignTop) {
    // The offset 17 is the length of the opening TD tag with its VALIGN attribute, 4 that of the
    // plain one.
    if (bValignTop)
        insertAt(editor, GlobalRoutines::ApplyHTMLKeywordCase(QStringLiteral("<TD VALIGN=\"top\">\r\n</TD>")), 17);
    else
        insertAt(editor, GlobalRoutines::ApplyHTMLKeywordCase(QStringLiteral("<TD>\r\n</TD>")), 4);
}

void CodeKeys::InsertComment(quilltext::CQuilltextCtrl& editor) {
    platform::tryStep([&] {
        const auto d = delimiters();
        editor.setFocus();
        const QString selected = editor.SelText();
        // With delimiters [ and ], a selected abc becomes [!abc!]. Without a selection [!!] is
        // inserted and the caret goes behind it, at offset 4.
        if (!selected.isEmpty()) {
            editor.setSelText(d.start + QLatin1Char('!') + vellumkit::VellumUtility::TrimText(selected, 0, 0) +
                              QLatin1Char('!') + d.end);
            return;
        }
        const QString comment = d.start + QStringLiteral("!!") + d.end;
        insertAt(editor, comment, int(comment.size()));
    });
}

void CodeKeys::InsertPrintShortcut(quilltext::CQuilltextCtrl& editor) {
    const auto d = delimiters();
    // The three characters =&( follow the start delimiter, so the caret lands between the
    // parentheses: offset 4 in [=&()].
    insertAt(editor, d.start + QStringLiteral("=&()") + d.end, int(d.start.size()) + 3);
}

void CodeKeys::InserIdentifierDelimiters(quilltext::CQuilltextCtrl& editor) {
    insertAt(editor, QStringLiteral("&()"), 2);
}

void CodeKeys::InsertParam(quilltext::CQuilltextCtrl& editor) { insertAt(editor, QStringLiteral("%()"), 2); }

}  // namespace codeeditor
