#pragma once
// Whether a field as the project file keeps it (its UTF-8 bytes) may hold a search text,
// judged without decoding it: a walk over the project passes over the rows it rules out and
// reads only the others as text. It never rules out a field in which the engine's own
// comparison (exact, or both texts in upper case character by character) finds the text;
// it may let through one where that comparison then finds nothing.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace search {

class StoredBytesFilter {
public:
    StoredBytesFilter() = default;
    StoredBytesFilter(const QString& searchText, bool caseSensitive);

    bool MayHold(QByteArrayView stored) const;
    const QString& SearchText() const { return m_text; }
    bool CaseSensitive() const { return m_caseSensitive; }

private:
    // Exact: the text's UTF-8 bytes. Folded: an ASCII piece of the upper-cased text, matched
    // with ASCII letters of either case. Decoded: neither applies (a text without an ASCII
    // piece searched case-blind, or one that UTF-8 cannot carry as it is): the field is
    // decoded and compared as the engine compares.
    enum class Mode { Exact, Folded, Decoded };
    Mode m_mode = Mode::Decoded;
    QString m_text;
    bool m_caseSensitive = false;
    QString m_upper;      // Decoded: the text as compared
    QByteArray m_piece;   // Exact: the bytes looked for; Folded: the piece in lower case
    // A few letters outside ASCII turn into ASCII letters in upper case (dotless i into I,
    // long s into S): with the piece holding one of those, a field holding them is let through.
    bool m_foldsFromOutside = false;
};

}  // namespace search
