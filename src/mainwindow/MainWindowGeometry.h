#pragma once
// The main window's stored size, position and state: applied at load (the layout does nothing
// meanwhile), applied again once the window is shown and its frame is known, and stored when
// it closes.
#include <QtGlobal>

class QMainWindow;
class classApplicationSettings;

namespace mainwindow {

class MainWindowGeometry {
public:
    explicit MainWindowGeometry(QMainWindow& window) : m_window(window) {}

    // True while the stored values are being applied (bApplyingWindowPosition).
    bool applying() const { return m_applying; }
    // True until the loaded window has been shown with its stored geometry: the client area
    // is not the one the window will have, so nothing is laid out or restored by it yet.
    bool pending() const { return m_pending; }

    // RestoreWindowPosition's first steps: the stored outer size, position and state when a
    // height is stored; otherwise the current ones are stored. True when values were applied.
    bool Restore(classApplicationSettings& settings);
    // The window has become visible: the stored geometry is applied once more with the
    // frame's size known. True the first time.
    bool Shown(const classApplicationSettings& settings);
    // StoreWindowPosition: state 0, and while the window is normal its outer geometry; state 2
    // written at once while it is maximised; nothing more while it is minimised.
    void Store(classApplicationSettings& settings) const;

private:
    void apply(const classApplicationSettings& settings);
    // About four fifths of the available area of the window's screen, centred.
    void fitScreen();

    QMainWindow& m_window;
    bool m_applying = false;
    bool m_pending = true;
    bool m_stored = false;
};

}  // namespace mainwindow
