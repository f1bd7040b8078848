/*
 * Turns a list of equally sized images into the bytes of one GIF in memory. The frames are first
 * brought to a common pixel format, then all their colours are gathered into one shared palette,
 * rounded more coarsely until they fit. The writing phase repeats that rounding for each pixel to
 * find its palette index, so both phases must use the same number of bits. A failed step stops the
 * writing, and the result is then empty.
 */
#include "platform/pictures/GifWriter.h"

#include <QHash>
#include <QSet>

#include <gif_lib.h>

#include <algorithm>
#include <vector>

namespace platform::pictures {

namespace {

// giflib hands the encoded bytes to this function a block at a time.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// Rounds a channel to its upper `bits` bits, spread back over 0 to 255.
int coarse(int channel, int bits) {
    if (bits >= 8) return channel;
    const int steps = (1 << bits) - 1;
    // Rounds to the nearest of the 2^bits levels, then scales that level back. With 2 bits there
    // are 3 steps: channel 200 gives (600 + 127) / 255 = 2, and 2 * 255 / 3 = 170. The divisions
    // are whole-number ones, so their order matters.
    return (channel * steps + 127) / 255 * 255 / steps;
}

QRgb coarse(QRgb rgb, int bits) { return qRgb(coarse(qRed(rgb), bits), coarse(qGreen(rgb), bits), coarse(qBlue(rgb), bits)); }

}  // namespace

QByteArray WriteAnimatedGif(const QList<QImage>& input, int delayMs) {
    if (input.isEmpty() || input.front().isNull()) return {};
    const QSize size = input.front().size();
    QList<QImage> frames;
    for (const QImage& frame : input) {
        if (frame.size() != size) return {};
        frames << frame.convertToFormat(QImage::Format_RGB32);
    }

    // The coarsest rounding that is still needed for the colours to fit one palette.
    int bits = 8;
    QSet<QRgb> colours;
    // Ends at 2 bits at the latest, where each channel has 4 levels and 4 * 4 * 4 = 64 colours are
    // possible; 3 bits still allow 512.
    for (;; --bits) {
        colours.clear();
        for (const QImage& frame : frames)
            for (int y = 0; y < size.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
                for (int x = 0; x < size.width(); ++x) colours.insert(coarse(line[x] | 0xFF000000u, bits));
            }
        if (colours.size() <= 256) break;
    }
    std::vector<QRgb> palette(colours.begin(), colours.end());
    std::sort(palette.begin(), palette.end());
    QHash<QRgb, quint8> index;
    // Filled before the padding below, so that only real colours have an index; with at most 256
    // of them each index fits a quint8.
    for (size_t i = 0; i < palette.size(); ++i) index.insert(palette[i], static_cast<quint8>(i));
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (!gif) return {};
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) {
        EGifCloseFile(gif, &error);
        return {};
    }
    for (size_t i = 0; i < palette.size(); ++i)
        map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(palette[i])), static_cast<GifByteType>(qGreen(palette[i])),
                                      static_cast<GifByteType>(qBlue(palette[i]))};
    // Extension blocks belong to the GIF89a format. The version is written with the screen
    // descriptor, so it must be chosen before that.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, map) == GIF_OK;
    // giflib keeps its own copy of the map, so this one is freed whether or not the call
    // succeeded.
    GifFreeMapObject(map);
    if (ok && frames.size() > 1) {
        // The application block that makes the frames loop for ever.
        static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType loop[] = {1, 0, 0};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // each frame stays until the next one covers it
    // GIF delays count hundredths of a second: 25 ms gives (25 + 5) / 10 = 3, shown for 30 ms. A
    // negative delay counts as 0.
    control.DelayTime = (qMax(delayMs, 0) + 5) / 10;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const size_t controlLength = EGifGCBToExtension(&control, controlBytes);
    std::vector<GifPixelType> line(static_cast<size_t>(size.width()));
    for (const QImage& frame : frames) {
        if (!ok) break;
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(controlLength), controlBytes) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < size.height(); ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) line[static_cast<size_t>(x)] = index.value(coarse(pixels[x] | 0xFF000000u, bits));
            ok = EGifPutLine(gif, line.data(), size.width()) == GIF_OK;
        }
    }
    // Closing writes the end of the file and frees the encoder, so it is done after a failure too.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : QByteArray();
}

}  // namespace platform::pictures
