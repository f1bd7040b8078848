#pragma once
// The characters of one line in one block: a byte each while every character is Latin-1
// (indexed in O(1) like the wide form), two bytes each once one is not. An empty text holds
// no block. The block begins with its character count and the form.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace quilltext {

class LineText {
public:
    LineText() = default;
    explicit LineText(QStringView text) { assign(text); }
    ~LineText() { release(); }
    LineText(const LineText& other) { assign(other); }
    LineText& operator=(const LineText& other) {
        if (this != &other) assign(other);
        return *this;
    }
    LineText(LineText&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    LineText& operator=(LineText&& other) noexcept {
        if (this != &other) {
            release();
            m_block = other.m_block;
            other.m_block = nullptr;
        }
        return *this;
    }

    int size() const { return m_block ? static_cast<int>(*m_block & kSizeMask) : 0; }
    bool isEmpty() const { return size() == 0; }
    // Two bytes a character: the text holds a character beyond Latin-1.
    bool wide() const { return m_block && (*m_block & kWide) != 0; }
    QChar at(int i) const { return wide() ? QChar(wideData()[i]) : QChar(narrowData()[i]); }
    QChar operator[](int i) const { return at(i); }
    // Every character below 128.
    bool isAscii() const;

    QString toString() const { return mid(0, size()); }
    // Characters from on, at most n of them (clamped to the text).
    QString mid(int from, int n) const;
    void appendTo(QString& out) const;
    // The characters as UTF-16: the wide form's own, or the narrow form's widened into the
    // scratch string, which then must outlive the view.
    QStringView view(QString& scratch) const;
    bool operator==(QStringView other) const;

    void assign(QStringView text);
    void insert(int pos, QStringView text);
    void append(QStringView text) { insert(size(), text); }
    void remove(int pos, int n);
    void truncate(int n) { remove(n, size() - n); }
    // The count of tab characters it begins with.
    int leadingTabs() const;

private:
    static constexpr std::uint32_t kWide = 0x80000000u;
    static constexpr std::uint32_t kSizeMask = 0x7FFFFFFFu;

    const unsigned char* narrowData() const { return reinterpret_cast<const unsigned char*>(m_block + 1); }
    unsigned char* narrowData() { return reinterpret_cast<unsigned char*>(m_block + 1); }
    const char16_t* wideData() const { return reinterpret_cast<const char16_t*>(m_block + 1); }
    char16_t* wideData() { return reinterpret_cast<char16_t*>(m_block + 1); }
    void assign(const LineText& other);
    // A block for that many characters in the form; the old one is kept until the caller frees it.
    static std::uint32_t* allocate(int size, bool wide);
    void release();

    std::uint32_t* m_block = nullptr;
};

}  // namespace quilltext
