/*
 * Cuts CR LF text into lines and reads flags and dates from them; absent lines give empty text and
 * unreadable numbers count as 0.
 */
#include "controls/UpdateInfoText.h"

#include "platform/settings/SettingsText.h"
#include "platform/vellumkit/VellumUtility.h"

#include <cmath>

namespace UpdateInfoText {

namespace {
const QString kBreak = QStringLiteral("\r\n");
using platform::settings::SettingsText;
}  // namespace

QString Line(const QString& text, int n) { return vellumkit::VellumUtility::Field(text, n, kBreak); }

QString After(const QString& text, int breaks) {
    qsizetype pos = 0;
    for (int i = 0; i < breaks; ++i) {
        const qsizetype at = text.indexOf(kBreak, pos);
        if (at < 0) return QString();
        pos = at + kBreak.size();
    }
    return text.mid(pos);
}

bool ReadFlag(const QString& line) {
    const QString t = line.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return SettingsText::leadingNumber(t) != 0.0;
}

QDate ReadDate(const QString& line, const QDate& before) {
    if (line.isEmpty()) return before;
    const QStringList parts = line.split('/');
    // A missing part counts 0, so "5/10" has year 0 and lands in 2000.
    auto part = [&](int i) { return i < parts.size() ? static_cast<int>(std::trunc(SettingsText::leadingNumber(parts.at(i)))) : 0; };
    const int month = part(0), day = part(1);
    int year = part(2);
    // A two-digit year reads as the system reads one: 0 to 29 in this century, 30 to 99 in the last.
    if (year >= 0 && year <= 29) year += 2000;
    else if (year >= 30 && year <= 99) year += 1900;
    // Starting from 1 January lets the excess carry: 13/32/24 goes 12 months on to 1 January 2025,
    // then 31 days on to 1 February 2025. Month 0 gives December of the year before.
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

}  // namespace UpdateInfoText
