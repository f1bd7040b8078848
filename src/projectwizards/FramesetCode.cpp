/*
 * Builds HTML frameset text for four frame layouts from the rows the caller fills in. Frameset
 * writes a complete document with the row values in place, while ComponentBody writes %(name)
 * references and ComponentCall writes the values for them. Those two and definitionsOf must agree
 * on each layout's parameter names, so a renamed parameter changes in all three places. The markup
 * goes through a Writer, which applies the keyword case to markup stretches and leaves frame
 * names, links and references as given. Rows count from 1, and the position a row stands for
 * depends on the layout.
 */
#include "projectwizards/FramesetCode.h"

#include <QStringList>

namespace projectwizards::FramesetCode {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The words for these positions become part of parameter names and default names, so they are
// written output and not just labels.
enum Position { Top, Left, Right, Bottom };

// Which position each row of a layout stands for.
std::array<Position, 4> positionsOf(int layout) {
    // Slots beyond the layout's frame count hold Top only to complete the array and must not be
    // read as frames. Row 1 is the left frame in LeftRight but the top frame in the other layouts.
    switch (layout) {
    case TopBottom: return {Top, Bottom, Top, Top};
    case TopLeftRightBottom: return {Top, Left, Right, Bottom};
    case LeftRight: return {Left, Right, Top, Top};
    default: return {Top, Left, Right, Top};
    }
}

const char* word(Position p) {
    switch (p) {
    case Top: return "Top";
    case Left: return "Left";
    case Right: return "Right";
    default: return "Bottom";
    }
}

// The word order differs: Left gives LeftBorder and LeftLink, but ScrollbarLeft. definitionsOf and
// ComponentCall spell these names out by hand.
QString borderParameter(Position p) { return QString::fromLatin1(word(p)) + QStringLiteral("Border"); }
QString scrollingParameter(Position p) { return QStringLiteral("Scrollbar") + QString::fromLatin1(word(p)); }
QString linkParameter(Position p) { return QString::fromLatin1(word(p)) + QStringLiteral("Link"); }
// LeftBorder becomes %(LeftBorder), which marks the place in the component body where the value
// goes.
QString reference(const QString& parameter) { return QStringLiteral("%(") + parameter + QStringLiteral(")"); }

bool isSet(int box) { return box == 1; }
// The blanks on both sides keep it apart from its neighbours wherever it is put in. A sizeable of
// 1 gives nothing; 0 and 2 give NORESIZE.
QString noResize(const FrameRow& row) { return isSet(row.sizeable) ? QString() : QStringLiteral(" NORESIZE "); }
// A border that is not set is written as 0, one of the choices yes|no|0 in the border definitions,
// while a scrollbar that is not set is written as no.
QString borderValue(const FrameRow& row) { return isSet(row.border) ? QStringLiteral("yes") : QStringLiteral("0"); }
QString scrollingValue(const FrameRow& row) { return isSet(row.scrollbar) ? QStringLiteral("yes") : QStringLiteral("no"); }

// Collects the text piece by piece; calls chain in output order. It keeps a reference to the
// input, which therefore has to outlive it.
class Writer {
public:
    explicit Writer(const FramesetInput& in) : m_in(in) {}

