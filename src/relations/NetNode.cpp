/*
 * Shows one diagram node, an icon with a caption, and reports mouse actions on it as signals, the
 * clicks carrying its key. Sizes and positions are kept in twips and turned into pixels only when
 * applied to widgets. Most setters store their value and run layout(), which measures the caption,
 * gets the arrangement from diagram::LayoutNode and calls place() to set the widget's geometry.
 */
#include "relations/NetNode.h"

#include "platform/automation/PropertyBag.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

namespace relations {

namespace {

constexpr double kPerPixel = platform::ui::Twips::kFixedPerPixel;

// Rounds to the nearest pixel, with halves away from zero, unlike RoundHalfEven in the diagram
// geometry.
int px(double twips) { return int(std::lround(twips / kPerPixel)); }

}  // namespace

NetNode::NetNode(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NetNode"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->resize(16, 16);
    // The icon receives its own mouse events and needs the filter, whereas the box and the caption
    // let theirs through to the node.
    picIcon->installEventFilter(this);
    shpBox = new QFrame(this);
    shpBox->setObjectName(QStringLiteral("shpBox"));
    shpBox->setFrameShape(QFrame::Box);
    shpBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpBox->hide();
    labNetNode = new QLabel(m_text, this);
    labNetNode->setObjectName(QStringLiteral("labNetNode"));
    labNetNode->setFont(QFont(QStringLiteral("Tahoma"), 8));
    labNetNode->setCursor(Qt::PointingHandCursor);
    labNetNode->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout();
}

void NetNode::setPicture(const QPixmap& picture) {
    picIcon->setPixmap(picture);
    // A null picture keeps the icon's present size, so the space reserved for it in layout() does
    // not collapse.
    if (!picture.isNull()) picIcon->resize(picture.size());
}

void NetNode::setBold(bool v) {
    m_bold = v;
    QFont f = labNetNode->font();
    f.setBold(v);
    labNetNode->setFont(f);
    layout();
}

void NetNode::setSelected(bool v) {
    m_selected = v;
    // Deselecting only turns the fill off; the palette colour set earlier then has no effect.
    labNetNode->setAutoFillBackground(v);
    if (v) {
        QPalette p = labNetNode->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Button));
        labNetNode->setPalette(p);
    }
    labNetNode->update();
}

void NetNode::setBox(bool v) {
    m_box = v;
    layout();
}

void NetNode::setAlignment(int v) {
    m_alignment = v;
    layout();
}

void NetNode::setText(const QString& v) {
    m_text = v;
    layout();
}

void NetNode::setKey(const QString& v) {
    m_key = v;
    // Only a number equal to 0 after the first "=" disables the node: "tId=0" does, while
    // "tId=12", "tId=x" and an empty key leave it enabled. A disabled widget gets no mouse events
    // from Qt, so it emits no Click.
    bool number = false;
    const int id = v.section(u'=', 1).toInt(&number);
    const bool enabled = v.isEmpty() || !v.contains(u'=') || !number || id != 0;
    setEnabled(enabled);
    labNetNode->setEnabled(enabled);
}

void NetNode::setNetNodeType(int v) {
    m_type = v;
    layout();
}

// The twips are stored so that a later layout() places the node from the exact position, not from
// rounded pixels.
void NetNode::Move(double left, double top) {
    m_left = left;
    m_top = top;
    place();
}

void NetNode::place() { setGeometry(px(m_left), px(m_top), std::max(1, px(m_width)), std::max(1, px(m_height))); }

