#pragma once
// How the template language reads and writes values: numbers in the invariant form, the
// comparison of the If, While, Select and Case tags, the string commands counted in
// characters (code points, so a character outside the basic plane counts once) and the
// format letters of StringFormat.
#include <QString>
#include <optional>

namespace lvengine::EngineValues {

// A number written in the invariant form ("42", "-1.5", " 7 " with blanks around it).
std::optional<double> number(const QString& text);
// A whole number ("12", "-3"); nothing for "1.5" or text.
std::optional<qint64> wholeNumber(const QString& text);
// The shortest exact invariant text of a number: "42", "10.5", never "42.0" or "1e+20".
QString numberText(double value);

// Numeric when both sides are numbers, else text (letter case counting with matchCase):
// below 0, 0 or above 0.
int compare(const QString& a, const QString& b, bool matchCase);

// The characters of a text, counted as code points.
qsizetype length(const QString& text);
// count characters from the first one at the 0-based character index (count < 0: to the end).
QString mid(const QString& text, qsizetype from, qsizetype count = -1);
// The 1-based character position of target in text (letter case counting), 0 when absent.
qsizetype search(const QString& text, const QString& target);

// StringFormat: a number by "0", "#", ",", "." (digit, optional digit, thousands, decimal
// point) or a date and time by yyyy, mm, dd, hh, nn, ss; every other character stands as
// written. Nothing when the expression does not fit the format's kind.
std::optional<QString> format(const QString& expression, const QString& pattern);

}  // namespace lvengine::EngineValues
