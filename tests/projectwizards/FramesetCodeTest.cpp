// The frameset wizard's code, letter for letter: the frameset template of each layout in both
// families, the component body with its definitions, the keyword case and the three boxes of a
// row; and the engine publishing each generated frameset into a working set of pages.
#include "projectwizards/FramesetCode.h"

#include "platform/engine/EngineRunFixture.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/engine/ParameterDefinition.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace projectwizards;

namespace {

// Joins with CRLF and adds no line end after the last element. An empty element therefore shows up
// as a blank line, and an empty last element leaves the text ending in a CRLF.
QString lines(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }
QString link(const QString& name) { return QStringLiteral("{{Link Template='") + name + QStringLiteral("'}}"); }

// The layout's default rows, with the boxes of row k taken from boxes[k - 1] for all three.
FramesetInput inputOf(int layout, std::array<int, 4> boxes = {0, 1, 2, 1}) {
    // Builds the wizard's answers for one layout. Row k sits at rows[k - 1], because the layout
    // functions count frames from 1 while the array counts from 0. With the default boxes {0, 1,
    // 2, 1}, TopLeftRightBottom gets Top clear, Left set, Right grayed and Bottom set, so one call
    // covers all three box states.
    FramesetInput in;
    in.layout = layout;
    in.tagStart = QStringLiteral("{{");
    in.tagEnd = QStringLiteral("}}");
    // The name is derived from LayoutWord, so whatever spelling that function returns is also what
    // the expected component calls must contain.
    in.componentName = QStringLiteral("Frameset") + FramesetCode::LayoutWord(layout);
    // Rows past the layout's frame count keep their default-constructed values. A two-frame layout
    // reads just boxes[0] and boxes[1] of the array passed in.
    for (int k = 1; k <= FramesetCode::FrameCount(layout); ++k) {
        const auto d = FramesetCode::DefaultsOf(layout, k);
        FrameRow& r = in.rows[static_cast<std::size_t>(k - 1)];
        r.frameName = d.frameName;
        r.link = link(d.templateName);
        // One value drives all three boxes of a row. A row is therefore expected either fully set
        // (border and scrollbar "yes", no NORESIZE) or fully clear, which is what lets setFrame
        // and clearFrame describe a whole line.
        r.scrollbar = r.sizeable = r.border = boxes[static_cast<std::size_t>(k - 1)];
    }
    return in;
}

// Ends with its own line end, so an expectation that appends another "\r\n" to it asks for a blank
// line after the head.
const QString kHead = QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n");

QString frame(int tabs, const char* noResize, const char* border, const char* scrolling, const char* name, const char* doc) {
    // The noResize text goes directly after "<FRAME " and brings its own spaces. " NORESIZE "
    // gives two spaces before the word and one after it, and "" leaves a single space before
    // FRAMEBORDER; the exact comparisons depend on that spacing.
    return QString(tabs, '\t') + "<FRAME " + noResize + "FRAMEBORDER=\"" + border +
           "\" marginheight=\"1\" marginwidth=\"1\" scrolling=\"" + scrolling + "\" src=\"" + link(doc) + "\" name=\"" +
           name + "\">";
}
// Row boxes 0 (clear), 1 (set), 2 (grayed: not set).
QString clearFrame(int tabs, const char* name) { return frame(tabs, " NORESIZE ", "0", "no", name, qPrintable("Document" + QString(name))); }
// qPrintable points into a temporary byte array that lives until the end of the full expression.
// That is long enough here, because frame() has copied the text into its result by then; storing
// the pointer in a variable first would leave it dangling.
QString setFrame(int tabs, const char* name) { return frame(tabs, "", "yes", "yes", name, qPrintable("Document" + QString(name))); }

}  // namespace

