// The message pane: the blocks of the engine's messages with their colours, the protocol
// lines and the trace filter, the trim at the limit, and a real run's messages.
#include "PublishingFixture.h"

#include "platform/engine/EngineMessage.h"
#include "publishing/InfoPane.h"
#include "publishing/MessageLayout.h"
#include "publishing/MessagePane.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfTextDocument.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

using namespace lvtest;
using platform::richtext::RtfDocument;
using publishing::MessageLayout;

namespace {

std::shared_ptr<lvengine::EngineMessage> message(int status, const QString& title, const QString& text,
                                                 const QString& tpl = {}, const QString& params = {},
                                                 const QString& component = {}) {
    auto m = std::make_shared<lvengine::EngineMessage>();
    m->setStatus(status);
    m->setTitle(title);
    m->setMessage(text);
    m->setTemplateName(tpl);
    m->setTemplateParameters(params);
    m->setComponentName(component);
    return m;
}

// Each paragraph's text with a mark for its format: "*" bold, then the colour.
QStringList formatted(const RtfDocument& doc) {
    QStringList out;
    for (const auto& p : doc.paragraphs()) {
        QString line;
        for (const auto& r : p.runs)
            line += (r.bold ? "*" : "") + (r.color ? QString::number(*r.color, 16) : QString("auto")) + ":" + r.text;
        out << line;
    }
    return out;
}

// The pane as it trimmed before it trimmed in place: each block's RTF set at the end, and at
// the limit the whole pane's RTF set anew as MessageLayout::Trim cuts it.
struct ReferencePane : platform::richtext::RichTextBox {
    void toEnd() {
        QTextCursor c = textCursor();
        c.movePosition(QTextCursor::End);
        setTextCursor(c);
    }
    void append(const RtfDocument& block, int limit) {
        toEnd();
        setSelRTF(block.toRtf());
        toEnd();
        if (const auto trimmed = MessageLayout::Trim(TextRTF(), Text().size(), limit)) {
            setTextRTF(*trimmed);
            toEnd();
        }
    }
};

// What the reference's document holds: each paragraph's runs with their formats.
RtfDocument shown(const platform::richtext::RichTextBox& box) {
    return platform::richtext::textdocument::read(*box.document(), 0, box.document()->characterCount() - 1);
}

}  // namespace

TEST(MessageLayout, EachStatusHasItsBlock) {
    struct Case {
        int status;
        QStringList expected;
    } cases[] = {
        {0, {"", "", "*ff0000:Error", "*ff0000:Bad tag", "ff0000:\tIt failed", "ff0000:\tTemplate: Home",
             "ff0000:\tParameters: a=\"1\"", "ff0000:\tComponent: Menu"}},
        {1, {"", "", "*ff:Warning", "*ff:Bad tag", "ff:\tIt failed", "ff:\tTemplate: Home", "ff:\tParameters: a=\"1\"",
             "ff:\tComponent: Menu"}},
        {2, {"", "", "*auto:Bad tag", "auto:\tIt failed", "auto:\tTemplate: Home", "auto:\tParameters: a=\"1\"",
             "auto:\tComponent: Menu"}},
        {3, {"", "", "*ff:Message", "*ff:Bad tag", "ff:\tIt failed", "ff:\tTemplate: Home", "ff:\tParameters: a=\"1\"",
             "ff:\tComponent: Menu"}},
    };
    for (const Case& c : cases) {
        const auto m = message(c.status, "Bad tag", "It failed", "Home", "a=\"1\"", "Menu");
        EXPECT_EQ(formatted(MessageLayout::MessageBlock(*m)), c.expected) << c.status;
        EXPECT_EQ(MessageLayout::OpensInfoPane(c.status), c.status != 2);
    }
    // A warning naming a template and a component but no parameters; an empty title keeps its line.
    EXPECT_EQ(MessageLayout::MessageBlock(*message(1, "", "m", "T", "", "C")).toPlainText(),
              "\r\n\r\nWarning\r\n\r\n\tm\r\n\tTemplate: T\r\n\tComponent: C");
    EXPECT_EQ(formatted(MessageLayout::ProtocolLine("220 ready", "")), (QStringList{"", "6400:220 ready"}));
    EXPECT_EQ(formatted(MessageLayout::ProtocolLine("upload", "FTP")), (QStringList{"", "*6400:FTP", "6400:\tupload"}));
}

