// Keyboard editing through real key events: a table of keystroke sequences with the text,
// caret, selection and the Change and CursorMove events they give; undo after each kind of edit.
#include "EditorFixture.h"

#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/TextBuffer.h"
#include "platform/ui/Error.h"

#include <QApplication>
#include <QClipboard>

using namespace editortest;

namespace {

// One row of the key table: text and line, offset place the caret, steps are replayed as key
// events, and the rest is what must hold afterwards. Offsets count from behind a line's leading
// tabs, so 0 is the first character after them. changes and moves count the events raised by the
// steps alone; putting the text and caret in place adds nothing.
struct KeyCase {
    const char* name;
    QString text;
    int line, offset;
    std::vector<Step> steps;
    QString result;
    int caretLine, caretOffset;
    int changes, moves;
};

// The line break Text() gives back between lines; it takes two places in every document offset
// below.
const QString CRLF = QStringLiteral("\r\n");
QString s(const char* t) { return QString::fromLatin1(t); }

// Each typed character, edit key and undo raises Change once, and typing raises no CursorMove. So
// "abc" gives 3 changes, an undo makes it 4 and the redo 5. Navigation keys raise CursorMove even
// where the caret cannot move, as Right at the end of the last line does. Undo puts the caret
// behind restored text: two deletes at offset 1 of "abcdef" come back with the caret at 3.
std::vector<KeyCase> keyCases() {
    return {
        {"typing", s(""), 0, 0, {T(s("abc"))}, s("abc"), 0, 3, 3, 0},
        {"typing then undo removes the run", s(""), 0, 0, {T(s("abc")), K(Qt::Key_Z, Ctrl)}, s(""), 0, 0, 4, 0},
        {"a second undo redoes", s(""), 0, 0, {T(s("abc")), K(Qt::Key_Z, Ctrl), K(Qt::Key_Z, Ctrl)}, s("abc"), 0, 3, 5, 0},
        {"backspaces then undo restore in order", s("abcdef"), 0, 6,
         {K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Z, Ctrl)}, s("abcdef"), 0, 6, 4, 0},
        {"deletes then undo", s("abcdef"), 0, 1, {K(Qt::Key_Delete), K(Qt::Key_Delete), K(Qt::Key_Z, Ctrl)}, s("abcdef"), 0,
         3, 3, 0},
        {"home stops after the leading tabs, tab adds one", s("\t\t\tx"), 0, 1, {K(Qt::Key_Home), K(Qt::Key_Tab)},
         s("\t\t\t\tx"), 0, 0, 1, 1},
        {"shift tab at the line start removes a tab", s("\t\t\tx"), 0, 0, {K(Qt::Key_Tab, Shift)}, s("\t\tx"), 0, 0, 1, 0},
        {"tab after the first character is a character", s("ab"), 0, 1, {K(Qt::Key_Tab)}, s("a\tb"), 0, 2, 1, 0},
        {"backspace at the start removes a leading tab", s("a\r\n\tb"), 1, 0, {K(Qt::Key_Backspace)}, s("a\r\nb"), 1, 0, 1,
         0},
        {"backspace at the start joins", s("a\r\nb"), 1, 0, {K(Qt::Key_Backspace)}, s("ab"), 0, 1, 1, 0},
        {"undo puts the joined line break back", s("a\r\nb"), 1, 0, {K(Qt::Key_Backspace), K(Qt::Key_Z, Ctrl)},
         s("a\r\nb"), 1, 0, 2, 0},
        {"delete at the end joins", s("ab\r\n\tcd"), 0, 2, {K(Qt::Key_Delete)}, s("abcd"), 0, 2, 1, 0},
        {"undo of the join gives the lower line its tabs back", s("ab\r\n\tcd"), 0, 2,
         {K(Qt::Key_Delete), K(Qt::Key_Z, Ctrl)}, s("ab\r\n\tcd"), 1, 0, 2, 0},
        {"ctrl+c raises change", s("abc"), 0, 0, {K(Qt::Key_End, Shift), K(Qt::Key_C, Ctrl)}, s("abc"), 0, 3, 1, 1},
        {"ctrl+a raises nothing", s("abc\r\nd"), 0, 1, {K(Qt::Key_A, Ctrl)}, s("abc\r\nd"), 0, 0, 0, 0},
        {"ctrl+left goes to the word start", s("foo bar baz"), 0, 11, {K(Qt::Key_Left, Ctrl)}, s("foo bar baz"), 0, 8, 0, 1},
        {"ctrl+right goes to the next word", s("foo bar baz"), 0, 0, {K(Qt::Key_Right, Ctrl)}, s("foo bar baz"), 0, 4, 0, 1},
        {"left at a line start goes to the previous end", s("ab\r\ncd"), 1, 0, {K(Qt::Key_Left)}, s("ab\r\ncd"), 0, 2, 0, 1},
        {"right at the end of the last line stays", s("ab"), 0, 2, {K(Qt::Key_Right)}, s("ab"), 0, 2, 0, 1},
        {"ctrl+end and ctrl+home", s("ab\r\ncd"), 0, 1, {K(Qt::Key_End, Ctrl), K(Qt::Key_Home, Ctrl)}, s("ab\r\ncd"), 0, 0,
         0, 2},
        {"typing over a selection, then undo", s("hello world"), 0, 0,
         {K(Qt::Key_Right, Shift), K(Qt::Key_Right, Shift), K(Qt::Key_Right, Shift), K(Qt::Key_Right, Shift),
          K(Qt::Key_Right, Shift), T(s("bye"))},
         s("bye world"), 0, 3, 3, 5},
        {"undo of typing over a selection", s("hello world"), 0, 0,
         {K(Qt::Key_End, Shift), T(s("x")), K(Qt::Key_Z, Ctrl)}, s("hello world"), 0, 11, 2, 1},
        {"enter splits the line", s("abcd"), 0, 2, {K(Qt::Key_Return)}, s("ab\r\ncd"), 1, 0, 1, 0},
        {"undo of enter joins again", s("abcd"), 0, 2, {K(Qt::Key_Return), K(Qt::Key_Z, Ctrl)}, s("abcd"), 0, 2, 2, 0},
        {"typing after enter is one run", s("ab"), 0, 2, {K(Qt::Key_Return), T(s("cd")), K(Qt::Key_Z, Ctrl)}, s("ab"), 0, 2,
         4, 0},
        {"a multi-line selection deleted and undone", s("\tabc\r\n\tdef"), 0, 1,
         {K(Qt::Key_Down, Shift), K(Qt::Key_Delete), K(Qt::Key_Z, Ctrl)}, s("\tabc\r\n\tdef"), 1, 1, 2, 1},
        {"a deleted multi-line selection", s("\tabc\r\n\tdef"), 0, 1, {K(Qt::Key_Down, Shift), K(Qt::Key_Delete)},
         s("\taef"), 0, 1, 1, 1},
        {"tab on a selection indents its lines", s("a\r\nb\r\nc"), 0, 0,
         {K(Qt::Key_Down, Shift), K(Qt::Key_Down, Shift), K(Qt::Key_Tab)}, s("\ta\r\n\tb\r\nc"), 2, 0, 1, 2},
        {"backspace deletes a selection", s("abcd"), 0, 1, {K(Qt::Key_Right, Shift), K(Qt::Key_Right, Shift), K(Qt::Key_Backspace)},
         s("ad"), 0, 1, 1, 2},
        {"cut then paste puts it back", s("abcd"), 0, 1,
         {K(Qt::Key_Right, Shift), K(Qt::Key_Right, Shift), K(Qt::Key_X, Ctrl), K(Qt::Key_End), K(Qt::Key_V, Ctrl)},
         s("adbc"), 0, 4, 2, 3},
    };
}