    // A stretch of markup in the project's HTML keyword case.
    Writer& cased(const QString& markup) {
        // htmlCase gets a whole stretch at once and may change any letter in it, so whatever must
        // keep its spelling goes through plain instead.
        m_text += m_in.htmlCase ? m_in.htmlCase(markup) : markup;
        return *this;
    }
    Writer& plain(const QString& text) {
        m_text += text;
        return *this;
    }
    // Depth 0 adds nothing, which is how the outermost frameset of the component body starts at
    // the margin.
    Writer& tabs(int depth) { return plain(QString(depth, QLatin1Char('\t'))); }
    // The text stands between the given tag marks, not HTML comment marks: with the marks [ and ],
    // "! Top frame !" becomes "[! Top frame !]" and a line break.
    Writer& comment(int depth, const char* text) {
        return tabs(depth).plain(m_in.tagStart + QString::fromLatin1(text) + m_in.tagEnd + kCrLf);
    }
    const QString& text() const { return m_text; }

private:
    const FramesetInput& m_in;
    QString m_text;
};

// k must lie between 1 and 4, since it is not checked before the array is read; row 1 is rows[0].
const FrameRow& row(const FramesetInput& in, int k) { return in.rows[static_cast<std::size_t>(k - 1)]; }

// ---- the frameset family ----

void frameLine(Writer& w, const FramesetInput& in, int k, int depth) {
    // A row with sizeable 0, border 1 and scrollbar 0 gives NORESIZE, FRAMEBORDER="yes" and
    // scrolling="no". The link and the frame name go through plain, out of reach of the keyword
    // case.
    const FrameRow& r = row(in, k);
    w.tabs(depth)
        .cased(QStringLiteral("<FRAME ") + noResize(r) + QStringLiteral("FRAMEBORDER=\"") + borderValue(r) +
               QStringLiteral("\" marginheight=\"1\" marginwidth=\"1\" scrolling=\"") + scrollingValue(r) +
               QStringLiteral("\" src=\""))
        .plain(r.link)
        .cased(QStringLiteral("\" name=\""))
        .plain(r.frameName + QStringLiteral("\">") + kCrLf);
}

// The comment and the frame line of row k.
void frame(Writer& w, const FramesetInput& in, int k, int depth, const char* comment) {
    w.comment(depth, comment);
    frameLine(w, in, k, depth);
}

// Used for the component body only. Frameset passes the same texts itself, so a change of wording
// belongs in both places.
const char* commentOf(Position p) {
    switch (p) {
    case Top: return "! Top frame !";
    case Left: return "! Left frame !";
    case Right: return "! Right frame !";
    default: return "! Bottom frame !";
    }
}

// ---- the component body ----

void bodyFrameLine(Writer& w, const FramesetInput& in, int k, Position p, int depth) {
    // Border, scrollbar and link become references that the call fills in. NORESIZE and the frame
    // name are written into the body from the row, and ComponentCall does not pass them, so
    // changing them means building the body again.
    const FrameRow& r = row(in, k);
    w.comment(depth, commentOf(p)).tabs(depth);
    // LeftRight writes the border before NORESIZE, the other layouts after it. HTML gives
    // attribute order no meaning, so only the text differs.
    if (in.layout == LeftRight)
        w.cased(QStringLiteral("<FRAME FRAMEBORDER=\""))
            .plain(reference(borderParameter(p)) + QStringLiteral("\""))
            .cased(noResize(r) + QStringLiteral(" marginheight=\"1\" marginwidth=\"1\" scrolling=\""));
    else
        w.cased(QStringLiteral("<FRAME ") + noResize(r) + QStringLiteral("FRAMEBORDER=\""))
            .plain(reference(borderParameter(p)) + QStringLiteral("\""))
            .cased(QStringLiteral(" marginheight=\"1\" marginwidth=\"1\" scrolling=\""));
    // For Left this writes %(ScrollbarLeft) and %(LeftLink). They go through plain because a
    // changed letter case would part them from the names in definitionsOf.
    w.plain(reference(scrollingParameter(p)) + QStringLiteral("\""))
        .cased(QStringLiteral(" src=\""))
        .plain(reference(linkParameter(p)) + QStringLiteral("\""))
        .cased(QStringLiteral(" name=\""))
        .plain(r.frameName + QStringLiteral("\">") + kCrLf);
}

// size has to bring the closing quote and bracket, as only the opening of the tag is written here.
// With rows true the frames lie one below the other, otherwise side by side.
void bodyFrameset(Writer& w, int depth, bool rows, const char* size) {
    w.tabs(depth)
        .cased(rows ? QStringLiteral("<FRAMESET framespacing=\"0\" rows=\"") : QStringLiteral("<FRAMESET framespacing=\"0\" cols=\""))
        .plain(QString::fromLatin1(size) + kCrLf);
}

// The parameter definitions of each layout's component, in their stored order.
QStringList definitionsOf(int layout) {
    // Each entry starts with the parameter name, and the names must cover every reference in the
    // layout's body. TopBottom needs three for each of its two frames plus TopRowHeight, so 7;
    // TopLeftRightBottom needs 4 times 3 plus two heights and LeftWidth, so 15.
    switch (layout) {
    case TopBottom:
        return {"BottomLink;Link to the template for the bottom-frame;0;;",
                "ScrollbarBottom;Does the frame have a scrollbar;0;yes|no|0;",
                "ScrollbarTop;Does the frame have a scrollbar;0;yes|no|0;",
                "TopLink;Link to the template for the top-frame;0;;",
                "TopRowHeight;Hight in pixels;0;;",
                "TopBorder;Does the frame have a border?;0;yes|no|0;",
                "BottomBorder;Does the frame have a border?;0;yes|no|0;"};
    case TopLeftRightBottom:
        return {"BottomBorder;Does the frame have a border?;0;yes|no|0;",
                "BottomHeight;Height of the bottom frame in pixels;0;;",
                "BottomLink;Link to the template for the bottom-frame;0;;",
                "LeftBorder;;0;yes|no|0;",
                "LeftLink;;0;;",
                "LeftWidth;Width of the left frame;0;;",
                "RightBorder;;0;yes|no|0;",
                "RightLink;;0;;",
                "ScrollbarBottom;Does the frame have a scrollbar;0;yes|no|0;",
                "ScrollbarLeft;;0;;",
                "ScrollbarRight;;0;;",
                "ScrollbarTop;Does the frame have a scrollbar;0;yes|no|0;",
                "TopBorder;Does the frame have a border?;0;yes|no|0;",
                "TopLink;Link to the template for the top-frame;0;;",
                "TopRowHeight;Hight in pixels;0;;"};
    case LeftRight:
        return {"LeftBorder;;0;yes|no|0;", "LeftLink;;0;;",      "LeftWidth;Width of the left frame;0;;",
                "RightBorder;;0;yes|no|0;", "RightLink;;0;;",    "ScrollbarLeft;;0;;",
                "ScrollbarRight;;0;;"};
    case TopLeftRight:
        return {"LeftBorder;Does the frame have a border?;0;yes|no|0;",
                "LeftLink;Link to the template for the left-frame;0;;",
                "LeftWidth;Width of the left frame;0;;",
                "RightBorder;Does the frame have a border?;0;yes|no|0;",
                "RightLink;Link to the template for the right-frame;0;;",
                "ScrollbarLeft;Does the frame have a scrollbar?;0;;",
                "ScrollbarRight;Does the frame have a scrollbar?;0;;",
                "ScrollbarTop;Does the frame have a scrollbar?;0;yes|no|0;",
                "TopBorder;Does the frame have a border?;0;yes|no|0;",
                "TopLink;Link to the template for the top-frame;0;;",
                "TopRowHeight;Hight in pixels;0;;"};
    default: return {};
    }
}

}  // namespace