TEST(MessageLayout, ALineBreakInAMessageStartsItsNextLineAndAnUnknownStatusWritesOn) {
    struct Case {
        const char* name;
        int status;
        QString title, text;
        MessageLayout::Format running;
        QStringList expected;
    } cases[] = {
        {"CR LF", 0, "Bad", "first\r\nsecond", {}, {"", "", "*ff0000:Error", "*ff0000:Bad", "ff0000:\tfirst", "ff0000:second"}},
        {"LF and CR", 1, "Two\nlines", "a\rb", {}, {"", "", "*ff:Warning", "*ff:Two", "*ff:lines", "ff:\ta", "ff:b"}},
        {"a break at the end", 3, "T", "end\r\n", {}, {"", "", "*ff:Message", "*ff:T", "ff:\tend", ""}},
        {"status 7 after a blue message", 7, "Odd", "text", {0x0000FF, false}, {"", "", "ff:Odd", "ff:\ttext"}},
        {"status -1 on a bold red end", -1, "Odd", "text", {0xFF0000, true}, {"", "", "*ff0000:Odd", "ff0000:\ttext"}},
        {"status 2 keeps no running colour", 2, "Plain", "text", {0x0000FF, false}, {"", "", "*auto:Plain", "auto:\ttext"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatted(MessageLayout::MessageBlock(*message(c.status, c.title, c.text), c.running)), c.expected)
            << c.name;
    }
    // In the pane the break is one line break: no blank line between the two lines.
    publishing::MessagePane pane;
    pane.Append(MessageLayout::MessageBlock(*message(0, "Bad", "first\r\nsecond")), false, 3000);
    EXPECT_EQ(pane.Text(), "\r\n\r\nError\r\nBad\r\n\tfirst\r\nsecond");
    EXPECT_EQ(pane.RunningColor(), std::optional<unsigned>(0xFF0000));
    EXPECT_FALSE(pane.RunningBold());
}

TEST(MessageLayout, TheTraceLeavesOutThePasswordCommand) {
    struct Case {
        const char* line;
        const char* shown;  // null: not shown
    } cases[] = {{"send", nullptr}, {"SEND", nullptr}, {"PASS secret\r\n", nullptr}, {"pass", nullptr},
                 {"Pass x", nullptr}, {"USER anna\r\n", "USER anna"}, {"sending", "sending"}, {"pas", "pas"},
                 {"230 ok\r\nmore", "230 okmore"}};
    for (const Case& c : cases) {
        const auto shown = MessageLayout::TraceLine(QString::fromLatin1(c.line));
        if (c.shown) {
            ASSERT_TRUE(shown) << c.line;
            EXPECT_EQ(*shown, QString::fromLatin1(c.shown));
        } else {
            EXPECT_FALSE(shown) << c.line;
        }
    }
}

TEST(MessageLayout, TheTrimCutsAtAParagraphOnceTheLimitIsReached) {
    const QString header = "{\\rtf1{\\fonttbl}";
    const QString body = "\\par " + QString(3000, 'a') + "\\par " + "newest}";
    const QString rtf = header + body;
    EXPECT_FALSE(MessageLayout::Trim(rtf, 2999, 3000));
    const auto trimmed = MessageLayout::Trim(rtf, 3000, 3000);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(*trimmed, header + "\\par newest}");
    // No paragraph mark after the limit: the pane keeps everything, the newest message too.
    EXPECT_FALSE(MessageLayout::Trim(header + "\\par " + QString(4000, 'b') + "}", 4000, 3000));
    EXPECT_FALSE(MessageLayout::Trim("{\\rtf1 no paragraphs}", 5000, 3000));
}

TEST(MessagePane, ThePaneStaysBelowItsLimitAndKeepsTheNewestMessage) {
    lvtest::TempHome home;
    publishing::MessagePane pane;
    // 2999 plain characters after the first message: nothing goes.
    pane.Append(MessageLayout::MessageBlock(*message(2, "", QString(2992, 'x'))), true, 3000);
    EXPECT_EQ(pane.PlainLength(), 2999);
    EXPECT_EQ(pane.Text().size(), 2999);
    pane.Append(MessageLayout::MessageBlock(*message(0, "Stop", "newest")), true, 3000);
    EXPECT_TRUE(pane.Text().endsWith("Error\r\nStop\r\n\tnewest")) << pane.Text().right(40).toStdString();
    EXPECT_LT(pane.Text().size(), 3000);
    EXPECT_FALSE(pane.Text().contains("xxxx"));
    // The trim keeps the formatting of what stays.
    pane.setSelStart(pane.Text().indexOf("newest"));
    pane.setSelLength(6);
    EXPECT_EQ(pane.SelColor(), QColor(255, 0, 0));
    // One message longer than the limit stays whole.
    publishing::MessagePane big;
    big.Append(MessageLayout::MessageBlock(*message(1, "Big", QString(5000, 'y'))), true, 3000);
    EXPECT_TRUE(big.Text().contains(QString(5000, 'y')));
    // Without trimming the pane grows.
    publishing::MessagePane all;
    for (int i = 0; i < 3; ++i) all.Append(MessageLayout::MessageBlock(*message(2, "", QString(2000, 'z'))), false, 3000);
    EXPECT_GT(all.Text().size(), 6000);
}

TEST(MessagePane, TheTrimInPlaceShowsWhatSettingTheTrimmedRtfShowed) {
    lvtest::TempHome home;
    const auto multiLine = message(3, "Checking hyperlink", "Checking hyperlink: \r\n\tftp:/site/a.htm\r\n\tClick Stop to cancel.");
    std::vector<RtfDocument> mixed;
    for (int i = 0; i < 40; ++i) {
        const QString n = QString::number(i);
        mixed.push_back(MessageLayout::MessageBlock(*message(i % 4, "Title " + n, "Text " + n + QString(i % 7 * 9, 'm'),
                                                             i % 3 ? "Page" + n : QString(), i % 5 ? QString() : "a=1",
                                                             i % 2 ? "Box" : QString())));
        mixed.push_back(MessageLayout::ProtocolLine("250 stored " + n, i % 2 ? "Upload" : QString()));
        mixed.push_back(MessageLayout::MessageBlock(*multiLine));
    }
    std::vector<RtfDocument> marked;
    for (const QString& text : {QString("one\rtwo"), QString("three\r\nfour\nfive"), QString("six") + QChar(0x2029) + "seven",
                                QString("eight") + QChar(0xFDD0) + "nine" + QChar(0xFDD1), QString("ten") + QChar(0x2028) + "eleven\r"}) {
        marked.push_back(MessageLayout::MessageBlock(*message(1, "Marks", text)));
        marked.push_back(MessageLayout::ProtocolLine(text, "FTP"));
    }
    // Blocks whose first paragraph has text of its own, which continues the pane's last line.
    std::vector<RtfDocument> continuing;
    for (int i = 0; i < 12; ++i) {
        RtfDocument block;
        RtfDocument::Run run;
        run.text = "more of the line " + QString::number(i);
        run.bold = i % 2;
        block.paragraphs().first().runs.append(run);
        if (i % 3) {
            run.text = "a line of its own " + QString::number(i);
            block.paragraphs().append(RtfDocument::Paragraph{{run}});
        }
        continuing.push_back(block);
    }
    struct Case {
        const char* name;
        std::vector<RtfDocument> blocks;
        int limit;
    } cases[] = {
        {"below the limit", {mixed.begin(), mixed.begin() + 6}, 3000},
        {"at 2999, then reaching 3000", {MessageLayout::MessageBlock(*message(2, "", QString(2992, 'x'))),
                                         MessageLayout::MessageBlock(*message(0, "Stop", "newest"))}, 3000},
        {"over the limit again and again", mixed, 3000},
        {"a small limit", mixed, 400},
        {"messages longer than the limit", {MessageLayout::MessageBlock(*message(1, "Big", QString(900, 'y'))),
                                            MessageLayout::MessageBlock(*message(0, "Bigger", QString(1200, 'z'))),
                                            MessageLayout::MessageBlock(*multiLine)}, 500},
        {"a limit of one", {mixed.begin(), mixed.begin() + 9}, 1},
        // Trims that cut into the blocks waiting for the turn, again and again, and blocks
        // whose texts the document splits into paragraphs or breaks into lines.
        {"small blocks and a small limit", {mixed.begin(), mixed.begin() + 30}, 60},
        {"paragraph marks in the text", marked, 120},
        {"blocks continuing the last line", continuing, 40},
    };
    // The pane read after every message, after every fifth, and only when the event loop ran
    // after every seventh: the messages waiting in between go into the document as one.
    enum class Look { EachMessage, EveryFifth, AtTheTurnOnly };
    for (const Case& c : cases)
        for (const Look look : {Look::EachMessage, Look::EveryFifth, Look::AtTheTurnOnly}) {
            ReferencePane before;
            publishing::MessagePane pane;
            // As a run starts: both emptied.
            before.setText(QString());
            pane.setText(QString());
            const auto where = [&](size_t i) {
                return std::string(c.name) + ", look " + std::to_string(int(look)) + ", message " + std::to_string(i);
            };
            for (size_t i = 0; i < c.blocks.size(); ++i) {
                before.append(c.blocks[i], c.limit);
                pane.Append(c.blocks[i], true, c.limit);
                const bool last = i + 1 == c.blocks.size();
                if (look == Look::AtTheTurnOnly) {
                    if (i % 7 != 6 && !last) continue;
                    QCoreApplication::processEvents();
                    ASSERT_EQ(pane.Contents(), shown(before)) << where(i);
                    continue;
                }
                if (look == Look::EveryFifth && i % 5 != 4 && !last) continue;
                ASSERT_EQ(pane.PlainLength(), before.Text().size()) << where(i);
                ASSERT_EQ(pane.Text(), before.Text()) << where(i);
                ASSERT_EQ(pane.TextRTF(), before.TextRTF()) << where(i);
                ASSERT_EQ(pane.Contents(), shown(before)) << where(i);
                EXPECT_EQ(pane.SelStart(), pane.Text().size()) << where(i);
            }
        }
}

// On screen the pane fits its scroll bar and shows the end once the event loop turns, however
// many messages came before: every paint shows the scroll bar the text needs, the paint after
// the messages shows the end, a read before the paint reads them all, and a pane hidden with
// messages still to show has them when it is shown again.
TEST(MessagePane, OnScreenThePaintShowsTheTextWithItsScrollBarAndTheEnd) {
    lvtest::TempHome home;
    QWidget window;
    auto* pane = new publishing::MessagePane(&window);
    (new QVBoxLayout(&window))->addWidget(pane);
    window.resize(320, 200);
    ReferencePane before;
    before.setText(QString());
    pane->setText(QString());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // What each paint of the pane showed.
    struct Paint {
        bool whole;    // the text as the reference holds it
        bool atEnd;    // the caret at the end, and the end in view
        bool barFits;  // the scroll bar shown exactly when the text needs it
    };
    struct Probe : QObject {
        std::function<void()> paint;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) paint();
            return false;
        }
    } probe;
    std::vector<Paint> paints;
    QScrollBar* bar = pane->verticalScrollBar();
    probe.paint = [&] {
        const bool caretAtEnd = pane->SelStart() == pane->PlainLength() && pane->ShowsTheEnd();
        paints.push_back({pane->Contents() == shown(before), caretAtEnd,
                          bar->isVisible() == (bar->maximum() > bar->minimum())});
    };
    pane->viewport()->installEventFilter(&probe);

    int next = 0;
    const auto append = [&] {
        const RtfDocument block = next % 3 == 2 ? MessageLayout::ProtocolLine("250 stored " + QString::number(next), "FTP")
                                                : MessageLayout::MessageBlock(*message(next % 4, "Title " + QString::number(next),
                                                                                       "Text " + QString(next % 5 * 7, 'm')));
        ++next;
        before.append(block, 700);
        pane->Append(block, true, 700);
    };
    // From an empty pane, until the trims have cut into the blocks waiting again and again.
    for (int round = 0; round < 14; ++round) {
        const std::string where = "round " + std::to_string(round);
        for (int i = 0; i < round % 5 + 1; ++i) {
            append();
            if (i % 2) QCoreApplication::processEvents();
        }
        if (round % 3 == 1) {
            ASSERT_EQ(pane->Text(), before.Text()) << where;
            ASSERT_EQ(pane->TextRTF(), before.TextRTF()) << where;
        }
        const size_t from = paints.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.size() > from && paints.back().atEnd; }, 2000))
            << "the paint never showed the end, " << where;
        EXPECT_TRUE(paints.back().whole) << where;
    }
    EXPECT_GT(bar->maximum(), 0);
    for (size_t i = 0; i < paints.size(); ++i) EXPECT_TRUE(paints[i].barFits) << "paint " << i;

    // Hidden with blocks waiting.
    append();
    append();
    window.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->Contents(), shown(before));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.empty() && paints.back().atEnd; }, 2000));
}

