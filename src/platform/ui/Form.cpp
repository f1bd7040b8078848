#include "platform/ui/Form.h"

#include "platform/ui/Interaction.h"

#include <QCursor>
#include <QMenu>

namespace platform::ui {

void FormLoad::ensureLoaded() {
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

Form::Form(QWidget* parent) : QDialog(parent) {}

int Form::showModal() {
    ensureLoaded();
    return interaction().runModal(*this);
}

void Form::unload(int result) {
    done(result);
}

QAction* Form::PopupMenu(QMenu& menu) { return interaction().popup(menu, QCursor::pos()); }

void Form::showEvent(QShowEvent* e) {
    ensureLoaded();
    QDialog::showEvent(e);
}

FormMainWindow::FormMainWindow(QWidget* parent) : QMainWindow(parent) {}

QAction* FormMainWindow::PopupMenu(QMenu& menu) { return interaction().popup(menu, QCursor::pos()); }

void FormMainWindow::showEvent(QShowEvent* e) {
    ensureLoaded();
    QMainWindow::showEvent(e);
}

}  // namespace platform::ui
