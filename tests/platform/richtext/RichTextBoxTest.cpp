/*
 * Drives a RichTextBox as calling code and a user would, through its position, selection, RTF,
 * append, key, event and clipboard members, and checks the results against literal strings or a
 * parsed RtfDocument. Two position systems meet here: the box counts a paragraph break as the two
 * characters CR LF, while the Qt text document beneath it counts one. Most tests set a start, then
 * a length, then read or change the selection, and that order matters because setting the start
 * comes before the length is measured. RTF is compared as text where the exact written form counts
 * and as documents where the content is enough.
 */
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfTextDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using platform::richtext::RichTextBox;
using platform::richtext::RtfDocument;

// In the sample text a and b are 0 and 1, the first CR LF is 2 and 3, c and d are 4 and 5, two
// breaks fill 6 to 9, and e and f are 10 and 11, twelve positions in all. Start 8 with length 2
// therefore selects just the break that ends the empty paragraph, and length 5 from position 11 is
// cut to the one character left.
TEST(RichTextBox, PositionsCountParagraphBreaksAsTwo) {
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd\r\n\r\nef"));
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncd\r\n\r\nef"));
    struct Case { int start; int length; const char* text; int start2; };
    const Case cases[] = {
        {0, 2, "ab", 0}, {4, 2, "cd", 4}, {1, 4, "b\r\nc", 1}, {10, 2, "ef", 10}, {0, 12, "ab\r\ncd\r\n\r\nef", 0},
        {8, 2, "\r\n", 8}, {11, 5, "f", 11}, {3, 1, "c", 4},  // inside a CR LF the position moves on to the next paragraph
    };
    for (const auto& c : cases) {
        // The start has to be set before the length, since the length counts from where the start
        // ended up. Start 3 lies between CR and LF and moves to 4, so length 1 then selects "c"
        // and not a line feed.
        box.setSelStart(c.start);
        box.setSelLength(c.length);
        EXPECT_EQ(box.SelText().toStdString(), c.text) << c.start << "+" << c.length;
        EXPECT_EQ(box.SelStart(), c.start2) << c.start << "+" << c.length;
    }
}

// The source string is already in the form the writer produces, so loading and reading it back
// must give the same characters, not merely an equivalent document.
TEST(RichTextBox, RtfInAndOut) {
    RichTextBox box;
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}{\\colortbl ;\\red255\\green0"
        "\\blue0;}\\uc1\\pard\\plain\\f0\\fs17 text\\par \\plain\\f0\\fs17 \\b \\cf1 more}");
    box.setTextRTF(rtf);
    EXPECT_EQ(box.Text(), QStringLiteral("text\r\nmore"));
    EXPECT_EQ(box.TextRTF(), rtf);
    // "text" takes 0 to 3 and the break 4 and 5, so "more" starts at 6 and the whole text is 10
    // long.
    box.setSelStart(6);
    box.setSelLength(4);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    EXPECT_EQ(box.SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
    box.setSelStart(0);
    box.setSelLength(10);
    // A selection over both paragraphs mixes plain with bold and uncoloured with red. An empty
    // optional reports that mixture, which differs from false or from some default colour.
    EXPECT_EQ(box.SelBold(), std::nullopt);
    EXPECT_EQ(box.SelColor(), std::nullopt);
    // With everything selected, SelRTF must describe the same document as the source. Comparing
    // parsed documents leaves the exact spelling of the selection's RTF open.
    EXPECT_EQ(RtfDocument::fromRtf(box.SelRTF()), RtfDocument::fromRtf(rtf));

    // Not RTF: loads as plain text.
    box.setTextRTF(QStringLiteral("{\\b no}"));
    EXPECT_EQ(box.Text(), QStringLiteral("{\\b no}"));
}