TEST(FramesetCode, EachLayoutsFramesetLetterForLetter) {
    // The comparison is exact, so the differences between the layouts are part of the expectation.
    // TopBottom writes ROWS in capitals where the other layouts write rows or cols in lower case,
    // and TopLeftRightBottom has no blank line between the head and the frameset. A row with box 2
    // (grayed), such as Right in the four-frame layout, is expected as clearFrame, the same as box
    // 0.
    const struct {
        int layout;
        QString text;
    } cases[] = {
        {TopBottom, lines({"<HTML>", "<HEAD>", "</HEAD>", "", "<FRAMESET framespacing=\"0\" ROWS=\"80,*\">",
                           "\t{{! Top frame !}}", clearFrame(1, "Top"), "\t{{! Bottom frame !}}", setFrame(1, "Bottom"),
                           "</FRAMESET>", "", "</HTML>"})},
        {TopLeftRightBottom,
         lines({"<HTML>", "<HEAD>", "</HEAD>", "<FRAMESET framespacing=\"0\" rows=\"80,*,80\">", "\t{{! Top frame !}}",
                clearFrame(1, "Top"), "\t{{! Middle frame !}}", "\t<FRAMESET framespacing=\"0\" cols=\"100,*\">",
                "\t\t{{! Left frame !}}", setFrame(2, "Left"), "\t\t{{! Right frame !}}", clearFrame(2, "Right"),
                "\t</FRAMESET>", "\t{{! Bottom frame !}}", setFrame(1, "Bottom"), "</FRAMESET>", "", "</HTML>"})},
        {LeftRight, lines({"<HTML>", "<HEAD>", "</HEAD>", "", "<FRAMESET framespacing=\"0\" cols=\"100,*\">",
                           "\t{{! Left frame !}}", clearFrame(1, "Left"), "\t{{! Right frame !}}", setFrame(1, "Right"),
                           "</FRAMESET>", "", "</HTML>"})},
        {TopLeftRight,
         lines({"<HTML>", "<HEAD>", "</HEAD>", "", "<FRAMESET framespacing=\"0\" rows=\"80,*\">", "\t{{! Top frame !}}",
                clearFrame(1, "Top"), "\t{{! Middle frame !}}", "\t<FRAMESET framespacing=\"0\" cols=\"100,*\">",
                "\t\t{{! Left frame !}}", setFrame(2, "Left"), "\t\t{{! Right frame !}}", clearFrame(2, "Right"),
                "\t</FRAMESET>", "</FRAMESET>", "", "</HTML>"})},
    };
    // No htmlCase is set in this input, so the markup is expected in the mixed case written above.
    // The layout number is streamed so that a failing case can be told from the others in the
    // loop.
    for (const auto& c : cases) EXPECT_EQ(FramesetCode::Frameset(inputOf(c.layout)), c.text) << c.layout;
}

