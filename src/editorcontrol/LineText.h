#pragma once
// The characters of one line in one run of its pool: a byte each while every character is
// Latin-1 (indexed in O(1) like the wide form), two bytes each once one is not. An empty
// text holds no run. The run begins with its character count and the form. The text is
// read and changed through the pool that holds it.
#include "editorcontrol/LinePool.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace quilltext {

class LineText {
public:
    LineText() = default;
    LineText(const LineText&) = delete;
    LineText& operator=(const LineText&) = delete;

    bool empty() const { return m_run == 0; }
    int size(const LinePool& pool) const { return m_run ? static_cast<int>(header(pool) & kSizeMask) : 0; }
    // Two bytes a character: the text holds a character beyond Latin-1.
    bool wide(const LinePool& pool) const { return m_run && (header(pool) & kWide) != 0; }
    QChar at(const LinePool& pool, int i) const {
        const unsigned char* data = static_cast<const unsigned char*>(pool.at(m_run)) + sizeof(std::uint32_t);
        const std::uint32_t h = header(pool);
        return (h & kWide) ? QChar(reinterpret_cast<const char16_t*>(data)[i]) : QChar(data[i]);
    }
    // Every character below 128.
    bool isAscii(const LinePool& pool) const;
    // Characters from on, at most n of them (clamped to the text).
    QString mid(const LinePool& pool, int from, int n) const;
    void appendTo(const LinePool& pool, QString& out) const;
    // The characters as UTF-16: the wide form's own, or the narrow form's widened into the
    // scratch string, which then must outlive the view.
    QStringView view(const LinePool& pool, QString& scratch) const;
    int leadingTabs(const LinePool& pool) const;

    void assign(LinePool& pool, QStringView text);
    void insert(LinePool& pool, int pos, QStringView text);
    void remove(LinePool& pool, int pos, int n);
    // Takes the other's run; the other is left empty.
    void take(LinePool& pool, LineText& other);
    void release(LinePool& pool);

private:
    static constexpr std::uint32_t kWide = 0x80000000u;
    static constexpr std::uint32_t kSizeMask = 0x7FFFFFFFu;

    std::uint32_t header(const LinePool& pool) const { return *static_cast<const std::uint32_t*>(pool.at(m_run)); }
    static std::size_t runBytes(int size, bool wide) {
        return sizeof(std::uint32_t) + static_cast<std::size_t>(size) * (wide ? 2 : 1);
    }

    LinePool::Handle m_run = 0;
};

}  // namespace quilltext
