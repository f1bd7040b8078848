// The code editor's and the code tab strip's events: a double-click brings the object into
// use once, a right-click keeps a selection it falls inside and shows the code pop-up, an
// edit of the text takes the object out of the search results, and the strip hands the focus
// on until it has been clicked.
#include "CodeEditorHostFixture.h"
#include "codeeditor/CodeTabEvents.h"

#include <QTest>

using namespace lvtest;

namespace {

class CodeTabEventsTest : public CodeEditorHostFixture {
protected:
    codeeditor::CodeTabEvents events{host};
};

TEST_F(CodeTabEventsTest, ADoubleClickTakesTheObjectIntoUseOnlyWhenItIsNot) {
    host.inUse = true;
    events.txtCode_DblClick();
    EXPECT_TRUE(host.useCalls.isEmpty());
    host.inUse = false;
    events.txtCode_DblClick();
    EXPECT_EQ(host.useCalls, QList<int>{1});
}

TEST_F(CodeTabEventsTest, ARightClickInsideTheSelectionKeepsIt) {
    struct Case {
        int clickAt;
        bool keeps;
    };
    // A selection of 10 characters from 5: both ends count as inside.
    const Case cases[] = {{5, true}, {9, true}, {15, true}, {4, false}, {16, false}, {0, false}};
    for (const Case& c : cases) {
        editor.setText("0123456789abcdefghij");
        editor.setSelStart(5);
        editor.setSelLength(10);
        events.txtCode_MouseDown(2);
        editor.setSelStart(c.clickAt);
        host.popups.clear();
        host.calls.clear();
        events.txtCode_MouseUp(2);
        EXPECT_EQ(editor.SelStart(), c.keeps ? 5 : c.clickAt) << c.clickAt;
        EXPECT_EQ(editor.SelLength(), c.keeps ? 10 : 0) << c.clickAt;
        EXPECT_EQ(host.popups, QStringList{"mnuCodePopup"});
        EXPECT_EQ(host.popupAt, QPoint(-1, -1));
        EXPECT_EQ(host.calls, QStringList{"EnableTemplateTextButtons"});
    }
    // The left button shows nothing.
    host.popups.clear();
    events.txtCode_MouseDown(1);
    events.txtCode_MouseUp(1);
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(CodeTabEventsTest, OnlyAChangedTextTakesTheObjectOutOfTheSearchResults) {
    QObject::connect(&editor, &quilltext::CQuilltextCtrl::Change, [this] { events.txtCode_Change(); });
    struct Case {
        const char* what;
        bool results;
        bool locked;
        std::function<void()> act;
        bool removed;
    };
    const Case cases[] = {
        {"a letter typed", true, false, [this] { QTest::keyClick(&editor, Qt::Key_X); }, true},
        {"Ctrl+C", true, false, [this] { QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier); }, false},
        {"a letter refused by the lock", true, true, [this] { QTest::keyClick(&editor, Qt::Key_X); }, false},
        {"Delete refused by the lock", true, true, [this] { QTest::keyClick(&editor, Qt::Key_Delete); }, false},
        {"Backspace at the start", true, false,
         [this] {
             editor.setSelStart(0);
             QTest::keyClick(&editor, Qt::Key_Backspace);
         },
         false},
        {"a letter typed with no result list", false, false, [this] { QTest::keyClick(&editor, Qt::Key_X); }, false},
        // A new text (another object shown) is no edit; an insert by a command is, at the next Change.
        {"a new text, then Ctrl+C", true, false,
         [this] {
             editor.setText("other");
             QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
         },
         false},
        {"an insert by a command, then Ctrl+C", true, false,
         [this] {
             editor.setSelText("x");
             QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
         },
         true},
    };
    for (const Case& c : cases) {
        editor.setLocked(false);
        editor.setText("abc");
        editor.setSelStart(1);
        editor.setLocked(c.locked);
        host.searchResults = c.results;
        host.calls.clear();
        c.act();
        EXPECT_EQ(host.calls, c.removed ? QStringList{"RemoveSearchObject tId=3"} : QStringList()) << c.what;
    }
}

TEST_F(CodeTabEventsTest, TheStripPassesTheFocusOnUntilItIsClicked) {
    struct Case {
        int tab;
        bool activated;
        QStringList calls;
    };
    const Case cases[] = {{0, false, {}}, {1, false, {"FocusCommentsBox"}}, {2, false, {"FocusCommentsBox"}},
                          {0, true, {}}, {1, true, {}}};
    for (const Case& c : cases) {
        host.codeTab = c.tab;
        host.tabActivated = c.activated;
        host.calls.clear();
        // Tab 0's editor taking the focus is seen in the window's test.
        events.tabCode_GotFocus();
        EXPECT_EQ(host.calls, c.calls) << c.tab << c.activated;
    }
    // A click and a mouse press on the strip set the flag; a double-click always asks for use.
    host.tabActivated = false;
    events.tabCode_MouseDown();
    EXPECT_TRUE(host.tabActivated);
    host.tabActivated = false;
    events.tabCode_Click();
    EXPECT_TRUE(host.tabActivated);
    host.inUse = true;
    events.tabCode_DblClick();
    EXPECT_EQ(host.useCalls, QList<int>{1});
}

TEST_F(CodeTabEventsTest, AClickAndTheFocusSetTheEditTools) {
    events.txtCode_Click();
    events.txtCode_GotFocus();
    EXPECT_EQ(host.calls, (QStringList{"EnableTemplateTextButtons", "EnableTemplateTextButtons"}));
}

}  // namespace
