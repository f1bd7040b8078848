// The code editor's keys on a real editor control over HelloWorld: bringing the object into
// use, the snippets and where they leave the caret, the macro keys, help keys, indenting.
#include "CodeEditorHostFixture.h"
#include "codeeditor/CodeHints.h"
#include "codeeditor/CodeKeys.h"
#include "platform/dao/Recordset.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/ObjectContent.h"

#include <QClipboard>

using namespace lvtest;
using codeeditor::CodeKeys;
namespace vk = platform::ui::vbKey;
// Bits that are combined with "|": Ctrl with Shift is 3, Ctrl with Alt is 6.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

namespace {

// Handlers are called directly, without a key event. The control therefore does not act on a key
// that the handler lets through; tests see the handler's own work and the code it leaves.
class CodeKeysTest : public CodeEditorHostFixture {
protected:
    void SetUp() override {
        CodeEditorHostFixture::SetUp();
        // Help calls go to a list of their own here, apart from the host's calls.
        recordHelp(hints, opened);
    }
    // The key code the handler left (0: consumed).
    int keyDown(int code, int shift) {
        // The handler changes the arguments in place, so the result is read from them after the
        // call.
        platform::ui::KeyArgs key{code, shift};
        keys.KeyDown(key);
        return key.KeyCode;
    }
    int keyPress(int ascii) {
        platform::ui::KeyAsciiArgs key{ascii};
        keys.KeyPress(key);
        return key.KeyAscii;
    }
    // The hints are declared before the keys that use them, so they are built first and destroyed
    // last.
    codeeditor::CodeHints hints{host};
    CodeKeys keys{host, hints};
    QStringList opened;
};

// Each row sets the setting, the use state and a running publication, then gives the character,
// what is left of it and the requests made.
TEST_F(CodeKeysTest, CharactersBringTheObjectIntoUseAsTheSettingSays) {
    struct Case {
        bool anyKey;
        bool inUse;
        bool running;
        int ascii;
        int passed;
        QList<int> useCalls;
    };
    // Enter is swallowed when it alone may take the object into use (13 becomes 0). With any key
    // allowed it asks as well but is passed on, so it also breaks the line. While a publication
    // runs, or with the object in use, characters pass and nothing is asked.
    const Case cases[] = {
        {false, false, false, 'a', 'a', {}},
        {false, false, false, 13, 0, {1}},
        {true, false, false, 'a', 'a', {1}},
        {true, false, false, 13, 13, {1}},
        {false, true, false, 13, 13, {}},
        {true, true, false, 'a', 'a', {}},
        {true, false, true, 'a', 'a', {}},
        {false, false, true, 13, 13, {}},
    };
    for (const Case& c : cases) {
        objApplicationSettings->bUnlockWithAnyKey = c.anyKey;
        host.inUse = c.inUse;
        host.running = c.running;
        host.useCalls.clear();
        EXPECT_EQ(keyPress(c.ascii), c.passed) << c.anyKey << c.inUse << c.running << c.ascii;
        EXPECT_EQ(host.useCalls, c.useCalls) << c.anyKey << c.inUse << c.running << c.ascii;
    }
}

// The question mark uses up the flag, so the second one passes. Another character passes too but
// leaves the flag set.
TEST_F(CodeKeysTest, AQuestionMarkAfterAltIsDroppedOnce) {
    host.alt = true;
    EXPECT_EQ(keyPress('?'), 0);
    EXPECT_FALSE(host.alt);
    EXPECT_EQ(keyPress('?'), '?');
    host.alt = true;
    EXPECT_EQ(keyPress('a'), 'a');
    EXPECT_TRUE(host.alt);
}

// In each row the bar marks the caret before and after. A result of 0 tells the control to do
// nothing more with the key.
TEST_F(CodeKeysTest, SnippetKeysInsertAndPlaceTheCaret) {
    struct Case {
        int code;
        int shift;
        const char* before;
        const char* after;
    };
    // Shift makes no difference to T, and Alt none to P, but with E Shift adds the attribute. With
    // no selection, L inserts an empty comment and puts the caret behind it, not inside.
    const Case cases[] = {
        {'T', kCtrl, "a|b", "a{{|}}b"},
        {'T', kCtrl | kShift, "a|b", "a{{|}}b"},
        {'R', kCtrl, "|", "<TR>|\r\n</TR>"},
        {'E', kCtrl, "x|", "x<TD>|\r\n</TD>"},
        {'E', kCtrl | kShift, "|", "<TD VALIGN=\"top\">|\r\n</TD>"},
        {'L', kCtrl, "a|b", "a{{!!}}|b"},
        {'U', kCtrl, "|", "{{=&(|)}}"},
        {'O', kCtrl, "|", "&(|)"},
        {'P', kCtrl, "x|", "x%(|)"},
        {'P', kCtrl | kAlt, "|", "%(|)"},
    };
    for (const Case& c : cases) {
        type(QString::fromLatin1(c.before));
        EXPECT_EQ(keyDown(c.code, c.shift), 0) << c.before << " " << char(c.code);
        EXPECT_EQ(shown(), QString::fromLatin1(c.after)) << char(c.code) << c.shift;
    }
}

// The delimiters are changed after the handlers were built, so the snippets must read them from
// the project when the key is pressed.
TEST_F(CodeKeysTest, TheDelimitersAreTheProjects) {
    project().setTagStart("[[");
    project().setTagEnd("]]");
    type("|");
    keyDown('T', kCtrl);
    EXPECT_EQ(shown(), "[[|]]");
    type("|");
    keyDown('U', kCtrl);
    EXPECT_EQ(shown(), "[[=&(|)]]");
}

// The selection starts at 3, behind "a" and its two line-break characters, and runs up to "b".
// Outer blanks and breaks are dropped, so "b" follows the comment directly, while the break and
// tab between the lines stay.
TEST_F(CodeKeysTest, ACommentWrapsTheTrimmedSelection) {
    editor.setText("a\r\n  first line\r\n\tsecond line \r\nb");
    editor.setSelStart(3);
    editor.setSelLength(int(QString("  first line\r\n\tsecond line \r\n").size()));
    keyDown('L', kCtrl);
    EXPECT_EQ(shown(), "a\r\n{{!first line\r\n\tsecond line!}}|b");
}

// Text of nothing but blanks becomes empty, and empty text is accepted. Breaks and blanks between
// other characters are kept.
TEST(TrimText, BlanksTabsAndLineBreaksGoAtBothEnds) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {{"", ""}, {" \t\r\n", ""}, {"\r\n a b \t", "a b"}, {"x", "x"}, {"a\r\n\r\nb", "a\r\n\r\nb"}};
    for (const Case& c : cases)
        EXPECT_EQ(vellumkit::VellumUtility::TrimText(QString::fromLatin1(c.text), 0, 0), QString::fromLatin1(c.trimmed));
}

