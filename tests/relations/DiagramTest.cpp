// The relationship diagram: node layout and connectors, the canvas and columns of a drawing,
// the scroll bars, clicks and keys, and relation lists turned into entries.
#include "RelationsFixture.h"
#include "platform/automation/PropertyBag.h"
#include "relations/DiagramFill.h"
#include "relations/DiagramGeometry.h"
#include "relations/NetWork.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

using namespace relations;
using namespace relations::diagram;

// The expected numbers follow from the paddings. With alignment 0 the icon starts at 30, the
// caption at 30 + 240 + 60 = 330, and the width is 330 + 600 + 60 = 990. Alignment 1 mirrors this,
// with the icon at 60 + 600 + 60 = 720. Alignment 2 stacks them: the wider caption sets the width
// to 600 + 90 = 690, the icon is centred at (690 - 240) / 2 = 225, and the height is 300 + 195 =
// 495.
TEST(DiagramGeometry, NodeLayouts) {
    struct Case {
        int alignment;
        double width, height, iconLeft, iconTop, captionLeft, captionTop;
    };
    // A 240 x 240 icon and a caption of 600 x 195 twips.
    const Case cases[] = {
        {0, 990, 270, 30, 15, 330, 22.5},
        {1, 990, 270, 720, 15, 60, 22.5},
        {2, 690, 495, 225, 15, 45, 300},
    };
    for (const Case& c : cases) {
        NodeLayout l;
        ASSERT_TRUE(LayoutNode(c.alignment, 240, 240, 600, 195, l)) << c.alignment;
        EXPECT_EQ(l.width, c.width) << c.alignment;
        EXPECT_EQ(l.height, c.height) << c.alignment;
        EXPECT_EQ(l.iconLeft, c.iconLeft) << c.alignment;
        EXPECT_EQ(l.iconTop, c.iconTop) << c.alignment;
        EXPECT_EQ(l.captionLeft, c.captionLeft) << c.alignment;
        EXPECT_EQ(l.captionTop, c.captionTop) << c.alignment;
    }
    // An alignment with no layout makes LayoutNode return false and leave the result alone. The 7
    // is a marker that would be lost if the width were written.
    NodeLayout kept;
    kept.width = 7;
    EXPECT_FALSE(LayoutNode(5, 240, 240, 600, 195, kept));
    EXPECT_EQ(kept.width, 7);
}

// A connector sits at half the node's height, on its left edge or at left plus width. 177 + 495 /
// 2 is 424.5 and 178 + 495 / 2 is 425.5; ties go to the even number, so one rounds down and the
// other up. Plain half-up rounding would give 425 for the first.
TEST(DiagramGeometry, ConnectorsAndRounding) {
    EXPECT_EQ(LeftConnector(100, 177, 690, 495).y, 424);    // 424.5 to the even 424
    EXPECT_EQ(RightConnector(100, 178, 690, 495).y, 426);   // 425.5 to 426
    EXPECT_EQ(RightConnector(100.5, 0, 690, 270).x, 790);     // 790.5 to 790
    EXPECT_EQ(LeftConnector(12, 10, 0, 270).x, 12);
}

TEST(DiagramGeometry, WorkedExample) {
    // LineGap 10, three incoming, one outgoing, side nodes 270 high, centre 495.
    const double height = CanvasHeight(10, 270, 3, 1, 495);
    // Three nodes of 270 with a gap above, between and below them take 3 * 270 + 4 * 10 = 850,
    // which is more than the centre's 495, so the taller column decides the height.
    EXPECT_EQ(height, 850);
    // The full column starts one gap down, at 10. The single outgoing node with its two gaps takes
    // 290, so it starts at (850 - 290) / 2 + 10 = 290.
    const ColumnTops tops = FirstTops(10, 270, 3, 1, height);
    EXPECT_EQ(tops.incoming, 10);
    EXPECT_EQ(tops.outgoing, 290);
    EXPECT_EQ((height - 495) / 2, 177.5);
    // One on each side: both centred on the centre node, 112.5 to 112.
    const double one = CanvasHeight(10, 270, 1, 1, 495);
    // A column of one needs 290, less than the centre node's 495, so here the centre decides the
    // height. The tops below are then (495 - 290) / 2 + 10 = 112.5 before rounding.
    EXPECT_EQ(one, 495);
    EXPECT_EQ(FirstTops(10, 270, 1, 1, one).incoming, 112);
    EXPECT_EQ(FirstTops(10, 270, 1, 1, one).outgoing, 112);
    // The width has room for a side column of 990 on both sides of the centre, even if one column
    // is empty. The 1600 is the 800 between the centre and a column, taken twice.
    EXPECT_EQ(CanvasWidth(690, 990), 690 + 1980 + 1600 + 200);
}

