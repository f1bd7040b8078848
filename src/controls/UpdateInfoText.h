#pragma once
// Reading the update server's information files: CR LF separated lines, a flag line,
// month/day/year dates.
#include <QDate>
#include <QString>

namespace UpdateInfoText {

// Line n (from 1); "" when the text has fewer lines.
QString Line(const QString& text, int n);
// The text after its n-th line break; "" when it has fewer.
QString After(const QString& text, int breaks);
// "True", "False" (any case) or a number, non-zero being true; anything else is false.
bool ReadFlag(const QString& line);
// month/day/year, each part cut to its integer part (not a number counts 0), months and
// days beyond their range carrying into the next month or year, a two-digit year read as
// 2000-2029 or 1930-1999; the date before for an empty line.
QDate ReadDate(const QString& line, const QDate& before);

}  // namespace UpdateInfoText
