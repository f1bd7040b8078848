#pragma once
// The general date-time text under the user's regional settings: the short date, a blank
// and the long time; the date alone at midnight.
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {

class DateText {
public:
    static QString GeneralDateText(const QDateTime& dt, const QLocale& locale = QLocale::system());
};

}  // namespace platform
