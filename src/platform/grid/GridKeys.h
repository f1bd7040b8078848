#pragma once
// A key pressed in a grid or in its open cell editor, run through the grid's KeyDown(int*
// keyCode, int shift) and KeyPress(int* keyAscii) signals, whose handlers may set the code to 0
// to swallow the key.
#include "platform/ui/Keys.h"

#include <QKeyEvent>
#include <QString>

namespace platform::grid {

// False when a handler swallowed the key.
template <typename Grid>
bool RaiseKeyEvents(Grid& grid, const QKeyEvent* e) {
    int code = ui::vbKeyCode(e);
    if (code != 0) {
        emit grid.KeyDown(&code, ui::vbShiftOf(e->modifiers()));
        if (code == 0) return false;
    }
    const QString text = e->text();
    if (!text.isEmpty() && (text.at(0).unicode() >= 32 || text.at(0) == QLatin1Char('\b') || text.at(0) == QLatin1Char('\r'))) {
        int ascii = text.at(0).unicode();
        emit grid.KeyPress(&ascii);
        if (ascii == 0) return false;
    }
    return true;
}

}  // namespace platform::grid