TEST(RichTextBox, DocumentsPassThroughTheBoxUnchanged) {
    RtfDocument d;
    auto& paragraphs = d.paragraphs();
    // Clearing first makes the three paragraphs appended below the entire content, whatever a new
    // document starts with.
    paragraphs.clear();
    RtfDocument::Run plain;
    // The line feed inside a run is a line break within one paragraph. It has to stay a single
    // "\n" in Text(), while paragraph ends come out as "\r\n".
    plain.text = QStringLiteral("line one\nline two\t!");
    RtfDocument::Run styled;
    styled.text = QStringLiteral(" styled");
    styled.bold = styled.italic = styled.underline = true;
    styled.color = 0x336699u;
    // An odd count of half points, 10.5 points here, shows that the size isn't rounded to whole
    // points on its way through the box.
    styled.halfPoints = 21;
    styled.font = QStringLiteral("Courier New");
    paragraphs.append(RtfDocument::Paragraph{{plain, styled}});
    paragraphs.append(RtfDocument::Paragraph{});
    paragraphs.append(RtfDocument::Paragraph{{styled}});
    RichTextBox box;
    box.setTextRTF(d.toRtf());
    EXPECT_EQ(box.TextRTF(), d.toRtf());
    EXPECT_EQ(box.Text(), QStringLiteral("line one\nline two\t! styled\r\n\r\n styled"));
}

// 8.25 points are 16.5 half points, which RTF cannot express, and the expected value is the next
// whole number, 17. The text has no size of its own, so the figure must come from the document's
// default font.
TEST(RichTextBox, FontSizeInHalfPoints) {
    RichTextBox box;
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    box.document()->setDefaultFont(font);
    box.setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(box.TextRTF().contains(QStringLiteral("\\fs17 x"))) << box.TextRTF().toStdString();
}

// A model of what a box holds, kept by appending to it what is appended to the box, reads
// as the box's RTF after every append.
TEST(RichTextBox, WhatIsAppendedIsStoredAsTheBoxReadsItBack) {
    // Font and size keep the defaults of Run, so the runs differ just in text, weight and colour.
    const auto run = [](const QString& text, bool bold = false, std::optional<unsigned> color = std::nullopt) {
        RtfDocument::Run r;
        r.text = text;
        r.bold = bold;
        r.color = color;
        return r;
    };
    const auto doc = [](std::initializer_list<RtfDocument::Paragraph> paragraphs) {
        RtfDocument d;
        d.paragraphs() = paragraphs;
        return d;
    };
    using P = RtfDocument::Paragraph;
    // The first paragraph of an appended document continues the last one in the box, so a document
    // that should begin on a new line starts with an empty paragraph. In the row with 0xFF0000FF
    // the next run has colour 0xFF, the same blue once the bits above RGB are gone.
    const RtfDocument appends[] = {
        doc({P{}, P{{run("Error", true, 0xFF0000u)}}, P{{run("\tIt failed", false, 0xFF0000u)}}}),
        // continuing the last paragraph in its own format, then in another
        doc({P{{run(" and more", false, 0xFF0000u), run(" bold", true)}}}),
        doc({P{{run("line one\nline two"), run(QString("and") + QChar(0x2028) + "three")}}, P{}, P{}}),
        // the characters the document makes paragraph marks of
        doc({P{{run("a\rb"), run("c\r\nd", true), run(QString("e") + QChar(0x2029) + "f")}}}),
        doc({P{{run(QString("g") + QChar(0xFDD0) + "h" + QChar(0xFDD1) + "i\r")}}, P{{run("\r\rj", false, 0x0064u)}}}),
        // empty runs, a colour with bits above RGB, a run of the format before it
        doc({P{{run(""), run("k", false, 0xFF0000FFu), run("l", false, 0xFFu)}}, P{{run("")}}}),
        doc({P{}}),
        doc({P{{run("\ttabs\tand {braces} \\ and \u00e9", true, 0x006400u)}}}),
    };
    // An empty box and one that already ends in text are both tried, because the first append
    // meets a different last paragraph in each.
    for (const QString& start : {QString(), QStringLiteral("first\r\nsecond")}) {
        RichTextBox box;
        box.setText(start);
        // A Qt document counts the closing separator of its last paragraph too, so the end of the
        // text is characterCount() - 1. For "first\r\nsecond" that is 5 + 1 + 6 + 1 = 13, and the
        // range read is 0 to 12.
        RtfDocument stored = platform::richtext::textdocument::read(*box.document(), 0, box.document()->characterCount() - 1);
        // The same, each append stored on its own first and then joined as it is.
        RtfDocument joined = stored;
        // The box is not reset between rounds, so each append meets the ending its predecessor
        // left. ASSERT stops at the first difference, since it would repeat in the later rounds,
        // and i names the append.
        for (size_t i = 0; i < std::size(appends); ++i) {
            box.AppendDocument(appends[i]);
            platform::richtext::textdocument::appendAsStored(stored, appends[i]);
            ASSERT_EQ(stored.toRtf(), box.TextRTF()) << i;
            ASSERT_EQ(stored.toPlainText(), box.Text()) << i;
            // Converting an append against an empty document and joining it afterwards must equal
            // converting it straight onto the stored one, so the stored form cannot depend on what
            // came before.
            RtfDocument alone;
            platform::richtext::textdocument::appendAsStored(alone, appends[i]);
            platform::richtext::textdocument::appendStored(joined, alone);
            ASSERT_TRUE(joined == stored) << i;
        }
    }
}