// Joins the control fixture with a table row as the parameter, so each row runs as its own test on
// a fresh control and one failing row does not hide the others.
class KeySequences : public Editor, public ::testing::WithParamInterface<KeyCase> {};

// Text and caret are compared before the event counts, all with EXPECT, so a failing row reports
// every value that is off.
TEST_P(KeySequences, GiveTextCaretAndEvents) {
    const KeyCase& c = GetParam();
    start(c.text, c.line, c.offset);
    run(c.steps);
    EXPECT_EQ(ctrl.Text(), c.result);
    // The caret is compared as a (line, offset) pair, which prints both numbers when either is
    // wrong.
    EXPECT_EQ(caret(), std::make_pair(c.caretLine, c.caretOffset));
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(moves, c.moves);
}

// Makes one test per row and names it after the row, so the output shows which key sequence
// failed.
INSTANTIATE_TEST_SUITE_P(Editor, KeySequences, ::testing::ValuesIn(keyCases()), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores here and refuses duplicates: "ctrl+c
    // raises change" becomes "ctrl_c_raises_change", so two row names must differ in more than
    // spaces or punctuation.
    std::string n = info.param.name;
    // The loop changes the copy in place. The cast to unsigned char below is needed because
    // isalnum is undefined for negative char values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(Editor, ShiftSelectionFollowsTheCursor) {
    start(s("abc\r\ndef"), 0, 1);
    // Down goes to (1,1) and Right to (1,2), which selects "bc", the line break and "de": 2 + 2 +
    // 2 = 6 for SelLength.
    run({K(Qt::Key_Down, Shift), K(Qt::Key_Right, Shift)});
    ASSERT_TRUE(ctrl.hasSelection());
    EXPECT_EQ(ctrl.SelText(), s("bc\r\nde"));
    EXPECT_EQ(ctrl.SelStart(), 1);
    EXPECT_EQ(ctrl.SelLength(), 6);
    // Left and Up bring the moving end back to the anchor at (0,1), where nothing is selected; the
    // last Left goes to (0,0), so the selection is the "a" before the anchor.
    run({K(Qt::Key_Left, Shift), K(Qt::Key_Up, Shift), K(Qt::Key_Left, Shift)});
    EXPECT_EQ(ctrl.SelText(), s("a"));  // the anchor stays; the selection now lies before it
    // A move without Shift drops the selection.
    run({K(Qt::Key_Right)});
    EXPECT_FALSE(ctrl.hasSelection());
}

