#pragma once
// Texts as the search compares them: the code or comment of an object as the code editor and
// the comments box hold it (every line ending CR LF), and the case-blind form.
#include <QString>

namespace search {

// The text with each lone CR or LF made CR LF, as the editing controls hold it, so that the
// positions of hits are positions in those controls.
QString ControlText(const QString& stored);

// The 0-based index in the stored text of the character at the 1-based position controlPos
// of its control text (the stored length past the end).
qsizetype StoredIndex(const QString& stored, qsizetype controlPos);

// The 1-based position of the first occurrence of needle in text at or after from (1-based;
// 0 counts as 1), 0 for none.
qsizetype FindFrom(const QString& text, const QString& needle, qsizetype from);

}  // namespace search