TEST(DiagramGeometry, AxesAndBars) {
    struct Case {
        double viewport, canvas, bar;
        double pos;
        bool shown;
        double max;
    };
    // A canvas that fits is centred less 30: (3000 - 2000) / 2 - 30 = 470. 2745 is exactly the
    // viewport less the bar, the largest size tried that shows no bar. At 5000 the overflow is
    // 5000 - 2745 = 2255, so the canvas starts at -2255 / 2 - 30 = -1157.5 and the bar's maximum
    // is 2255 + 60 = 2315, which opens the diagram at the middle of its range.
    const Case cases[] = {
        {3000, 2000, 255, 470, false, 0},
        {3000, 2745, 255, 97.5, false, 0},
        {3000, 5000, 255, -1157.5 - 30 + 30, true, 2315},
    };
    for (const Case& c : cases) {
        const Axis a = PlaceAxis(c.viewport, c.canvas, c.bar);
        EXPECT_EQ(a.canvasPos, c.shown ? -(c.canvas - (c.viewport - c.bar)) / 2 - 30 : c.pos) << c.canvas;
        EXPECT_EQ(a.barShown, c.shown) << c.canvas;
        EXPECT_EQ(a.barMax, c.max) << c.canvas;
        if (c.shown) {
            EXPECT_EQ(a.barValue, std::fabs(a.canvasPos));
        }
    }
    // With both bars shown, each gives up the other's thickness of 255 for the corner, besides the
    // 60 taken off its length.
    const Bars both = PlaceBars(3000, 2000, 255, 255, 255, 255, true, true, 10, 10);
    EXPECT_EQ(both.hWidth, 3000 - 60 - 255);
    EXPECT_EQ(both.vHeight, 2000 - 60 - 255);
    EXPECT_TRUE(both.cornerShown);
    EXPECT_EQ(both.hTop, 2000 - 255 - 60);
    EXPECT_EQ(both.vLeft, 3000 - 255 - 60);
    // With the vertical bar alone there is no corner to leave free, so its length is 2000 - 60 =
    // 1940. The hidden bar keeps the length of 10 passed in.
    const Bars vertical = PlaceBars(3000, 2000, 255, 255, 255, 255, false, true, 10, 10);
    EXPECT_EQ(vertical.vHeight, 1940);
    EXPECT_EQ(vertical.hWidth, 10);
    EXPECT_FALSE(vertical.cornerShown);
}

