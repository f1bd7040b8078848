#pragma once
// The bytes of picture files made in a test.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace lvtest {

inline QByteArray pictureBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG of one colour.
inline QByteArray pngOf(int width, int height, QColor color = Qt::red) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return pictureBytes(image, "PNG");
}

}  // namespace lvtest
