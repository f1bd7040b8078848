#pragma once
// A picture with one colour of it drawn as transparent, sized to the picture; used for the
// small title and dialog icons. Hosts name its class "Lumivarde.TransPicOCX".
#include <QImage>
#include <QWidget>
#include <cstdint>

class QFrame;
namespace automation {
class PropertyBag;
}

class TransPicOCX : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kDefaultBackColor = 0x8000000Fu;  // button face
    static constexpr std::uint32_t kDefaultMaskColor = 0x00C0C0C0u;  // light grey
    static constexpr int kTwipsPerPixel = 15;

    explicit TransPicOCX(QWidget* parent = nullptr);

    bool Enabled() const { return isEnabled(); }
    void setEnabledState(bool enabled) { setEnabled(enabled); }
    // 0 none, 1 fixed single.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // 0 flat, 1 3D.
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    // The twips the border takes of the control's size: 60 for a 3D border, 30 for a flat one.
    int BorderAllowance() const;
    std::uint32_t BackColor() const { return m_backColor; }
    void setBackColor(std::uint32_t color);
    // The picture last set; a null image when none is. Setting never raises.
    const QImage& TransPicture() const { return m_picture; }
    void setTransPicture(const QImage& picture);
    std::uint32_t MaskColor() const { return m_maskColor; }
    void setMaskColor(std::uint32_t color);

    // The host's form data: read in the order Width, Height, BackColor, Enabled, BorderStyle,
    // Appearance, TransPicture; nothing is written while the control holds no picture. A
    // picture is stored by the path it was loaded from (its "Source" text).
    void ReadProperties(const automation::PropertyBag& bag);
    void WriteProperties(automation::PropertyBag& bag) const;

    QFrame* Picture1;

signals:
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void LoadTransPicture(const QImage& picture, int storedHeight, int storedWidth);
    void SizeToPicture(int w, int h);
    void applyFrame();
    void paintPicture();

    QImage m_picture;
    int m_borderStyle = 0;
    int m_appearance = 0;
    std::uint32_t m_backColor = kDefaultBackColor;
    std::uint32_t m_maskColor = kDefaultMaskColor;
    int m_width = 0;
    int m_height = 0;
    bool m_sizing = false;
};
