#include "platform/system/DateText.h"

#include <QRegularExpression>

namespace platform {

namespace {

// Two-digit years are widened to four, as the general form shows them.
QString shortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The long time without its time-zone tokens.
QString longTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(zone);
    return format.trimmed();
}

}  // namespace

QString DateText::GeneralDateText(const QDateTime& dt, const QLocale& locale) {
    const QString date = locale.toString(dt.date(), shortDateFormat(locale));
    if (dt.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + locale.toString(dt.time(), longTimeFormat(locale));
}

}  // namespace platform
