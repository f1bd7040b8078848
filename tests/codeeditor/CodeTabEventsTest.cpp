// The code editor's mouse events: a double-click brings the object into use once, and a
// right-click keeps a selection it falls inside and shows the code pop-up.
#include "CodeEditorHostFixture.h"
#include "codeeditor/CodeTabEvents.h"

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

}  // namespace
