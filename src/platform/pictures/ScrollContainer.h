#pragma once
// A scrolled area whose size and scroll positions are kept in twips. Controls placed on its
// Canvas scroll with it.
#include <QScrollArea>

namespace platform::pictures {

class ScrollContainer : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollContainer(QWidget* parent = nullptr);

    // The widget that holds the scrolled controls.
    QWidget* Canvas() const { return widget(); }

    int VirtualWidth() const { return m_virtualWidth; }
    void setVirtualWidth(int twips);
    int VirtualHeight() const { return m_virtualHeight; }
    void setVirtualHeight(int twips);
    // The step of one scroll-bar arrow click.
    int SmallChange() const { return m_smallChange; }
    void setSmallChange(int twips);
    int HScrollValue() const;
    void setHScrollValue(int twips);
    int VScrollValue() const;
    void setVScrollValue(int twips);

private:
    void resizeCanvas();

    int m_virtualWidth = 0;
    int m_virtualHeight = 0;
    int m_smallChange = 150;
};

}  // namespace platform::pictures
