/*
 * Message boxes, help display, a grid header setter and a bounded list search for use by any
 * window. ShowHelp is a shorthand that goes through ShowHelpTopic, where the check for installed
 * help sits. Apart from the global flag bGaugeShown, nothing here is kept between calls.
 */
#include "store/modShared.h"
#include "store/GaugeState.h"

#include "platform/automation/IDispatchById.h"
#include "platform/system/Help.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"

#include <exception>

namespace modShared {

void ShowErrorBox(const QString& sText) {
    QString text = sText;
    // current_exception() is set only while a catch block is running, so an empty text is filled
    // in only for callers inside one; elsewhere the box shows its fixed sentences alone.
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

void ShowHelpTopic(const QString& sHelpFile, int iCommand, std::int32_t lContextId, const QString& sKey,
                   QWidget* owner) {
    const QString file = platform::Paths::ProgramFolder() + QLatin1Char('/') + sHelpFile;
    if (!platform::Help::HasPageSet(file)) {
        platform::ui::MsgBox(QStringLiteral("The help files cannot be found. They belong in the folder ") +
                                 platform::Help::PageSetFolder(file) + QStringLiteral("."),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
        return;
    }
    // Past the check above, a failure to open the help is passed over without a message.
    platform::tryStep([&] { vellumkit::VellumUtility::ShowHelpFile(lContextId, file, owner, iCommand, sKey); });
}

void ShowHelp(std::int32_t lContextId, QWidget* owner) {
    ShowHelpTopic(QStringLiteral("lumivarde.hlp"), platform::Help::kContext, lContextId, QString(), owner);
}

void SetSpreadColumnsValue(automation::IDispatchById& grid, std::int32_t lValue) {
    constexpr std::int32_t kCol = 22, kMaxCols = 67, kRow = 102, kColumnHeader = 168;
    auto put = [&](std::int32_t id, std::int32_t value) {
        std::vector<automation::Variant> args{value};
        grid.invoke(id, automation::Invoke::Put, args);
    };
    // Row 0 is made current before the loop, because the header property is put for whichever
    // column was made current just before it. With 3 columns the loop makes 6 puts, column then
    // value.
    platform::tryStep([&] { put(kRow, 0); });
    std::int32_t columns = 0;
    try {
        std::vector<automation::Variant> none;
        columns = automation::toInt32(grid.invoke(kMaxCols, automation::Invoke::Get, none));
    } catch (const std::exception&) {
        return;
    }
    for (std::int32_t col = 1; col <= columns; ++col) {
        platform::tryStep([&] { put(kCol, col); });
        platform::tryStep([&] { put(kColumnHeader, lValue); });
    }
}

bool IsInStringArray(const QString& sText, const QStringList& sArray, std::int32_t lCount) {
    // The smaller of the two counts bounds the loop: lCount 5 on a list of 3 tests positions 0 to
    // 2, and a zero or negative lCount tests nothing.
    const std::int32_t last = std::min<std::int32_t>(lCount, static_cast<std::int32_t>(sArray.size()));
    for (std::int32_t i = 0; i < last; ++i)
        if (sArray[i] == sText) return true;
    return false;
}

}  // namespace modShared

bool bGaugeShown = false;
