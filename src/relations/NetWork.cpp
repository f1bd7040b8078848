/*
 * Turns lists of entries into a drawn diagram. AddIncoming and AddOutgoing just record; Refresh
 * fills the two node columns, centres the middle node, sets the columns beside it and writes the
 * line ends the canvas paints. Node and line vectors run in parallel and keep at least one
 * element, hidden when its column is empty, because the layout measures its height. Places are
 * kept in twips and become pixels where widgets are placed or lines painted. sizeCanvas has to run
 * before SetScrollbars, which reads the bar flags it sets.
 */
#include "relations/NetWork.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Error.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a function that has to be looked
// up at global scope.
static void initRelationsResources() { Q_INIT_RESOURCE(relations); }

namespace relations {

namespace {

constexpr double kPerPixel = platform::ui::Twips::kFixedPerPixel;

// Rounds to the nearest pixel, halves away from zero: at 15 twips to a pixel, 200 twips give 13
// and -300 give -20.
int px(double twips) { return int(std::lround(twips / kPerPixel)); }

// The place in this array is the type code GetImage takes, and kIconFiles has to keep the same
// order. Key and file name differ just for code 5: "database" is drawn from "accessdatabase".
const char* const kIconKeys[] = {"template", "templateserverscript", "component", "script", "resource", "database"};
const char* const kIconFiles[] = {"template", "templateserverscript", "component", "script", "resource", "accessdatabase"};

}  // namespace

// The nodes are child widgets of the canvas, so they are painted over these lines. The white fill
// wipes the lines of the previous diagram.
void DiagramCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    for (const auto* lines : {&m_a, &m_b})
        for (const DiagramLine& l : *lines) {
            // An empty column still holds one line, which clearColumn leaves invisible.
            if (!l.visible) continue;
            p.setPen(QPen(l.dotted ? QColor(0, 0, 255) : QColor(Qt::black), 1, l.dotted ? Qt::DotLine : Qt::SolidLine));
            // Line ends stay fractional here, unlike widget places, which go through px.
            p.drawLine(QPointF(l.X1 / kPerPixel, l.Y1 / kPerPixel), QPointF(l.X2 / kPerPixel, l.Y2 / kPerPixel));
        }
}

NetWork::NetWork(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NetWork"));
    // Has to come before the icons are loaded from the ":/relations/" paths below.
    initRelationsResources();
    ImageList1 = new commoncontrols::ImageList(this);
    for (size_t i = 0; i < std::size(kIconKeys); ++i)
        ImageList1->Add(QString::fromLatin1(kIconKeys[i]),
                        QIcon(QStringLiteral(":/relations/%1.svg").arg(QString::fromLatin1(kIconFiles[i]))).pixmap(16, 16));
    picViewport = new QFrame(this);
    picViewport->setObjectName(QStringLiteral("picViewport"));
    picViewport->setFrameShape(QFrame::StyledPanel);
    picViewport->setAutoFillBackground(true);
    QPalette white = picViewport->palette();
    white.setColor(QPalette::Window, Qt::white);
    picViewport->setPalette(white);
    picViewport->setFocusPolicy(Qt::StrongFocus);
    // The canvas keeps references to the two line vectors, so later changes to them need just an
    // update() to be seen.
    picCanvas = new DiagramCanvas(picViewport, lnIncoming, lnOutGoing);
    picCanvas->setObjectName(QStringLiteral("picCanvas"));
    scbHorizontal = new QScrollBar(Qt::Horizontal, picViewport);
    scbHorizontal->setObjectName(QStringLiteral("scbHorizontal"));
    scbHorizontal->setSingleStep(1);
    scbVertical = new QScrollBar(Qt::Vertical, picViewport);
    scbVertical->setObjectName(QStringLiteral("scbVertical"));
    scbVertical->setSingleStep(60);
    for (QScrollBar* bar : {scbHorizontal, scbVertical}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    picCorner = new QFrame(picViewport);
    picCorner->setObjectName(QStringLiteral("picCorner"));
    // SetScrollbars reads this size back when it works out where the corner goes.
    picCorner->resize(scbVertical->sizeHint().width(), scbHorizontal->sizeHint().height());
    picCorner->hide();
    // Bar values are twips: a value of 300 puts the canvas at -300, 20 pixels to the left. Focus
    // goes back to the viewport, one of the widgets watched for key presses.
    connect(scbHorizontal, &QScrollBar::valueChanged, this, [this](int v) {
        m_canvasLeft = -v;
        placeCanvas();
        picViewport->setFocus();
    });
    connect(scbVertical, &QScrollBar::valueChanged, this, [this](int v) {
        m_canvasTop = -v;
        placeCanvas();
        picViewport->setFocus();
    });

    nnCenter = new NetNode(picCanvas);
    nnCenter->setObjectName(QStringLiteral("nnCenter"));
    nnCenter->setAlignment(2);
    nnCenter->setBold(true);
    nnCenter->hide();
    connect(nnCenter, &NetNode::Click, this, [this](const QString&) { nodeClicked(nnCenter, 2, false); });
    connect(nnCenter, &NetNode::DblClick, this, [this](const QString&) { nodeClicked(nnCenter, 2, true); });
    // Makes element 0 of each column. clearColumn, GetCanvasHeight and Refresh index it without a
    // check, so it has to exist before any of them runs.
    makeNode(Column::Incoming);
    makeNode(Column::Outgoing);
    // Column nodes are watched by makeNode; these are the remaining parts.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(picViewport), static_cast<QWidget*>(picCanvas),
                       static_cast<QWidget*>(nnCenter)})
        watch(w);
}

