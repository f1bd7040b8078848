// Complete Code, the pop-ups' items, parameter hints and keyword help on a real editor
// control over HelloWorld (component PageHeader: Title required, Subtitle optional;
// template NewsItem: Item required).
#include "CodeEditorHostFixture.h"
#include "codeeditor/CodeCompletion.h"
#include "codeeditor/CodeHints.h"
#include "platform/ui/Twips.h"

#include <cmath>

using namespace lvtest;
using codeeditor::CodeCompletion;
using codeeditor::CodeHints;

namespace {

// Gives each test a fresh host, hints and completion. A test types a text in which "|" marks the
// caret, runs the completion and compares the editor's text, with the caret marked the same way.
class CodeCompletionTest : public CodeEditorHostFixture {
protected:
    // The base class prepares the host first; after that, help calls made through hints are
    // recorded in opened instead of being acted on.
    void SetUp() override {
        CodeEditorHostFixture::SetUp();
        recordHelp(hints, opened);
    }
    // Completes after the pop-up item of that number is chosen (0: the pop-up is dismissed).
    void choosing(int n) {
        // The host calls this while the pop-up would be open, so the choice is made before
        // CompleteCode goes on. The number is captured by value because the callback outlives this
        // call, and it goes to the handler of whichever menu opened. A later choosing() replaces
        // it.
        host.onPopup = [this, n](const QString& popup) {
            if (n == 0) return;
            if (popup == "mnuIfCompletionPopup") completion.IfCompletion(n);
            if (popup == "mnuIfEmptyCompletionPopup") completion.IfEmptyCompletion(n);
            if (popup == "mnuSetCompletionPopup") completion.GetSetCompletionAttributes(n);
            if (popup == "mnuSaveDataPopup") completion.GetSaveDataCompletionAttributes(n);
        };
    }
    // Must be declared before completion, which is given a reference to it: members are
    // constructed in the order of their declaration.
    CodeHints hints{host};
    CodeCompletion completion{host, hints};
    QStringList opened;
};

// The offset counts from the start of the attribute text to just inside the first pair of quotes.
// For " Value=" that is one blank, five letters, the equals sign and the opening quote, 8 in all;
// "_Object" is two letters longer and gives 10.
TEST(CodeCompletionTables, MakeAttributeWritesEmptyValuesAndTheFirstValuesCaret) {
    struct Case {
        QStringList names;
        QString text;
        int offset;
    };
    const Case cases[] = {
        {{}, "", 0},
        {{"Value", "Value2"}, " Value=\"\" Value2=\"\"", 8},
        {{"_Object", "_Method"}, " _Object=\"\" _Method=\"\"", 10},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the empty list has to write its 0 and not merely
        // leave the variable alone.
        int offset = -1;
        EXPECT_EQ(CodeCompletion::MakeAttribute(offset, c.names), c.text);
        EXPECT_EQ(offset, c.offset) << c.text.toStdString();
    }
}

// The words in mixed and upper case check two things at once: the keyword is found whatever its
// case, and it stays in the text as typed.
TEST_F(CodeCompletionTest, EveryKeywordCompletesWithItsAttributes) {
    struct Case {
        const char* word;
        const char* attributes;
    };
    const Case cases[] = {
        {"getfield", " Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\""},
        {"SetFirst", " Varname=\"\" Database=\"\" Table=\"\" Field=\"\""},
        {"setlast", " Varname=\"\" Database=\"\" Table=\"\" Field=\"\""},
        {"setnext", " Varname=\"\" Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\""},
        {"setprevious", " Varname=\"\" Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\""},
        {"increase", " Varname=\"\""},
        {"foreachrecord", " Database=\"\" Table=\"\""},
        {"searchreplace", " Database=\"\" Table=\"\""},
        {"field", " Name=\"\""},
        {"resource", " Name=\"\""},
        {"resourcewidth", " Name=\"\""},
        {"resourceheight", " Name=\"\""},
        {"resourcetooltip", " Name=\"\""},
        {"destroyobject", " Name=\"\""},
        {"for", " Varname=\"\" From=\"\" To=\"\""},
        {"make", " Template=\"\""},
        {"LINK", " Template=\"\""},
        {"print", " Value=\"\""},
        {"stringchr", " Value=\"\""},
        {"return", " Value=\"\""},
        {"filecopy", " Source=\"\""},
        {"stringleft", " String=\"\" Length=\"\""},
        {"stringright", " String=\"\" Length=\"\""},
        {"stringmid", " String=\"\" StartPosition=\"\""},
        {"stringformat", " Expression=\"\" Format=\"\""},
        {"stringlength", " Varname=\"\" String=\"\""},
        {"stringsearch", " Varname=\"\" String=\"\" Target=\"\""},
        {"debug", " Message=\"\""},
        {"multiply", " Varname=\"\" Value=\"\" Value2=\"\""},
        {"divide", " Varname=\"\" Value=\"\" Value2=\"\""},
        {"numrecords", " Varname=\"\" Database=\"\" Table=\"\""},
        {"ltrim", " String=\"\""},
        {"rtrim", " String=\"\""},
        {"trim", " String=\"\""},
        {"stringreplace", " String=\"\" Target=\"\" Replacement=\"\""},
        {"runfile", " File=\"\""},
        {"filedelete", " File=\"\""},
        {"getfile", " File=\"\""},
        {"processxml", " XMLData=\"\" XSLData=\"\""},
        {"foreachfile", " Mask=\"\""},
        {"fileexists", " File=\"\" Varname=\"\""},
        {"sqlexecute", " Database=\"\" SQL=\"\""},
        {"rnd", " Rnd=\"\" From=\"\" To=\"\""},
        {"getworddoc", " File=\"\" TargetType=\"\""},
        {"createobject", " Class=\"\" Name=\"\""},
        {"callbyname", " _ObjectName=\"\" _Name=\"\" _InvokeKind=\"\""},
        {"setobject", " Name=\"\" Target=\"\""},
        {"whileequal", " Value=\"\" Value2=\"\""},
        {"whiledifferent", " Value=\"\" Value2=\"\""},
        {"ifisnothing", " Object=\"\""},
        {"ifnotisnothing", " Object=\"\""},
        {"whileisnothing", " Object=\"\""},
        {"whilenotisnothing", " Object=\"\""},
        {"setproperty", " _Object=\"\" _Property=\"\" _Value=\"\""},
        {"getproperty", " _Object=\"\" _Property=\"\""},
        {"callmethod", " _Object=\"\" _Method=\"\""},
    };
    for (const Case& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        // No end delimiter follows the word, so each completion has to add one in front of the
        // closing paragraph tag.
        type("<p>{{" + word + "|</p>");
        completion.CompleteCode(editor);
        const QString attributes = QString::fromLatin1(c.attributes);
        // One past the first quote, which is where the caret belongs inside the first value.
        const int firstValue = int(attributes.indexOf('"')) + 1;
        QString expected = "<p>{{" + word + attributes + "}}</p>";
        // The 5 is the length of "<p>{{". For "print" the first quote stands at 7 in the
        // attributes, firstValue is 8 and the caret mark goes in at 5 + 5 + 8 = 18, between the
        // two quotes.
        expected.insert(5 + word.size() + firstValue, '|');
        EXPECT_EQ(shown(), expected) << c.word;
    }
    // None of these keywords may open a menu, since each has a single form.
    EXPECT_TRUE(host.popups.isEmpty());
}

// Covers where the word begins and ends and whether the tag is already closed. An end delimiter
// counts as the tag's own only if no quote and no further tag start comes before it; otherwise a
// new one is written straight after the attributes.
TEST_F(CodeCompletionTest, TheWordIsCutAtSeparatorsAndExtendedToTheRight) {
    struct Case {
        const char* before;
        const char* after;
    };
    // The last three rows have no tag start at all: the word before the caret is completed and
    // closed all the same.
    const Case cases[] = {
        // The caret inside the keyword: the attributes go after its end.
        {"{{getf|ield}}", "{{getfield Database=\"|\" Table=\"\" Field=\"\" KeyValue=\"\"}}"},
        // A tag already closed gets no second end delimiter.
        {"{{print|}}", "{{print Value=\"|\"}}"},
        {"{{print| a}}", "{{print Value=\"|\" a}}"},
        // A quote or another tag start before the end: the tag is closed here.
        {"{{print| \"x}}", "{{print Value=\"|\"}} \"x}}"},
        {"{{print| {{x}}", "{{print Value=\"|\"}} {{x}}"},
        // "file" only closes the tag; the caret stays after the keyword.
        {"{{file|", "{{file|}}"},
        {"{{file|}}", "{{file|}}"},
        // Cut at a blank, a line break and "<>/;:".
        {"a;debug|", "a;debug Message=\"|\"}}"},
        {"x\r\ndebug|", "x\r\ndebug Message=\"|\"}}"},
        {"</trim|", "</trim String=\"|\"}}"},
    };
    for (const Case& c : cases) {
        type(QString::fromLatin1(c.before));
        completion.CompleteCode(editor);
        EXPECT_EQ(shown(), QString::fromLatin1(c.after)) << c.before;
    }
}

// The delimiters come from the project, both when an end is added and when an existing one is
// recognised; the second text already has its "]]" and must not get another.
TEST_F(CodeCompletionTest, TheBracketDelimitersOfTheProjectAreUsed) {
    project().setTagStart("[[");
    project().setTagEnd("]]");
    type("[[debug|");
    completion.CompleteCode(editor);
    EXPECT_EQ(shown(), "[[debug Message=\"|\"]]");
    type("[[set|]] x");
    // Needed for "set" only; "debug" above opens no pop-up.
    choosing(1);
    completion.CompleteCode(editor);
    EXPECT_EQ(shown(), "[[set Varname=\"|\" Value=\"\"]] x");
}

// The menus share item numbers but not their meaning: item 3 inserts Value and Value2 for "ifless"
// and its peers, but a single Value for "iftrue". The name of the menu is therefore checked along
// with the text.
TEST_F(CodeCompletionTest, PopUpsAskWhichFormIsMeantAndInsertTheChosenItem) {
    struct Case {
        const char* word;
        int item;
        const char* popup;
        const char* attributes;
    };
    const Case cases[] = {
        {"ifequal", 1, "mnuIfCompletionPopup", " Value=\"\" Table=\"\" Field=\"\" Database=\"\" KeyValue=\"\""},
        {"ifless", 2, "mnuIfCompletionPopup", " Value=\"\" Field=\"\""},
        {"ifgreater", 3, "mnuIfCompletionPopup", " Value=\"\" Value2=\"\""},
        {"iflessequal", 3, "mnuIfCompletionPopup", " Value=\"\" Value2=\"\""},
        {"ifdifferent", 2, "mnuIfCompletionPopup", " Value=\"\" Field=\"\""},
        // Asks like its five peers.
        {"IfGreaterEqual", 3, "mnuIfCompletionPopup", " Value=\"\" Value2=\"\""},
        {"ifempty", 1, "mnuIfEmptyCompletionPopup", " Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\""},
        {"ifnotempty", 2, "mnuIfEmptyCompletionPopup", " Field=\"\""},
        {"iftrue", 3, "mnuIfEmptyCompletionPopup", " Value=\"\""},
        {"iffalse", 3, "mnuIfEmptyCompletionPopup", " Value=\"\""},
        {"select", 3, "mnuIfEmptyCompletionPopup", " Value=\"\""},
        {"case", 2, "mnuIfEmptyCompletionPopup", " Field=\"\""},
        {"set", 1, "mnuSetCompletionPopup", " Varname=\"\" Value=\"\""},
        {"set", 2, "mnuSetCompletionPopup", " Varname=\"\" Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\""},
        {"set", 3, "mnuSetCompletionPopup", " Varname=\"\" Field=\"\""},
        {"savedata", 1, "mnuSaveDataPopup", " Filename=\"\" Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\""},
        {"savedata", 2, "mnuSaveDataPopup", " Filename=\"\" Field=\"\""},
    };
    for (const Case& c : cases) {
        // Emptied in every round, so the comparison below proves that exactly one pop-up opened
        // for this word.
        host.popups.clear();
        choosing(c.item);
        const QString word = QString::fromLatin1(c.word);
        type("{{" + word + "|");
        completion.CompleteCode(editor);
        const QString attributes = QString::fromLatin1(c.attributes);
        QString expected = "{{" + word + attributes + "}}";
        // The 2 is the length of "{{". For "ifless" the first quote stands at 7 in the attributes,
        // so the mark goes in at 2 + 6 + 7 + 1 = 16, inside the empty Value.
        expected.insert(2 + word.size() + attributes.indexOf('"') + 1, '|');
        EXPECT_EQ(shown(), expected) << c.word << " " << c.item;
        EXPECT_EQ(host.popups, QStringList{c.popup}) << c.word;
    }
}

TEST_F(CodeCompletionTest, ADismissedPopUpOrAnUnknownItemStillClosesTheTag) {
    // 0 leaves the menu without a choice, while 4 is passed to the handler but matches none of its
    // items. Both must end alike, with no attributes and the caret right after the word.
    for (int item : {0, 4}) {
        choosing(item);
        type("{{set|");
        completion.CompleteCode(editor);
        EXPECT_EQ(shown(), "{{set|}}") << item;
        // The text and the caret offset are the state a handler leaves for CompleteCode, so
        // neither may hold anything from an unknown item.
        EXPECT_EQ(completion.sCompletionText(), "");
        EXPECT_EQ(completion.lCompletionCaretOffset(), 0);
    }
    // A pending choice of an earlier pop-up is not taken again.
    completion.IfCompletion(1);
    // IfCompletion has just been called with no pop-up open, and "ifequal" opens the menu of that
    // same handler. If the earlier choice were still held, its attributes would appear although
    // this menu is dismissed.
    choosing(0);
    type("{{ifequal|");
    completion.CompleteCode(editor);
    EXPECT_EQ(shown(), "{{ifequal|}}");
}

TEST_F(CodeCompletionTest, ThePopUpOpensAtTheCaretInTheWindow) {
    // The menu need not be used: the host records its position when it opens.
    choosing(0);
    type("{{set|");
    completion.CompleteCode(editor);
    // Stops the test here if no menu opened, as popupAt would then say nothing about this call.
    ASSERT_EQ(host.popups.size(), 1);
    // The editor reports the caret in pixels while the pop-up is placed in twips, hence the
    // conversion. At 15 twips per pixel an x of 20 gives 300, and with the 1000 and 60 added 1360
    // is expected.
    std::int16_t x = 0, y = 0;
    editor.GetCursorPos(x, y);
    EXPECT_EQ(host.popupAt.x(), int(std::lround(x * platform::ui::Twips::twipsPerPixelX(&editor))) + 1000 + 60);
    EXPECT_EQ(host.popupAt.y(), int(std::lround(y * platform::ui::Twips::twipsPerPixelY(&editor))) + 2000 + 60);
}

// The inserted values take the quote that does not end the value around the tag. With a Template
// attribute it is the other way round: the new attributes belong to the same tag and repeat the
// quote already used there. Subtitle appears in no result because only required parameters are
// written.
TEST_F(CodeCompletionTest, ComponentsAndTemplatesGetTheirRequiredParameters) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // Only Title is required; values take single quotes outside any quote.
        {"{{PageHeader|", "{{PageHeader Title='|'}}"},
        {"{{pageheader|}}", "{{pageheader Title='|'}}"},
        // Inside a double-quoted value single quotes, inside a single-quoted one double quotes.
        {"<a href=\"{{PageHeader|", "<a href=\"{{PageHeader Title='|'}}"},
        {"<a href='{{PageHeader|", "<a href='{{PageHeader Title=\"|\"}}"},
        // A component without parameters: only the tag is closed.
        {"{{PageFooter|", "{{PageFooter|}}"},
        // A Template attribute: the template's parameters with the quote around its name.
        {"{{make Template=\"NewsItem\"|", "{{make Template=\"NewsItem\" Item=\"|\"}}"},
        {"{{make Template='NewsItem'|}}", "{{make Template='NewsItem' Item='|'}}"},
        {"{{make Template=\"Home\"|", "{{make Template=\"Home\"|}}"},
        // An empty or missing quoted value writes nothing and says nothing.
        {"{{make Template=\"\"|", "{{make Template=\"\"|"},
        {"{{make Template=|", "{{make Template=|"},
    };
    // Any message box would be unexpected here, including for the rows that leave the text as it
    // was.
    for (const Case& c : cases) {
        type(QString::fromLatin1(c.before));
        completion.CompleteCode(editor);
        EXPECT_EQ(shown(), QString::fromLatin1(c.after)) << c.before;
    }
}