// The last column is the code left behind. Ctrl+V and Shift+Insert keep theirs although the
// request was refused, the other shortcuts are consumed, and a plain letter does not ask at
// key-down at all.
TEST_F(CodeKeysTest, AnObjectThatCannotBeTakenIntoUseStopsTheKeyButItIsStillConsumed) {
    host.inUse = false;
    host.canUse = false;
    struct Case {
        int code;
        int shift;
        int left;
    };
    const Case cases[] = {{'X', kCtrl, 0},         {vk::Delete, kShift, 0}, {'P', kCtrl, 0}, {'T', kCtrl, 0},
                          {'R', kCtrl, 0},         {'E', kCtrl, 0},         {'L', kCtrl, 0}, {'U', kCtrl, 0},
                          {'O', kCtrl, 0},         {'5', kCtrl | kShift, 0}, {'V', kCtrl, 'V'},
                          {vk::Insert, kShift, vk::Insert}, {'A', 0, 'A'}};
    for (const Case& c : cases) {
        type("ab|");
        host.useCalls.clear();
        EXPECT_EQ(keyDown(c.code, c.shift), c.left) << char(c.code);
        EXPECT_EQ(shown(), "ab|") << char(c.code);
        if (c.code != 'A') EXPECT_EQ(host.useCalls, QList<int>{1}) << char(c.code);
        else EXPECT_TRUE(host.useCalls.isEmpty());
    }
}

