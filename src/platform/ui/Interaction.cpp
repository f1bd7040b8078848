/*
 * Holds the one implementation that dialogs and menus go through, and finds an owner window for
 * them.
 */
#include "platform/ui/Interaction.h"

#include "platform/ui/QtInteraction.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace platform::ui {

namespace {
std::shared_ptr<IInteraction>& current() {
    // Created on first use, so a call before any installation finds the Qt implementation.
    static std::shared_ptr<IInteraction> impl = std::make_shared<QtInteraction>();
    return impl;
}
}  // namespace

IInteraction& interaction() { return *current(); }

std::shared_ptr<IInteraction> installInteraction(std::shared_ptr<IInteraction> impl) {
    auto previous = current();
    // A null argument installs a fresh QtInteraction, which keeps the reference from interaction()
    // valid to form. The replaced object lives on through the returned pointer.
    current() = impl ? std::move(impl) : std::make_shared<QtInteraction>();
    return previous;
}

QWidget* activeOwner() {
    // The widget queries below need a QApplication; without one there is no owner.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    // A modal window comes first, because it blocks the others and a new dialog must open above
    // it.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

MsgResult MsgBox(const QString& text, int style, const QString& title, QWidget* owner) {
    MessageRequest request;
    request.owner = owner ? owner : activeOwner();
    request.text = text;
    request.title = title.isEmpty() ? QStringLiteral("Lumivarde") : title;
    request.style = style;
    return interaction().message(request);
}

}  // namespace platform::ui
