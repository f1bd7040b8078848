#pragma once
// The manual drags of the program's controls: what a drag event tells the window's handlers
// (DragContext), and what a drag of project-tree nodes or list items carries (NodePayload,
// MIME type "application/x-lumivarde-node"). A payload of another process is refused.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDropEvent;
class QMimeData;
class QWidget;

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

// A drag event of this process's payload over w, in twips from w's top-left corner; nothing
// for data of another kind or of another process.
struct PayloadDrag {
    DragContext context;
    NodePayload payload;
};
std::optional<PayloadDrag> PayloadDragOf(const QDropEvent& event, const QWidget& w);

// Runs the manual drag of the payload from the source control and returns when it ended. The
// pointer shows the two pictures of the window's hidden label "labDragDrop" (its dynamic
// properties "MouseIcon", drop allowed, and "DragIcon", no drop) where the window has one.
void BeginDrag(QWidget& source, const NodePayload& payload);

// Hands the drags of the program's payloads over a widget to its handlers: over answers
// whether the widget takes the drop (the drop-allowed picture) or not (the no-drop one), drop
// runs when the payload is dropped on it. A payload of another process reaches neither; other
// data goes on to the widget's own handling. The filter lives as long as the widget.
class DropTarget : public QObject {
public:
    using Over = std::function<bool(const PayloadDrag&)>;
    using Drop = std::function<void(const PayloadDrag&)>;
    static DropTarget* Install(QWidget& widget, Over over, Drop drop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropTarget(QWidget& widget, Over over, Drop drop);
    QWidget& m_widget;
    Over m_over;
    Drop m_drop;
};

}  // namespace platform::ui
