#pragma once
// Jet's SQL dialect turned into SQLite's, token by token: literals, [identifiers] and comments
// are recognised, so no rule fires inside them.
#include <QString>

namespace dao {

class JetSql {
public:
    static QString Translate(const QString& jet);
};

// A text as an SQL literal, "'" doubled, where a bound parameter cannot be used.
QString SqlText(const QString& text);
// A name as an SQLite identifier.
QString QuoteName(const QString& name);

}  // namespace dao
