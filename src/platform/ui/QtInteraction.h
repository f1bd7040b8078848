#pragma once
#include "platform/ui/Interaction.h"

namespace platform::ui {

// The interaction of the running program: real Qt windows.
class QtInteraction : public IInteraction {
public:
    MsgResult message(const MessageRequest&) override;
    int runModal(Form&) override;
    QAction* popup(QMenu&, QPoint globalPx) override;
    std::optional<QStringList> fileDialog(const FileRequest&) override;
    std::optional<QColor> colorDialog(QWidget* owner, QColor initial, int flags) override;
};

}  // namespace platform::ui
