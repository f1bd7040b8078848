// The comment boxes' gestures, keys, Format tools, macros and drops, on real boxes offscreen.
#include "LockingFixture.h"

#include "panes/CommentBoxes.h"
#include "panes/PaneFields.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Keys.h"
#include "store/ObjectFileRows.h"

#include <QApplication>
#include <QClipboard>

namespace {

using platform::richtext::RichTextBox;
namespace vbKey = platform::ui::vbKey;
namespace vbShift = platform::ui::vbShift;

// Yes/no questions are answered from plain fields that a test sets, and help, drop, select and
// resource button calls go into one list, so a test can check their order as well as their
// arguments. Removed search keys are kept apart in their own list.
struct FakeCommentHost : panes::ICommentHost {
    bool anyKey = true;
    bool opening = false;
    bool searchShown = false;
    QStringList removed;
    QString dropAnswer;
    QStringList calls;
    bool UnlockWithAnyKey() const override { return anyKey; }
    bool OpeningNode() const override { return opening; }
    bool SearchResultsShown() const override { return searchShown; }
    void RemoveSearchObject(const QString& key) override { removed << key; }
    void ShowHelp(int id) override { calls << QStringLiteral("help %1").arg(id); }
    QString GetDropComponent(const QString& text, bool comment, const QString& key) override {
        calls << QStringLiteral("drop %1 %2 %3").arg(text).arg(comment).arg(key);
        return dropAnswer;
    }
    bool CommentsTabShown(bool) const override { return true; }
    void SelectShownNode() override { calls << "select shown"; }
    void EnableTemplateTextButtons() override {}
    void EnableResourceButtons() override { calls << "resource buttons"; }
};

class CommentBoxesTest : public lvtest::LockingFixture {
protected:
    // Each call adds a new row and moves id to it, so a test that calls this in a loop works on a
    // fresh object every time. The object is only shown, not taken into use, and the box starts
    // locked.
    void showTemplate() {
        id = add(table("Templates"), {{"Name", "Home"}, {"Code", "c"}, {"Type", 0}, {"CommentRTF", ""}});
        host.open(QStringLiteral("tId=") + QString::number(id));
        box.setLocked(true);
    }
    // KeyDown may change the code it is given. Zero afterwards means the key was consumed, and any
    // other value leaves it for the box to handle. The result stays in keyCode for the test to
    // read.
    void key(int code, int shift, bool resource = false) {
        keyCode = code;
        boxes.KeyDown(box, resource, keyCode, shift);
    }
    FakeCommentHost fake;
    // Members are built in the order they are declared, so fake has to stand before boxes, which
    // is constructed from it. inUse belongs to the base class and already exists by then.
    panes::CommentBoxes boxes{inUse, fake};
    RichTextBox box;
    int id = 0;
    int keyCode = 0;
};

}  // namespace

TEST_F(CommentBoxesTest, KeysOfTheTemplateBox) {
    showTemplate();
    box.setText("some words");
    box.setSelStart(0);
    box.setSelLength(4);
    // Ctrl+C copies from a read-only box without taking the object into use.
    key('C', vbShift::Ctrl);
    EXPECT_EQ(keyCode, 0);
    EXPECT_FALSE(bObjectInUse);
    EXPECT_EQ(QApplication::clipboard()->text(), "some");
    key(vbKey::F1, 0);
    // The list holds the help call alone, which also shows that the Ctrl+C before it reached none
    // of the recorded host calls.
    EXPECT_EQ(fake.calls, QStringList{"help 72"});
    // Delete with any-key unlocking takes it into use; Ctrl+B then toggles once.
    key(vbKey::Delete, 0);
    EXPECT_TRUE(bObjectInUse);
    // Unlike the shortcuts, Delete keeps its code: taking the object into use must not swallow the
    // key, or the user would have to press it twice.
    EXPECT_NE(keyCode, 0);
    key('B', vbShift::Ctrl);
    EXPECT_EQ(keyCode, 0);
    // The selection began without bold, so one toggle gives true. A second toggle for the same key
    // press would bring it back to false.
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    EXPECT_EQ(host.states["mnuFormatBold"], 1);
}

TEST_F(CommentBoxesTest, TypingWithoutAnyKeyUnlockingOnlyEnterTakesTheObject) {
    showTemplate();
    fake.anyKey = false;
    int ascii = 'a';
    boxes.KeyPress(ascii);
    EXPECT_EQ(ascii, 'a');
    EXPECT_FALSE(bObjectInUse);
    // Enter is the one key here that takes the object although any-key unlocking is off. Its code
    // is set to zero, so the key that opened the object does not also arrive as typed input.
    ascii = vbKey::Return;
    boxes.KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
    EXPECT_TRUE(bObjectInUse);
}

TEST_F(CommentBoxesTest, FormatToolsFollowTheSelection) {
    showTemplate();
    box.setText("bold plain");
    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelBold(true);
    host.states["mnuFormatBold"] = 0;
    // Characters 0 to 3 are bold and 4 to 9 are not. A mixed selection has no single bold value,
    // and the tool must then show as not pressed.
    box.setSelLength(10);  // partly bold
    boxes.SetFormattingbuttonState(box);
    EXPECT_EQ(host.states["mnuFormatBold"], 0);
    // Bold clicked on a read-only box: the tool springs back, the text stays.
    box.setSelLength(4);
    // Imitates the click, which has already flipped the tool to 0 while the selected word is still
    // bold. FormatComments has to put the state back to 1, because the locked box refuses the
    // change.
    host.states["mnuFormatBold"] = 0;
    boxes.FormatComments(&box, "bold");
    EXPECT_EQ(host.states["mnuFormatBold"], 1);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    // Disabling has to clear the pressed state too. It was 1 just before, so the 0 checked below
    // comes from this call.
    boxes.DisableFormattingButtons();
    EXPECT_FALSE(host.enabled["mnuFormatBold"]);
    EXPECT_EQ(host.states["mnuFormatBold"], 0);
}

