#pragma once
// The interaction seam for tests: every box, modal window, pop-up menu and common dialog
// must be expected, in order; anything else fails the test at once instead of blocking.
#include "platform/ui/Interaction.h"

#include <QPoint>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <variant>

namespace lvtest {

class UnexpectedInteraction : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedInteraction : public platform::ui::IInteraction {
public:
    using ModalScript = std::function<void(platform::ui::Form&)>;

    ScriptedInteraction& expectMessage(const QString& textContains, platform::ui::MsgResult answer = platform::ui::OK);
    // The script drives the unshown form; ending without closing it counts as the close box.
    ScriptedInteraction& expectModal(const QString& formName, ModalScript script = nullptr);
    // Triggers the named action before returning; an empty name dismisses the menu.
    ScriptedInteraction& expectPopup(const QString& menuName, const QString& actionName);
    ScriptedInteraction& expectFile(std::optional<QStringList> answer);
    ScriptedInteraction& expectColor(std::optional<QColor> answer);

    // Left-over expectations, as a readable list ("" when all were met).
    QString pending() const;
    // Every message shown so far, title and text.
    const QList<platform::ui::MessageRequest>& messages() const { return m_messages; }
    // Every file dialog asked for so far.
    const QList<platform::ui::FileRequest>& fileRequests() const { return m_files; }
    // Where each pop-up menu was asked to open, in screen pixels.
    const QList<QPoint>& popupPoints() const { return m_popupPoints; }

    platform::ui::MsgResult message(const platform::ui::MessageRequest&) override;
    int runModal(platform::ui::Form&) override;
    QAction* popup(QMenu&, QPoint globalPx) override;
    std::optional<QStringList> fileDialog(const platform::ui::FileRequest&) override;
    std::optional<QColor> colorDialog(QWidget* owner, QColor initial, int flags) override;

private:
    struct Message { QString contains; platform::ui::MsgResult answer; };
    struct Modal { QString form; ModalScript script; };
    struct Popup { QString menu; QString action; };
    struct File { std::optional<QStringList> answer; };
    struct Color { std::optional<QColor> answer; };
    using Step = std::variant<Message, Modal, Popup, File, Color>;

    template <typename T>
    T next(const QString& what);

    std::deque<Step> m_steps;
    QList<platform::ui::MessageRequest> m_messages;
    QList<platform::ui::FileRequest> m_files;
    QList<QPoint> m_popupPoints;
};

// Installs a scripted interaction for one scope; on leaving it fails the test
// when expectations are left over, and restores the previous interaction.
class ScopedInteraction {
public:
    ScopedInteraction();
    ~ScopedInteraction();
    ScriptedInteraction* operator->() { return m_script.get(); }
    ScriptedInteraction& script() { return *m_script; }

private:
    std::shared_ptr<ScriptedInteraction> m_script;
    std::shared_ptr<platform::ui::IInteraction> m_previous;
};

}  // namespace lvtest