NetWork::~NetWork() = default;

void NetWork::watch(QWidget* w) { w->installEventFilter(this); }

// Appends one hidden node and its invisible line together, which keeps the two vectors the same
// length. Growing the line vector may move its elements, so a reference to a single line must not
// be held across this call.
NetNode* NetWork::makeNode(Column column) {
    auto& nodes = column == Column::Incoming ? nnIncoming : nnOutGoing;
    auto& lines = column == Column::Incoming ? lnIncoming : lnOutGoing;
    auto* node = new NetNode(picCanvas);
    node->setObjectName(column == Column::Incoming ? QStringLiteral("nnIncoming") : QStringLiteral("nnOutGoing"));
    // The nodes of a column share one object name; this property tells them apart.
    node->setProperty("Index", int(nodes.size()));
    node->setAlignment(column == Column::Incoming ? 1 : 0);
    node->hide();
    const int c = column == Column::Incoming ? 0 : 1;
    connect(node, &NetNode::Click, this, [this, node, c](const QString&) { nodeClicked(node, c, false); });
    connect(node, &NetNode::DblClick, this, [this, node, c](const QString&) { nodeClicked(node, c, true); });
    watch(node);
    nodes.push_back(node);
    lines.emplace_back();
    return node;
}

// Column 0 is incoming, 1 outgoing, anything else the centre. Clearing the selection first leaves
// the clicked node as the one selected.
void NetWork::nodeClicked(NetNode* node, int column, bool dbl) {
    DeSelectAll();
    node->setSelected(true);
    // A copy, since Key() returns a reference and a slot that redraws the diagram may give this
    // node another key.
    const QString key = node->Key();
    switch (column) {
    case 0: dbl ? emit IncomingDblClick(key) : emit IncomingClick(key); break;
    case 1: dbl ? emit OutgoingDblClick(key) : emit OutgoingClick(key); break;
    default: dbl ? emit CenterDblClick(key) : emit CenterClick(key); break;
    }
}

bool NetWork::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        emit KeyDown(platform::ui::vbKeyCode(key), platform::ui::vbShiftOf(key->modifiers()));
    }
    // The key press is reported but not consumed, so the watched widget still handles it.
    return QWidget::eventFilter(watched, e);
}

// Cuts a column back to its first element and hides that one. The vectors shrink at once, although
// the widgets are deleted later.
void NetWork::clearColumn(std::vector<NetNode*>& nodes, std::vector<DiagramLine>& lines) {
    while (nodes.size() > 1) {
        // A node may be the one whose click redraws the diagram: it goes when its event is done.
        nodes.back()->hide();
        nodes.back()->deleteLater();
        nodes.pop_back();
        lines.pop_back();
    }
    nodes[0]->hide();
    lines[0].visible = false;
}

void NetWork::Clear() {
    clearColumn(nnIncoming, lnIncoming);
    m_incoming.clear();
    clearColumn(nnOutGoing, lnOutGoing);
    m_outgoing.clear();
    nnCenter->hide();
    // The lines are no widgets to hide; they go with this repaint.
    picCanvas->update();
}

// Only records the entry, duplicates included; it appears at the next Refresh. bParam ends up as
// the dotted style of the line.
void NetWork::AddIncoming(const QString& sText, const QString& sKey, int eType, bool bParam) {
    m_incoming.append(Entry{sText, eType, sKey, bParam});
}

