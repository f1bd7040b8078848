#pragma once
// Draws one lexed line from its marks: runs in the format of the span in force, keywords
// in their set's format, tabs as blank cells with an optional arrow, the highlighted range
// on the highlight colour and the selection inverted.
#include "editorcontrol/CTextLine.h"

class QPainter;
class QRect;

namespace quilltext {

class LinePainter {
public:
    // lineRect is the line's row on screen, x0 the x of column 0.
    static void Paint(const CTextLine& line, QPainter& painter, const QRect& lineRect, int x0, LineRange selection,
                      LineRange highlight);
};

}  // namespace quilltext