// Starts on "\tab" at offset 1, which is column 4 + 1 = 5, so the first Up lands on offset 5 of a
// line without tabs. The second Up goes to offset 1, the offset the caret had at the start, and
// not to 5 again.
TEST_F(Editor, UpKeepsThePixelColumnOnceThenTheOffset) {
    start(s("abcdefghijkl\r\nabcdefghijkl\r\n\tab"), 2, 1);
    run({K(Qt::Key_Up)});
    EXPECT_EQ(caret(), std::make_pair(1, 5));  // one tab is four columns
    run({K(Qt::Key_Up)});
    EXPECT_EQ(caret(), std::make_pair(0, 1));
}

TEST_F(Editor, PageDownOnTheLastPageGoesToTheLastLine) {
    start(s("one\r\ntwo\r\nthree"), 0, 2);
    run({K(Qt::Key_PageDown)});
    EXPECT_EQ(caret(), std::make_pair(2, 2));
}

// The lock is met on two paths: keys handled as characters are stopped before any Change, while
// Delete is handled on key down and still raises one.
TEST_F(Editor, LockedBeepsForCharactersWithoutChange) {
    start(s("abc"), 0, 1);
    ctrl.setLocked(true);
    // Backspace and Return belong here with the letter because they too arrive as characters; none
    // of the three may count as a change.
    run({T(s("x")), K(Qt::Key_Backspace), K(Qt::Key_Return)});
    EXPECT_EQ(ctrl.Text(), s("abc"));
    EXPECT_EQ(changes, 0);
    run({K(Qt::Key_Delete), K(Qt::Key_Right)});  // key-down edits still raise Change; moving works
    EXPECT_EQ(ctrl.Text(), s("abc"));
    // The single change comes from Delete, although the text stays the same; Right then takes the
    // caret from 1 to 2.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(caret(), std::make_pair(0, 2));
}

// The handlers get the key arguments by reference, and the control goes on with whatever value
// they leave there; 0 drops the key.
TEST_F(Editor, HostCancelsOrReplacesKeys) {
    start(s(""), 0, 0);
    // Connected without a context object, the lambda runs directly inside the emit, so its change
    // is in place before the control reads the argument again.
    QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::KeyPress, [](platform::ui::KeyAsciiArgs& a) {
        if (a.KeyAscii == 'x') a.KeyAscii = 0;
        else if (a.KeyAscii == 'y') a.KeyAscii = 'Y';
    });
    // Cancels Backspace on key down only. The character that follows is a separate event, which
    // this handler does not touch.
    QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::KeyDown, [](platform::ui::KeyArgs& a) {
        if (a.KeyCode == platform::ui::vbKey::Back) a.KeyCode = 0;
    });
    // "a" passes, "x" is dropped and "y" becomes "Y". Left then puts the caret between the two, so
    // the Backspace below removes the "a".
    run({T(s("axy")), K(Qt::Key_Left)});
    EXPECT_EQ(ctrl.Text(), s("aY"));
    run({K(Qt::Key_Backspace)});  // KeyDown cancelled, the character still comes
    EXPECT_EQ(ctrl.Text(), s("Y"));
}