// The code is passed on in all four cases, since the control itself does the deleting; the setting
// decides only whether the object is asked for first.
TEST_F(CodeKeysTest, DeleteAndBackspaceBringIntoUseOnlyWithAnyKey) {
    host.inUse = false;
    for (bool anyKey : {false, true}) {
        objApplicationSettings->bUnlockWithAnyKey = anyKey;
        for (int code : {int(vk::Delete), int(vk::Back)}) {
            // Reset for each key, because a granted request sets inUse to true and the next key
            // would then find nothing to ask for.
            host.inUse = false;
            host.useCalls.clear();
            EXPECT_EQ(keyDown(code, 0), code);
            EXPECT_EQ(host.useCalls, anyKey ? QList<int>{1} : QList<int>{}) << anyKey << code;
        }
    }
}

// From "abcd" the selection of two at position 1 is "bc". It is copied, then cut to leave "ad",
// and pasted back behind the "a". Ctrl+Insert and Shift+Insert do their work and still keep their
// code.
TEST_F(CodeKeysTest, CutCopyAndPasteKeys) {
    editor.setText("abcd");
    editor.setSelStart(1);
    editor.setSelLength(2);
    EXPECT_EQ(keyDown(vk::Insert, kCtrl), vk::Insert);
    EXPECT_EQ(QApplication::clipboard()->text(), "bc");
    EXPECT_EQ(keyDown('X', kCtrl), 0);
    EXPECT_EQ(shown(), "a|d");
    EXPECT_EQ(keyDown(vk::Insert, kShift), vk::Insert);
    EXPECT_EQ(shown(), "abc|d");
    // Ctrl+V is left to the control.
    EXPECT_EQ(keyDown('V', kCtrl), 'V');
    EXPECT_EQ(shown(), "abc|d");
}

// Key 5 stands for macro 5 and key 0 for macro 10.
TEST_F(CodeKeysTest, MacroKeysInsertTheComponentsCode) {
    auto rs = project().Components();
    ASSERT_TRUE(MiscInterfaceFunctions::SeekExistingRecord(*rs, 1, false));
    ObjectFileRecord record;
    int state = 0;
    // The expected text is read from the project itself, so the test does not depend on the
    // wording of the sample. The check that follows rules out an empty text, which would make
    // inserting and not inserting look alike.
    const QString pageHeader = GlobalRoutines::GetObjectCode(*rs, record, false, true, nullptr, state);
    ASSERT_FALSE(pageHeader.isEmpty());
    project().setMacro(5, "cId=1");
    project().setMacro(10, "cId=1");
    project().setMacro(6, "cId=999");
    project().setMacro(7, "tId=1");
    project().setMacro(8, "cId=1;DROP");
    struct Case {
        int code;
        bool inserts;
    };
    // The rows that insert nothing are an unset macro, a missing component, a template tag, and a
    // tag with more text behind its number. Their keys are still consumed, and the object has been
    // asked for by then.
    const Case cases[] = {{'5', true}, {'0', true}, {'4', false}, {'6', false}, {'7', false}, {'8', false}};
    for (const Case& c : cases) {
        type("x|y");
        host.inUse = false;
        host.useCalls.clear();
        EXPECT_EQ(keyDown(c.code, kCtrl | kShift), 0);
        EXPECT_EQ(host.useCalls, QList<int>{1});
        EXPECT_EQ(editor.Text(), c.inserts ? "x" + pageHeader + "y" : "xy") << char(c.code);
    }
    // The main cursor, where a component in use stands, stays where it was.
    rs->MoveLast();
    // The cursor must stand on another record than the macro's component, or an unchanged bookmark
    // would prove nothing.
    ASSERT_NE(rs->Fields("Id").AsLong(), 1);
    const dao::Bookmark before = rs->bookmark();
    type("x|y");
    keyDown('5', kCtrl | kShift);
    EXPECT_EQ(editor.Text(), "x" + pageHeader + "y");
    EXPECT_TRUE(rs->bookmark() == before);
    // Without Ctrl+Shift, or on the keypad, no macro.
    type("x|y");
    EXPECT_EQ(keyDown('5', kCtrl), '5');
    EXPECT_EQ(keyDown(vk::Numpad0 + 5, kCtrl | kShift), vk::Numpad0 + 5);
    EXPECT_EQ(editor.Text(), "xy");
}