// The 0 for an unknown layout makes DefaultsOf turn down every row number.
int FrameCount(int layout) {
    switch (layout) {
    case TopBottom:
    case LeftRight: return 2;
    case TopLeftRightBottom: return 4;
    case TopLeftRight: return 3;
    default: return 0;
    }
}

QString LayoutWord(int layout) {
    switch (layout) {
    case TopBottom: return QStringLiteral("TopBottom");
    case TopLeftRightBottom: return QStringLiteral("TopLeftRigthBottom");
    case LeftRight: return QStringLiteral("LeftRight");
    case TopLeftRight: return QStringLiteral("TopLeftRight");
    default: return QString();
    }
}

QString LayoutPicture(int layout) {
    switch (layout) {
    case TopBottom: return QStringLiteral("topbottom");
    case TopLeftRightBottom: return QStringLiteral("topleftrightbottom");
    case LeftRight: return QStringLiteral("leftright");
    case TopLeftRight: return QStringLiteral("topleftright");
    default: return QString();
    }
}

RowDefaults DefaultsOf(int layout, int rowNumber) {
    // Checked before the array is read: positionsOf fills spare slots with Top, so row 3 of
    // TopBottom would otherwise pass for a top frame.
    if (rowNumber < 1 || rowNumber > FrameCount(layout)) return {};
    // Row 2 of LeftRight is Right, which gives the frame name "Right", the template name
    // "DocumentRight" and a set scrollbar. Top and bottom frames start without one.
    const Position p = positionsOf(layout)[static_cast<std::size_t>(rowNumber - 1)];
    const QString w = QString::fromLatin1(word(p));
    return {w, QStringLiteral("Document") + w, p == Left || p == Right};
}