// What Enter does to the indentation: behind an open span one tab more, behind a closed one the
// tabs of the line that opened it, otherwise the tabs of the current line.
TEST_F(Editor, SmartIndentAfterASpanOpensAndCloses) {
    // The indentation follows the spans and not the characters, so the braces have to be defined
    // as a span before the cases run.
    ctrl.DefineCustomSpan(s("{"), s("}"));
    // In the third case "x}" has two tabs but closes the span of a line with none, so the new line
    // gets none. In the fourth the line starts with the closing brace, so it is itself moved back
    // from two tabs to the opener's one, and the new line gets one as well.
    struct {
        bool smart;
        QString text;
        int line, offset;
        QString result;
    } cases[] = {
        {true, s("a{"), 0, 2, s("a{\r\n\t")},
        {false, s("a{"), 0, 2, s("a{\r\n")},
        {true, s("{\r\n\t\tx}"), 1, 2, s("{\r\n\t\tx}\r\n")},
        {true, s("\t{\r\n\t\t}"), 1, 1, s("\t{\r\n\t}\r\n\t")},
        {true, s("\tab"), 0, 3, s("\tab\r\n\t")},
    };
    for (const auto& c : cases) {
        // Set for every case, because one control serves them all and would keep the value of the
        // case before.
        ctrl.setSmartIndent(c.smart);
        start(c.text, c.line, c.offset);
        run({K(Qt::Key_Return)});
        EXPECT_EQ(ctrl.Text(), c.result) << c.text.toStdString();
    }
}

// Copying takes the first line's tabs off all copied lines, and pasting adds the target line's
// tabs to the lines after the first.
TEST_F(Editor, ClipboardKeepsRelativeIndentation) {
    start(s("\t\tfirst\r\n\t\t\tsecond\r\n\t"), 0, 0);
    // Selects both lines in full. The first has two tabs and the second three, so 3 - 2 = 1 tab is
    // left before "second" on the clipboard.
    run({K(Qt::Key_Down, Shift), K(Qt::Key_End, Shift), K(Qt::Key_C, Ctrl)});
    EXPECT_EQ(QApplication::clipboard()->text(), s("first\n\tsecond"));
    place(2, 0);
    // Right without Shift makes sure no selection is replaced; on the empty last line it cannot
    // move the caret. That line has one tab, so "second" gets 1 + 1 = 2.
    run({K(Qt::Key_Right), K(Qt::Key_V, Ctrl)});
    EXPECT_EQ(ctrl.Text(), s("\t\tfirst\r\n\t\t\tsecond\r\n\tfirst\r\n\t\tsecond"));
}

// The text behind the caret gets a line of its own, with the caret at its start, and one undo
// takes back both the text and the line split.
TEST_F(Editor, PasteEndingInALineBreakLeavesTheCursorOnTheRest) {
    start(s("abcd"), 0, 2);
    QApplication::clipboard()->setText(s("x\r\n"));
    run({K(Qt::Key_V, Ctrl)});
    EXPECT_EQ(ctrl.Text(), s("abx\r\ncd"));
    EXPECT_EQ(caret(), std::make_pair(1, 0));
    run({K(Qt::Key_Z, Ctrl)});
    EXPECT_EQ(ctrl.Text(), s("abcd"));
    EXPECT_EQ(caret(), std::make_pair(0, 2));
}

// A lone "\n", a lone "\r" and the pair each count as one line break and come out as "\r\n".
TEST_F(Editor, LineEndsOfPastedTextAreNormalised) {
    for (const QString& pasted : {s("1\n2\n3"), s("1\r2\r3"), s("1\r\n2\r\n3")}) {
        start(s("ab"), 0, 1);
        QApplication::clipboard()->setText(pasted);
        // Calls the method instead of sending Ctrl+V, so the host's way to paste is covered too.
        ctrl.Paste();
        EXPECT_EQ(ctrl.Text(), s("a1\r\n2\r\n3b"));
        // Counts the lines as well: taking the "\r\n" pair for two breaks would give more than 3.
        EXPECT_EQ(ctrl.buffer().count(), 3);
    }
}

