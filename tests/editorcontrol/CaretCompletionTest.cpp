// Completion at the caret driven by keys, the hidden entry, the property page and the
// editing members by dispatch id.
#include "EditorFixture.h"

#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CQuilltextPropPage.h"
#include "editorcontrol/CSpan.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"

#include <QLabel>

using namespace editortest;

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

// A tag span whose constraint keywords are tag names, each with bound attributes.
class CaretCompletion : public Editor {
protected:
    // The tag names form the constraint set of the "<" span, and "border" hangs on "table" alone,
    // so "tr" has no bound words. In the suffix the ^ marks where the cursor lands and is not
    // inserted: accepting "border" adds =""  with the cursor between the quotes.
    CaretCompletion() {
        tag = ctrl.DefineCustomSpan(s("<"), s(">"));
        tags = tag->CreateConstraintKeywordSet();
        auto table = tags->AddKeyword(s("table"));
        tags->AddKeyword(s("tr"));
        attrs = table->CreateBoundKeywordSet();
        attrs->AddKeyword(s("border"));
        attrs->setCompletionSuffix(s("=\"^\""));
    }
    bool shown() const { return ctrl.completionList().listVisible(); }
    QString chosen() const {
        QString name;
        return ctrl.completionList().GetSelected(name) ? name : s("<none>");
    }

    std::shared_ptr<quilltext::CSpan> tag;
    std::shared_ptr<quilltext::CKeywordSet> tags;
    std::shared_ptr<quilltext::CKeywordSet> attrs;
};

TEST_F(CaretCompletion, OpensAtAStartDelimiterNarrowsAndAccepts) {
    start(s(""), 0, 0);
    // Typing the start delimiter opens the list at once, with no TimerTick needed. The two rows
    // are the constraint keywords; "border" is not among them because it is bound to "table".
    run({T(s("<"))});
    ASSERT_TRUE(shown());
    EXPECT_EQ(ctrl.completionList().itemCount(), 2);
    run({T(s("ta"))});
    EXPECT_EQ(chosen(), s("table"));
    run({K(Qt::Key_Tab)});
    EXPECT_FALSE(shown());
    EXPECT_EQ(ctrl.Text(), s("<table"));
    // Accepting hides the list but leaves a countdown of one tick.
    EXPECT_EQ(ctrl.completionDelay(), 1);  // opens again one tick later
}

TEST_F(CaretCompletion, SuffixPutsTheCursorBetweenTheQuotes) {
    // Column 7 lies between the blank and the ">", where the words bound to "table" apply.
    start(s("<table >"), 0, 7);
    ctrl.OpenCompletion(0);
    ASSERT_TRUE(shown());
    run({T(s("bo")), K(Qt::Key_Return)});
    EXPECT_EQ(ctrl.Text(), s("<table border=\"\">"));
    // The word starts at column 7, "border" takes six columns and =" two more: 7 + 6 + 2 = 15.
    EXPECT_EQ(caret(), std::make_pair(0, 15));
}

TEST_F(CaretCompletion, TypingTheSuffixsFirstCharacterAccepts) {
    start(s("<table >"), 0, 7);
    ctrl.OpenCompletion(0);
    // The typed "=" both accepts "border" and counts as the start of its suffix, so the text holds
    // one "=" and not two.
    run({T(s("bor="))});
    EXPECT_EQ(ctrl.Text(), s("<table border=\"\">"));
    EXPECT_EQ(caret(), std::make_pair(0, 15));
}

TEST_F(CaretCompletion, SpaceAcceptsWithABlankAndTheClosingText) {
    start(s(""), 0, 0);
    run({T(s("<t")), K(Qt::Key_Down)});  // the list moves its selection, no KeyDown reaches the host
    run({T(s("r"))});
    EXPECT_EQ(chosen(), s("tr"));
    // Taken after the typing and before the space, so the comparison below measures the accepting
    // key alone.
    const int before = changes;
    run({K(Qt::Key_Space)});
    EXPECT_EQ(ctrl.Text(), s("<tr> "));  // no bound words: the span's closing text, then the blank
    EXPECT_EQ(changes, before);  // the accepting space raises nothing
}