TEST(FramesetCode, EachLayoutsComponentCallLetterForLetter) {
    // The links depend on the frame's name and not on the layout, so the four texts are shared by
    // the cases. Each call carries the link of the frames its layout has.
    const QString top = link("DocumentTop"), bottom = link("DocumentBottom"), left = link("DocumentLeft"),
                  right = link("DocumentRight");
    const struct {
        int layout;
        // Trailing spaces belong to the expectation and differ from line to line. An empty last
        // element gives a blank line before the closing tag; the top-bottom call has none and ends
        // in "}} " directly before </HTML>.
        QStringList call;  // the lines between the head and the closing tag
    } cases[] = {
        // The top-bottom call also passes the top row's height the body refers to.
        {TopBottom,
         {"\t{{FramesetTopBottom ", "\t\tTopBorder=\"0\" ", "\t\tTopLink=\"" + top + "\"", "\t\tBottomBorder=\"yes\" ",
          "\t\tBottomLink=\"" + bottom + "\"", "\t\tScrollbarTop=\"no\" ", "\t\tScrollbarBottom=\"yes\" ",
          "\t\tTopRowHeight=\"80\"}} "}},
        {TopLeftRightBottom,
         {"\t{{FramesetTopLeftRigthBottom", "\t\tBottomBorder=\"yes\" ", "\t\tBottomHeight=\"80\" ",
          "\t\tBottomLink=\"" + bottom + "\"", "\t\tLeftBorder=\"yes\" ", "\t\tLeftLink=\"" + left + "\"",
          "\t\tLeftWidth=\"100\" ", "\t\tRightBorder=\"0\" ", "\t\tRightLink=\"" + right + "\"",
          "\t\tScrollbarBottom=\"yes\" ", "\t\tScrollbarLeft=\"yes\" ", "\t\tScrollbarRight=\"no\" ",
          "\t\tScrollbarTop=\"no\" ", "\t\tTopBorder=\"0\" ", "\t\tTopLink=\"" + top + "\"", "\t\tTopRowHeight=\"80\"}}",
          ""}},
        {LeftRight,
         {"\t{{FramesetLeftRight", "\t\tLeftBorder=\"0\"", "\t\tLeftLink=\"" + left + "\"", "\t\tLeftWidth=\"100\" ",
          "\t\tRightBorder=\"yes\" ", "\t\tRightLink=\"" + right + "\"", "\t\tScrollbarLeft=\"no\" ",
          "\t\tScrollbarRight=\"yes\"}}", ""}},
        {TopLeftRight,
         {"\t{{FramesetTopLeftRight", "\t\tLeftBorder=\"yes\" ", "\t\tLeftLink=\"" + left + "\"", "\t\tLeftWidth=\"100\" ",
          "\t\tRightBorder=\"0\" ", "\t\tRightLink=\"" + right + "\"", "\t\tScrollbarLeft=\"yes\" ",
          "\t\tScrollbarRight=\"no\" ", "\t\tScrollbarTop=\"no\" ", "\t\tTopBorder=\"0\" ", "\t\tTopLink=\"" + top + "\"",
          "\t\tTopRowHeight=\"80\"}}", ""}},
    };
    // kHead already ends its line, so the added "\r\n" is the blank line between the head and the
    // call. The call is joined without a final line end, and the last "\r\n" supplies it.
    for (const auto& c : cases)
        EXPECT_EQ(FramesetCode::ComponentCall(inputOf(c.layout)), kHead + "\r\n" + lines(c.call) + "\r\n</HTML>") << c.layout;
}

