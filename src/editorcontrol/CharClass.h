#pragma once
// Character classes of the editor: word characters and blanks. Text is Unicode, so
// letters and digits of every script are word characters; other code points from 128
// up are blanks, as are the control codes 1 to 32.
#include <QChar>

namespace quilltext::chars {

inline bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '#' || u == '/' ||
               u == '_';
    return c.isLetterOrNumber();
}

inline bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return u >= 1 && u <= 32;
    return !c.isLetterOrNumber();
}

}  // namespace quilltext::chars