QString Frameset(const FramesetInput& in) {
    // Frames fill a frameset in the order they are written, so each case follows the order of its
    // sizes: 80,*,80 takes the top frame, the nested frameset and the bottom frame.
    Writer w(in);
    const QString head = QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n");
    // Closes the outer frameset only; the layouts with a middle row close their inner one first.
    const QString end = QStringLiteral("</FRAMESET>\r\n\r\n</HTML>");
    switch (in.layout) {
    case TopBottom:
        w.cased(head + QStringLiteral("\r\n<FRAMESET framespacing=\"0\" ROWS=\"80,*\">\r\n"));
        frame(w, in, 1, 1, "! Top frame !");
        frame(w, in, 2, 1, "! Bottom frame !");
        w.cased(end);
        break;
    case TopLeftRightBottom:
        w.cased(head + QStringLiteral("<FRAMESET framespacing=\"0\" rows=\"80,*,80\">\r\n"));
        frame(w, in, 1, 1, "! Top frame !");
        // The inner frameset takes the place of the middle row. It must be closed before row 4 is
        // written, or the bottom frame would count as one of the columns.
        w.comment(1, "! Middle frame !").tabs(1).cased(QStringLiteral("<FRAMESET framespacing=\"0\" cols=\"100,*\">")).plain(kCrLf);
        frame(w, in, 2, 2, "! Left frame !");
        frame(w, in, 3, 2, "! Right frame !");
        w.tabs(1).cased(QStringLiteral("</FRAMESET>")).plain(kCrLf);
        frame(w, in, 4, 1, "! Bottom frame !");
        w.cased(end);
        break;
    case LeftRight:
        // Gives the same characters as head and an empty line would, but hands them to htmlCase in
        // other stretches.
        w.cased(QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>"))
            .plain(kCrLf + kCrLf)
            .cased(QStringLiteral("<FRAMESET framespacing=\"0\" cols=\"100,*\">"))
            .plain(kCrLf);
        frame(w, in, 1, 1, "! Left frame !");
        frame(w, in, 2, 1, "! Right frame !");
        w.cased(end);
        break;
    case TopLeftRight:
        w.cased(head + QStringLiteral("\r\n<FRAMESET framespacing=\"0\" rows=\"80,*\">")).plain(kCrLf);
        frame(w, in, 1, 1, "! Top frame !");
        w.comment(1, "! Middle frame !").tabs(1).cased(QStringLiteral("<FRAMESET framespacing=\"0\" cols=\"100,*\">")).plain(kCrLf);
        frame(w, in, 2, 2, "! Left frame !");
        frame(w, in, 3, 2, "! Right frame !");
        w.tabs(1).cased(QStringLiteral("</FRAMESET>\r\n") + end);
        break;
    // Nothing has been written for an unknown layout, so the result is empty.
    default: break;
    }
    return w.text();
}

QString ComponentCall(const FramesetInput& in) {
    // One name and value line of the call. blank has no effect on the last value, which is
    // followed by tagEnd.
    struct Value {
        QString name;
        QString value;
        bool blank;  // one blank after the closing quote
    };
    // k is a row number, so the same parameter reads different rows: the left frame is row 1 in
    // LeftRight but row 2 in the layouts with a middle row.
    const auto border = [&](int k) { return borderValue(row(in, k)); };
    const auto link = [&](int k) { return row(in, k).link; };
    const auto scrolling = [&](int k) { return scrollingValue(row(in, k)); };
    std::vector<Value> values;
    switch (in.layout) {
    case TopBottom:
        // The body's rows refer to TopRowHeight, so the call passes it too, as its last value.
        values = {{"TopBorder", border(1), true},         {"TopLink", link(1), false},
                  {"BottomBorder", border(2), true},      {"BottomLink", link(2), false},
                  {"ScrollbarTop", scrolling(1), true},   {"ScrollbarBottom", scrolling(2), true},
                  {"TopRowHeight", QStringLiteral("80"), false}};
        break;
    case TopLeftRightBottom:
        // This layout and the two below keep the order of definitionsOf; TopBottom has its own. 80
        // and 100 are the sizes Frameset writes, so %(TopRowHeight),* in the body becomes 80,*.
        values = {{"BottomBorder", border(4), true},      {"BottomHeight", QStringLiteral("80"), true},
                  {"BottomLink", link(4), false},         {"LeftBorder", border(2), true},
                  {"LeftLink", link(2), false},           {"LeftWidth", QStringLiteral("100"), true},
                  {"RightBorder", border(3), true},       {"RightLink", link(3), false},
                  {"ScrollbarBottom", scrolling(4), true}, {"ScrollbarLeft", scrolling(2), true},
                  {"ScrollbarRight", scrolling(3), true}, {"ScrollbarTop", scrolling(1), true},
                  {"TopBorder", border(1), true},         {"TopLink", link(1), false},
                  {"TopRowHeight", QStringLiteral("80"), false}};
        break;
    case LeftRight:
        values = {{"LeftBorder", border(1), false},     {"LeftLink", link(1), false},
                  {"LeftWidth", QStringLiteral("100"), true}, {"RightBorder", border(2), true},
                  {"RightLink", link(2), false},        {"ScrollbarLeft", scrolling(1), true},
                  {"ScrollbarRight", scrolling(2), false}};
        break;
    case TopLeftRight:
        values = {{"LeftBorder", border(2), true},      {"LeftLink", link(2), false},
                  {"LeftWidth", QStringLiteral("100"), true}, {"RightBorder", border(3), true},
                  {"RightLink", link(3), false},        {"ScrollbarLeft", scrolling(2), true},
                  {"ScrollbarRight", scrolling(3), true}, {"ScrollbarTop", scrolling(1), true},
                  {"TopBorder", border(1), true},       {"TopLink", link(1), false},
                  {"TopRowHeight", QStringLiteral("80"), false}};
        break;
    default: return QString();
    }
    // TopBottom differs in spacing only: a blank after the component name, and a blank with one
    // line break after tagEnd where the others get two line breaks.
    const bool topBottom = in.layout == TopBottom;
    Writer w(in);
    w.cased(QStringLiteral("<HTML>")).plain(kCrLf).cased(QStringLiteral("<HEAD>")).plain(kCrLf);
    w.cased(QStringLiteral("</HEAD>")).plain(kCrLf + kCrLf);
    w.tabs(1).plain(in.tagStart + in.componentName + (topBottom ? QStringLiteral(" ") : QString()) + kCrLf);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        w.tabs(2).plain(v.name + QStringLiteral("=\"") + v.value + QStringLiteral("\""));
        // The last value gets no line break of its own, so tagEnd follows its closing quote
        // directly.
        if (i + 1 < values.size()) w.plain((v.blank ? QStringLiteral(" ") : QString()) + kCrLf);
        else w.plain(in.tagEnd + (topBottom ? QStringLiteral(" ") + kCrLf : kCrLf + kCrLf));
    }
    w.cased(QStringLiteral("</HTML>"));
    return w.text();
}