// The message pane: caret at the end, set colour and bold, then SelText appends formatted text.
TEST(RichTextBox, InsertionFormatAtTheCaret) {
    RichTextBox box;
    box.setText(QStringLiteral("first"));
    // Text().size() is the position behind the last character in the box's own counting. With
    // nothing selected there, the colour and bold set next apply to text still to be inserted and
    // leave "first" as it is.
    box.setSelStart(box.Text().size());
    box.setSelColor(QColor(0, 0, 255));
    box.setSelBold(true);
    // The break is part of the inserted text, so the second paragraph must hold one bold blue run
    // and no unformatted remainder.
    box.setSelText(QStringLiteral("\r\nsecond"));
    EXPECT_EQ(box.Text(), QStringLiteral("first\r\nsecond"));
    const auto d = RtfDocument::fromRtf(box.TextRTF());
    ASSERT_EQ(d.paragraphs().size(), 2);
    EXPECT_FALSE(d.paragraphs()[0].runs[0].bold);
    ASSERT_EQ(d.paragraphs()[1].runs.size(), 1);
    EXPECT_TRUE(d.paragraphs()[1].runs[0].bold);
    EXPECT_EQ(d.paragraphs()[1].runs[0].color, std::optional<unsigned>(0x0000FFu));
}

TEST(RichTextBox, LockedKeepsCaretAndKeysReachHandlersFirst) {
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    box.setLocked(true);
    EXPECT_TRUE(box.Locked());
    EXPECT_TRUE(box.textInteractionFlags() & Qt::TextSelectableByKeyboard);

    int downs = 0;
    // The handler runs inside the key event, before the box acts on the key. Unlocking there lets
    // the same X be typed, and writing 0 through the pointer swallows Q, so the text ends as
    // "abcx" although both keys were counted.
    QObject::connect(&box, &RichTextBox::KeyDown, [&](int* keyCode, int) {
        ++downs;
        box.setLocked(false);  // a handler takes the object into use; the same key goes through
        if (*keyCode == Qt::Key_Q) *keyCode = 0;
    });
    box.setSelStart(3);
    QTest::keyClick(&box, Qt::Key_X);
    QTest::keyClick(&box, Qt::Key_Q);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(box.Text(), QStringLiteral("abcx"));
}

// The key events carry virtual-key codes and the typed character as the handlers expect them.
TEST(RichTextBox, KeyEventsCarryVirtualKeysAndTypedCharacters) {
    RichTextBox box;
    // -1 stands for an event that was not raised, as none of the expected codes is negative.
    int down = -1, press = -1, shift = -1;
    QObject::connect(&box, &RichTextBox::KeyDown, [&](int* keyCode, int s) {
        down = *keyCode;
        shift = s;
    });
    QObject::connect(&box, &RichTextBox::KeyPress, [&](int* keyAscii) { press = *keyAscii; });
    // F1 and Delete type no character, so KeyPress must stay silent for them. Ctrl+C reports the
    // letter's key code with shift 2 but the control character 3, and a plain A gives key code 'A'
    // with the typed character 'a'.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int down, shift, press;
    } cases[] = {{Qt::Key_F1, Qt::NoModifier, 112, 0, -1},
                 {Qt::Key_Delete, Qt::NoModifier, 46, 0, -1},
                 {Qt::Key_Return, Qt::NoModifier, 13, 0, 13},
                 {Qt::Key_C, Qt::ControlModifier, 'C', 2, 3},
                 {Qt::Key_A, Qt::NoModifier, 'A', 0, 'a'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.down);
        // Without this reset a missing event would go unnoticed behind the value of the previous
        // key.
        down = press = shift = -1;
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(down, c.down);
        EXPECT_EQ(shift, c.shift);
        EXPECT_EQ(press, c.press);
    }
}

