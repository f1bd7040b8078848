/*
 * Ties Form_Load to the first show and sends modal runs and pop-up menus to the installed
 * interaction. Lookups of controls skip the marked parts of containers.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Interaction.h"

#include <QCursor>
#include <QMenu>

namespace platform::ui {

void FormLoad::ensureLoaded() {
    if (m_loaded) return;
    // Set before the call, so a Form_Load that shows its own window does not start itself again.
    m_loaded = true;
    Form_Load();
}

Form::Form(QWidget* parent) : QDialog(parent) {}

int Form::showModal() {
    // Loads here as well, since an installed interaction may answer without showing the window.
    ensureLoaded();
    return interaction().runModal(*this);
}

void Form::unload(int result) {
    done(result);
}

QAction* Form::PopupMenu(QMenu& menu) { return interaction().popup(menu, QCursor::pos()); }

std::vector<ContainedControl> Form::containedControls(const QWidget* container) {
    std::vector<ContainedControl> out;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child dialogs and other windows have the container as parent but do not lie inside it.
        if (w && !w->isWindow() && !ContainedControl::isConstituent(w)) out.emplace_back(w);
    }
    return out;
}

QObject* Form::control(const QString& name) const {
    for (QObject* candidate : findChildren<QObject*>(name)) {
        bool part = false;
        // Climbs from the match to the form, so an object nested deep inside a marked part is
        // skipped too.
        for (const QObject* o = candidate; o && o != this; o = o->parent())
            if (ContainedControl::isConstituent(o)) part = true;
        if (!part) return candidate;
    }
    return nullptr;
}

void Form::setVisible(bool visible) {
    if (visible) ensureLoaded();
    QDialog::setVisible(visible);
}

FormMainWindow::FormMainWindow(QWidget* parent) : QMainWindow(parent) {}

QAction* FormMainWindow::PopupMenu(QMenu& menu) { return interaction().popup(menu, QCursor::pos()); }

void FormMainWindow::setVisible(bool visible) {
    if (visible) ensureLoaded();
    QMainWindow::setVisible(visible);
}

}  // namespace platform::ui