QString ComponentBody(const FramesetInput& in, QString& definitions) {
    // Only TopBottom takes its positions from here; the other layouts name them outright. An
    // unknown layout gets an array too, but returns in the default case.
    const std::array<Position, 4> at = positionsOf(in.layout);
    Writer w(in);
    switch (in.layout) {
    case TopBottom:
        // The body begins with the frameset itself; the HTML and HEAD tags around it come from
        // ComponentCall.
        bodyFrameset(w, 0, true, "%(TopRowHeight),*\">");
        bodyFrameLine(w, in, 1, at[0], 1);
        bodyFrameLine(w, in, 2, at[1], 1);
        w.cased(QStringLiteral("</FRAMESET>"));
        break;
    case TopLeftRightBottom:
    case TopLeftRight:
        // The third size exists only with a bottom frame, so BottomHeight is a parameter of
        // TopLeftRightBottom alone.
        bodyFrameset(w, 0, true, in.layout == TopLeftRight ? "%(TopRowHeight),*\">" : "%(TopRowHeight),*,%(BottomHeight)\">");
        bodyFrameLine(w, in, 1, Top, 1);
        w.comment(1, "! Middle frame !");
        bodyFrameset(w, 1, false, "%(LeftWidth),*\">");
        bodyFrameLine(w, in, 2, Left, 2);
        bodyFrameLine(w, in, 3, Right, 2);
        // Without a bottom frame both framesets close together. With one, row 4 has to stand
        // between the two closing tags so that it belongs to the outer frameset.
        if (in.layout == TopLeftRight) {
            w.tabs(1).cased(QStringLiteral("</FRAMESET>\r\n</FRAMESET>"));
        } else {
            w.tabs(1).cased(QStringLiteral("</FRAMESET>")).plain(kCrLf);
            bodyFrameLine(w, in, 4, Bottom, 1);
            w.cased(QStringLiteral("</FRAMESET>"));
        }
        break;
    case LeftRight:
        bodyFrameset(w, 0, false, "%(LeftWidth),*\">");
        bodyFrameLine(w, in, 1, Left, 1);
        bodyFrameLine(w, in, 2, Right, 1);
        w.cased(QStringLiteral("</FRAMESET>"));
        break;
    default: return QString();
    }
    // Replaces the caller's text instead of adding to it. LeftRight gives seven definitions with
    // six separators between them.
    definitions = definitionsOf(in.layout).join(QChar(0));
    return w.text();
}

}  // namespace projectwizards::FramesetCode
