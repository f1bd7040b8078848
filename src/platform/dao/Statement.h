#pragma once
// A cached statement in use: binds values, steps, reads columns, and is reset when it goes,
// so no statement is left active when a member returns.
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace dao {

class Connection;

class Statement {
public:
    // busyNumber: the locked-class number a busy file gives for this statement (3197 reads, 3218 writes).
    Statement(Connection& connection, const QString& sql, const QString& source, int busyNumber,
              const QString& object = QString());
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QVariant& value);  // 1-based
    Statement& bindAll(const QVariantList& values, int first = 1);
    // True while there is a row; raises the layer's error for a failure.
    bool step();
    qint64 int64(int column) const;
    QVariant value(int column) const;  // by storage class
    // A text's or a blob's bytes as the file keeps them, without a conversion (a null as
    // none), valid until the next step; false for a number.
    bool bytes(int column, QByteArrayView& out) const;
    sqlite3_stmt* handle() const { return m_stmt; }

    static void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
    static QVariant columnValue(sqlite3_stmt* stmt, int column);

private:
    Connection& m_connection;
    QString m_sql;
    sqlite3_stmt* m_stmt;
    QString m_source;
    QString m_object;
    int m_busyNumber;
};

}  // namespace dao
