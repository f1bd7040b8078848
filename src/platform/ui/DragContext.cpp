/*
 * Carries node keys and texts through Qt's drag and drop as one block of mime data. BeginDrag
 * encodes the payload and blocks while the drag runs; on the receiving side a DropTarget filter
 * decodes each enter, move and drop event again and passes the result to its two callbacks. No
 * state is kept between events, so whatever a handler needs must be in the payload.
 */
#include "platform/ui/DragContext.h"

#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QPixmap>
#include <QWidget>

namespace platform::ui {

namespace {
// Joins the encoded fields, so no name, text or key may contain a NUL character: it would shift
// the fields after it.
const QChar kSeparator(0);
}  // namespace

const QString& NodePayload::MimeType() {
    static const QString type = QStringLiteral("application/x-lumivarde-node");
    return type;
}

NodePayload NodePayload::Make(const QObject& source, const QStringList& keys) {
    NodePayload p;
    p.sourceName = source.objectName();
    p.processId = QCoreApplication::applicationPid();
    p.keys = keys;
    return p;
}

QByteArray NodePayload::Encode() const {
    // Decode reads these five fields by position, so a change of order or number has to be made in
    // both methods. The keys come last because their number varies: two keys make seven fields, no
    // keys leave five.
    QStringList fields{sourceName, QString::number(processId), text, parentText,
                       isQuery ? QStringLiteral("1") : QStringLiteral("0")};
    fields += keys;
    return fields.join(kSeparator).toUtf8();
}

std::optional<NodePayload> NodePayload::Decode(const QMimeData& data) {
    if (!data.hasFormat(MimeType())) return std::nullopt;
    const QStringList fields = QString::fromUtf8(data.data(MimeType())).split(kSeparator);
    if (fields.size() < 5) return std::nullopt;
    NodePayload p;
    p.sourceName = fields[0];
    bool ok = false;
    p.processId = fields[1].toLongLong(&ok);
    // Keys and object names have meaning inside the running process, so a payload from a second
    // instance is refused, as is a process id that is not a number.
    if (!ok || p.processId != QCoreApplication::applicationPid()) return std::nullopt;
    p.text = fields[2];
    p.parentText = fields[3];
    p.isQuery = fields[4] == u"1";
    p.keys = fields.mid(5);
    return p;
}

QMimeData* NodePayload::ToMimeData() const {
    auto* data = new QMimeData;
    data->setData(MimeType(), Encode());
    return data;
}

std::optional<PayloadDrag> PayloadDragOf(const QDropEvent& event, const QWidget& w) {
    if (!event.mimeData()) return std::nullopt;
    std::optional<NodePayload> payload = NodePayload::Decode(*event.mimeData());
    if (!payload) return std::nullopt;
    const QPointF p = event.position();
    // A platform that does not tell the drag's source: the control the payload names in this window.
    QObject* source = event.source();
    // The source stays null when the window has no object of that name, so handlers must check it.
    if (!source && w.window()) source = w.window()->findChild<QObject*>(payload->sourceName);
    // The state starts as Over; the event filter changes it to Enter for an entering drag.
    // Fractions of a pixel are cut off before the conversion to twips.
    return PayloadDrag{DragContext{source, Twips::fromPxX(int(p.x()), &w), Twips::fromPxY(int(p.y()), &w),
                                   DragContext::Over},
                       std::move(*payload)};
}

void BeginDrag(QWidget& source, const NodePayload& payload) {
    auto* drag = new QDrag(&source);
    // The QDrag takes ownership of the mime data.
    drag->setMimeData(payload.ToMimeData());
    if (const QObject* label = source.window()->findChild<QObject*>(QStringLiteral("labDragDrop"))) {
        // A missing property gives a null pixmap, and the null checks below then leave Qt's
        // default cursor in place.
        const QPixmap allowed = label->property("MouseIcon").value<QPixmap>();
        const QPixmap refused = label->property("DragIcon").value<QPixmap>();
        if (!allowed.isNull()) {
            drag->setDragCursor(allowed, Qt::MoveAction);
            drag->setPixmap(allowed);
        }
        if (!refused.isNull()) drag->setDragCursor(refused, Qt::IgnoreAction);
    }
    drag->exec(Qt::MoveAction);
}

// Being a child of the widget, the filter is deleted with it, so the reference m_widget needs no
// check.
DropTarget::DropTarget(QWidget& widget, Over over, Drop drop)
    : QObject(&widget), m_widget(widget), m_over(std::move(over)), m_drop(std::move(drop)) {}

DropTarget* DropTarget::Install(QWidget& widget, Over over, Drop drop) {
    auto* target = new DropTarget(widget, std::move(over), std::move(drop));
    widget.setAcceptDrops(true);
    widget.installEventFilter(target);
    return target;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != &m_widget || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return false;
    // The cast holds for all three types, as Qt derives its drag-enter and drag-move events from
    // QDropEvent.
    auto* e = static_cast<QDropEvent*>(event);
    std::optional<PayloadDrag> drag = PayloadDragOf(*e, m_widget);
    // Other data (text dragged from elsewhere) is the widget's own to take or leave.
    if (!drag) return false;
    if (type == QEvent::Drop) {
        // m_over is not asked again here, so a drop handler that depends on a condition has to
        // test it itself.
        e->acceptProposedAction();
        if (m_drop) m_drop(*drag);
        return true;
    }
    if (type == QEvent::DragEnter) drag->context.state = DragContext::Enter;
    // Without an over handler each move is refused.
    const bool allowed = m_over && m_over(*drag);
    // An entering drag is taken so the moves over the widget follow; the answer shows in them.
    if (allowed || type == QEvent::DragEnter) e->acceptProposedAction();
    else e->ignore();
    // Returning true ends the handling here, so the widget's own drag code does not see the
    // program's payloads.
    return true;
}

}  // namespace platform::ui