// F1 on a keyword moves the caret from inside the word to its end. On ordinary text it opens
// nothing, so the list holds two entries for three presses. Shift+F1 looks the HTML word up in
// capitals: table becomes TABLE.
TEST_F(CodeKeysTest, F1OpensKeywordHelpAndShiftF1TheHtmlReference) {
    type("{{ForEach|Record Database=\"x\"}}");
    EXPECT_EQ(keyDown(vk::F1, 0), vk::F1);
    EXPECT_EQ(shown(), "{{ForEachRecord| Database=\"x\"}}");
    type("<b>Home|</b>");
    keyDown(vk::F1, 0);
    EXPECT_EQ(shown(), "<b>Home|</b>");
    type("<tab|le>");
    EXPECT_EQ(keyDown(vk::F1, kShift), vk::F1);
    EXPECT_EQ(opened, QStringList({"lumivarde.hlp 1 117 ", "htmlhelp2.hlp 257 0 TABLE"}));
}

// The Tab is delivered as a key event after the command has returned. The editor is therefore
// shown and made active, and events are run before each comparison.
TEST_F(CodeKeysTest, IndentAndOutdentSendTabAfterTakingTheObjectIntoUse) {
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.setText("a\r\nb");
    editor.setSelStart(0);
    // Four characters cover both lines: a letter, the two line-break characters and a letter. Each
    // line then gains one tab and loses it again.
    editor.setSelLength(4);
    keys.EditIndentOutdent(true);
    QApplication::processEvents();
    EXPECT_EQ(editor.Text(), "\ta\r\n\tb");
    keys.EditIndentOutdent(false);
    QApplication::processEvents();
    EXPECT_EQ(editor.Text(), "a\r\nb");
    // With the request refused no Tab may be sent, as it would replace or indent the selected
    // text.
    host.inUse = false;
    host.canUse = false;
    keys.EditIndentOutdent(true);
    QApplication::processEvents();
    EXPECT_EQ(editor.Text(), "a\r\nb");
}

// A key sent after the handler of an editor that is gone before it is delivered (a snippet's
// Escape, Indent's Tab) reaches no other window that has the focus by then.
TEST_F(CodeKeysTest, AKeySentAfterAHandlerGoesWithItsEditor) {
    {
        // Declared first in this block, the editor outlives the host and handlers that point to
        // it. It is destroyed at the closing brace with the sent keys still waiting, since no
        // events have been run.
        quilltext::CQuilltextCtrl gone;
        RecordingHost other;
        other.editor = &gone;
        codeeditor::CodeHints otherHints{other};
        CodeKeys otherKeys{other, otherHints};
        // The bar is an ordinary character here, because the text is set directly and not through
        // the caret helper.
        gone.setText("a|b");
        otherKeys.EditIndentOutdent(true);
        platform::ui::KeyArgs snippet{'T', kCtrl};
        otherKeys.KeyDown(snippet);
    }
    editor.show();
    QApplication::setActiveWindow(&editor);
    // The surviving editor takes the focus before events run, so a stray Tab or Escape would
    // arrive here and change the text or caret.
    editor.setFocus();
    type("x|y");
    QApplication::processEvents();
    EXPECT_EQ(shown(), "x|y");
}

}  // namespace