TEST(FramesetCode, EachLayoutsComponentBodyAndDefinitionsLetterForLetter) {
    // Builds a body's frame line, in which border, scrollbar and link are parameter references
    // such as %(TopBorder), %(ScrollbarTop) and %(TopLink), while NORESIZE and the frame name are
    // fixed text. The left-right case spells its lines out instead, because there FRAMEBORDER
    // comes before NORESIZE.
    const auto line = [](int tabs, const char* noResize, const char* at, const char* name) {
        return QString(tabs, '\t') + "<FRAME " + noResize + "FRAMEBORDER=\"%(" + at + "Border)\" marginheight=\"1\" marginwidth=\"1\" scrolling=\"%(Scrollbar" +
               at + ")\" src=\"%(" + at + "Link)\" name=\"" + name + "\">";
    };
    // Each definition is one entry of semicolon-separated fields: the name first, the description
    // second and the list of values fourth. For example "TopBorder;Does the frame have a
    // border?;0;yes|no|0;" offers yes, no and 0. The order of the entries counts as well, since
    // the joined text is compared as a whole.
    const struct {
        int layout;
        QString body;
        QStringList definitions;
    } cases[] = {
        {TopBottom,
         lines({"<FRAMESET framespacing=\"0\" rows=\"%(TopRowHeight),*\">", "\t{{! Top frame !}}",
                line(1, " NORESIZE ", "Top", "Top"), "\t{{! Bottom frame !}}", line(1, "", "Bottom", "Bottom"), "</FRAMESET>"}),
         {"BottomLink;Link to the template for the bottom-frame;0;;", "ScrollbarBottom;Does the frame have a scrollbar;0;yes|no|0;",
          "ScrollbarTop;Does the frame have a scrollbar;0;yes|no|0;", "TopLink;Link to the template for the top-frame;0;;",
          "TopRowHeight;Hight in pixels;0;;", "TopBorder;Does the frame have a border?;0;yes|no|0;",
          "BottomBorder;Does the frame have a border?;0;yes|no|0;"}},
        {TopLeftRightBottom,
         lines({"<FRAMESET framespacing=\"0\" rows=\"%(TopRowHeight),*,%(BottomHeight)\">", "\t{{! Top frame !}}",
                line(1, " NORESIZE ", "Top", "Top"), "\t{{! Middle frame !}}",
                "\t<FRAMESET framespacing=\"0\" cols=\"%(LeftWidth),*\">", "\t\t{{! Left frame !}}",
                line(2, "", "Left", "Left"), "\t\t{{! Right frame !}}", line(2, " NORESIZE ", "Right", "Right"),
                "\t</FRAMESET>", "\t{{! Bottom frame !}}", line(1, "", "Bottom", "Bottom"), "</FRAMESET>"}),
         {"BottomBorder;Does the frame have a border?;0;yes|no|0;", "BottomHeight;Height of the bottom frame in pixels;0;;",
          "BottomLink;Link to the template for the bottom-frame;0;;", "LeftBorder;;0;yes|no|0;", "LeftLink;;0;;",
          "LeftWidth;Width of the left frame;0;;", "RightBorder;;0;yes|no|0;", "RightLink;;0;;",
          "ScrollbarBottom;Does the frame have a scrollbar;0;yes|no|0;", "ScrollbarLeft;;0;;", "ScrollbarRight;;0;;",
          "ScrollbarTop;Does the frame have a scrollbar;0;yes|no|0;", "TopBorder;Does the frame have a border?;0;yes|no|0;",
          "TopLink;Link to the template for the top-frame;0;;", "TopRowHeight;Hight in pixels;0;;"}},
        {LeftRight,
         lines({"<FRAMESET framespacing=\"0\" cols=\"%(LeftWidth),*\">", "\t{{! Left frame !}}",
                "\t<FRAME FRAMEBORDER=\"%(LeftBorder)\" NORESIZE  marginheight=\"1\" marginwidth=\"1\" "
                "scrolling=\"%(ScrollbarLeft)\" src=\"%(LeftLink)\" name=\"Left\">",
                "\t{{! Right frame !}}",
                "\t<FRAME FRAMEBORDER=\"%(RightBorder)\" marginheight=\"1\" marginwidth=\"1\" "
                "scrolling=\"%(ScrollbarRight)\" src=\"%(RightLink)\" name=\"Right\">",
                "</FRAMESET>"}),
         {"LeftBorder;;0;yes|no|0;", "LeftLink;;0;;", "LeftWidth;Width of the left frame;0;;", "RightBorder;;0;yes|no|0;",
          "RightLink;;0;;", "ScrollbarLeft;;0;;", "ScrollbarRight;;0;;"}},
        {TopLeftRight,
         lines({"<FRAMESET framespacing=\"0\" rows=\"%(TopRowHeight),*\">", "\t{{! Top frame !}}",
                line(1, " NORESIZE ", "Top", "Top"), "\t{{! Middle frame !}}",
                "\t<FRAMESET framespacing=\"0\" cols=\"%(LeftWidth),*\">", "\t\t{{! Left frame !}}",
                line(2, "", "Left", "Left"), "\t\t{{! Right frame !}}", line(2, " NORESIZE ", "Right", "Right"),
                "\t</FRAMESET>", "</FRAMESET>"}),
         {"LeftBorder;Does the frame have a border?;0;yes|no|0;", "LeftLink;Link to the template for the left-frame;0;;",
          "LeftWidth;Width of the left frame;0;;", "RightBorder;Does the frame have a border?;0;yes|no|0;",
          "RightLink;Link to the template for the right-frame;0;;", "ScrollbarLeft;Does the frame have a scrollbar?;0;;",
          "ScrollbarRight;Does the frame have a scrollbar?;0;;", "ScrollbarTop;Does the frame have a scrollbar?;0;yes|no|0;",
          "TopBorder;Does the frame have a border?;0;yes|no|0;", "TopLink;Link to the template for the top-frame;0;;",
          "TopRowHeight;Hight in pixels;0;;"}},
    };
    for (const auto& c : cases) {
        QString definitions;
        EXPECT_EQ(FramesetCode::ComponentBody(inputOf(c.layout), definitions), c.body) << c.layout;
        // The definitions come back as one string with a null character between the entries and
        // none after the last, which is what join produces.
        EXPECT_EQ(definitions, c.definitions.join(QChar(0))) << c.layout;
        // Neither the Scrollbar and Border boxes nor the template names enter the body.
        FramesetInput other = inputOf(c.layout);
        // Flips the boxes so that each row differs from the first input: 0 becomes 1, 1 becomes 0,
        // and 2 becomes 1, because 2 & 1 is 0. The sizeable box is left alone on purpose, since it
        // decides whether NORESIZE is written into the body.
        for (FrameRow& r : other.rows) {
            r.scrollbar = 1 - (r.scrollbar & 1);
            r.border = 1 - (r.border & 1);
            r.link = link("Elsewhere");
        }
        // A second output string keeps this call apart from the definitions checked above; just
        // the body is compared again.
        QString again;
        EXPECT_EQ(FramesetCode::ComponentBody(other, again), c.body) << c.layout;
    }
    // For a layout number outside the four, the body is empty and the caller's string is not
    // touched. A caller therefore can't take a changed definitions string as the sign of success
    // or failure.
    QString untouched = QStringLiteral("kept");
    EXPECT_EQ(FramesetCode::ComponentBody(inputOf(5), untouched), "");
    EXPECT_EQ(untouched, "kept");
}

