#pragma once
// The manual drags of the program's controls: what a drag event tells the window's handlers
// (DragContext), and what a drag of project-tree nodes or list items carries (NodePayload,
// MIME type "application/x-lumivarde-node"). A payload of another process is refused.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;
class QObject;

namespace platform::ui {

struct DragContext {
    enum State { Enter = 0, Leave = 1, Over = 2 };
    QObject* source = nullptr;  // the control the drag started from; null for another program's
    double xTwips = 0;
    double yTwips = 0;
    int state = Over;
};

struct NodePayload {
    static const QString& MimeType();

    QString sourceName;  // object name of the control the drag started from
    qint64 processId = 0;
    QStringList keys;  // the dragged nodes' keys, the pressed one first
    // What a drop into the code editor reads of the pressed node.
    QString text;
    QString parentText;
    bool isQuery = false;

    // This process's payload of the source control.
    static NodePayload Make(const QObject& source, const QStringList& keys);
    QByteArray Encode() const;
    // Null for data of another kind or of another process.
    static std::optional<NodePayload> Decode(const QMimeData& data);
    // The mime data a drag of the payload carries.
    QMimeData* ToMimeData() const;
};

}  // namespace platform::ui
