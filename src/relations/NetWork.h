#pragma once
// The relationship diagram of one object: the object framed and bold in the middle of a
// white canvas, the objects that use it in a column on the left, the objects it uses on the
// right, a line from each to the centre (dotted blue for an indirect relation). The canvas
// grows with the nodes and scrolls in the control. Clicks and double-clicks on a node are
// raised as events of its column with the node's key; key presses in any part as KeyDown.
#include "relations/DiagramFill.h"
#include "relations/NetNode.h"

#include <QList>
#include <QWidget>
#include <vector>

class QFrame;
class QScrollBar;

namespace commoncontrols {
class ImageList;
}

namespace relations {

// One line of the canvas, in twips.
struct DiagramLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool dotted = false;  // line style 3 in blue, else style 1 in black
    bool visible = false;
};

class DiagramCanvas : public QWidget {
    Q_OBJECT
public:
    DiagramCanvas(QWidget* parent, const std::vector<DiagramLine>& a, const std::vector<DiagramLine>& b)
        : QWidget(parent), m_a(a), m_b(b) {}

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const std::vector<DiagramLine>& m_a;
    const std::vector<DiagramLine>& m_b;
};

class NetWork : public QWidget, public IDiagramEntries {
    Q_OBJECT
public:
    explicit NetWork(QWidget* parent = nullptr);
    ~NetWork() override;

    int LineGap() const { return m_lineGap; }
    void setLineGap(int v) { m_lineGap = v; }
    const QString& CenterNetNodeText() const { return m_centerText; }
    void setCenterNetNodeText(const QString& v) { m_centerText = v; }
    const QString& CenterNetNodeKey() const { return m_centerKey; }
    void setCenterNetNodeKey(const QString& v) { m_centerKey = v; }
    int CenterNetNodeType() const { return m_centerType; }
    void setCenterNetNodeType(int v) { m_centerType = v; }

    // Forgets every entry and hides the diagram; the centre settings, LineGap, the canvas and
    // the bars stay.
    void Clear();
    // Draws the entries and the centre, then sizes the canvas and places the bars.
    void Refresh();
    // The canvas's size now, and the size the present nodes need.
    double GetWidth() const { return m_canvasW; }
    double GetHeight() const { return m_canvasH; }
    double GetCanvasWidth() const;
    double GetCanvasHeight() const;
    void AddIncoming(const QString& sText, const QString& sKey, int eType, bool bParam) override;
    void AddOutgoing(const QString& sText, const QString& sKey, int eType, bool bParam) override;
    void SetScrollbars();
    // The icon of a type code (0 template ... 5 database); none for any other code.
    QPixmap GetImage(int eType) const;
    void DeSelectAll();
    static void SetLineStyle(DiagramLine& lnLine, bool bParam);

    QFrame* picViewport;
    DiagramCanvas* picCanvas;
    QScrollBar* scbHorizontal;
    QScrollBar* scbVertical;
    QFrame* picCorner;
    NetNode* nnCenter;
    std::vector<NetNode*> nnIncoming;
    std::vector<NetNode*> nnOutGoing;
    std::vector<DiagramLine> lnIncoming;
    std::vector<DiagramLine> lnOutGoing;
    commoncontrols::ImageList* ImageList1;

signals:
    void IncomingClick(const QString& sKey);
    void IncomingDblClick(const QString& sKey);
    void OutgoingClick(const QString& sKey);
    void OutgoingDblClick(const QString& sKey);
    void CenterClick(const QString& sKey);
    void CenterDblClick(const QString& sKey);
    void KeyDown(int KeyCode, int Shift);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Entry {
        QString text;
        int type = 0;
        QString key;
        bool param = false;
    };
    enum class Column { Incoming, Outgoing };

    NetNode* makeNode(Column column);
    void clearColumn(std::vector<NetNode*>& nodes, std::vector<DiagramLine>& lines);
    void fillColumn(Column column, const QList<Entry>& entries, double top);
    void sizeCanvas();
    void placeCanvas();
    void watch(QWidget* w);
    void nodeClicked(NetNode* node, int column, bool dbl);

    QList<Entry> m_incoming;
    QList<Entry> m_outgoing;
    int m_lineGap = 200;
    int m_centerType = 0;
    QString m_centerText;
    QString m_centerKey;
    bool m_hShown = false;
    bool m_vShown = false;
    double m_canvasW = 0, m_canvasH = 0;
    double m_canvasLeft = 0, m_canvasTop = 0;
};

}  // namespace relations