TEST(FramesetCode, TheBodysReferencesAndDefinitionsMatchAndReadBackAsParameters) {
    for (int layout = TopBottom; layout <= TopLeftRight; ++layout) {
        QString definitions;
        const QString body = FramesetCode::ComponentBody(inputOf(layout), definitions);
        QSet<QString> referred;
        // Collects the names inside %(...) from the body. A set is used because the order of
        // references in the markup is different from the order of the definitions, and just the
        // names matter here.
        for (const auto& m : QRegularExpression(QStringLiteral("%\\((\\w+)\\)")).globalMatch(body)) referred << m.captured(1);
        QSet<QString> defined;
        // Reads the generated text with the engine's own parser, so a mistake in the separators or
        // the field order shows up as a wrong name, description or value list.
        for (const auto& p : lvengine::ParameterDefinition::ListFromText(definitions)) {
            defined << p->Name();
            // Finds the raw entry that belongs to the parsed parameter. The caret and the
            // semicolon pin the whole name, so a name that is part of a longer one can't pick the
            // wrong entry. If nothing matches, value(0) is an empty string, and a parameter with a
            // description then fails the comparison below.
            const QString stored = definitions.split(QChar(0)).filter(QRegularExpression("^" + p->Name() + ";")).value(0);
            EXPECT_EQ(p->Description(), stored.section(';', 1, 1)) << p->Name().toStdString();
            EXPECT_EQ(p->ValueList(), stored.section(';', 3, 3)) << p->Name().toStdString();
        }
        // Equality covers both directions: a reference without a definition fails, and so does a
        // definition the body never refers to.
        EXPECT_EQ(referred, defined) << layout;
        // The call of the frameset template passes every parameter the component defines.
        QSet<QString> passed;
        // Parameter lines in the call start with two tabs and have =" after the name. The line
        // with the component's own name has a single tab, so it isn't collected as a parameter.
        for (const auto& m : QRegularExpression(QStringLiteral("\t\t(\\w+)=\"")).globalMatch(FramesetCode::ComponentCall(inputOf(layout))))
            passed << m.captured(1);
        EXPECT_EQ(passed, defined) << layout;
    }
}

