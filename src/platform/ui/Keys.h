#pragma once
// Keys as the program's handlers see them: Windows virtual-key codes, the shift mask and
// the character code of a typed key, with the by-reference arguments of key events, and the
// mouse buttons as mouse events carry them.
#include <QChar>
#include <Qt>

class QKeyEvent;

namespace platform::ui {

// KeyDown and KeyUp: a handler that sets KeyCode to 0 consumes the key.
struct KeyArgs {
    int KeyCode = 0;
    int Shift = 0;
};

// KeyPress: 0 consumes the character, another code is handled instead.
struct KeyAsciiArgs {
    int KeyAscii = 0;
};

namespace vbShift {
inline constexpr int Shift = 1, Ctrl = 2, Alt = 4;
}  // namespace vbShift

namespace vbKey {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32;
inline constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr int Insert = 45, Delete = 46;
inline constexpr int Key0 = 48, A = 65, C = 67, V = 86, X = 88, Z = 90, Numpad0 = 96;
inline constexpr int F1 = 112, F2 = 113, F12 = 123;
}  // namespace vbKey

// The virtual-key code of a Qt key: letters as their upper-case code, digits 48-57 (96-105
// on the keypad), F1-F24 from 112; 0 for a key without one.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int vbKeyCode(const QKeyEvent* event);
// Shift 1 | Ctrl 2 | Alt 4.
int vbShiftOf(Qt::KeyboardModifiers modifiers);
// The character code a key press types: its Windows-1252 code, else its UTF-16 code; Ctrl
// with a letter gives 1-26, Ctrl with any other key but Backspace, Tab, Enter and Escape
// types nothing (with Alt too, as AltGr, it types its character); Alt without Ctrl types
// nothing with any key. 0 when the key types nothing.
int keyAsciiOf(const QKeyEvent* event);
// The character a KeyAscii code stands for (the reverse of keyAsciiOf for codes from 32).
QChar charOfKeyAscii(int keyAscii);
// Mouse buttons as mouse events carry them: left 1, right 2, middle 4 (0 for another one),
// and the mask of the buttons held.
int vbButtonOf(Qt::MouseButton button);
int vbButtonsOf(Qt::MouseButtons buttons);

}  // namespace platform::ui
