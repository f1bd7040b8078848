/*
 * Shows a picture in an inner frame, leaves out the pixels of one colour and sizes the widget to
 * the picture plus its border. The setters and ReadProperties change the fields, applyFrame turns
 * the border and colour fields into the look of the frame, and SizeToPicture derives the size from
 * the border allowance. The drawing itself happens in eventFilter, when the frame gets its paint
 * event. A press on the frame and a press on the widget both end in the Click signal.
 */
#include "mainwindow/TransPicOCX.h"

#include "platform/automation/PropertyBag.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using platform::ui::Twips;

TransPicOCX::TransPicOCX(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TransPicOCX"));
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->installEventFilter(this);
    Picture1->move(0, 0);
    applyFrame();
}

void TransPicOCX::applyFrame() {
    if (m_borderStyle == 1) {
        // The border fills the allowance of SizeToPicture: half of it on each side.
        Picture1->setFrameStyle(QFrame::Panel | (m_appearance == 1 ? QFrame::Sunken : QFrame::Plain));
        // At 15 twips per pixel a 3D border gives 60 / 2 / 15 = 2 pixels a side and a flat one 30
        // / 2 / 15 = 1. The lower bound keeps a line visible where the division rounds to 0.
        const double perSide = BorderAllowance() / 2.0 / Twips::twipsPerPixelX(this);
        Picture1->setLineWidth(std::max(1, static_cast<int>(std::lround(perSide))));
    } else {
        Picture1->setFrameStyle(QFrame::NoFrame);
    }
    QPalette p = Picture1->palette();
    p.setColor(QPalette::Window, platform::ui::oleToQColor(m_backColor, p));
    Picture1->setPalette(p);
    Picture1->update();
}

void TransPicOCX::setBorderStyle(int style) {
    m_borderStyle = style;
    applyFrame();
    paintPicture();
}

void TransPicOCX::setAppearance(int appearance) {
    m_appearance = appearance;
    applyFrame();
    paintPicture();
}

void TransPicOCX::setBackColor(std::uint32_t color) {
    m_backColor = color;
    applyFrame();
    paintPicture();
}

void TransPicOCX::setTransPicture(const QImage& picture) {
    platform::tryStep([&] {
        LoadTransPicture(picture, 0, 0);
        if (!m_picture.isNull()) SizeToPicture(m_width, m_height);
    });
}

void TransPicOCX::setMaskColor(std::uint32_t color) {
    platform::tryStep([&] {
        m_maskColor = color;
        paintPicture();
    });
}

int TransPicOCX::BorderAllowance() const {
    if (m_borderStyle != 1) return 0;
    return m_appearance == 1 ? 60 : 30;
}

void TransPicOCX::SizeToPicture(int w, int h) {
    const int b = BorderAllowance();
    // resize() can deliver its resize event at once; the flag keeps resizeEvent from calling back
    // into this method.
    m_sizing = true;
    // A picture of 32 by 32 with a 3D border gives 60 + 15 * 32 = 540 twips each way, which is 36
    // pixels at 15 twips per pixel: 32 for the picture and 2 for each side.
    Twips::setGeometryTwips(Picture1, 0, 0, b + kTwipsPerPixel * w, b + kTwipsPerPixel * h);
    resize(Picture1->size());
    m_sizing = false;
}

void TransPicOCX::LoadTransPicture(const QImage& picture, int storedHeight, int storedWidth) {
    // The old picture goes first, so a null image leaves the control empty and its size as it was.
    m_picture = QImage();
    Picture1->update();
    if (picture.isNull()) return;
    m_picture = picture;
    if (storedHeight != 0 || storedWidth != 0) {
        SizeToPicture(storedWidth, storedHeight);
        Twips::setGeometryTwips(Picture1, 0, 0, kTwipsPerPixel * storedWidth, kTwipsPerPixel * storedHeight);
        m_width = storedWidth;
        m_height = storedHeight;
    } else {
        m_width = picture.width();
        m_height = picture.height();
        SizeToPicture(m_width, m_height);
    }
    paintPicture();
}

void TransPicOCX::paintPicture() {
    if (m_picture.isNull()) return;
    SizeToPicture(m_picture.width(), m_picture.height());
    Picture1->update();
}

bool TransPicOCX::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::Paint && !m_picture.isNull()) {
        // The filter comes off while the event is sent on; otherwise the frame's own painting
        // would land here again and recurse without end.
        Picture1->removeEventFilter(this);
        QCoreApplication::sendEvent(Picture1, event);  // background and border first
        Picture1->installEventFilter(this);
        QPixmap pixmap = QPixmap::fromImage(m_picture);
        // The pixels of the mask colour are not drawn: the back colour shows through them.
        const QColor mask = platform::ui::oleToQColor(m_maskColor);
        // The match is exact: with the default mask a pixel of (192, 192, 192) is left out, while
        // (191, 192, 192) is drawn.
        pixmap.setMask(pixmap.createMaskFromColor(mask, Qt::MaskInColor));
        QPainter painter(Picture1);
        painter.drawPixmap(Picture1->contentsRect().topLeft(), pixmap);
        return true;
    }
    // Returning true ends the press here, so it does not travel on to mousePressEvent and gives
    // one Click, not two.
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        emit Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TransPicOCX::mousePressEvent(QMouseEvent* e) {
    emit Click();
    QWidget::mousePressEvent(e);
}

void TransPicOCX::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A control that holds a picture keeps the picture's size.
    if (!m_sizing && !m_picture.isNull()) SizeToPicture(m_picture.width(), m_picture.height());
}

void TransPicOCX::ReadProperties(const automation::PropertyBag& bag) {
    const int width = bag.readInt32(QStringLiteral("Width"), 0);
    const int height = bag.readInt32(QStringLiteral("Height"), 0);
    m_backColor = bag.readColor(QStringLiteral("BackColor"), kDefaultBackColor);
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    // The fields are set directly and the frame is styled once. Border style and appearance must
    // be known before LoadTransPicture, because SizeToPicture adds their allowance.
    m_borderStyle = bag.readInt16(QStringLiteral("BorderStyle"), 0);
    m_appearance = bag.readInt16(QStringLiteral("Appearance"), 0);
    applyFrame();
    QImage picture = bag.readPicture(QStringLiteral("TransPicture"));
    if (!picture.isNull()) picture.setText(QStringLiteral("Source"), bag.readString(QStringLiteral("TransPicture"), {}));
    LoadTransPicture(picture, height, width);
}

void TransPicOCX::WriteProperties(automation::PropertyBag& bag) const {
    if (m_picture.isNull()) return;
    bag.WriteProperty(QStringLiteral("Width"), m_width);
    bag.WriteProperty(QStringLiteral("Height"), m_height);
    bag.WriteProperty(QStringLiteral("TransPicture"), m_picture.text(QStringLiteral("Source")), QString());
    // The default colour 0x8000000F lies above the signed 32-bit maximum; widening to 64 bits
    // keeps the number positive.
    bag.WriteProperty(QStringLiteral("BackColor"), static_cast<qint64>(m_backColor), static_cast<qint64>(kDefaultBackColor));
    bag.WriteProperty(QStringLiteral("Appearance"), m_appearance, 0);
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
}
