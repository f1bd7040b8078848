#pragma once
// An ODBC connect string as a list of "KEY=value" elements. Keys compare without regard to
// case and keep their spelling; a value in braces may hold ";" and "=" ("}" doubled inside).
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace odbc {

class ConnectString {
public:
    ConnectString() = default;

    // Reads the elements of a connect string. DAO's "ODBC;" prefix and elements without "="
    // are skipped; of repeated keys the first is kept; a value keeps every "=" it holds.
    static ConnectString Parse(const QString& text);

    // "KEY=value;" for each element, with "ODBC;" in front when asked. A value holding ";",
    // "{", "}", "=" or blanks at its ends goes in braces.
    QString ToString(bool withOdbcPrefix = false) const;

    // The value of the key ("" when absent).
    QString Value(const QString& key) const;
    bool Contains(const QString& key) const;
    // The keys in their order, spelt as given.
    QStringList Keys() const;
    // Replaces the value of the key, or appends the element.
    void Set(const QString& key, const QString& value);

    // The text with every occurrence of the secret, also as a connect string writes it (in
    // braces, "}" doubled), as "****".
    static QString Masked(QString text, const QString& secret);

private:
    int indexOf(const QString& key) const;

    std::vector<std::pair<QString, QString>> m_elements;
};

}  // namespace odbc
