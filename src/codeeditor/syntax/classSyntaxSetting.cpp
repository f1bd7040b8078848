/*
 * Reads and writes a text format as one line of four fields parted by semicolons, using the same
 * field order both ways so that a stored text can be read back.
 */
#include "codeeditor/syntax/classSyntaxSetting.h"

#include "platform/settings/SettingsText.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"

using platform::settings::SettingsText;
using vellumkit::VellumUtility;

namespace {
constexpr int kErrBadSetting = 64006;
}

void classSyntaxSetting::SetAll(const QString& sFormat) {
    const QString sep = QStringLiteral(";");
    try {
        m_italic = SettingsText::toBool(VellumUtility::Field(sFormat, 1, sep));
        m_bold = SettingsText::toBool(VellumUtility::Field(sFormat, 2, sep));
        m_underline = SettingsText::toBool(VellumUtility::Field(sFormat, 3, sep));
        m_color = SettingsText::toLong(VellumUtility::Field(sFormat, 4, sep));
    } catch (const platform::Error& e) {
        // Keeps the conversion's own description but replaces its number, so callers meet one
        // number for any bad field.
        throw platform::Error(kErrBadSetting, QStringLiteral("classSyntaxSetting.SetAll"), e.description());
    }
}

QString classSyntaxSetting::GetAll() const {
    const auto flag = [](bool set) { return set ? QStringLiteral("-1;") : QStringLiteral("0;"); };
    // The blank stands where a minus sign would: bold alone with colour 255 gives "0;-1;0; 255".
    const QString color = m_color >= 0 ? QStringLiteral(" %1").arg(m_color) : QString::number(m_color);
    return flag(m_italic) + flag(m_bold) + flag(m_underline) + color;
}
