/*
 * Reads the texts of the template language as numbers or dates and writes them back as texts.
 * format chooses between formatDate and formatNumber by looking at the pattern, and gives nothing
 * when the expression does not parse as that kind. The character commands work on UTF-16 storage
 * but count surrogate pairs as one, with a direct path for texts that hold no surrogates. The
 * functions keep no state, so they can be called in any order.
 */
#include "platform/engine/EngineValues.h"

#include <QDateTime>
#include <QLocale>
#include <QStringView>
#include <cmath>

namespace lvengine::EngineValues {
namespace {

bool hasSurrogates(const QString& text) {
    for (const QChar c : text)
        if (c.isSurrogate()) return true;
    return false;
}

// The UTF-16 index of the character at the 0-based character index (the text's size past it).
qsizetype unitIndex(const QString& text, qsizetype character) {
    // A high surrogate followed by a low one advances two units; an unpaired surrogate counts as
    // one character, the same rule as in length.
    qsizetype i = 0;
    for (qsizetype n = 0; n < character && i < text.size(); ++n)
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    return i;
}

// The forms are tried in turn and must match the whole trimmed text. A time alone gets the date
// 1899-12-30, so date letters in the pattern still have a value to write.
std::optional<QDateTime> dateTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    for (const char* f : {"HH:mm:ss", "HH:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(f));
        if (time.isValid()) return QDateTime(QDate(1899, 12, 30), time);
    }
    return std::nullopt;
}

// One token anywhere, in either letter case, makes the whole pattern a date pattern; "0" and "#"
// in it are then copied as they stand.
bool isDatePattern(const QString& p) {
    for (const char* token : {"yyyy", "mm", "dd", "hh", "nn", "ss"})
        if (p.contains(QLatin1String(token), Qt::CaseInsensitive)) return true;
    return false;
}

// Scans the pattern from left to right and copies what is no token. "mm" is the month and "nn" the
// minute: "dd.mm.yyyy hh:nn" gives "05.03.2024 14:07" for 5 March 2024, 14:07.
QString formatDate(const QDateTime& d, const QString& p) {
    QString out;
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (qsizetype i = 0; i < p.size();) {
        const QStringView rest = QStringView(p).mid(i);
        if (rest.startsWith(QLatin1String("yyyy"), Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(d.date().year(), 4, 10, QLatin1Char('0'));
            i += 4;
            continue;
        }
        struct Token {
            const char* text;
            int value;
        } const tokens[] = {{"mm", d.date().month()}, {"dd", d.date().day()}, {"hh", d.time().hour()},
                            {"nn", d.time().minute()}, {"ss", d.time().second()}};
        bool matched = false;
        for (const Token& t : tokens)
            if (rest.startsWith(QLatin1String(t.text), Qt::CaseInsensitive)) {
                out += two(t.value);
                i += 2;
                matched = true;
                break;
            }
        if (!matched) out += p[i++];
    }
    return out;
}

// Splits the pattern into prefix, digit region and suffix. For 1234.5 and "$#,##0.00" the prefix
// is "$", the digits are "1234.50", grouping makes "1,234.50", and the result is "$1,234.50"; a
// negative value puts the minus before the prefix.
QString formatNumber(double v, const QString& p) {
    const auto isDigit = [](QChar c) { return c == u'0' || c == u'#'; };
    const auto isPart = [&](QChar c) { return isDigit(c) || c == u',' || c == u'.'; };
    qsizetype first = 0;
    while (first < p.size() && !isDigit(p[first])) ++first;
    while (first > 0 && isPart(p[first - 1])) --first;
    qsizetype last = first;
    while (last < p.size() && isPart(p[last])) ++last;
    const QString prefix = p.left(first), suffix = p.mid(last), region = p.mid(first, last - first);
    const qsizetype dot = region.indexOf(u'.');
    const QString intPattern = dot < 0 ? region : region.left(dot);
    const QString decPattern = dot < 0 ? QString() : region.mid(dot + 1);
    const bool grouping = intPattern.contains(u',');
    const int minInt = int(intPattern.count(u'0'));
    const int minDec = int(decPattern.count(u'0'));
    const int maxDec = minDec + int(decPattern.count(u'#'));
    // Rounds to the most decimals allowed; the zeros that only "#" asked for are dropped below, so
    // 1.5 with "0.0##" goes from "1.500" to "1.5".
    const QString digits = QString::number(std::fabs(v), 'f', maxDec);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    QString decimals = point < 0 ? QString() : digits.mid(point + 1);
    while (decimals.size() > minDec && decimals.endsWith(u'0')) decimals.chop(1);
    // Without a "0" before the point a zero whole part vanishes: 0.5 with "#.00" gives ".50".
    if (whole == u"0" && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(u'0');
    // Grouping follows the padding, so 7 with "0,000" becomes "0007" and then "0,007".
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    QString out = decimals.isEmpty() ? whole : whole + u'.' + decimals;
    // A value rounded to zero loses its sign: -0.001 with "0.00" gives "0.00".
    const bool zero = std::all_of(out.begin(), out.end(), [](QChar c) { return c == u'0' || c == u'.' || c == u','; });
    return (v < 0 && !zero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

}  // namespace

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double d = QStringView(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 n = QStringView(text).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString numberText(double value) {
    if (value == 0) return QStringLiteral("0");  // also -0
    // Below 2^53 a whole double converts to qint64 exactly; the 'f' form below keeps larger values
    // free of an exponent.
    if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value)) return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// "10" is above "9" as a number, but "10" against "9a" compares as text and is below it. Blanks
// are trimmed only for the numeric reading.
int compare(const QString& a, const QString& b, bool matchCase) {
    bool na = false, nb = false;
    const double da = QStringView(a).trimmed().toDouble(&na);
    const double db = na ? QStringView(b).trimmed().toDouble(&nb) : 0;
    if (na && nb) return da < db ? -1 : da > db ? 1 : 0;
    return a.compare(b, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

qsizetype length(const QString& text) {
    if (!hasSurrogates(text)) return text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1)
        ++n;
    return n;
}

QString mid(const QString& text, qsizetype from, qsizetype count) {
    if (!hasSurrogates(text)) return text.mid(from, count);
    const qsizetype start = unitIndex(text, from);
    if (count < 0) return text.mid(start);
    // unitIndex counts from the start of the text it gets, so the end is measured in the remainder
    // and added to start.
    const qsizetype end = start + unitIndex(text.mid(start), count);
    return text.mid(start, end - start);
}

qsizetype search(const QString& text, const QString& target) {
    const qsizetype at = text.indexOf(target, 0, Qt::CaseSensitive);
    if (at < 0) return 0;
    // indexOf gives a UTF-16 index; counting the characters before it makes the position fit mid
    // and length.
    return length(text.left(at)) + 1;
}

std::optional<QString> format(const QString& expression, const QString& pattern) {
    if (isDatePattern(pattern)) {
        const auto d = dateTime(expression);
        if (!d) return std::nullopt;
        return formatDate(*d, pattern);
    }
    // A pattern without digit places is returned unchanged, whatever the expression holds.
    if (!pattern.contains(u'0') && !pattern.contains(u'#')) return pattern;
    const auto n = number(expression);
    if (!n) return std::nullopt;
    return formatNumber(*n, pattern);
}

}  // namespace lvengine::EngineValues