// Tabs around the insertion point are text: pasted lines keep the tabs that follow the point
// (before the rest of the line, or as the indentation of the rest's own line) and their own
// first line's opening tabs. Where the rest joins the last pasted line, undo gives the line
// back as it was.
TEST_F(Editor, PastedLinesKeepTheTabsAfterTheInsertionPoint) {
    struct Case {
        const char* text;
        int offset;
        const char* pasted;
        const char* expected;
    };
    // For "\ta\t\tb" at 1, pasting "x", break, "y" indents the "y" line with the target's one tab
    // and leaves the two tabs of the rest behind "y". When the paste ends in the break, the rest
    // starts its own line with 1 + 2 = 3 tabs.
    for (const Case& c : {Case{"a\tb", 1, "x\r\ny", "ax\r\ny\tb"}, Case{"a\tb", 1, "x\r\n", "ax\r\n\tb"},
                          Case{"a\t\tb", 1, "x\r\ny", "ax\r\ny\t\tb"}, Case{"ab", 1, "\t", "a\tb"},
                          Case{"ab", 1, "\tx\r\n\ty", "a\tx\r\n\tyb"}, Case{"\tab", 1, "\tx", "\ta\txb"},
                          Case{"\ta\t\tb", 1, "x\r\ny", "\tax\r\n\ty\t\tb"},
                          Case{"\ta\t\tb", 1, "x\r\n", "\tax\r\n\t\t\tb"}}) {
        // Adds the case to any failure message; the std::string in the middle is needed, as two
        // char pointers cannot be added.
        SCOPED_TRACE(c.text + std::string(" + ") + c.pasted);
        start(s(c.text), 0, c.offset);
        QApplication::clipboard()->setText(s(c.pasted));
        run({K(Qt::Key_V, Ctrl)});
        EXPECT_EQ(ctrl.Text(), s(c.expected));
        if (QByteArray(c.pasted).endsWith('\n')) continue;
        run({K(Qt::Key_Z, Ctrl)});
        EXPECT_EQ(ctrl.Text(), s(c.text));
    }
}

// Deletes from one line into the next: the lower line's leading tabs inside the selection go, tabs
// behind the selection stay as text, and undo restores both lines.
TEST_F(Editor, DeletingLinesKeepsTheTabsAfterTheSelection) {
    // start and length are document offsets, in which each tab counts 1 and a line break 2.
    struct Case {
        const char* text;
        int start, length;
        const char* expected;
    };
    // In the second case 5 places from offset 1 are "x", the break (2), the leading tab and "y",
    // so the two tabs before "b" remain.
    for (const Case& c : {Case{"ax\r\ny\tb", 1, 4, "a\tb"}, Case{"ax\r\n\ty\t\tb", 1, 5, "a\t\tb"},
                          Case{"ax\r\n\tyb", 1, 5, "ab"}}) {
        SCOPED_TRACE(c.text);
        start(s(c.text), 0, 0);
        // The start goes first, since the length is measured from it.
        ctrl.setSelStart(c.start);
        ctrl.setSelLength(c.length);
        run({K(Qt::Key_Delete)});
        EXPECT_EQ(ctrl.Text(), s(c.expected));
        run({K(Qt::Key_Z, Ctrl)});
        EXPECT_EQ(ctrl.Text(), s(c.text));
    }
}

// Edits made by the host change the text without raising Change, unlike the same edits made by
// keys.
TEST_F(Editor, AutomationEditsRaiseNoChange) {
    start(s("ab\r\n\tcd"), 0, 0);
    // Offsets 0 to 3 are "ab" and its break and 4 is the tab, so 5 is right before "cd". The
    // second inserted line takes over the tab of the line it is inserted into.
    ctrl.InsertText(s("x\r\ny"), 5);  // inside the tab, at offset 0 of the second line
    EXPECT_EQ(ctrl.Text(), s("ab\r\n\tx\r\n\tycd"));
    ctrl.setSelStart(0);
    ctrl.setSelLength(2);
    EXPECT_EQ(ctrl.SelText(), s("ab"));
    ctrl.setSelText(s("Z"));
    EXPECT_EQ(ctrl.Text(), s("Z\r\n\tx\r\n\tycd"));
    EXPECT_EQ(changes, 0);
    // A negative length is an error and is not clamped to 0.
    EXPECT_THROW(ctrl.setSelLength(-1), platform::Error);
    // The lock makes InsertText do nothing, without an error, while setText below still replaces
    // the text.
    ctrl.setLocked(true);
    ctrl.InsertText(s("nothing"));
    EXPECT_EQ(ctrl.Text(), s("Z\r\n\tx\r\n\tycd"));
    // A line break at the very end opens no further line, so it is missing when the text is read
    // back.
    ctrl.setText(s("abc\r\n"));
    EXPECT_EQ(ctrl.Text(), s("abc"));
}

