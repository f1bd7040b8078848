#pragma once
// One object of the relationship diagram: a 16 x 16 icon and the object's name beside or
// below it, bold, highlighted when selected, framed on request. Its place and size are kept
// in twips (15 to a pixel) in its container's coordinates.
#include "relations/DiagramGeometry.h"

#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;

namespace automation {
class PropertyBag;
}

namespace relations {

class NetNode : public QWidget {
    Q_OBJECT
public:
    explicit NetNode(QWidget* parent = nullptr);

    // Goes to the icon as it is; the next layout takes its size.
    void setPicture(const QPixmap& picture);
    double LeftConnectorLeft() const { return diagram::LeftConnector(m_left, m_top, m_width, m_height).x; }
    double LeftConnectorTop() const { return diagram::LeftConnector(m_left, m_top, m_width, m_height).y; }
    double RightConnectorLeft() const { return diagram::RightConnector(m_left, m_top, m_width, m_height).x; }
    double RightConnectorTop() const { return diagram::RightConnector(m_left, m_top, m_width, m_height).y; }

    bool Bold() const { return m_bold; }
    void setBold(bool v);
    bool Selected() const { return m_selected; }
    void setSelected(bool v);
    bool Box() const { return m_box; }
    void setBox(bool v);
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    const QString& Text() const { return m_text; }
    void setText(const QString& v);
    // The object's tree-node key; a key whose id is the number 0 disables the node.
    const QString& Key() const { return m_key; }
    void setKey(const QString& v);
    int NetNodeType() const { return m_type; }
    void setNetNodeType(int v);

    // Place and size in twips.
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void Move(double left, double top);

    // The stored properties: "Bold", "Text", "Key", "Type", "Alignment".
    void InitProperties();
    void ReadProperties(const automation::PropertyBag& bag);
    void WriteProperties(automation::PropertyBag& bag) const;

    QLabel* picIcon;
    QFrame* shpBox;
    QLabel* labNetNode;

signals:
    void DblClick(const QString& sKey);
    void Click(const QString& sKey);
    void MouseMove(int Button, int Shift, double X, double Y);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layout();
    void place();

    bool m_bold = false;
    bool m_selected = false;
    bool m_box = false;
    int m_alignment = 1;
    QString m_text = QStringLiteral("NetNode");
    QString m_key;
    int m_type = 0;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_laying = false;
};

}  // namespace relations
