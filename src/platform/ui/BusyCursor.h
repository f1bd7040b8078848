#pragma once
// The program's one busy-cursor counter.

namespace platform::ui {

// The first On shows the wait cursor; the Off that reaches 0 restores it; an Off at 0 does nothing.
void HourglassOn();
void HourglassOff();
int hourglassLevel();

// Guard: busy for its lifetime, whatever way the scope is left.
class BusyCursor {
public:
    BusyCursor() { HourglassOn(); }
    ~BusyCursor() { HourglassOff(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace platform::ui
