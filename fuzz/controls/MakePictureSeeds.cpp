// Writes the seeds of the picture field fuzz target into a folder: small pictures of each
// kind a picture field holds, and a cut one. Made at build time, so no picture is committed.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lv_make_picture_seeds <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, QColor(x * 36, y * 50, 128, 255 - x * 30));
    const QByteArray png = encoded(image, "PNG");
    // A GIF of one white pixel: Qt reads GIF but does not write it.
    static const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0,
                                        0, 0x21, 0xf9, 4, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44,
                                        1, 0, 0x3b};
    bool ok = write(folder + QStringLiteral("/picture.png"), png) &&
              write(folder + QStringLiteral("/picture.jpg"), encoded(image.convertToFormat(QImage::Format_RGB32), "JPEG")) &&
              write(folder + QStringLiteral("/picture.bmp"), encoded(image, "BMP")) &&
              write(folder + QStringLiteral("/picture.gif"), QByteArray(reinterpret_cast<const char*>(gif), sizeof gif)) &&
              write(folder + QStringLiteral("/cut.png"), png.left(png.size() / 2)) &&
              write(folder + QStringLiteral("/grey.png"), encoded(image.convertToFormat(QImage::Format_Grayscale8), "PNG"));
    return ok ? 0 : 1;
}