TEST(FramesetCode, KeywordCaseChangesTheMarkupOnly) {
    const auto upper = [](const QString& s) { return s.toUpper(); };
    const auto lower = [](const QString& s) { return s.toLower(); };
    FramesetInput in = inputOf(TopBottom);
    // The case function reaches tag names, attribute names and the scrolling value, so "no"
    // becomes "NO". The link and the frame's name "Top" must stay as they are, because other text
    // refers to them by that spelling.
    in.htmlCase = upper;
    const QString frameset = FramesetCode::Frameset(in);
    EXPECT_TRUE(frameset.contains("\t<FRAME  NORESIZE FRAMEBORDER=\"0\" MARGINHEIGHT=\"1\" MARGINWIDTH=\"1\" SCROLLING=\"NO\" SRC=\"" +
                                  link("DocumentTop") + "\" NAME=\"Top\">\r\n"));
    // The engine's comment tags are not HTML and keep their case.
    EXPECT_TRUE(frameset.contains("\t{{! Top frame !}}\r\n"));
    QString definitions;
    const QString body = FramesetCode::ComponentBody(in, definitions);
    // ROWS follows the case function while the reference inside the quotes does not.
    // %(TopRowHeight) has to match the definition's name.
    EXPECT_TRUE(body.startsWith("<FRAMESET FRAMESPACING=\"0\" ROWS=\"%(TopRowHeight),*\">\r\n"));
    EXPECT_TRUE(body.contains("\t<FRAME  NORESIZE FRAMEBORDER=\"%(TopBorder)\" MARGINHEIGHT=\"1\" MARGINWIDTH=\"1\" "
                              "SCROLLING=\"%(ScrollbarTop)\" SRC=\"%(TopLink)\" NAME=\"Top\">\r\n"));
    in.htmlCase = lower;
    // The top-bottom frameset has ROWS in capitals when no function is set, so finding it in lower
    // case shows that the attribute passes through the function too.
    EXPECT_TRUE(FramesetCode::Frameset(in).contains("<frameset framespacing=\"0\" rows=\"80,*\">\r\n"));
    // endsWith also shows that the body stops right after </frameset>, with no line end behind it.
    EXPECT_TRUE(FramesetCode::ComponentBody(in, definitions).endsWith("\t<frame frameborder=\"%(BottomBorder)\" marginheight=\"1\" marginwidth=\"1\" "
                                                                      "scrolling=\"%(ScrollbarBottom)\" src=\"%(BottomLink)\" name=\"Bottom\">\r\n</frameset>"));
    // In a component call only the four skeleton tags follow the case.
    for (int layout = TopBottom; layout <= TopLeftRight; ++layout) {
        FramesetInput call = inputOf(layout);
        const QString asIs = FramesetCode::ComponentCall(call);
        call.htmlCase = lower;
        // The expected text is derived from the unchanged call by lowering the four tags and
        // nothing else. A parameter name or a link changed by the case function would therefore
        // make the comparison fail.
        QString expected = asIs;
        for (const char* tag : {"<HTML>", "<HEAD>", "</HEAD>", "</HTML>"}) expected.replace(tag, QString(tag).toLower());
        EXPECT_EQ(FramesetCode::ComponentCall(call), expected) << layout;
        call.htmlCase = upper;
        // The four tags are in capitals already, so the upper-case function must give back the
        // very same text.
        EXPECT_EQ(FramesetCode::ComponentCall(call), asIs) << layout;
    }
}

