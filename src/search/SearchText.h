#pragma once
// Places in the code or comment of an object as it is stored and as the code editor and the
// comments box hold it, where every line ends CR LF (a stored lone CR or LF is CR LF there).
#include <QString>

namespace search {

// The 0-based index in the stored text of the character at the 1-based position controlPos
// of its control text (the stored length past the end).
qsizetype StoredIndex(const QString& stored, qsizetype controlPos);

// The 1-based position in the control text of the character at the 1-based position
// storedPos of the stored text.
qsizetype ControlPosition(const QString& stored, qsizetype storedPos);

// ControlPosition for the rising positions of the hits in one text, each prefix counted once.
class PositionMap {
public:
    qsizetype Map(const QString& stored, qsizetype storedPos);

private:
    qsizetype m_at = 1;    // the stored position counted up to
    qsizetype m_lone = 0;  // the lone line ends before it
};

// The 1-based position of the first occurrence of needle in text at or after from (1-based;
// 0 counts as 1), 0 for none.
qsizetype FindFrom(const QString& text, const QString& needle, qsizetype from);

}  // namespace search