void NetWork::AddOutgoing(const QString& sText, const QString& sKey, int eType, bool bParam) {
    m_outgoing.append(Entry{sText, eType, sKey, bParam});
}

QPixmap NetWork::GetImage(int eType) const {
    // Codes such as -1 or 6 give a null pixmap instead of reading past the array.
    if (eType < 0 || eType >= int(std::size(kIconKeys))) return QPixmap();
    return ImageList1->Picture(QString::fromLatin1(kIconKeys[eType]));
}

void NetWork::DeSelectAll() {
    nnCenter->setSelected(false);
    for (NetNode* n : nnIncoming) n->setSelected(false);
    for (NetNode* n : nnOutGoing) n->setSelected(false);
}

void NetWork::SetLineStyle(DiagramLine& lnLine, bool bParam) { lnLine.dotted = bParam; }

double NetWork::GetCanvasWidth() const {
    // Takes in the first node of each column even when it is hidden, and reads present widths, so
    // texts have to be set before the result fits the diagram.
    double widest = 0;
    for (const auto* nodes : {&nnIncoming, &nnOutGoing})
        for (const NetNode* n : *nodes) widest = std::max(widest, n->Width());
    return diagram::CanvasWidth(nnCenter->Width(), widest);
}

double NetWork::GetCanvasHeight() const {
    // Counts entries, not nodes, because an empty column still has one node.
    return diagram::CanvasHeight(m_lineGap, nnIncoming[0]->Height(), int(m_incoming.size()), int(m_outgoing.size()),
                                 nnCenter->Height());
}

// Reuses node 0 for the first entry and makes a node for each further one, setting vertical places
// only; Refresh sets the horizontal ones when the widths are known.
void NetWork::fillColumn(Column column, const QList<Entry>& entries, double top) {
    auto& nodes = column == Column::Incoming ? nnIncoming : nnOutGoing;
    auto& lines = column == Column::Incoming ? lnIncoming : lnOutGoing;
    clearColumn(nodes, lines);
    for (int k = 0; k < entries.size(); ++k) {
        if (k > 0) makeNode(column);
        const Entry& e = entries[k];
        // Indexed after makeNode, which may have moved the lines in memory.
        SetLineStyle(lines[size_t(k)], e.param);
        NetNode* node = nodes[size_t(k)];
        node->setText(e.text);
        node->setKey(e.key);
        node->setNetNodeType(e.type);
        node->setPicture(GetImage(e.type));
        // With a node height of 300 and a gap of 200, entry 2 lies 1000 twips below top.
        node->Move(node->Left(), top + k * (nodes[0]->Height() + m_lineGap));
    }
}

void NetWork::Refresh() {
    using platform::tryStep;
    tryStep([&] {
        const double h = nnIncoming[0]->Height();
        const auto tops = diagram::FirstTops(m_lineGap, h, int(m_incoming.size()), int(m_outgoing.size()), GetCanvasHeight());
        nnCenter->setBox(true);
        fillColumn(Column::Incoming, m_incoming, tops.incoming);
        fillColumn(Column::Outgoing, m_outgoing, tops.outgoing);
        nnCenter->setText(m_centerText);
        nnCenter->setKey(m_centerKey);
        nnCenter->setNetNodeType(m_centerType);
        nnCenter->setPicture(GetImage(m_centerType));
        // Comes after both columns and the centre have their texts, since the canvas width depends
        // on all of them.
        nnCenter->Move((GetCanvasWidth() - nnCenter->Width()) / 2, (GetCanvasHeight() - nnCenter->Height()) / 2);
        nnCenter->show();
        const double inX = nnCenter->Left() - diagram::kColumnGap;
        // Runs over the entries, so the spare node of an empty column stays hidden.
        for (size_t i = 0; i < size_t(m_incoming.size()); ++i) {
            NetNode* n = nnIncoming[i];
            // Aligns right edges: with inX at 2000, a node 600 wide starts at 1400.
            n->Move(inX - n->Width(), n->Top());
            DiagramLine& l = lnIncoming[i];
            // Carries over the dotted flag that fillColumn set; it is read before the line is
            // overwritten.
            l = DiagramLine{n->RightConnectorLeft(), n->RightConnectorTop(), nnCenter->LeftConnectorLeft(),
                            nnCenter->LeftConnectorTop(), l.dotted, true};
            n->show();
        }
        const double outX = nnCenter->Left() + nnCenter->Width() + diagram::kColumnGap;
        for (size_t i = 0; i < size_t(m_outgoing.size()); ++i) {
            NetNode* n = nnOutGoing[i];
            n->Move(outX, n->Top());
            DiagramLine& l = lnOutGoing[i];
            l = DiagramLine{nnCenter->RightConnectorLeft(), nnCenter->RightConnectorTop(), n->LeftConnectorLeft(),
                            n->LeftConnectorTop(), l.dotted, true};
            n->show();
        }
        // Reused nodes may still be marked from an earlier click.
        DeSelectAll();
    });
    tryStep([&] { sizeCanvas(); });
    tryStep([&] { SetScrollbars(); });
    picCanvas->update();
}