TEST_F(CodeCompletionTest, AnObjectThatIsNotThereIsNamed) {
    // Announced before the completion runs, because the message comes up during that call.
    interaction->expectMessage("Parameters cannot determined; there exists no component called Nowhere");
    type("{{Nowhere|");
    completion.CompleteCode(editor);
    // The tag is left open as well: an unknown name changes nothing in the text, unlike a
    // dismissed pop-up, which still closes the tag.
    EXPECT_EQ(shown(), "{{Nowhere|");
    interaction->expectMessage(
        "Parameters cannot determined; there exists no template or publication script called Elsewhere");
    // A name given in a Template attribute is looked up among templates and publication scripts,
    // so the message names those and not components.
    type("{{make Template=\"Elsewhere\"|");
    completion.CompleteCode(editor);
    EXPECT_EQ(shown(), "{{make Template=\"Elsewhere\"|");
    const auto& messages = interaction.script().messages();
    // Must hold before the entries are read by index. They stand in the order shown, the
    // component's first, and the two differ in style.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].style, platform::ui::mb::OKOnly);
    EXPECT_EQ(messages[1].style, platform::ui::mb::Information);
    EXPECT_EQ(messages[1].title, "Lumivarde 4.0");
}

TEST_F(CodeCompletionTest, NothingChangesUnlessTheObjectCanBeTakenIntoUse) {
    // The object is not in use yet and taking it into use is refused, so the completion has to
    // give up before it touches the text.
    host.inUse = false;
    host.canUse = false;
    type("{{debug|");
    completion.CompleteCode(editor);
    EXPECT_EQ(shown(), "{{debug|");
    // A single request was made; a refusal is not followed by another try.
    EXPECT_EQ(host.useCalls, QList<int>{1});
    host.canUse = true;
    // The text is not typed again: this call succeeds only because the refused one left both the
    // word and the caret in place.
    completion.CompleteCode(editor);
    EXPECT_EQ(shown(), "{{debug Message=\"|\"}}");
}