TEST_F(Editor, UndoAfterTextWriteUsesClampedPositions) {
    start(s("line one\r\nline two"), 1, 8);
    run({T(s("xyz"))});
    ctrl.setText(s("short"));
    ctrl.Undo();  // the record points past the new text: nothing crashes, the text stays whole
    // Only the line count and the start of the text are fixed here, not what the undo may add
    // behind "short".
    EXPECT_EQ(ctrl.buffer().count(), 1);
    EXPECT_TRUE(ctrl.Text().startsWith(s("short")));
}

}  // namespace

namespace {

// The depth of the span stack where a line begins, once the lines above it are lexed.
int depthAt(quilltext::CQuilltextCtrl& ctrl, int index) {
    quilltext::CTextLine* line = ctrl.buffer().lineAt(index);
    // Must come before the stack is read: a line's entry state depends on the lines above it, and
    // after an edit up there the stored one may be out of date.
    ctrl.buffer().EnsureEntryState(line);
    return line->entryStack().depth;
}

// A delimiter typed, pasted or undone near the top has to change the span depth of lines far
// below, including those that were never painted.
TEST_F(Editor, ColoursFollowEditsInAndBeyondTheView) {
    ctrl.DefineCustomSpan(s("/*"), s("*/"));
    QStringList lines;
    for (int i = 0; i < 2000; ++i) lines << QStringLiteral("line %1").arg(i);
    start(lines.join(CRLF), 1, 0);
    // Paints once before the edit, so that the lines in view are already lexed and the edit has to
    // make them lex again.
    ctrl.grab();
    run({T(s("/*"))});
    ctrl.grab();
    EXPECT_EQ(depthAt(ctrl, 5), 1);
    EXPECT_EQ(depthAt(ctrl, 1500), 1);  // past the view too
    // The two characters were typed as one run, so a single undo removes the whole delimiter and
    // the depth returns to 0.
    run({K(Qt::Key_Z, Ctrl)});
    ctrl.grab();
    EXPECT_EQ(depthAt(ctrl, 1500), 0);
    // Here the delimiter is on the second of three pasted lines, so the new span starts in a line
    // that the paste itself creates.
    QApplication::clipboard()->setText(s("a\n/*b\nc"));
    place(1, 0);
    ctrl.Paste();
    ctrl.grab();
    EXPECT_EQ(depthAt(ctrl, 10), 1);
    EXPECT_EQ(depthAt(ctrl, 1900), 1);
    ctrl.Undo();
    ctrl.grab();
    EXPECT_EQ(ctrl.Text(), lines.join(CRLF));
    EXPECT_EQ(depthAt(ctrl, 1900), 0);
}

}  // namespace