TEST(RichTextBox, ChangeAndSelChangeEvents) {
    RichTextBox box;
    QSignalSpy change(&box, &RichTextBox::Change);
    QSignalSpy selChange(&box, &RichTextBox::SelChange);
    // The text has two paragraphs but counts as one change; setting RTF and replacing the
    // selection likewise add one each, however many paragraphs they bring.
    box.setText(QStringLiteral("hello\r\nworld"));
    EXPECT_EQ(change.count(), 1);
    box.setTextRTF(RtfDocument::fromPlainText(QStringLiteral("a\r\nb\r\nc")).toRtf());
    EXPECT_EQ(change.count(), 2);
    box.setSelText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(change.count(), 3);
    // Loading and inserting may have moved the selection, so counting restarts here. Setting the
    // same start again must then raise nothing, while a new length does.
    selChange.clear();
    box.setSelStart(2);
    EXPECT_EQ(selChange.count(), 1);
    box.setSelStart(2);
    EXPECT_EQ(selChange.count(), 1);
    box.setSelLength(2);
    EXPECT_EQ(selChange.count(), 2);
}

TEST(RichTextBox, ClipboardCarriesPlainTextAndRtf) {
    RichTextBox source;
    source.setTextRTF(RtfDocument::fromPlainText(QStringLiteral("one two")).toRtf());
    source.setSelStart(4);
    source.setSelLength(3);
    // Just the selected "two" becomes bold. That makes the weight a marker for whether the
    // formatted version travels over the clipboard.
    source.setSelBold(true);
    source.Copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("two"));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));

    RichTextBox target;
    target.setText(QStringLiteral("x"));
    target.setSelStart(1);
    target.Paste();
    EXPECT_EQ(target.Text(), QStringLiteral("xtwo"));
    // Plain text alone would also give "xtwo"; the bold at 1 to 3 shows that the paste took the
    // RTF.
    target.setSelStart(1);
    target.setSelLength(3);
    EXPECT_EQ(target.SelBold(), std::optional<bool>(true));

    // Pictures never come in.
    struct Box : RichTextBox {
        using RichTextBox::canInsertFromMimeData;
    } box;
    // The derived struct's using-declaration makes the protected canInsertFromMimeData callable
    // from the test. The data holds an image and no text, so there is nothing else the box could
    // accept.
    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_FALSE(box.canInsertFromMimeData(&picture));
}

TEST(RichTextBox, CharFromPoint) {
    RichTextBox box;
    box.resize(300, 100);
    box.setText(QStringLiteral("abc\r\ndef"));
    box.show();
    // cursorRect answers in viewport coordinates and CharFromPoint takes box coordinates, hence
    // the mapTo. One pixel right of the caret lies within the character that follows it.
    const QRect first = box.cursorRect(QTextCursor(box.document()));
    const QPoint inside = box.viewport()->mapTo(&box, QPoint(first.left() + 1, first.center().y()));
    EXPECT_EQ(box.CharFromPoint(inside), 0);
    EXPECT_EQ(box.CharFromPoint(QPoint(-5, -5)), -1);
    QTextCursor second(box.document());
    second.setPosition(5);  // "e" in the second paragraph
    const QRect rect = box.cursorRect(second);
    // The cursor position 5 counts the paragraph break once: a, b, c, break, d, e. The box counts
    // CR and LF, so the same "e" is character 6.
    EXPECT_EQ(box.CharFromPoint(box.viewport()->mapTo(&box, QPoint(rect.left() + 1, rect.center().y()))), 6);
}