TEST(FramesetCode, EachBoxCountsAsSetOnlyWhenChecked) {
    // Box 2 must give the same three texts as box 0. Testing the box for being non-zero would
    // treat a grayed box as set, and the third case catches that.
    const struct {
        int box;
        const char* start;  // the frame line up to the scrolling value
        const char* scrolling;
        const char* lrBody;  // the left-right body's frame line around the border reference
    } cases[] = {
        {1, "\t<FRAME FRAMEBORDER=\"yes\"", "scrolling=\"yes\"", "\"%(LeftBorder)\" marginheight"},
        {0, "\t<FRAME  NORESIZE FRAMEBORDER=\"0\"", "scrolling=\"no\"", "\"%(LeftBorder)\" NORESIZE  marginheight"},
        {2, "\t<FRAME  NORESIZE FRAMEBORDER=\"0\"", "scrolling=\"no\"", "\"%(LeftBorder)\" NORESIZE  marginheight"},
    };
    for (const auto& c : cases) {
        // Both frames of the layout get the same box, so it doesn't matter which of the two lines
        // contains() finds first.
        const FramesetInput in = inputOf(LeftRight, {c.box, c.box, c.box, c.box});
        const QString frameset = FramesetCode::Frameset(in);
        EXPECT_TRUE(frameset.contains(QString(c.start) + " marginheight=\"1\" marginwidth=\"1\" " + c.scrolling)) << c.box;
        EXPECT_TRUE(FramesetCode::ComponentCall(in).contains(QString("ScrollbarLeft=\"") + (c.box == 1 ? "yes" : "no")))
            << c.box;
        QString definitions;
        // The border value itself is a reference in the body, so the box shows up just through
        // NORESIZE: absent for 1, present and followed by two spaces for 0 and 2.
        EXPECT_TRUE(FramesetCode::ComponentBody(in, definitions).contains(c.lrBody)) << c.box;
    }
}

