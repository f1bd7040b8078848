#pragma once
// Base classes of the program's windows: load once before the first show, modal runs
// through the interaction seam, pop-up menus at the cursor.
#include "platform/ui/ContainedControl.h"

#include <QDialog>
#include <QMainWindow>
#include <vector>

class QMenu;

namespace platform::ui {

// Shared load-once behaviour of dialogs and the main window.
class FormLoad {
public:
    virtual ~FormLoad() = default;
    // Runs Form_Load the first time only.
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }

protected:
    virtual void Form_Load() {}

private:
    bool m_loaded = false;
};

class Form : public QDialog, public FormLoad {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Loads the window and runs it modally through the interaction seam.
    int showModal();
    // Ends a modal run (or closes a modeless window), as unloading a window from code does.
    void unload(int result = QDialog::Rejected);
    // Shows a window pop-up menu at the cursor; returns the triggered action or null.
    QAction* PopupMenu(QMenu& menu);

    // The controls placed inside a container control, in form-data (creation) order;
    // the container's own parts are left out.
    static std::vector<ContainedControl> containedControls(const QWidget* container);
    // The window's control of that name (a widget, or a named object such as an image list);
    // null when there is none. Parts of the window's controls are not found.
    QObject* control(const QString& name) const;

    // Ambient.UserMode of the controls hosted here: true in the program, false only in a
    // design-time host.
    bool ambientUserMode() const { return m_userMode; }
    void setAmbientUserMode(bool userMode) { m_userMode = userMode; }

    // Form_Load runs before the window or any of its controls is first shown.
    void setVisible(bool visible) override;

private:
    bool m_userMode = true;
};

class FormMainWindow : public QMainWindow, public FormLoad {
    Q_OBJECT
public:
    explicit FormMainWindow(QWidget* parent = nullptr);
    QAction* PopupMenu(QMenu& menu);
    void setVisible(bool visible) override;
};

}  // namespace platform::ui