TEST_F(CaretCompletion, EscSelectsTheWordAndOpensTheListOnTheNextTick) {
    // The caret stands inside the word, between "a" and "b". Esc must still select all of "tab"
    // and move the caret to its end at column 4.
    start(s("<tab"), 0, 3);
    run({K(Qt::Key_Escape)});
    ASSERT_TRUE(ctrl.hasSelection());
    EXPECT_EQ(ctrl.SelText(), s("tab"));
    EXPECT_EQ(caret(), std::make_pair(0, 4));
    EXPECT_FALSE(shown());
    // Esc selects the word and leaves the opening to the timer, so the list needs this tick. The
    // selected "tab" then serves as the prefix that picks "table".
    ctrl.TimerTick();
    ASSERT_TRUE(shown());
    EXPECT_EQ(chosen(), s("table"));
    // The accepted name replaces the selection; inserted beside it, the text would become
    // "<tabtable".
    run({K(Qt::Key_Return)});
    EXPECT_EQ(ctrl.Text(), s("<table"));
    EXPECT_FALSE(ctrl.hasSelection());
    run({K(Qt::Key_Escape)});  // with the list shown Esc only hides it
}

TEST_F(CaretCompletion, BackspaceOpensAfterHalfASecondAtAChildStart) {
    start(s("<x"), 0, 2);
    // Removing the "x" leaves the caret right behind "<". Unlike typing the delimiter, this arms a
    // delay of five ticks, which the loop below runs down.
    run({K(Qt::Key_Backspace)});
    EXPECT_FALSE(shown());
    EXPECT_EQ(ctrl.completionDelay(), 5);
    for (int i = 0; i < 5; ++i) ctrl.TimerTick();
    EXPECT_TRUE(shown());
}

TEST_F(CaretCompletion, CtrlEnterInsertsTheClosingText) {
    start(s("<table"), 0, 6);
    // The ">" goes in behind the caret, which stays at column 6.
    run({K(Qt::Key_Return, Ctrl)});
    EXPECT_EQ(ctrl.Text(), s("<table>"));
    EXPECT_EQ(caret(), std::make_pair(0, 6));
}

TEST_F(CaretCompletion, NothingOpensWhereNoKeywordFits) {
    start(s(""), 0, 0);
    // Outside a tag neither the letters nor the blank between them may open the list or select a
    // word.
    run({T(s("a b"))});
    EXPECT_FALSE(shown());
    EXPECT_FALSE(ctrl.hasSelection());
}

TEST_F(CaretCompletion, FifthShiftEscLocksAndShowsTheHiddenEntry) {
    start(s("text"), 0, 2);
    // Four presses stay below the limit, and the fifth one locks the control and shows the single
    // entry with its description column.
    for (int i = 0; i < 4; ++i) run({K(Qt::Key_Escape, Shift)});
    EXPECT_FALSE(ctrl.Locked());
    EXPECT_FALSE(shown());
    run({K(Qt::Key_Escape, Shift)});
    EXPECT_TRUE(ctrl.Locked());
    ASSERT_TRUE(shown());
    EXPECT_TRUE(ctrl.completionList().descriptionColumn());
    EXPECT_EQ(ctrl.completionList().itemCount(), 1);
    // If this press counted, it and the four after unlocking would make five and lock the control
    // inside the loop. The check after the loop proves the count starts again from zero.
    run({K(Qt::Key_Escape, Shift)});  // locked: not counted
    ctrl.setLocked(false);
    for (int i = 0; i < 4; ++i) run({K(Qt::Key_Escape, Shift)});
    EXPECT_FALSE(ctrl.Locked());
    run({K(Qt::Key_Escape, Shift)});
    EXPECT_TRUE(ctrl.Locked());
    EXPECT_EQ(ctrl.Text(), s("text"));
    EXPECT_EQ(changes, 0);
}