namespace {

// The document offsets of the line starts by a walk over the lines, and the position of an
// offset by the walk that counts each line's tabs, text and line break in turn.
struct Walk {
    // Adds up tabs, text and 2 for the break of each line: for "ab" over "\tcd" the starts are 0
    // and 4. It keeps pointers to the lines, so a Walk holds only until the next edit and is built
    // anew for each check.
    explicit Walk(const quilltext::TextBuffer& buffer) {
        long at = 0;
        for (const quilltext::CTextLine* l = buffer.first(); l; l = l->next()) {
            lines.push_back(l);
            starts.push_back(at);
            at += l->tabCount() + l->length() + 2;
        }
    }
    // Adds the leading tabs because a caret offset leaves them out: with starts 0 and 4, offset 0
    // of "\tcd" is 4 + 1 = 5.
    long offsetOf(int line, int offset) const {
        return starts[static_cast<std::size_t>(line)] + lines[static_cast<std::size_t>(line)]->tabCount() + offset;
    }
    // Maps every number to a caret position. In "ab" over "\tcd", 3 lies inside the line break and
    // gives (1,0), as do 4 before the tab and 5 behind it; negative offsets give (0,0).
    std::pair<int, int> positionOf(long offset) const {
        long r = offset;
        std::size_t i = 0;
        while (r > 0) {
            r -= lines[i]->tabCount();
            if (r <= lines[i]->length()) break;
            // Past the end of the text the result is the end of the last line; without this the
            // walk would step beyond the vector.
            if (i + 1 == lines.size()) {
                r = lines[i]->length();
                break;
            }
            r -= lines[i]->length() + 2;
            ++i;
        }
        // r is below 0 when the offset fell into a line break or among leading tabs; both count as
        // offset 0 of the line.
        return {static_cast<int>(i), r < 0 ? 0 : static_cast<int>(r)};
    }
    QString text() const {
        QStringList out;
        for (const auto* l : lines) out << l->GetFullText();
        return out.join(QStringLiteral("\r\n"));
    }
    std::vector<const quilltext::CTextLine*> lines;
    std::vector<long> starts;
};

// The control's positions, read as its host reads them, against the walk.
void expectPositionsAsWalked(quilltext::CQuilltextCtrl& ctrl, std::uint32_t probe, bool withText) {
    const Walk walk(ctrl.buffer());
    const auto at = [&](const quilltext::TextPosition& p) { return walk.offsetOf(p.line, p.offset); };
    // Without a selection SelStart is the cursor's own offset and SelLength is 0.
    const long start = ctrl.hasSelection() ? at(ctrl.selectionStart()) : at(ctrl.cursor());
    // A failing ASSERT leaves only this helper, so the callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_EQ(ctrl.SelStart(), start);
    ASSERT_EQ(ctrl.SelLength(), ctrl.hasSelection() ? at(ctrl.selectionEnd()) - start : 0);
    const long total = walk.offsetOf(static_cast<int>(walk.lines.size()) - 1, walk.lines.back()->length());
    // The walk to an offset is slow on a long text: fewer of them there.
    const int probes = walk.lines.size() > 10000 ? 2 : 8;
    for (int i = 0; i < probes; ++i) {
        // Steps a simple generator whose unsigned overflow wraps by definition. probe is a copy,
        // so the caller's own sequence does not shift.
        probe = probe * 1103515245u + 12345u;
        // Gives offsets from -3 to total + 4, so the clamping before the start and behind the end
        // is probed too.
        const long offset = static_cast<long>((probe >> 8) % static_cast<std::uint32_t>(total + 8)) - 3;
        const quilltext::TextPosition p = ctrl.buffer().PositionFromOffset(static_cast<int>(offset));
        ASSERT_EQ(std::make_pair(p.line, p.offset), walk.positionOf(offset)) << "offset " << offset;
        // The position carries the line's pointer next to its number, and both must name the same
        // line.
        ASSERT_EQ(p.textLine, walk.lines[static_cast<std::size_t>(p.line)]);
        const int line = static_cast<int>((probe >> 4) % walk.lines.size());
        // GetLinePosition counts lines from 1 and answers with the offset behind the line's
        // leading tabs.
        ASSERT_EQ(ctrl.GetLinePosition(line + 1), walk.offsetOf(line, 0));
        ASSERT_EQ(ctrl.buffer().lineAt(line), walk.lines[static_cast<std::size_t>(line)]);
    }
    if (withText) {
        ASSERT_EQ(ctrl.Text(), walk.text());
    }
}

// Random keystrokes, clicks and clipboard use never leave the lines, the cursor or the
// selection pointing anywhere but into the text.
TEST_F(Editor, RandomEditingKeepsTheTextConsistent) {
    // A span with a constraint keyword and a quoted span let the typed "<" and quote open and
    // close spans, so the lines are lexed again in many states.
    ctrl.DefineCustomSpan(s("<"), s(">"))->CreateConstraintKeywordSet()->AddKeyword(s("table"));
    ctrl.DefineQuotedSpan(s("\""));
    start(s("<table a=\"1\">\r\n\tone\r\n\t\ttwo\r\nthree"), 0, 0);
    const std::vector<Step> keys = {
        T(s("a")), T(s("<")), T(s(" ")), T(s("\"")), K(Qt::Key_Return), K(Qt::Key_Return, Ctrl), K(Qt::Key_Tab),
        K(Qt::Key_Tab, Shift), K(Qt::Key_Backspace), K(Qt::Key_Delete), K(Qt::Key_Left), K(Qt::Key_Right),
        K(Qt::Key_Up), K(Qt::Key_Down), K(Qt::Key_Home), K(Qt::Key_End), K(Qt::Key_PageDown), K(Qt::Key_PageUp),
        K(Qt::Key_Left, Shift), K(Qt::Key_Down, Shift), K(Qt::Key_Up, Ctrl), K(Qt::Key_Down, Ctrl),
        K(Qt::Key_Z, Ctrl), K(Qt::Key_X, Ctrl), K(Qt::Key_C, Ctrl), K(Qt::Key_V, Ctrl), K(Qt::Key_A, Ctrl),
        K(Qt::Key_Escape), K(Qt::Key_Left, Ctrl), K(Qt::Key_Right, Ctrl),
    };
    // The seeds are fixed so that a failing step can be repeated. The text is not reset between
    // them: each seed goes on from what the one before left.
    for (std::uint32_t seed : {12345u, 777u, 4242u, 99u}) {
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, since the low bits of such a generator repeat after few steps.
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 3000; ++i) {
        // Three values beyond the keys: one for a timer tick and two for a click, so clicks come
        // twice as often as any one key.
        const std::uint32_t pick = next(static_cast<std::uint32_t>(keys.size()) + 3);
        if (pick < keys.size()) {
            run({keys[pick]});
        } else if (pick == keys.size()) {
            // Called directly, so the tick falls between chosen steps instead of depending on the
            // clock.
            ctrl.TimerTick();
        } else {
            const QPoint p(static_cast<int>(next(300)), static_cast<int>(next(280)));
            QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, next(2) ? Qt::ShiftModifier : Qt::NoModifier, p);
        }
        // Painting now and then mixes freshly lexed lines with lines that were edited but not yet
        // painted.
        if (i % 50 == 0) ctrl.grab();
        // Counts along the links and compares with the stored count, which shows a line lost from
        // or left in the chain.
        int count = 0;
        for (quilltext::CTextLine* l = ctrl.buffer().first(); l; l = l->next()) ++count;
        ASSERT_EQ(count, ctrl.buffer().count()) << "step " << i;
        // The cursor holds a line number and a pointer; lines added or removed above it must keep
        // the two in step.
        ASSERT_EQ(ctrl.cursor().textLine, ctrl.buffer().lineAt(ctrl.cursor().line)) << "step " << i;
        ASSERT_LE(ctrl.cursor().offset, ctrl.cursor().textLine->length()) << "step " << i;
        if (ctrl.hasSelection()) {
            // The end must lie on an existing line and not above the start, whichever way the
            // selection was drawn.
            ASSERT_LT(ctrl.selectionEnd().line, ctrl.buffer().count()) << "step " << i;
            ASSERT_FALSE(ctrl.selectionEnd().line < ctrl.selectionStart().line) << "step " << i;
        }
        ASSERT_NO_FATAL_FAILURE(expectPositionsAsWalked(ctrl, seed, true)) << "step " << i;
    }
    }
}

