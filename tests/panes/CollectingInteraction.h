#pragma once
// Message boxes answered from a queue and kept for the caller: questions take the next answer
// (No when none is queued), Retry/Cancel boxes Cancel, other boxes OK. Used where two runs race
// and the boxes' order is not fixed.
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"

#include <QStringList>
#include <deque>

namespace lvtest {

class CollectingInteraction : public platform::ui::IInteraction {
public:
    std::deque<platform::ui::MsgResult> answers;
    QStringList shown;

    platform::ui::MsgResult message(const platform::ui::MessageRequest& r) override {
        shown << r.text;
        const int buttons = r.style & 7;
        if (buttons == platform::ui::mb::YesNo || buttons == platform::ui::mb::YesNoCancel) {
            if (answers.empty()) return platform::ui::No;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        }
        if (buttons == platform::ui::mb::RetryCancel || buttons == platform::ui::mb::OKCancel) return platform::ui::Cancel;
        return platform::ui::OK;
    }
    QStringList modals;
    int runModal(platform::ui::Form& form) override {
        modals << form.objectName();
        return 0;
    }
    QAction* popup(QMenu&, QPoint) override { return nullptr; }
    std::optional<QStringList> fileDialog(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(QWidget*, QColor, int) override { return std::nullopt; }
    // Everything shown since the last call, joined by tabs, line breaks written "\n".
    QString take() {
        QString all = shown.join(QLatin1Char('\t'));
        shown.clear();
        return all.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    }
};

}  // namespace lvtest
