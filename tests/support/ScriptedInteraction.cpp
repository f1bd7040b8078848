/*
 * Plays the user's part in tests: expectations go into one queue, m_steps, and the calls a program
 * makes for a box, window, menu or dialog take them from its front. A request that doesn't fit the
 * front step throws UnexpectedInteraction, whose text lists what was still due. Nothing here
 * waits, so a step has to be queued before the code that opens its window runs. ScopedInteraction
 * puts such a script in place for a scope and reports leftovers at its end.
 */
#include "support/ScriptedInteraction.h"

#include "platform/ui/Form.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>

namespace lvtest {

using namespace platform::ui;


// The text is matched as a case-sensitive part of the message; the title is not compared.
ScriptedInteraction& ScriptedInteraction::expectMessage(const QString& textContains, MsgResult answer) {
    m_steps.push_back(Message{textContains, answer});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectModal(const QString& formName, ModalScript script) {
    m_steps.push_back(Modal{formName, std::move(script)});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectPopup(const QString& menuName, const QString& actionName) {
    m_steps.push_back(Popup{menuName, actionName});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectFile(std::optional<QStringList> answer) {
    m_steps.push_back(File{std::move(answer)});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectColor(std::optional<QColor> answer) {
    m_steps.push_back(Color{answer});
    return *this;
}

// Lists the queue from the front, so the first entry is the one due next.
QString ScriptedInteraction::pending() const {
    QStringList out;
    for (const Step& s : m_steps) {
        if (auto* m = std::get_if<Message>(&s)) out << QStringLiteral("message containing \"%1\"").arg(m->contains);
        else if (auto* f = std::get_if<Modal>(&s)) out << QStringLiteral("modal window %1").arg(f->form);
        else if (auto* p = std::get_if<Popup>(&s)) out << QStringLiteral("pop-up menu %1").arg(p->menu);
        else if (std::holds_alternative<File>(s)) out << QStringLiteral("file dialog");
        else out << QStringLiteral("colour dialog");
    }
    return out.join(QStringLiteral(", "));
}

// Checks only the kind of the front step; callers that also match a name or text do so beforehand.
// Being a template defined in this source file, it can be used only from here.
template <typename T>
T ScriptedInteraction::next(const QString& what) {
    if (m_steps.empty() || !std::holds_alternative<T>(m_steps.front())) {
        const QString expected = m_steps.empty() ? QStringLiteral("nothing") : pending();
        throw UnexpectedInteraction(
            QStringLiteral("unexpected %1 (expected %2)").arg(what, expected).toStdString());
    }
    // Copied out first, because pop_front destroys the element.
    T step = std::get<T>(m_steps.front());
    m_steps.pop_front();
    return step;
}

// The request is recorded before it is checked, so messages() holds an unexpected one too. A
// mismatch leaves the queue as it was: with "saved" due, a message "Disk full" throws and "saved"
// stays pending.
MsgResult ScriptedInteraction::message(const MessageRequest& request) {
    m_messages.append(request);
    // One arg call fills both places, so a "%2" within the message text is left alone.
    const QString what = QStringLiteral("message \"%1\" titled \"%2\"").arg(request.text, request.title);
    if (m_steps.empty() || !std::holds_alternative<Message>(m_steps.front()) ||
        !request.text.contains(std::get<Message>(m_steps.front()).contains))
        throw UnexpectedInteraction(
            QStringLiteral("unexpected %1 (expected %2)").arg(what, m_steps.empty() ? QStringLiteral("nothing") : pending())
                .toStdString());
    return next<Message>(what).answer;
}

int ScriptedInteraction::runModal(Form& form) {
    const QString what = QStringLiteral("modal window %1").arg(form.objectName());
    if (m_steps.empty() || !std::holds_alternative<Modal>(m_steps.front()) ||
        std::get<Modal>(m_steps.front()).form != form.objectName())
        throw UnexpectedInteraction(
            QStringLiteral("unexpected %1 (expected %2)").arg(what, m_steps.empty() ? QStringLiteral("nothing") : pending())
                .toStdString());
    // Taken off the queue before the script runs, so boxes the script brings up meet the steps
    // queued after this one.
    Modal step = next<Modal>(what);
    bool closed = false;
    // result() could not tell this: a form never closed and a rejected one both give 0.
    auto connection = QObject::connect(&form, &QDialog::finished, [&closed](int) { closed = true; });
    if (step.script) step.script(form);
    QObject::disconnect(connection);
    if (!closed) {
        // The close box: the window's own close handling runs, and Cancel is the answer.
        form.close();
        // Set after close(), so it overrides whatever result the close handling left.
        form.setResult(QDialog::Rejected);
    }
    return form.result();
}

// Looks only at the menu's own entries, not inside submenus.
QAction* ScriptedInteraction::popup(QMenu& menu, QPoint globalPx) {
    m_popupPoints << globalPx;
    const QString what = QStringLiteral("pop-up menu %1").arg(menu.objectName());
    if (m_steps.empty() || !std::holds_alternative<Popup>(m_steps.front()) ||
        std::get<Popup>(m_steps.front()).menu != menu.objectName())
        throw UnexpectedInteraction(
            QStringLiteral("unexpected %1 (expected %2)").arg(what, m_steps.empty() ? QStringLiteral("nothing") : pending())
                .toStdString());
    Popup step = next<Popup>(what);
    if (step.action.isEmpty()) return nullptr;
    for (QAction* a : menu.actions()) {
        if (a->objectName() == step.action) {
            // A disabled entry cannot be chosen.
            if (!a->isEnabled() || !a->isVisible())
                throw UnexpectedInteraction(
                    QStringLiteral("pop-up menu %1: %2 cannot be chosen").arg(menu.objectName(), step.action).toStdString());
            // Runs the action's slots before returning; boxes they open use the following steps.
            a->trigger();
            return a;
        }
    }
    throw UnexpectedInteraction(
        QStringLiteral("pop-up menu %1 has no action %2").arg(menu.objectName(), step.action).toStdString());
}

std::optional<QStringList> ScriptedInteraction::fileDialog(const FileRequest& request) {
    m_files << request;
    const QString what = QStringLiteral("file dialog \"%1\"").arg(request.title);
    // The title is recorded but not compared, and the step is used up even if its answer is
    // refused below.
    std::optional<QStringList> answer = next<File>(what).answer;
    // An open dialog takes only files that are there, unless it also takes a new name.
    if (answer && !request.save && !request.mayBeNew)
        for (const QString& file : *answer)
            if (!QFileInfo(file).isFile())
                throw UnexpectedInteraction(
                    QStringLiteral("%1 takes only existing files, not %2").arg(what, file).toStdString());
    return answer;
}

std::optional<QColor> ScriptedInteraction::colorDialog(QWidget*, QColor, int) {
    return next<Color>(QStringLiteral("colour dialog")).answer;
}

// m_script is declared before m_previous and so exists when it is installed; swapping the members
// would install a null pointer.
ScopedInteraction::ScopedInteraction()
    : m_script(std::make_shared<ScriptedInteraction>()), m_previous(installInteraction(m_script)) {}

// The previous interaction is back before the check, which records a failure without throwing, as
// a destructor needs.
ScopedInteraction::~ScopedInteraction() {
    installInteraction(m_previous);
    const QString left = m_script->pending();
    EXPECT_TRUE(left.isEmpty()) << "expected interactions did not happen: " << left.toStdString();
}

}  // namespace lvtest
