#pragma once
// Base classes of the program's windows: load once before the first show, modal runs
// through the interaction seam, pop-up menus at the cursor.
#include <QDialog>
#include <QMainWindow>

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

protected:
    void showEvent(QShowEvent* e) override;
};

class FormMainWindow : public QMainWindow, public FormLoad {
    Q_OBJECT
public:
    explicit FormMainWindow(QWidget* parent = nullptr);
    QAction* PopupMenu(QMenu& menu);

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace platform::ui
