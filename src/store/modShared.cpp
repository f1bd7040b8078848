#include "store/modShared.h"

#include "platform/system/Help.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"

#include <exception>

namespace modShared {

void ShowErrorBox(const QString& sText) {
    QString text = sText;
    if (text.isEmpty() && std::current_exception())
        text = platform::errorFromException(std::current_exception()).description();
    platform::ui::MsgBox(QStringLiteral("An error occurred. Please contact your vendor and report this message.\r\n"
                                        "This is the message:\r\n") +
                             text,
                         platform::ui::mb::Exclamation, QStringLiteral("Lumivarde Error"));
}

platform::ui::MsgResult ShowOperationError(const QString& sSentence, const QString& sDescription, int iStyle) {
    return platform::ui::MsgBox(sSentence + QStringLiteral("\r\n") + sDescription, iStyle,
                                platform::ui::ProductTitle());
}

void ShowHelp(std::int32_t lContextId, QWidget* owner) {
    platform::tryStep([&] {
        vellumkit::VellumUtility::ShowHelpFile(lContextId, platform::Paths::ProgramFolder() + QStringLiteral("/lumivarde.hlp"),
                                               owner, platform::Help::kContext, QString());
    });
}

bool IsInStringArray(const QString& sText, const QStringList& sArray, std::int32_t lCount) {
    const std::int32_t last = std::min<std::int32_t>(lCount, static_cast<std::int32_t>(sArray.size()));
    for (std::int32_t i = 0; i < last; ++i)
        if (sArray[i] == sText) return true;
    return false;
}

}  // namespace modShared
