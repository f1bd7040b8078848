#include "platform/ui/DragContext.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QObject>

namespace platform::ui {

namespace {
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

}  // namespace platform::ui
