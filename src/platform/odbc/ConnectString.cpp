/*
 * Turns connect string text into an ordered list of keys and plain values, and back. Parse takes
 * off braces and undoes doubled "}", so m_elements holds values as the user means them; ToString
 * puts the quoting back through quoted. Lookups go through indexOf, which Parse and Set also use
 * to keep one element per key. Masked works on free text and shares just the quoting rule.
 */
#include "platform/odbc/ConnectString.h"

namespace odbc {

namespace {

bool needsBraces(const QString& value) {
    // front() and back() below need at least one character.
    if (value.isEmpty()) return false;
    return value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}')) ||
           value.contains(QLatin1Char('=')) || value.front().isSpace() || value.back().isSpace();
}

QString quoted(const QString& value) {
    if (!needsBraces(value)) return value;
    QString inner = value;
    // Parse ends a braced value at a single "}", so this is the one character to double: a}b;c
    // becomes {a}}b;c}.
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

}  // namespace

QString ConnectString::Masked(QString text, const QString& secret) {
    // An empty search text would match at every position and scatter asterisks through the text.
    if (secret.isEmpty()) return text;
    // The longest form goes first. With the secret p;q replaced bare first, {p;q} would end as
    // {****}; with x} bare first, x}} would leave a stray "}".
    text.replace(quoted(secret), QStringLiteral("****"));
    text.replace(QString(secret).replace(QLatin1Char('}'), QStringLiteral("}}")), QStringLiteral("****"));
    text.replace(secret, QStringLiteral("****"));
    return text;
}

ConnectString ConnectString::Parse(const QString& text) {
    ConnectString out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Key: up to "=" or the end of the element.
        const qsizetype keyStart = i;
        while (i < n && text[i] != QLatin1Char('=') && text[i] != QLatin1Char(';')) ++i;
        const QString key = text.mid(keyStart, i - keyStart).trimmed();
        if (i >= n || text[i] == QLatin1Char(';')) {
            // At the end of the text this leaves i at n + 1, which still ends the loop.
            ++i;  // an element without "=" ("ODBC") carries nothing
            continue;
        }
        ++i;  // "="
        QString value;
        if (i < n && text[i] == QLatin1Char('{')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('}')) {
                    // A doubled brace is one literal "}" and the value goes on: {a}}b} reads as
                    // a}b. Without a closing brace the value runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != QLatin1Char(';')) ++i;  // anything after the closing brace
        } else {
            const qsizetype valueStart = i;
            while (i < n && text[i] != QLatin1Char(';')) ++i;
            value = text.mid(valueStart, i - valueStart);
        }
        ++i;  // ";"
        if (!key.isEmpty() && out.indexOf(key) < 0) out.m_elements.emplace_back(key, value);
    }
    return out;
}

QString ConnectString::ToString(bool withOdbcPrefix) const {
    QString out = withOdbcPrefix ? QStringLiteral("ODBC;") : QString();
    for (const auto& [key, value] : m_elements) out += key + QLatin1Char('=') + quoted(value) + QLatin1Char(';');
    return out;
}

int ConnectString::indexOf(const QString& key) const {
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].first.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QString ConnectString::Value(const QString& key) const {
    const int i = indexOf(key);
    // An absent key and an empty value look alike here; Contains tells them apart.
    return i < 0 ? QString() : m_elements[static_cast<size_t>(i)].second;
}

bool ConnectString::Contains(const QString& key) const { return indexOf(key) >= 0; }

// A replaced element keeps its place and the spelling its key had before.
void ConnectString::Set(const QString& key, const QString& value) {
    const int i = indexOf(key);
    if (i < 0)
        m_elements.emplace_back(key, value);
    else
        m_elements[static_cast<size_t>(i)].second = value;
}

QStringList ConnectString::Keys() const {
    QStringList keys;
    for (const auto& element : m_elements) keys << element.first;
    return keys;
}

}  // namespace odbc
