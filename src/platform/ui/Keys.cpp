#include "platform/ui/Keys.h"

#include <QKeyEvent>

namespace platform::ui {

namespace {
// Windows-1252 codes 128-159 by their Unicode characters (0 where the code is unused).
constexpr char16_t kCp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                      0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}  // namespace

int vbKeyCode(int k, Qt::KeyboardModifiers modifiers) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? vbKey::Numpad0 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKey::F1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace: return vbKey::Back;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return vbKey::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return vbKey::Return;
        case Qt::Key_Shift: return vbKey::Shift;
        case Qt::Key_Control: return vbKey::Control;
        case Qt::Key_Alt: return vbKey::Menu;
        case Qt::Key_Escape: return vbKey::Escape;
        case Qt::Key_Space: return vbKey::Space;
        case Qt::Key_PageUp: return vbKey::PageUp;
        case Qt::Key_PageDown: return vbKey::PageDown;
        case Qt::Key_End: return vbKey::End;
        case Qt::Key_Home: return vbKey::Home;
        case Qt::Key_Left: return vbKey::Left;
        case Qt::Key_Up: return vbKey::Up;
        case Qt::Key_Right: return vbKey::Right;
        case Qt::Key_Down: return vbKey::Down;
        case Qt::Key_Insert: return vbKey::Insert;
        case Qt::Key_Delete: return vbKey::Delete;
        default: return 0;
    }
}

int vbKeyCode(const QKeyEvent* event) {
    const int code = vbKeyCode(event->key(), event->modifiers());
    // With Shift held a key of the digit row reports the character it types ("!" for 1 on
    // many layouts); the key itself is told by its X keycode, 10 to 19 for 1 to 9 and 0.
    if (code == 0 && (event->modifiers() & Qt::ShiftModifier)) {
        const quint32 scan = event->nativeScanCode();
        if (scan >= 10 && scan <= 18) return vbKey::Key0 + 1 + static_cast<int>(scan - 10);
        if (scan == 19) return vbKey::Key0;
    }
    return code;
}

int vbButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbButtonsOf(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int vbShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShift::Shift : 0) | (m & Qt::ControlModifier ? vbShift::Ctrl : 0) |
           (m & Qt::AltModifier ? vbShift::Alt : 0);
}

int keyAsciiOf(const QKeyEvent* event) {
    const int k = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier, alt = event->modifiers() & Qt::AltModifier;
    // Alt alone makes a menu's or a command's key of any key: it types nothing.
    if (alt && !ctrl) return 0;
    // Ctrl makes a command of a key, not a character, unless Alt is held with it (AltGr).
    const bool command = ctrl && !alt;
    if (command && k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
    switch (k) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        default: break;
    }
    if (command) return 0;
    const QString text = event->text();
    if (text.isEmpty()) return 0;
    const QChar c = text.at(0);
    const char16_t u = c.unicode();
    if (u < 128 || (u >= 160 && u <= 255)) return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u) return 128 + i;
    return u;
}

}  // namespace platform::ui

namespace platform::ui {

QChar charOfKeyAscii(int keyAscii) {
    if (keyAscii >= 128 && keyAscii < 160 && kCp1252High[keyAscii - 128] != 0) return QChar(kCp1252High[keyAscii - 128]);
    return QChar(static_cast<char16_t>(keyAscii));
}

}  // namespace platform::ui
