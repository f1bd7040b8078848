#include "platform/pictures/GifWriter.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace platform::pictures {

namespace {

void putShort(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Variable-width LZW codes packed from the low bit up into sub-blocks of at most 255 bytes.
class CodeStream {
public:
    explicit CodeStream(QByteArray& out) : m_out(out) {}
    void put(int code, int width) {
        m_bits |= static_cast<quint32>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            byte(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void finish() {
        if (m_count > 0) byte(static_cast<char>(m_bits & 0xFF));
        m_bits = 0;
        m_count = 0;
        flushBlock();
        m_out.append('\0');
    }

private:
    void byte(char b) {
        m_block.append(b);
        if (m_block.size() == 255) flushBlock();
    }
    void flushBlock() {
        if (m_block.isEmpty()) return;
        m_out.append(static_cast<char>(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray& m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

// The image data of one frame: palette indices compressed with a minimum code size of 8.
void writeLzw(QByteArray& out, const std::vector<quint8>& indices) {
    constexpr int kMinCodeSize = 8, kClear = 256, kEnd = 257, kMaxCode = 4095;
    out.append(static_cast<char>(kMinCodeSize));
    CodeStream codes(out);
    QHash<quint32, int> table;
    int width = kMinCodeSize + 1;
    int last = kEnd;
    codes.put(kClear, width);
    int current = indices.front();
    for (size_t i = 1; i < indices.size(); ++i) {
        const int next = indices[i];
        const quint32 key = (static_cast<quint32>(current) << 8) | static_cast<quint32>(next);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            current = found.value();
            continue;
        }
        codes.put(current, width);
        table.insert(key, ++last);
        if (last >= (1 << width)) ++width;
        if (last == kMaxCode) {
            codes.put(kClear, width);
            table.clear();
            width = kMinCodeSize + 1;
            last = kEnd;
        }
        current = next;
    }
    codes.put(current, width);
    codes.put(kEnd, width);
    codes.finish();
}

// Rounds a channel to its upper `bits` bits, spread back over 0 to 255.
int coarse(int channel, int bits) {
    if (bits >= 8) return channel;
    const int steps = (1 << bits) - 1;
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
    for (size_t i = 0; i < palette.size(); ++i) index.insert(palette[i], static_cast<quint8>(i));
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    putShort(out, size.width());
    putShort(out, size.height());
    out.append(static_cast<char>(0xF7));  // a global table of 256 colours, 8 bits each
    out.append('\0');                     // background colour
    out.append('\0');                     // square pixels
    for (QRgb rgb : palette) {
        out.append(static_cast<char>(qRed(rgb)));
        out.append(static_cast<char>(qGreen(rgb)));
        out.append(static_cast<char>(qBlue(rgb)));
    }
    if (frames.size() > 1) {
        out.append("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01", 16);
        putShort(out, 0);  // loop for ever
        out.append('\0');
    }
    const int delay = (qMax(delayMs, 0) + 5) / 10;
    std::vector<quint8> indices(static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()));
    for (const QImage& frame : frames) {
        out.append("\x21\xF9\x04\x04", 4);  // each frame stays until the next one covers it
        putShort(out, delay);
        out.append('\0');
        out.append('\0');
        out.append('\x2C');
        putShort(out, 0);
        putShort(out, 0);
        putShort(out, size.width());
        putShort(out, size.height());
        out.append('\0');  // no table of its own, not interlaced
        size_t i = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) indices[i++] = index.value(coarse(line[x] | 0xFF000000u, bits));
        }
        writeLzw(out, indices);
    }
    out.append('\x3B');
    return out;
}

}  // namespace platform::pictures