TEST(MessagePane, AppendedMessagesAreThePanesTextForEveryReaderAndGoWithAClear) {
    lvtest::TempHome home;
    publishing::MessagePane pane;
    pane.setText(QString());
    const auto block = [](const QString& text) { return MessageLayout::MessageBlock(*message(2, "T", text)); };
    pane.Append(block("one"), true, 3000);
    pane.Append(block("two\r\n\tsecond line"), true, 3000);
    // Read between appends, by the length, the text, the selection and the RTF.
    const qsizetype length = pane.PlainLength();
    EXPECT_EQ(length, pane.Text().size());
    EXPECT_TRUE(pane.Text().endsWith("T\r\n\ttwo\r\n\tsecond line")) << pane.Text().toStdString();
    pane.Append(block("three"), true, 3000);
    EXPECT_EQ(pane.SelStart(), pane.Text().size());
    EXPECT_EQ(RtfDocument::fromRtf(pane.TextRTF()).toPlainText(), pane.Text());
    // A clear drops the messages; what comes next starts the pane again.
    pane.Append(block("four"), true, 3000);
    pane.setText(QString());
    EXPECT_EQ(pane.Text(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.Contents(), RtfDocument());
    pane.Append(block("five"), true, 3000);
    EXPECT_EQ(pane.Text(), "\r\n\r\nT\r\n\tfive");
    // A frame mark in a message's text ends a paragraph, as in a text box, and the length
    // counts it so.
    pane.Append(block(QString("six") + QChar(0xFDD0) + "seven"), true, 3000);
    pane.Append(block("eight"), true, 3000);
    const qsizetype withMark = pane.PlainLength();
    EXPECT_EQ(withMark, pane.Text().size());
}

// The trim counts what the pane holds after a change it did not make itself: a report shown
// in it, a text set, the pane emptied. The text and its RTF are compared, not the formats: the
// old trim set the whole RTF anew, which gave the text from outside formats of its own.
TEST(MessagePane, TheTrimCountsChangesThePaneDidNotMake) {
    lvtest::TempHome home;
    // Now and then a protocol line without a title that a paragraph mark opens.
    const auto block = [](int i) {
        return i % 5 == 3 ? MessageLayout::ProtocolLine("\r250 stored " + QString::number(i), QString())
                          : MessageLayout::MessageBlock(*message(i % 4, "Title", "Text " + QString::number(i)));
    };
    enum class Kind { Report, Text, Emptied };
    struct Edit {
        const char* name;
        Kind kind;
    } edits[] = {{"a report shown", Kind::Report}, {"text set", Kind::Text}, {"the pane emptied", Kind::Emptied}};
    const auto make = [](Kind kind, auto& box) {
        switch (kind) {
            case Kind::Report:
                box.setTextRTF(MessageLayout::MessageBlock(*message(2, "Report", QString(150, 'r'))).toRtf());
                break;
            case Kind::Text: box.setText("set\r\ntext"); break;
            case Kind::Emptied: box.setText(QString()); break;
        }
    };
    for (const Edit& edit : edits) {
        ReferencePane before;
        publishing::MessagePane pane;
        before.setText(QString());
        pane.setText(QString());
        for (int i = 0; i < 40; ++i) {
            before.append(block(i), 300);
            pane.Append(block(i), true, 300);
            if (i != 20) continue;
            QCoreApplication::processEvents();
            make(edit.kind, before);
            make(edit.kind, pane);
        }
        EXPECT_EQ(pane.PlainLength(), before.Text().size()) << edit.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(pane.Text(), before.Text()) << edit.name;
        EXPECT_EQ(pane.TextRTF(), before.TextRTF()) << edit.name;
    }
}

TEST(MessagePane, ARunShowsItsMessagesAndHandsBackTheirRtf) {
    PublishingFixture f;
    QTabWidget tabs;
    QToolBar bar;
    publishing::InfoPane info({&tabs, &bar}, f.menus);
    f.hub.setInfoPane(&info);
    f.addTemplate("Faulty", "a{{NoSuchPart}}b");
    QString formattedBack;
    QObject::connect(&f.sample.engine, &lvengine::EngineTemplates::MessageEx,
                     [&](std::shared_ptr<lvengine::EngineMessage>, QString* rtf) { formattedBack = *rtf; });
    f.tree.selected = f.tree.order.last();
    // The error breaks the debug run: continue from the break.
    QObject::connect(&f.sample.engine, &lvengine::EngineTemplates::Break, [&] { f.hub.PublishPublish(false); });
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    const QString text = info.rtxtMessages->Text();
    EXPECT_TRUE(text.contains("Error\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("There is no component called NoSuchPart"));
    EXPECT_TRUE(text.contains("\tTemplate: Faulty"));
    // The RTF handed back starts at the blank line before the message.
    const RtfDocument back = RtfDocument::fromRtf(formattedBack);
    EXPECT_TRUE(back.toPlainText().startsWith("\r\n\r\nError\r\n")) << back.toPlainText().toStdString();
    // The error opened the pane.
    EXPECT_EQ(f.tools->Tools("mnuViewInfoPane").State(), 1);
    EXPECT_TRUE(info.IsOpen());

    // Engine protocol lines in dark green; the window's FTP trace without the password.
    f.hub.FTPMessage("250 stored", "Upload");
    f.hub.FtpDebug("PASS secret\r\n");
    f.hub.FtpDebug("QUIT\r\n");
    EXPECT_TRUE(info.rtxtMessages->Text().endsWith("Upload\r\n\t250 stored\r\nQUIT"));
    EXPECT_FALSE(info.rtxtMessages->Text().contains("secret"));

    // A plain-text message does not open a closed pane.
    info.HideDebugPane();
    f.hub.ShowMessage(*message(2, "Note", "plain"));
    EXPECT_FALSE(info.IsOpen());
    // The next run empties the pane first.
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(info.rtxtMessages->Text().count("NoSuchPart"), 1);
}
