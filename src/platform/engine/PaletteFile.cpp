/*
 * Decodes palette bytes into a table of 256 colours. ReadPaletteFile picks the reader by kind and,
 * for kind 0, by the leading bytes; each reader checks sizes before it touches an entry and starts
 * from an all-black table. A reader that meets a malformed header or entry gives up the whole
 * palette rather than return part of it.
 */
#include "platform/engine/PaletteFile.h"

#include <QList>
#include <algorithm>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace lvengine {

namespace {

constexpr int kEntries = 256;

// The casts to unsigned char stop bytes from 0x80 up from being sign-extended. The bytes 10 02 00
// 00 (hex) give 0x210. Callers check that all four exist.
quint32 le32(const QByteArray& b, qsizetype at) {
    return static_cast<quint32>(static_cast<unsigned char>(b[at])) |
           static_cast<quint32>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<quint32>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<quint32>(static_cast<unsigned char>(b[at + 3])) << 24;
}
int le16(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
int byteAt(const QByteArray& b, qsizetype at) { return static_cast<unsigned char>(b[at]); }

std::optional<std::vector<QRgb>> readRiff(const QByteArray& b) {
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "PAL ") return std::nullopt;
    // Walk the chunks for "data"; a chunk reaching past the file ends the walk.
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = le32(b, at + 4);
        const qsizetype body = at + 8;
        // body is at most the file size here, so the difference cannot be negative.
        if (size > static_cast<quint32>(b.size() - body)) return std::nullopt;
        if (id == "data") {
            if (size < 4) return std::nullopt;
            const int count = le16(b, body + 2);
            // The entries start after four bytes and take four each: 256 of them need a size of at
            // least 1028. A larger count must fit the chunk too, though only 256 are read.
            if (count < 1 || static_cast<quint32>(4 + 4 * count) > size) return std::nullopt;
            std::vector<QRgb> colours(kEntries, qRgb(0, 0, 0));
            for (int i = 0; i < count && i < kEntries; ++i) {
                const qsizetype e = body + 4 + 4 * i;
                colours[static_cast<std::size_t>(i)] = qRgb(byteAt(b, e), byteAt(b, e + 1), byteAt(b, e + 2));
            }
            return colours;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<std::vector<QRgb>> readJasc(const QByteArray& b) {
    const QStringList lines = QString::fromLatin1(b).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (lines.size() < 3 || lines[0].trimmed() != QLatin1String("JASC-PAL")) return std::nullopt;
    bool ok = false;
    const int count = lines[2].trimmed().toInt(&ok);
    // Only the lines that will be read must be present: a count of 300 needs 256 colour lines.
    if (!ok || count < 1 || lines.size() < 3 + std::min(count, kEntries)) return std::nullopt;
    std::vector<QRgb> colours(kEntries, qRgb(0, 0, 0));
    for (int i = 0; i < count && i < kEntries; ++i) {
        const QStringList parts = lines[3 + i].simplified().split(QLatin1Char(' '));
        // Values after the third on a line are ignored.
        if (parts.size() < 3) return std::nullopt;
        int rgb[3];
        for (int k = 0; k < 3; ++k) {
            rgb[k] = parts[k].toInt(&ok);
            if (!ok || rgb[k] < 0 || rgb[k] > 255) return std::nullopt;
        }
        colours[static_cast<std::size_t>(i)] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    return colours;
}

std::optional<std::vector<QRgb>> readAct(const QByteArray& b) {
    if (b.size() != 3 * kEntries && b.size() != 3 * kEntries + 4) return std::nullopt;
    int count = kEntries;
    if (b.size() == 3 * kEntries + 4) {
        count = byteAt(b, 3 * kEntries) << 8 | byteAt(b, 3 * kEntries + 1);
        // A count outside 1 to 256 is taken as the full table. The bytes 00 10 (hex) give 16, and
        // entries 16 to 255 stay black.
        if (count < 1 || count > kEntries) count = kEntries;
    }
    std::vector<QRgb> colours(kEntries, qRgb(0, 0, 0));
    for (int i = 0; i < count; ++i)
        colours[static_cast<std::size_t>(i)] = qRgb(byteAt(b, 3 * i), byteAt(b, 3 * i + 1), byteAt(b, 3 * i + 2));
    return colours;
}

}  // namespace

std::optional<std::vector<QRgb>> ReadPaletteFile(const QByteArray& bytes, int kind) {
    if (kind == 1) return readAct(bytes);
    if (kind != 0) return std::nullopt;
    // A file that begins with "RIFF" but fails there is not tried as JASC.
    if (bytes.startsWith("RIFF")) return readRiff(bytes);
    return readJasc(bytes);
}

}  // namespace lvengine