// EditCompleteCode is given no editor and decides from the host's state whether to act. Both
// conditions have to hold: sub-space 3 completes with tab 0 but not with tab 2, and sub-space 2
// does not complete even with tab 0.
TEST_F(CodeCompletionTest, CompleteCodeActsOnlyOnCodeObjectsWithTheCodeTabShowing) {
    struct Case {
        int subSpace;
        int tab;
        bool completes;
    };
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {3, 0, true}, {2, 0, false},
                          {5, 0, false}, {4, 0, false}, {-1, 0, false}, {0, 1, false}, {3, 2, false}};
    for (const Case& c : cases) {
        host.subSpace = c.subSpace;
        host.codeTab = c.tab;
        // Typed again in each round, since the round before may have completed the word.
        type("{{debug|");
        completion.EditCompleteCode();
        EXPECT_EQ(shown(), c.completes ? "{{debug Message=\"|\"}}" : "{{debug|") << c.subSpace << " " << c.tab;
    }
}

// Needs no host or editor, because the lookup is a static function of the word alone. Several
// words share one topic, as "ForEachRecord" and "endforeach" share 117, and the mixed-case rows
// show that case does not matter.
TEST(KeywordHelp, EveryGroupOpensItsContextInAnyCase) {
    struct Case {
        const char* word;
        int context;
    };
    const Case cases[] = {
        {"getfield", 108}, {"SetPrevious", 45}, {"set", 8}, {"increase", 120}, {"ifgreaterequal", 116},
        {"ENDIF", 116},    {"ForEachRecord", 117}, {"endforeach", 117}, {"field", 118}, {"endfor", 46},
        {"publish", 123},  {"link", 121},  {"resourcetooltip", 126}, {"searchreplace", 124}, {"print", 122},
        {"filecopy", 119}, {"resolve", 125}, {"stringleft", 210}, {"stringright", 209}, {"stringmid", 208},
        {"stringchr", 232}, {"stringformat", 257}, {"stringlength", 207}, {"stringsearch", 206}, {"debug", 205},
        {"multiply", 204}, {"divide", 203}, {"numrecords", 202}, {"rtrim", 215}, {"stringreplace", 216},
        {"savedata", 219}, {"runfile", 220}, {"filedelete", 222}, {"return", 34}, {"caseelse", 234},
        {"processxml", 245}, {"getfile", 244}, {"exitloop", 272}, {"sqlexecute", 273}, {"rnd", 274},
        {"getworddoc", 275}, {"transformdefaultstyle", 277}, {"callmethod", 280}, {"getproperty", 298},
        {"createobject", 285}, {"loop", 281}, {"destroyobject", 282}, {"setobject", 297},
        {"whilenotisnothing", 299},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeHints::KeywordHelpContext(QString::fromLatin1(c.word)), c.context) << c.word;
    // Words without a topic give a result that tests false. "make" and "file" are among them
    // although the completion knows both, and "get field" shows that a blank inside the word is
    // not ignored.
    for (const char* word : {"", "Home", "make", "file", "get field"})
        EXPECT_FALSE(CodeHints::KeywordHelpContext(QString::fromLatin1(word))) << word;
}

TEST_F(CodeCompletionTest, HelpOpensTheTopicTheIndexOrNothing) {
    // Opens the keyword's own topic: 117 in the first recorded entry is the context the table
    // above gives for this word.
    hints.ShowKeywordHelp("ForEachRecord", true);
    hints.ShowKeywordHelp("Home", true);
    // The same unknown word with false opens nothing, so three entries are expected from four
    // calls.
    hints.ShowKeywordHelp("Home", false);
    // A variable is needed because ShowHTMLHelp changes its argument: the word comes back in upper
    // case, and that is also how it is looked up.
    QString word = "table";
    hints.ShowHTMLHelp(word);
    EXPECT_EQ(word, "TABLE");
    EXPECT_EQ(opened, QStringList({"lumivarde.hlp 1 117 ", "lumivarde.hlp 257 0 Home", "htmlhelp2.hlp 257 0 TABLE"}));
}

}  // namespace