TEST(FramesetCode, LayoutsNameTheirRowsAndDefaults) {
    // LayoutWord and LayoutPicture are separate texts. For the four-frame layout they are spelled
    // "TopLeftRigthBottom" and "topleftrightbottom", so the picture's name can't be had by
    // lowering the word.
    const struct {
        int layout;
        int rows;
        QString word;
        QString picture;
        QStringList frames;  // frame name and scrollbar of each row in use
    } cases[] = {
        {TopBottom, 2, "TopBottom", "topbottom", {"Top 0", "Bottom 0"}},
        {TopLeftRightBottom, 4, "TopLeftRigthBottom", "topleftrightbottom", {"Top 0", "Left 1", "Right 1", "Bottom 0"}},
        {LeftRight, 2, "LeftRight", "leftright", {"Left 1", "Right 1"}},
        {TopLeftRight, 3, "TopLeftRight", "topleftright", {"Top 0", "Left 1", "Right 1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramesetCode::FrameCount(c.layout), c.rows);
        EXPECT_EQ(FramesetCode::LayoutWord(c.layout), c.word);
        EXPECT_EQ(FramesetCode::LayoutPicture(c.layout), c.picture);
        QStringList frames;
        // Runs to 4 for each layout, so the rows a layout does not use are checked as well: they
        // must come back with empty names and no scrollbar.
        for (int k = 1; k <= 4; ++k) {
            const auto d = FramesetCode::DefaultsOf(c.layout, k);
            if (k > c.rows) {
                EXPECT_TRUE(d.frameName.isEmpty() && d.templateName.isEmpty() && !d.scrollbar);
                continue;
            }
            EXPECT_EQ(d.templateName, "Document" + d.frameName);
            // Packs name and scrollbar into one text, such as "Left 1", so a single list
            // comparison covers the names, the defaults and the order of the rows.
            frames << d.frameName + (d.scrollbar ? " 1" : " 0");
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// The engine publishes each generated frameset template, of both families, into pages whose
// frames show the published frame templates.
TEST(FramesetCode, TheEnginePublishesEveryLayoutInBothFamilies) {
    for (int layout = TopBottom; layout <= TopLeftRight; ++layout) {
        for (bool inComponent : {false, true}) {
            SCOPED_TRACE(QStringLiteral("layout %1%2").arg(layout).arg(inComponent ? " in a component" : "").toStdString());
            // A new sample for each combination, because each round adds templates with the same
            // names, such as "Frameset" and "DocumentTop".
            lvtest::EngineSample s("Samples/HelloWorld.lmd", "Local");
            FramesetInput in = inputOf(layout);
            QStringList documents;
            std::vector<int> documentIds;
            for (int k = 1; k <= FramesetCode::FrameCount(layout); ++k) {
                const QString name = FramesetCode::DefaultsOf(layout, k).templateName;
                // documentIds and documents are filled in row order, so index k in either list
                // belongs to in.rows[k].
                documentIds.push_back(lvtest::addTemplate(s.engine, name, "<HTML><BODY>" + name + "</BODY></HTML>", 0, "\\", name));
                documents << name;
            }
            if (inComponent) {
                // addComponent is given the name and the body but not the definitions, so these
                // are written into the component's row afterwards. They are bound as a value
                // because the text contains null characters as separators.
                QString definitions;
                const int id = lvtest::addComponent(s.engine, in.componentName, FramesetCode::ComponentBody(in, definitions));
                s.engine.Project()->Database()->Execute(QStringLiteral("UPDATE Components SET Parameters = ? WHERE Id = ?"),
                                                       dao::dbSQLPassThrough, {definitions, id});
            }
            const QString code = inComponent ? FramesetCode::ComponentCall(in) : FramesetCode::Frameset(in);
            const int frameset = lvtest::addTemplate(s.engine, "Frameset", code, 0, "\\", "frameset");
            // Created after the templates have been added and before the first publication, so the
            // check for messages concerns the publishing of the frameset and of its documents.
            lvtest::EngineRecorder rec(s.engine);
            // The frameset goes first, so its links have to resolve while the documents have not
            // been published yet. The documents follow so that the files named in src can be read
            // below.
            s.engine.PublishTemplate(frameset, 0, nullptr);
            for (int id : documentIds) s.engine.PublishTemplate(id, 0, nullptr);
            EXPECT_TRUE(rec.only("Message").isEmpty()) << rec.events.join("\n").toStdString();
            const QString page = QString::fromUtf8(s.read("frameset.html"));
            ASSERT_FALSE(page.isEmpty()) << s.files().join(", ").toStdString();
            // No parameter reference may be left in the page, which would mean a definition or a
            // passed value is absent. The next check does the same for engine tags, including the
            // {{! ... !}} comments.
            EXPECT_FALSE(page.contains("%(")) << page.toStdString();
            EXPECT_FALSE(page.contains("{{")) << page.toStdString();
            // "<FRAME " with its space skips the FRAMESET tags. The two [^>]* gaps let NORESIZE
            // stand before or after FRAMEBORDER, so one pattern reads the lines of both families.
            const QRegularExpression frameTag(QStringLiteral("<FRAME [^>]*FRAMEBORDER=\"(\\w+)\"[^>]*scrolling=\"(\\w+)\" src=\"([^\"]*)\" name=\"(\\w+)\">"));
            int frames = 0;
            for (const auto& m : frameTag.globalMatch(page)) {
                // Frames are matched to rows by their position in the page, so the check relies on
                // the template writing its frames in row order.
                const int k = frames++;
                const FrameRow& r = in.rows[static_cast<std::size_t>(k)];
                EXPECT_EQ(m.captured(4), r.frameName);
                EXPECT_EQ(m.captured(1), r.border == 1 ? "yes" : "0");
                EXPECT_EQ(m.captured(2), r.scrollbar == 1 ? "yes" : "no");
                // The frame shows the page its template was published to (beside the frameset).
                EXPECT_EQ(QString::fromUtf8(s.read(m.captured(3))), "<HTML><BODY>" + documents.value(k) + "</BODY></HTML>")
                    << m.captured(3).toStdString();
            }
            // Without this count, a page in which the pattern finds nothing would run through the
            // loop above without a single check.
            EXPECT_EQ(frames, FramesetCode::FrameCount(layout)) << page.toStdString();
            // Layouts with a middle row have a nested frameset, so the opening and closing tags
            // are compared with each other and not with a fixed number.
            EXPECT_EQ(page.count("<FRAMESET", Qt::CaseInsensitive), page.count("</FRAMESET>", Qt::CaseInsensitive));
        }
    }
}
