/*
 * Keeps a line's characters in a pool run that starts with a 32-bit header, and builds a new run
 * for each change instead of editing the old one in place. Changes other than a narrow insertion
 * pass through a QString and assign(), which picks the form afresh. Destroying a LineText does not
 * return its run to the pool; release() does, and it needs the pool the run came from.
 */
#include "editorcontrol/LineText.h"

#include <algorithm>
#include <cstring>

namespace quilltext {

namespace {

// ORs the code units together, so one character with a bit above the low eight is enough to make
// the result 256 or more. An empty text counts as narrow.
bool fitsNarrow(QStringView text) {
    char16_t high = 0;
    for (const QChar c : text) high |= c.unicode();
    return high < 256;
}

}  // namespace

bool LineText::isAscii(const LinePool& pool) const {
    const int n = size(pool);
    if (n == 0) return true;
    const auto* data = static_cast<const unsigned char*>(pool.at(m_run)) + sizeof(std::uint32_t);
    if (wide(pool)) {
        char16_t high = 0;
        for (int i = 0; i < n; ++i) high |= reinterpret_cast<const char16_t*>(data)[i];
        return high < 128;
    }
    unsigned char high = 0;
    for (int i = 0; i < n; ++i) high |= data[i];
    return high < 128;
}

// The start is clamped first, so that the room left for n cannot be negative: in a text of 10,
// from 8 with n 5 gives the last 2 characters.
QString LineText::mid(const LinePool& pool, int from, int n) const {
    const int size = this->size(pool);
    from = std::clamp(from, 0, size);
    n = std::clamp(n, 0, size - from);
    if (n == 0) return QString();
    const auto* data = static_cast<const unsigned char*>(pool.at(m_run)) + sizeof(std::uint32_t);
    if (wide(pool)) return QString(reinterpret_cast<const QChar*>(data) + from, n);
    return QString::fromLatin1(reinterpret_cast<const char*>(data) + from, n);
}

void LineText::appendTo(const LinePool& pool, QString& out) const {
    const int n = size(pool);
    if (n == 0) return;
    const auto* data = static_cast<const unsigned char*>(pool.at(m_run)) + sizeof(std::uint32_t);
    if (wide(pool)) out.append(reinterpret_cast<const QChar*>(data), n);
    else out.append(QLatin1StringView(reinterpret_cast<const char*>(data), n));
}

// In the wide form the view points straight into the run, so it is valid only until this text is
// changed or released.
QStringView LineText::view(const LinePool& pool, QString& scratch) const {
    const int n = size(pool);
    if (n == 0) return QStringView();
    const auto* data = static_cast<const unsigned char*>(pool.at(m_run)) + sizeof(std::uint32_t);
    if (wide(pool)) return QStringView(reinterpret_cast<const char16_t*>(data), n);
    scratch.resize(n);
    QChar* out = scratch.data();
    for (int i = 0; i < n; ++i) out[i] = QChar(data[i]);
    return QStringView(scratch.constData(), n);
}

int LineText::leadingTabs(const LinePool& pool) const {
    const int n = size(pool);
    int i = 0;
    while (i < n && at(pool, i) == QLatin1Char('\t')) ++i;
    return i;
}

// The new run is filled before the old one is released, so the text may be a view into this very
// line, and the old content survives if the pool throws. Three Latin-1 characters ask for 4 + 3 =
// 7 bytes, three wide ones for 4 + 6 = 10.
void LineText::assign(LinePool& pool, QStringView text) {
    const int n = static_cast<int>(text.size());
    const bool w = !fitsNarrow(text);
    LinePool::Handle run = 0;
    if (n > 0) {
        run = pool.take(runBytes(n, w));
        auto* block = static_cast<unsigned char*>(pool.at(run));
        const std::uint32_t h = static_cast<std::uint32_t>(n) | (w ? kWide : 0);
        std::memcpy(block, &h, sizeof h);
        unsigned char* out = block + sizeof h;
        if (w) std::memcpy(out, text.data(), static_cast<std::size_t>(n) * 2);
        else
            for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(text[i].unicode());
    }
    release(pool);
    m_run = run;
}

void LineText::insert(LinePool& pool, int pos, QStringView text) {
    if (text.isEmpty()) return;
    const int size = this->size(pool);
    pos = std::clamp(pos, 0, size);
    if (!wide(pool) && fitsNarrow(text)) {
        const int n = static_cast<int>(text.size());
        const LinePool::Handle run = pool.take(runBytes(size + n, false));
        auto* block = static_cast<unsigned char*>(pool.at(run));
        const std::uint32_t h = static_cast<std::uint32_t>(size + n);
        std::memcpy(block, &h, sizeof h);
        unsigned char* out = block + sizeof h;
        // Copies the old characters around a gap of n: putting "bc" at 1 into "ad" places 'a' at 0
        // and 'd' at 3, and the loop below fills 1 and 2.
        if (size > 0) {
            const auto* in = static_cast<const unsigned char*>(pool.at(m_run)) + sizeof h;
            std::memcpy(out, in, static_cast<std::size_t>(pos));
            std::memcpy(out + pos + n, in + pos, static_cast<std::size_t>(size - pos));
        }
        for (int i = 0; i < n; ++i) out[pos + i] = static_cast<unsigned char>(text[i].unicode());
        release(pool);
        m_run = run;
        return;
    }
    QString joined = mid(pool, 0, pos);
    joined.append(text);
    joined.append(mid(pool, pos, size - pos));
    assign(pool, joined);
}

void LineText::remove(LinePool& pool, int pos, int n) {
    const int size = this->size(pool);
    pos = std::clamp(pos, 0, size);
    n = std::clamp(n, 0, size - pos);
    if (n == 0) return;
    // Stored anew: a wide text goes back to one byte a character where the rest fits.
    const QString rest = mid(pool, 0, pos) + mid(pool, pos + n, size - pos - n);
    assign(pool, rest);
}

// Only the handle moves, so both texts must live in the same pool. Without the test for itself,
// release() would clear the run before it could be taken over.
void LineText::take(LinePool& pool, LineText& other) {
    if (&other == this) return;
    release(pool);
    m_run = other.m_run;
    other.m_run = 0;
}

// The byte count is worked out from the header before give() runs, because giving a run back can
// overwrite the header with the free-list link.
void LineText::release(LinePool& pool) {
    if (m_run == 0) return;
    pool.give(m_run, runBytes(size(pool), wide(pool)));
    m_run = 0;
}

}  // namespace quilltext
