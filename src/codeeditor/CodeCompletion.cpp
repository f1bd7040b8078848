/*
 * Completes the tag at the caret: the word there is looked up in a static table, and its
 * attributes and the end delimiter are written into the editor's selection. EditCompleteCode
 * checks the host's state and passes the control to CompleteCode, which hands a word outside the
 * table to CodeHints. For a pop-up entry the text comes by a detour: the host shows the menu, an
 * item handler calls choose, and choose leaves text and caret offset in two members.
 * popupCompletion reads these as soon as ShowPopupMenu returns, so the handler has to run before
 * that call ends.
 */
#include "codeeditor/CodeCompletion.h"

#include "codeeditor/CodeEditorSupport.h"
#include "codeeditor/CodeHints.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "platform/ui/Twips.h"

#include <QHash>
#include <cmath>

namespace codeeditor {

namespace {

using MiscInterfaceFunctions::GetWordAtCursor;
using MiscInterfaceFunctions::ProjectTagDelimiters;
using MiscInterfaceFunctions::TagCloseFollows;

// The constants tie the item handlers to PopupItems, while table() spells the same names as
// literals for the host to show. A name changed in one place must change in the other.
const QString kIfPopup = QStringLiteral("mnuIfCompletionPopup");
const QString kIfEmptyPopup = QStringLiteral("mnuIfEmptyCompletionPopup");
const QString kSetPopup = QStringLiteral("mnuSetCompletionPopup");
const QString kSaveDataPopup = QStringLiteral("mnuSaveDataPopup");

// Skipping empty parts keeps a doubled blank from adding a nameless attribute.
QStringList names(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

struct Row {
    const char* keywords;
    CodeCompletion::Entry::Kind kind;
    const char* attributes;  // the attributes, or the pop-up's tool
};

// Keywords must be written in lower case here, since Lookup lowers the word before it searches.
// The hash is built once, at the first call.
const QHash<QString, CodeCompletion::Entry>& table() {
    using K = CodeCompletion::Entry::Kind;
    static const QHash<QString, CodeCompletion::Entry> t = [] {
        static const Row rows[] = {
            {"getfield", K::Attributes, "Database Table Field KeyValue"},
            {"setfirst setlast", K::Attributes, "Varname Database Table Field"},
            {"setnext setprevious", K::Attributes, "Varname Database Table Field KeyValue"},
            {"increase", K::Attributes, "Varname"},
            {"foreachrecord searchreplace", K::Attributes, "Database Table"},
            {"field resource resourcewidth resourceheight resourcetooltip destroyobject", K::Attributes, "Name"},
            {"for", K::Attributes, "Varname From To"},
            {"make link", K::Attributes, "Template"},
            {"print stringchr return", K::Attributes, "Value"},
            {"filecopy", K::Attributes, "Source"},
            {"set", K::Popup, "mnuSetCompletionPopup"},
            // ifgreaterequal asks like its five peers.
            {"ifequal ifless ifgreater iflessequal ifgreaterequal ifdifferent", K::Popup, "mnuIfCompletionPopup"},
            {"ifempty ifnotempty iftrue iffalse select case", K::Popup, "mnuIfEmptyCompletionPopup"},
            {"savedata", K::Popup, "mnuSaveDataPopup"},
            {"stringleft stringright", K::Attributes, "String Length"},
            {"stringmid", K::Attributes, "String StartPosition"},
            {"stringformat", K::Attributes, "Expression Format"},
            {"stringlength", K::Attributes, "Varname String"},
            {"stringsearch", K::Attributes, "Varname String Target"},
            {"debug", K::Attributes, "Message"},
            {"multiply divide", K::Attributes, "Varname Value Value2"},
            {"numrecords", K::Attributes, "Varname Database Table"},
            {"ltrim rtrim trim", K::Attributes, "String"},
            {"stringreplace", K::Attributes, "String Target Replacement"},
            {"runfile filedelete getfile", K::Attributes, "File"},
            {"processxml", K::Attributes, "XMLData XSLData"},
            {"foreachfile", K::Attributes, "Mask"},
            {"file", K::CloseOnly, ""},
            {"fileexists", K::Attributes, "File Varname"},
            {"sqlexecute", K::Attributes, "Database SQL"},
            {"rnd", K::Attributes, "Rnd From To"},
            {"getworddoc", K::Attributes, "File TargetType"},
            {"createobject", K::Attributes, "Class Name"},
            {"callbyname", K::Attributes, "_ObjectName _Name _InvokeKind"},
            {"setobject", K::Attributes, "Name Target"},
            {"whileequal whiledifferent", K::Attributes, "Value Value2"},
            {"ifisnothing ifnotisnothing whileisnothing whilenotisnothing", K::Attributes, "Object"},
            {"setproperty", K::Attributes, "_Object _Property _Value"},
            {"getproperty", K::Attributes, "_Object _Property"},
            {"callmethod", K::Attributes, "_Object _Method"},
        };
        QHash<QString, CodeCompletion::Entry> h;
        for (const Row& row : rows) {
            // One entry is built for the row and copied to each of its keywords, so "ltrim rtrim
            // trim" gives three keys with the same attributes. A keyword standing in two rows
            // would keep the later one, because insert replaces.
            CodeCompletion::Entry e;
            e.kind = row.kind;
            if (row.kind == K::Popup) e.popup = QString::fromLatin1(row.attributes);
            else e.attributes = names(row.attributes);
            for (const QString& k : names(row.keywords)) h.insert(k, e);
        }
        return h;
    }();
    return t;
}

}  // namespace

// Both are kept as references, so the host and the hints must outlive this object.
CodeCompletion::CodeCompletion(mainwindow::ICodeEditorHost& host, CodeHints& hints) : m_host(host), m_hints(hints) {}

QString CodeCompletion::MakeAttribute(int& lCaretOffset, const QStringList& asNames) {
    QString text;
    for (const QString& name : asNames) text += QLatin1Char(' ') + name + QStringLiteral("=\"\"");
    // The 3 counts the leading blank, the equals sign and the opening quote, which puts the caret
    // between the first pair of quotes: for "Varname From To" it is 7 + 3 = 10.
    lCaretOffset = asNames.isEmpty() ? 0 : int(asNames.front().size()) + 3;
    return text;
}

std::optional<CodeCompletion::Entry> CodeCompletion::Lookup(const QString& sWord) {
    const auto it = table().constFind(sWord.toLower());
    if (it == table().constEnd()) return std::nullopt;
    // The entry is returned as a copy, so a caller can change it without touching the shared
    // table.
    return *it;
}

const std::vector<CodeCompletion::PopupItem>& CodeCompletion::PopupItems() {
    // The inserted lists hold no KeyField, though four captions name one.
    static const std::vector<PopupItem> items = {
        {QStringLiteral("mnuIfCompletion1"), kIfPopup, 1, names("Value Table Field Database KeyValue")},
        {QStringLiteral("mnuIfCompletion2"), kIfPopup, 2, names("Value Field")},
        {QStringLiteral("mnuIfCompletion3"), kIfPopup, 3, names("Value Value2")},
        {QStringLiteral("mnuIfEmpty1"), kIfEmptyPopup, 1, names("Database Table Field KeyValue")},
        {QStringLiteral("mnuIfEmpty2"), kIfEmptyPopup, 2, names("Field")},
        {QStringLiteral("mnuIfEmpty3"), kIfEmptyPopup, 3, names("Value")},
        {QStringLiteral("mnuSet1"), kSetPopup, 1, names("Varname Value")},
        {QStringLiteral("mnuSet2"), kSetPopup, 2, names("Varname Database Table Field KeyValue")},
        {QStringLiteral("mnuSet3"), kSetPopup, 3, names("Varname Field")},
        {QStringLiteral("mnuSaveData1"), kSaveDataPopup, 1, names("Filename Database Table Field KeyValue")},
        {QStringLiteral("mnuSaveData2"), kSaveDataPopup, 2, names("Filename Field")},
    };
    return items;
}

// The pop-up and the number together identify an item, as numbers start again at 1 in each pop-up.
// A pair that matches nothing leaves both members as they were, which during popupCompletion means
// empty text and offset 0.
void CodeCompletion::choose(const QString& sPopup, int n) {
    for (const PopupItem& item : PopupItems()) {
        if (item.popup != sPopup || item.number != n) continue;
        m_sCompletionText = MakeAttribute(m_lCompletionCaretOffset, item.attributes);
        return;
    }
}

// The handlers write nothing to the editor, they only set the pending completion: IfCompletion(3)
// leaves Value and Value2 with empty values and the offset 5 + 3 = 8.
void CodeCompletion::IfCompletion(int n) { choose(kIfPopup, n); }
void CodeCompletion::IfEmptyCompletion(int n) { choose(kIfEmptyPopup, n); }
void CodeCompletion::GetSetCompletionAttributes(int n) { choose(kSetPopup, n); }
void CodeCompletion::GetSaveDataCompletionAttributes(int n) { choose(kSaveDataPopup, n); }

QString CodeCompletion::popupCompletion(const QString& sPopup, int& lCaretOffset) {
    // Cleared before the menu opens, so that a menu closed without a choice gives empty text and
    // not the choice of an earlier call.
    m_sCompletionText.clear();
    m_lCompletionCaretOffset = 0;
    auto* txtCode = m_host.CodeEditorControl();
    if (txtCode) {
        std::int16_t x = 0, y = 0;
        txtCode->GetCursorPos(x, y);
        const QPoint origin = m_host.CodeEditorOriginTwips();
        // The cursor position is in pixels and the host wants twips, so it is scaled before the
        // editor's origin is added; the 60 twips shift the menu off the caret. At 15 twips a
        // pixel, x = 100 and an origin of 300 give 1500 + 300 + 60 = 1860.
        const double left = x * platform::ui::Twips::twipsPerPixelX(txtCode) + origin.x() + 60;
        const double top = y * platform::ui::Twips::twipsPerPixelY(txtCode) + origin.y() + 60;
        m_host.ShowPopupMenu(sPopup, int(std::lround(left)), int(std::lround(top)));
    }
    lCaretOffset = m_lCompletionCaretOffset;
    return m_sCompletionText;
}

void CodeCompletion::EditCompleteCode() {
    const int subSpace = m_host.SelectedSubSpace();
    // Each unmet condition ends the command silently, a null control included. A direct call of
    // CompleteCode passes by these checks of sub-space and tab.
    if (subSpace != 0 && subSpace != 1 && subSpace != 3) return;
    if (m_host.ShowingCodeTab() != 0) return;
    if (auto* txtCode = m_host.CodeEditorControl()) CompleteCode(*txtCode);
}

void CodeCompletion::CompleteCode(quilltext::CQuilltextCtrl& editor) {
    try {
        // The host is asked to take the object only when it is not in use yet; if it refuses, the
        // code stays untouched.
        if (!m_host.ObjectInUse() && !m_host.UseSelectedObject(1)) return;
        editor.setFocus();
        const auto delimiters = ProjectTagDelimiters();
        EditorCaret caret(editor);
        const QString word = GetWordAtCursor(caret, false, false, true, delimiters);
        // The caret position and the closing test are both taken before anything is inserted,
        // since insertion moves the caret and changes what follows it.
        const int c = editor.SelStart();
        const bool closeFollows = TagCloseFollows(caret, delimiters);
        const auto entry = Lookup(word);
        // An unknown word leaves the rest to the hints: neither attributes nor an end delimiter
        // are written here.
        if (!entry) {
            m_hints.ShowParameters(editor, false, false);
            return;
        }
        int offset = 0;
        QString text;
        switch (entry->kind) {
            case Entry::Attributes: text = MakeAttribute(offset, entry->attributes); break;
            // This call waits for the user's choice; with none made, text stays empty and offset
            // 0.
            case Entry::Popup: text = popupCompletion(entry->popup, offset); break;
            case Entry::CloseOnly: break;
        }
        if (!text.isEmpty()) editor.setSelText(text);
        // Written after the attributes so that it lands behind them, and left out when the tag is
        // already closed. It does not depend on text, so an entry without attributes still gets
        // its end.
        if (!closeFollows) editor.setSelText(delimiters.end);
        // Counted from the position before insertion. With "{{For" at the start of the code, c is
        // 5 and the offset 10, so the caret goes to 15, just behind the opening quote of Varname.
        editor.setSelStart(c + offset);
    } catch (...) {
        // No exception of any type leaves the method; it is shown to the user instead, and text
        // inserted before the failure stays in the editor.
        ShowRoutineError(QStringLiteral("CompleteCode"), CurrentErrorDescription());
    }
}

}  // namespace codeeditor