void NetWork::sizeCanvas() {
    m_canvasH = GetCanvasHeight();
    m_canvasW = GetCanvasWidth();
    const double viewW = picViewport->width() * kPerPixel, viewH = picViewport->height() * kPerPixel;
    const double vBar = scbVertical->sizeHint().width() * kPerPixel, hBar = scbHorizontal->sizeHint().height() * kPerPixel;
    // Each axis is given the thickness of the other axis's bar, as that is the room such a bar
    // takes from it.
    const diagram::Axis x = diagram::PlaceAxis(viewW, m_canvasW, vBar);
    const diagram::Axis y = diagram::PlaceAxis(viewH, m_canvasH, hBar);
    m_hShown = x.barShown;
    m_vShown = y.barShown;
    m_canvasLeft = x.canvasPos;
    m_canvasTop = y.canvasPos;
    // Without the blockers, setRange and setValue could fire the handlers that move the canvas and
    // take the focus while the layout is half done.
    const QSignalBlocker bh(scbHorizontal), bv(scbVertical);
    scbHorizontal->setEnabled(x.barShown);
    scbHorizontal->setVisible(x.barShown);
    if (x.barShown) {
        scbHorizontal->setRange(0, int(std::lround(x.barMax)));
        scbHorizontal->setValue(int(std::lround(x.barValue)));
        if (viewW > 0) scbHorizontal->setPageStep(int(viewW / 2));
    }
    scbVertical->setEnabled(y.barShown);
    scbVertical->setVisible(y.barShown);
    if (y.barShown) {
        scbVertical->setRange(0, int(std::lround(y.barMax)));
        scbVertical->setValue(int(std::lround(y.barValue)));
        if (viewH > 0) scbVertical->setPageStep(int(viewH / 2));
    }
    placeCanvas();
}

void NetWork::placeCanvas() {
    picCanvas->setGeometry(px(m_canvasLeft), px(m_canvasTop), std::max(1, px(m_canvasW)), std::max(1, px(m_canvasH)));
    // The bars and the corner are siblings of the canvas and have to lie above it.
    for (QWidget* w : {static_cast<QWidget*>(scbHorizontal), static_cast<QWidget*>(scbVertical),
                       static_cast<QWidget*>(picCorner)})
        w->raise();
}

// Places bars and corner from the flags sizeCanvas left; whether the bars are visible was settled
// there.
void NetWork::SetScrollbars() {
    const double viewW = picViewport->width() * kPerPixel, viewH = picViewport->height() * kPerPixel;
    const double vBar = scbVertical->sizeHint().width() * kPerPixel, hBar = scbHorizontal->sizeHint().height() * kPerPixel;
    const diagram::Bars b = diagram::PlaceBars(viewW, viewH, vBar, hBar, picCorner->width() * kPerPixel,
                                               picCorner->height() * kPerPixel, m_hShown, m_vShown,
                                               scbHorizontal->width() * kPerPixel, scbVertical->height() * kPerPixel);
    scbHorizontal->setGeometry(px(b.hLeft), px(b.hTop), std::max(1, px(b.hWidth)), scbHorizontal->sizeHint().height());
    scbVertical->setGeometry(px(b.vLeft), px(b.vTop), scbVertical->sizeHint().width(), std::max(1, px(b.vHeight)));
    picCorner->move(px(b.cornerLeft), px(b.cornerTop));
    picCorner->setVisible(b.cornerShown);
}

void NetWork::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The viewport gets its new size first, because both steps below measure it.
    picViewport->setGeometry(0, 0, width(), height());
    platform::tryStep([&] { sizeCanvas(); });
    platform::tryStep([&] { SetScrollbars(); });
}

void NetWork::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    picViewport->setGeometry(0, 0, width(), height());
    platform::tryStep([&] { sizeCanvas(); });
    platform::tryStep([&] { SetScrollbars(); });
}

}  // namespace relations