TEST_F(CommentBoxesTest, MacrosInsertAComponentsComment) {
    const int component = add(table("Components"), {{"Name", "Box"}, {"CommentRTF", "{\\rtf1 Boxed}"}});
    // The key 0 belongs to entry 10, not to an entry 0. Only this entry is set, so the key 1 used
    // first meets an empty one.
    GlobalRoutines::objProject()->setMacro(10, "cId=" + QString::number(component));
    showTemplate();
    // An empty entry only takes the object into use.
    key('1', vbShift::Ctrl | vbShift::Shift);
    EXPECT_EQ(keyCode, 0);
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(box.Text(), "");
    key('0', vbShift::Ctrl | vbShift::Shift);
    // The stored comment is rich text, and the box's plain text shows only its content: {\rtf1
    // Boxed} reads as Boxed.
    EXPECT_EQ(box.Text(), "Boxed");
}

TEST_F(CommentBoxesTest, DropsTakeTheObjectForItsComments) {
    showTemplate();
    fake.dropAnswer = "{\\rtf1 Dropped}";
    // A template key is not accepted as a drop. The host is not even asked for the text to insert,
    // so its call list stays empty.
    boxes.DragDrop(box, false, "tId=9", "Other");
    EXPECT_TRUE(fake.calls.isEmpty());
    host.selected = "tId=999";  // the tree's selection moved on
    boxes.DragDrop(box, false, "cId=1", "Box");
    // The 1 is the comment flag as QString writes a true bool. The shown node is selected again
    // after the text is fetched, since the selection and the pane's tag differ.
    EXPECT_EQ(fake.calls, (QStringList{"drop Box 1 cId=1", "select shown"}));
    // The fake only records the request to select the shown node, so the test moves the selection
    // back itself before it drops again.
    host.selected = host.codeTag;
    ui->take();
    boxes.DragDrop(box, false, "cId=1", "Box");
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(box.Text(), "Dropped");

    // A resource whose file cannot be written: a drop takes it into use like a code change
    // does (typing is still refused, see the key cases below) and the dropped text is kept.
    const QString file = dir.filePath("logo.lvr");
    const int res = add(table("Resources"), resourceFields(file));
    vellumkit::VellumFileName written;
    // The file has to be written before the probe below is installed, because from then on the
    // probe refuses mode 2 for exactly this path and allows every other check.
    ASSERT_TRUE(GlobalRoutines::WriteResourceFile(*table("Resources"), written, true));
    vellumkit::VellumFileName::SetAccessProbeForTests(
        [file](const QString& path, int mode) { return !(path == file && mode == 2); });
    // The template is still in use from the drop above and has to be released first, as a second
    // object cannot be taken while one is held.
    ASSERT_TRUE(release.ReleaseCurrentObject(false, true));
    host.open("pId=" + QString::number(res));
    ui->take();
    RichTextBox resourceBox;
    boxes.DragDrop(resourceBox, true, "cId=1", "Box");
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(resourceBox.Text(), "Dropped");
    EXPECT_FALSE(ui->take().startsWith("You cannot edit this field because you have no write access"));
}

TEST_F(CommentBoxesTest, TypingRemovesTheObjectFromTheSearchResults) {
    showTemplate();
    // Filling the pane also changes the box's text. While a node is being opened, such a change is
    // no edit and must not take the object out of the search results.
    fake.opening = true;
    fake.searchShown = true;
    boxes.Change();
    EXPECT_TRUE(fake.removed.isEmpty());
    fake.opening = false;
    boxes.Change();
    EXPECT_EQ(fake.removed, QStringList{"tId=" + QString::number(id)});
}

// The short description's keys: F1 is its help; with Ctrl held only X, C and V take the object
// into use; a resource field's got focus leaves Delete disabled.
TEST_F(CommentBoxesTest, DescriptionKeysThatTakeTheObjectIntoUse) {
    panes::PaneFields fields{inUse, fake};
    const struct {
        int key, shift;
        bool takes;
        const char* call;
    } cases[] = {{vbKey::F1, 0, false, "help 72"},        {'X', vbShift::Ctrl, true, nullptr},
                 {'C', vbShift::Ctrl, true, nullptr},     {'V', vbShift::Ctrl | vbShift::Shift, true, nullptr},
                 {'A', vbShift::Ctrl, false, nullptr},    {'X', 0, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new template for each case, so that no lock or text from the case before can affect
        // it.
        showTemplate();
        fake.calls.clear();
        fields.DescriptionKeyDown(c.key, c.shift);
        EXPECT_EQ(bObjectInUse, c.takes);
        // A null call stands for no recorded call. It needs its own branch, because a list built
        // from a null pointer would still hold one empty string.
        EXPECT_EQ(fake.calls, c.call ? QStringList{c.call} : QStringList{});
        if (bObjectInUse) {
            // Without this release the next case would start with an object in use, and its check
            // of bObjectInUse would prove nothing.
            EXPECT_TRUE(release.ReleaseCurrentObject(false, false));
        }
    }
    // Set to true first, so that the false checked at the end can only come from the focus
    // handler.
    host.enabled["mnuEditDelete"] = true;
    fake.calls.clear();
    fields.ResourceFieldGotFocus();
    EXPECT_EQ(fake.calls, QStringList{"resource buttons"});
    EXPECT_FALSE(host.enabled["mnuEditDelete"]);
}