TEST(NetNodeControl, KeysPropertiesAndClicks) {
    NetNode node;
    struct Case {
        const char* key;
        bool enabled;
    };
    // A key whose number is zero disables the node, also when written as 00. An empty key or one
    // without a number leaves it enabled. The order matters: each key is set on the same node, so
    // an enabled case must be able to undo a disabled one, and the last key, cId=3, is the one the
    // property and click checks below expect.
    for (const Case& c : {Case{"tId=0", false}, Case{"pId=00", false}, Case{"dbId=0", false}, Case{"tId=12", true},
                          Case{"", true}, Case{"tId=x", true}, Case{"cId=3", true}}) {
        node.setKey(QString::fromUtf8(c.key));
        EXPECT_EQ(node.isEnabled(), c.enabled) << c.key;
    }
    // Selection never moves or sizes the node.
    node.setText(QStringLiteral("Home"));
    const double w = node.Width(), h = node.Height();
    node.setSelected(true);
    node.setSelected(false);
    EXPECT_EQ(node.Width(), w);
    EXPECT_EQ(node.Height(), h);
    EXPECT_EQ(h, 270);
    // Alignment 5 has no layout, so the node keeps its size. Alignment 2 then takes effect and
    // stacks the icon above the caption.
    node.setAlignment(5);
    EXPECT_EQ(node.Width(), w);
    node.setAlignment(2);
    node.setBox(true);
    // The box follows the node's outer size, converted from twips to pixels at 15 twips each and
    // rounded to the nearest pixel.
    EXPECT_EQ(node.shpBox->geometry(), QRect(0, 0, int(std::lround(node.Width() / 15)), int(std::lround(node.Height() / 15))));
    EXPECT_EQ(node.Height(), 240 + 60 + node.labNetNode->height() * 15);

    // The properties go through a bag into a second node, as when a control is saved and loaded.
    // Bold was not set on this node, and the bag gives no valid value for it.
    automation::PropertyBag bag;
    node.WriteProperties(bag);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Alignment")).toInt(), 2);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Key")).toString(), QStringLiteral("cId=3"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Text")).toString(), QStringLiteral("Home"));
    EXPECT_FALSE(bag.ReadProperty(QStringLiteral("Bold")).isValid());
    NetNode read;
    read.ReadProperties(bag);
    EXPECT_EQ(read.Alignment(), 2);
    EXPECT_EQ(read.Text(), QStringLiteral("Home"));
    EXPECT_EQ(read.Key(), QStringLiteral("cId=3"));

    node.show();
    QSignalSpy clicks(&node, &NetNode::Click), doubles(&node, &NetNode::DblClick);
    // The caption and the icon cover most of the node, so both spots are clicked as well as its
    // bare corner. A double click from QTest also sends ordinary presses and releases, which is
    // why the number of clicks is given as a lower bound while double clicks are counted exactly.
    QTest::mouseClick(&node, Qt::LeftButton, {}, node.labNetNode->geometry().center());
    QTest::mouseClick(node.picIcon, Qt::LeftButton);
    QTest::mouseDClick(&node, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_GE(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("cId=3"));
    EXPECT_EQ(doubles.size(), 1);
}

class Diagram : public lvtest::RelationsFixture {};

// Records the entries a diagram is given.
struct Entries : IDiagramEntries {
    // Each entry is kept as one line of text, key, type and flag, so comparing the lists checks
    // the order of the calls too.
    QStringList in, out;
    void AddIncoming(const QString& t, const QString& k, int e, bool p) override {
        in << QStringLiteral("%1 %2 %3 %4").arg(t, k).arg(e).arg(p);
    }
    void AddOutgoing(const QString& t, const QString& k, int e, bool p) override {
        out << QStringLiteral("%1 %2 %3 %4").arg(t, k).arg(e).arg(p);
    }
};

TEST_F(Diagram, ListsBecomeEntries) {
    Entries e;
    // A minus before the id becomes the flag and is taken off the key: cId=-1 gives cId=1 with 1.
    // It counts even for -0, where the number alone would lose the sign. The entry with no name,
    // tId=1, is dropped, while Script, found in two lists, is added twice.
    SetOutgoings(project(), nul("tId=2|Script\ntId=3|Server\ntId=-0|Ghost\ntId=1|"), nul("cId=-1|Menu"), nul("tId=2|Script"),
                 nul("pId=1|Logo"), nul("dbId=-1|Shop"), e);
    EXPECT_EQ(e.out, QStringList({"Script tId=2 3 0", "Server tId=3 1 0", "Ghost tId=0 0 1", "Menu cId=1 2 1",
                                  "Script tId=2 3 0", "Logo pId=1 4 0", "Shop dbId=1 5 1"}));
    // Here the type comes from the third field instead of from the list it stands in, and an entry
    // with an empty name is kept. An id or type that is not a number throws.
    SetIncomings(nul("tId=-3|Home|0\ncId=2|Footer|2\ntId=4||1"), e);
    EXPECT_EQ(e.in, QStringList({"Home tId=3 0 1", "Footer cId=2 2 0", " tId=4 1 0"}));
    EXPECT_ANY_THROW(SetIncomings(QStringLiteral("tId=x|Bad|0"), e));
    EXPECT_ANY_THROW(SetIncomings(QStringLiteral("tId=1|Bad|kind"), e));
    struct Case {
        int subSpace, templateType, previous, expected;
    };
    // The previous type of 9 shows which cases are decided: sub-space 4 has no type of its own and
    // returns it unchanged. In sub-space 0 the template's type decides between 0 and 1.
    for (const Case& c : {Case{0, 0, 9, 0}, Case{0, 2, 9, 1}, Case{1, 0, 9, 3}, Case{2, 0, 9, 4}, Case{3, 0, 9, 2},
                          Case{5, 0, 9, 5}, Case{4, 0, 9, 9}})
        EXPECT_EQ(CenterNodeType(c.subSpace, c.templateType, c.previous), c.expected) << c.subSpace;
}

TEST_F(Diagram, DrawingPlacesColumnsAroundTheCentre) {
    NetWork net;
    net.resize(600, 300);
    net.show();
    DiagramContent content;
    content.key = QStringLiteral("cId=1");
    content.text = QStringLiteral("Menu");
    content.type = 2;
    content.incoming = nul("tId=1|Home|0\ntId=-3|Server|1\ncId=2|Footer|2");
    content.resources = nul("pId=1|Logo");
    DrawDiagram(project(), net, content);
    ASSERT_EQ(net.nnIncoming.size(), 3u);
    ASSERT_EQ(net.nnOutGoing.size(), 1u);
    EXPECT_EQ(net.CenterNetNodeKey(), QStringLiteral("cId=1"));
    EXPECT_EQ(net.LineGap(), 10);
    EXPECT_TRUE(net.nnCenter->Box());
    EXPECT_TRUE(net.nnCenter->Bold());
    // Each incoming node is 270 high plus a gap of 10, so the tops go up by 280 and the canvas
    // ends at 570 + 270 + 10 = 850.
    EXPECT_EQ(net.nnIncoming[0]->Top(), 10);
    EXPECT_EQ(net.nnIncoming[1]->Top(), 290);
    EXPECT_EQ(net.nnIncoming[2]->Top(), 570);
    EXPECT_EQ(net.GetHeight(), 850);
    EXPECT_EQ(net.nnOutGoing[0]->Top(), 10 + (850 - 290) / 2);
    EXPECT_EQ(net.nnCenter->Top(), (850 - net.nnCenter->Height()) / 2);
    // Incoming right-aligned against the centre less the gap, outgoing left-aligned after it.
    for (const NetNode* n : net.nnIncoming) EXPECT_EQ(n->Left() + n->Width(), net.nnCenter->Left() - 800);
    EXPECT_EQ(net.nnOutGoing[0]->Left(), net.nnCenter->Left() + net.nnCenter->Width() + 800);
    // The line's style comes from the sign of the id: tId=1 is drawn solid, tId=-3 dotted. The
    // line runs from the incoming node's right connector to the centre's left one.
    EXPECT_FALSE(net.lnIncoming[0].dotted);
    EXPECT_TRUE(net.lnIncoming[1].dotted);
    EXPECT_EQ(net.lnIncoming[1].X1, net.nnIncoming[1]->RightConnectorLeft());
    EXPECT_EQ(net.lnIncoming[1].X2, net.nnCenter->LeftConnectorLeft());
    EXPECT_TRUE(net.GetImage(9).isNull());
    EXPECT_FALSE(net.GetImage(5).isNull());

    // A click selects the node alone and raises its column's event; a disabled node raises nothing.
    QSignalSpy in(&net, &NetWork::IncomingClick), out(&net, &NetWork::OutgoingDblClick), keys(&net, &NetWork::KeyDown);
    QTest::mouseClick(net.nnIncoming[2], Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(in.size(), 1);
    EXPECT_EQ(in[0][0].toString(), QStringLiteral("cId=2"));
    EXPECT_TRUE(net.nnIncoming[2]->Selected());
    // Selection is shared by both columns, so choosing an outgoing node must clear the incoming
    // one clicked before.
    QTest::mouseDClick(net.nnOutGoing[0], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(out.size(), 1);
    EXPECT_FALSE(net.nnIncoming[2]->Selected());
    QTest::keyClick(net.picViewport, Qt::Key_F1);
    ASSERT_GE(keys.size(), 1);
    // Keys are reported by their Windows virtual key code, where F1 is 112, and not by Qt's own
    // key number.
    EXPECT_EQ(keys[0][0].toInt(), 112);

    // Clear hides everything; Refresh then shows the centre alone.
    net.Clear();
    EXPECT_TRUE(net.nnCenter->isHidden());
    net.Refresh();
    // Nodes released with deleteLater go away when their deferred deletes are delivered, so these
    // are sent before the columns are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(net.nnCenter->isHidden());
    // One hidden node stays in the incoming column when it has no entries, so a size of 1 does not
    // mean that something is shown. It takes no room: the height is the centre's alone.
    EXPECT_EQ(net.nnIncoming.size(), 1u);
    EXPECT_TRUE(net.nnIncoming[0]->isHidden());
    EXPECT_EQ(net.GetHeight(), net.nnCenter->Height());
}

TEST_F(Diagram, EveryNodeCanBeScrolledTo) {
    NetWork net;
    net.resize(300, 200);
    net.show();
    DiagramContent content;
    content.key = QStringLiteral("tId=1");
    content.text = QStringLiteral("Home");
    QStringList many;
    // At 280 twips a node, 1500 nodes need about 420,000 twips, or 28,000 pixels, far beyond the
    // 200 of the window. The ids start at 10.
    for (int i = 0; i < 1500; ++i) many << QStringLiteral("tId=%1|User%1|0").arg(i + 10);
    content.incoming = many.join(QChar(0));
    DrawDiagram(project(), net, content);
    EXPECT_TRUE(net.scbVertical->isVisible());
    EXPECT_FALSE(net.scbHorizontal->isHidden());
    EXPECT_TRUE(net.picCorner->isVisible());
    EXPECT_EQ(net.scbVertical->singleStep(), 60);
    EXPECT_EQ(net.scbHorizontal->singleStep(), 1);
    // The last node comes into the viewport at the bar's end.
    net.scbVertical->setValue(net.scbVertical->maximum());
    const NetNode* last = net.nnIncoming.back();
    // The canvas moves up inside the viewport as the bar goes down, so its negative y plus the
    // node's own bottom gives the node's place in the viewport.
    const int bottom = net.picCanvas->y() + last->geometry().bottom();
    EXPECT_LE(bottom, net.picViewport->height());
    EXPECT_GE(bottom, 0);
}

}  // namespace
