#include "editorcontrol/LineText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace quilltext {

namespace {

bool fitsNarrow(QStringView text) {
    char16_t high = 0;
    for (const QChar c : text) high |= c.unicode();
    return high < 256;
}

std::size_t blockBytes(int size, bool wide) {
    return sizeof(std::uint32_t) + static_cast<std::size_t>(size) * (wide ? 2 : 1);
}

}  // namespace

std::uint32_t* LineText::allocate(int size, bool wide) {
    if (size <= 0) return nullptr;
    auto* block = static_cast<std::uint32_t*>(std::malloc(blockBytes(size, wide)));
    if (!block) throw std::bad_alloc();
    *block = static_cast<std::uint32_t>(size) | (wide ? kWide : 0);
    return block;
}

void LineText::release() {
    std::free(m_block);
    m_block = nullptr;
}

bool LineText::isAscii() const {
    const int n = size();
    if (wide()) {
        char16_t high = 0;
        for (int i = 0; i < n; ++i) high |= wideData()[i];
        return high < 128;
    }
    unsigned char high = 0;
    for (int i = 0; i < n; ++i) high |= narrowData()[i];
    return high < 128;
}

QString LineText::mid(int from, int n) const {
    const int size = this->size();
    from = std::clamp(from, 0, size);
    n = std::clamp(n, 0, size - from);
    if (n == 0) return QString();
    if (wide()) return QString(reinterpret_cast<const QChar*>(wideData() + from), n);
    return QString::fromLatin1(reinterpret_cast<const char*>(narrowData() + from), n);
}

void LineText::appendTo(QString& out) const {
    const int n = size();
    if (n == 0) return;
    if (wide()) out.append(reinterpret_cast<const QChar*>(wideData()), n);
    else out.append(QLatin1StringView(reinterpret_cast<const char*>(narrowData()), n));
}

QStringView LineText::view(QString& scratch) const {
    const int n = size();
    if (n == 0) return QStringView();
    if (wide()) return QStringView(wideData(), n);
    scratch.resize(n);
    QChar* out = scratch.data();
    const unsigned char* in = narrowData();
    for (int i = 0; i < n; ++i) out[i] = QChar(in[i]);
    return QStringView(scratch.constData(), n);
}

bool LineText::operator==(QStringView other) const {
    const int n = size();
    if (other.size() != n) return false;
    for (int i = 0; i < n; ++i)
        if (at(i) != other[i]) return false;
    return true;
}

void LineText::assign(QStringView text) {
    const int n = static_cast<int>(text.size());
    const bool w = !fitsNarrow(text);
    std::uint32_t* block = allocate(n, w);
    if (block) {
        if (w) std::memcpy(block + 1, text.data(), static_cast<std::size_t>(n) * 2);
        else {
            auto* out = reinterpret_cast<unsigned char*>(block + 1);
            for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(text[i].unicode());
        }
    }
    release();
    m_block = block;
}

void LineText::assign(const LineText& other) {
    std::uint32_t* block = allocate(other.size(), other.wide());
    if (block) std::memcpy(block, other.m_block, blockBytes(other.size(), other.wide()));
    release();
    m_block = block;
}

void LineText::insert(int pos, QStringView text) {
    const int n = static_cast<int>(text.size());
    if (n == 0) return;
    const int size = this->size();
    pos = std::clamp(pos, 0, size);
    if (!wide() && fitsNarrow(text)) {
        // Narrow into narrow: the block grows in place where it can.
        auto* block = static_cast<std::uint32_t*>(std::realloc(m_block, blockBytes(size + n, false)));
        if (!block) throw std::bad_alloc();
        m_block = block;
        *m_block = static_cast<std::uint32_t>(size + n);
        unsigned char* data = narrowData();
        std::memmove(data + pos + n, data + pos, static_cast<std::size_t>(size - pos));
        for (int i = 0; i < n; ++i) data[pos + i] = static_cast<unsigned char>(text[i].unicode());
        return;
    }
    std::uint32_t* block = allocate(size + n, true);
    auto* out = reinterpret_cast<char16_t*>(block + 1);
    for (int i = 0; i < pos; ++i) out[i] = this->at(i).unicode();
    std::memcpy(out + pos, text.data(), static_cast<std::size_t>(n) * 2);
    for (int i = pos; i < size; ++i) out[i + n] = this->at(i).unicode();
    release();
    m_block = block;
}

void LineText::remove(int pos, int n) {
    const int size = this->size();
    pos = std::clamp(pos, 0, size);
    n = std::clamp(n, 0, size - pos);
    if (n == 0) return;
    if (n == size) {
        release();
        return;
    }
    if (wide()) {
        // The rest is stored anew: one byte a character again where it fits.
        QString rest = mid(0, pos) + mid(pos + n, size - pos - n);
        assign(QStringView(rest));
        return;
    }
    unsigned char* data = narrowData();
    std::memmove(data + pos, data + pos + n, static_cast<std::size_t>(size - pos - n));
    *m_block = static_cast<std::uint32_t>(size - n);
    if (auto* block = static_cast<std::uint32_t*>(std::realloc(m_block, blockBytes(size - n, false)))) m_block = block;
}

int LineText::leadingTabs() const {
    const int n = size();
    int i = 0;
    while (i < n && at(i) == QLatin1Char('\t')) ++i;
    return i;
}

}  // namespace quilltext