// The same at 2,000 and 200,000 lines, with the host's reads and writes of positions between
// the keys: the index answers what a walk over every line answers.
TEST_F(Editor, PositionsAtScaleMatchAWalk) {
    const std::vector<Step> keys = {
        T(s("a")), T(s("<b")), K(Qt::Key_Return), K(Qt::Key_Tab), K(Qt::Key_Backspace), K(Qt::Key_Delete),
        K(Qt::Key_Down), K(Qt::Key_Up, Shift), K(Qt::Key_End), K(Qt::Key_Home), K(Qt::Key_Z, Ctrl),
        K(Qt::Key_X, Ctrl), K(Qt::Key_V, Ctrl), K(Qt::Key_Tab, Shift),
    };
    for (const int count : {2000, 200000}) {
        QStringList lines;
        for (int i = 0; i < count; ++i) lines << QString(i % 3, QLatin1Char('\t')) + QStringLiteral("line %1").arg(i);
        start(lines.join(CRLF), 0, 0);
        std::uint32_t seed = static_cast<std::uint32_t>(count);
        const auto next = [&seed](std::uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int i = 0; i < 150; ++i) {
            const quilltext::TextBuffer& b = ctrl.buffer();
            // The offset of the end of the text, taken again at each step because the step before
            // may have changed it.
            const int total = b.DocumentOffset(quilltext::TextPosition{b.count() - 1, b.last()->length(), b.last()});
            // Host calls and keys come in equal shares, so the index is read and changed in mixed
            // order. Starts and insert points range from 0 to total, both included; a length of up
            // to 39 may reach past the end.
            switch (next(4)) {
                case 0: ctrl.setSelStart(static_cast<int>(next(static_cast<std::uint32_t>(total + 1)))); break;
                case 1: ctrl.setSelLength(static_cast<int>(next(40))); break;
                case 2:
                    ctrl.InsertText(next(2) ? s("x\r\n\ty") : s("zz"),
                                    static_cast<int>(next(static_cast<std::uint32_t>(total + 1))));
                    break;
                default: run({keys[next(static_cast<std::uint32_t>(keys.size()))]});
            }
            // Positions are checked after every step, the whole text only every 50th, since
            // joining 200,000 lines each time would be slow.
            ASSERT_NO_FATAL_FAILURE(expectPositionsAsWalked(ctrl, seed, i % 50 == 0)) << count << " step " << i;
        }
    }
}

}  // namespace