TEST_F(CaretCompletion, PropertyPageShowsTheNoticeAndChangesNothing) {
    lvtest::ScopedInteraction ui;
    const QString text = s("kept");
    start(text, 0, 0);
    // Cleared before the page opens, so the last check tells whether the page itself marked the
    // text as modified.
    ctrl.setModified(false);
    // The answer to the modal page must be registered before ShowPropertyPage runs. The
    // static_cast is unchecked and relies on the expected page being a CQuilltextPropPage.
    ui->expectModal(s("CQuilltextPropPage"), [](platform::ui::Form& page) {
        EXPECT_EQ(page.windowTitle(), s("General"));
        auto* notice = static_cast<quilltext::CQuilltextPropPage&>(page).notice();
        EXPECT_FALSE(notice->text().isEmpty());
        page.accept();
    });
    ctrl.ShowPropertyPage();
    EXPECT_EQ(ctrl.Text(), text);
    EXPECT_FALSE(ctrl.isModified());
}

TEST_F(CaretCompletion, EditingMembersByDispatchId) {
    using automation::Invoke;
    using automation::Variant;
    auto d = ctrl.dispatch();
    // The argument vector is a by-value parameter, so anything a member writes back into it is
    // lost. Members with output arguments have to call invoke directly, as id 19 does below.
    auto call = [&](int id, std::vector<Variant> a = {}, Invoke kind = Invoke::Method) { return d->invoke(id, kind, a); };
    start(s("ab\r\n\tcd"), 0, 0);
    // Had the Double been read as an offset, the X would land behind "ab". It goes to the cursor
    // at 0 instead.
    call(20, {s("X"), Variant(2.0)});  // a Double position means the cursor
    EXPECT_EQ(ctrl.Text(), s("Xab\r\n\tcd"));
    // An integer position counts through the whole text, with \r and \n as one character each: X,
    // a, b, \r, \n and \t fill 0 to 5, so offset 6 is in front of "c".
    call(20, {s("Y"), Variant(std::int32_t(6))});
    EXPECT_EQ(ctrl.Text(), s("Xab\r\n\tYcd"));
    // Ids 8 and 9 set the selection's start and length, and id 10 reads or replaces the selected
    // text. Start 1 and length 2 cover "ab" in "Xab".
    call(8, {Variant(std::int32_t(1))}, Invoke::Put);
    call(9, {Variant(std::int32_t(2))}, Invoke::Put);
    EXPECT_EQ(call(10, {}, Invoke::Get), Variant(s("ab")));
    EXPECT_EQ(call(8, {}, Invoke::Get), Variant(std::int32_t(1)));
    EXPECT_EQ(call(9, {}, Invoke::Get), Variant(std::int32_t(2)));
    call(10, {s("Z")}, Invoke::Put);
    EXPECT_EQ(ctrl.Text(), s("XZ\r\n\tYcd"));
    // FAIL leaves the test if the put is accepted; otherwise the error must carry both the number
    // and the description.
    try {
        call(9, {Variant(std::int32_t(-1))}, Invoke::Put);
        FAIL() << "a negative length";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 7);
        EXPECT_EQ(e.description(), s("Invalid length"));
    }
    call(17);
    // All of "XZ\r\n\tYcd" is selected: two letters, \r, \n, the tab and three letters make 8.
    EXPECT_EQ(ctrl.SelLength(), 8);
    call(13);
    call(16);
    call(15, {Variant(std::int32_t(0)), Variant(std::int32_t(2)), Variant(std::int32_t(0xFF))});
    // Id 19 writes its results into the arguments, so the caller supplies two empty slots and
    // keeps the vector to read them afterwards.
    std::vector<Variant> out{Variant(), Variant()};
    d->invoke(19, Invoke::Method, out);
    EXPECT_NE(automation::toObject(out[0]), nullptr);
    call(34, {Variant(std::int16_t(0)), Variant(std::int16_t(0))});
    call(24, {});
    call(37);
    // Id 12 empties the text and id 14 brings it back, so the order of these two calls matters.
    call(12);
    EXPECT_EQ(ctrl.Text(), s(""));
    call(14);
    EXPECT_EQ(ctrl.Text(), s("XZ\r\n\tYcd"));
}

}  // namespace
