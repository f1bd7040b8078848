#include "platform/codec/ShortTexts.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace codec {

namespace {

constexpr qsizetype kBufferUnits = 2048;

// No text takes less than two units (one and its null), so a buffer holds at most this many.
constexpr int kTextsPerBuffer = int(kBufferUnits / 2);

// The buffer being filled; it holds one reference to it while texts are written, and counts
// the references of the texts it may still take on the buffer ahead, all at once, so that
// taking a text changes no shared count; those not taken are given back when the buffer is
// left, which its own reference outlives.
struct Pool {
    QString buffer;
    qsizetype used = 0;
    int spare = 0;

    void leave() {
        if (spare > 0) buffer.data_ptr().d_ptr()->ref_.fetchAndAddOrdered(-spare);
        spare = 0;
    }
    ~Pool() { leave(); }
};

thread_local Pool pool;

// The room past the texts taken is the pool's alone, so it is written through the constant
// pointer without a copy of the buffer the texts share.
QChar* roomOf(Pool& p) { return const_cast<QChar*>(p.buffer.constData()) + p.used; }

}  // namespace

QChar* ShortTextRoom(qsizetype length) {
    Q_ASSERT(length > 0 && length <= kShortText);
    Pool& p = pool;
    if (p.buffer.isNull() || p.used + length + 1 > kBufferUnits) {
        // The buffer before stays with its texts.
        p.leave();
        p.buffer = QString(kBufferUnits, Qt::Uninitialized);
        p.used = 0;
        p.buffer.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(kTextsPerBuffer);
        p.spare = kTextsPerBuffer;
    }
    return roomOf(p);
}

QString TakeShortText(qsizetype length) {
    Pool& p = pool;
    Q_ASSERT(p.spare > 0);
    QChar* at = roomOf(p);
    at[length] = QChar(u'\0');
    p.used += length + 1;
    --p.spare;
    return QString(QString::DataPointer(p.buffer.data_ptr().d_ptr(), reinterpret_cast<char16_t*>(at), length));
}

QString FromUtf8(const char* bytes, qsizetype size) {
    if (size > 0 && size <= kShortText) {
        // Widened into the room as they are checked; a byte past ASCII leaves the room untaken.
        const auto* in = reinterpret_cast<const unsigned char*>(bytes);
        char16_t* out = reinterpret_cast<char16_t*>(ShortTextRoom(size));
        std::uint64_t high = 0;
        qsizetype i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes at a time, each spread into its own 16-bit lane.
            const auto widen = [](std::uint64_t four) {
                four = (four | (four << 16)) & 0x0000FFFF0000FFFFull;
                return (four | (four << 8)) & 0x00FF00FF00FF00FFull;
            };
            for (; i + 8 <= size; i += 8) {
                std::uint64_t x;
                std::memcpy(&x, in + i, sizeof x);
                high |= x;
                const std::uint64_t low = widen(x & 0xFFFFFFFFull), upper = widen(x >> 32);
                std::memcpy(out + i, &low, sizeof low);
                std::memcpy(out + i + 4, &upper, sizeof upper);
            }
        }
        for (; i < size; ++i) {
            high |= in[i];
            out[i] = in[i];
        }
        if ((high & 0x8080808080808080ull) == 0) return TakeShortText(size);
    }
    return QString::fromUtf8(bytes, size);
}

}  // namespace codec