void NetNode::layout() {
    // place() can cause a resizeEvent, which calls layout() again; the flag ends that recursion.
    if (m_laying) return;
    m_laying = true;
    // Wrapping must be off before sizeHint is read, so that the caption is measured unwrapped; it
    // is set again below for alignment 2.
    labNetNode->setWordWrap(false);
    labNetNode->setText(m_text);
    QFont f = labNetNode->font();
    f.setBold(m_bold);
    labNetNode->setFont(f);
    const QSize caption = labNetNode->sizeHint();
    const QSize icon = picIcon->size();
    diagram::NodeLayout l;
    // With alignment 1, an icon 240 twips wide and a caption of 600 give a width of 600 + 90 + 240
    // + 60 = 990 and an icon left of 60 + 600 + 60 = 720. An alignment outside 0 to 2 returns
    // false and the earlier size and position stay.
    if (diagram::LayoutNode(m_alignment, icon.width() * kPerPixel, icon.height() * kPerPixel, caption.width() * kPerPixel,
                            caption.height() * kPerPixel, l)) {
        m_width = l.width;
        m_height = l.height;
        picIcon->move(px(l.iconLeft), px(l.iconTop));
        labNetNode->setAlignment(l.wordWrap ? Qt::AlignHCenter : (l.captionRight ? Qt::AlignRight : Qt::AlignLeft));
        labNetNode->setWordWrap(l.wordWrap);
        labNetNode->setGeometry(px(l.captionLeft), px(l.captionTop), caption.width(), caption.height());
        place();
    }
    // Comes after the size is settled, so the frame follows the node's new outline; raise() keeps
    // it above the icon and caption.
    if (m_box) {
        shpBox->setGeometry(0, 0, px(m_width), px(m_height));
        shpBox->show();
        shpBox->raise();
    }
    m_laying = false;
}

void NetNode::InitProperties() {
    m_type = 0;
    m_alignment = 1;
    m_text = QStringLiteral("NetNode");
    m_bold = false;
    // An empty key also enables the node again if an id of 0 had disabled it.
    setKey(QString());
    layout();
}

void NetNode::ReadProperties(const automation::PropertyBag& bag) {
    m_bold = bag.readBool(QStringLiteral("Bold"), false);
    m_text = bag.readString(QStringLiteral("Text"), QStringLiteral("NetNode"));
    setKey(bag.readString(QStringLiteral("Key"), QString()));
    m_type = bag.readInt32(QStringLiteral("Type"), 0);
    m_alignment = bag.readInt32(QStringLiteral("Alignment"), 1);
    // The text, type and alignment were assigned directly, so the layout() run by setBold applies
    // them together with the font.
    setBold(m_bold);
}

// Bold, Text and Type are passed with the same defaults that ReadProperties falls back on; Key and
// Alignment are passed without one.
void NetNode::WriteProperties(automation::PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Bold"), m_bold, false);
    bag.WriteProperty(QStringLiteral("Text"), m_text, QStringLiteral("NetNode"));
    bag.WriteProperty(QStringLiteral("Type"), m_type, 0);
    bag.WriteProperty(QStringLiteral("Key"), m_key);
    bag.WriteProperty(QStringLiteral("Alignment"), m_alignment);
}

void NetNode::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    layout();
}

// For alignments 0 to 2 a resize from outside does not last: layout() puts back the size computed
// from icon and caption.
void NetNode::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layout();
}

void NetNode::mousePressEvent(QMouseEvent* e) {
    // Emitted on the press, so a double click gives Click before DblClick. A directly connected
    // slot must not delete the node, because the base handler still runs on it afterwards.
    if (e->button() == Qt::LeftButton) emit Click(m_key);
    QWidget::mousePressEvent(e);
}

void NetNode::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit DblClick(m_key);
}

// Unless mouse tracking is on, Qt sends moves only while a button is held. The position is
// relative to the node and converted to twips.
void NetNode::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(platform::ui::vbButtonsOf(e->buttons()), platform::ui::vbShiftOf(e->modifiers()),
                   e->position().x() * kPerPixel, e->position().y() * kPerPixel);
}

bool NetNode::eventFilter(QObject* watched, QEvent* e) {
    // A click on the icon itself raises nothing.
    if (watched == picIcon && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
                               e->type() == QEvent::MouseButtonRelease))
        return true;
    return QWidget::eventFilter(watched, e);
}

}  // namespace relations
