#pragma once
// A data source "LumivardeTest" of the SQLite ODBC driver on a temporary database, defined in
// a temporary odbc.ini and odbcinst.ini; the machine's own ODBC set-up is never read.
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>

namespace lvtest {

class OdbcFixture {
public:
    OdbcFixture() {
        write(QStringLiteral("odbcinst.ini"),
              QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\n").arg(QStringLiteral(LV_SQLITE_ODBC_DRIVER)));
        // The source is a user source; the system list (odbc.ini beside odbcinst.ini) stays empty,
        // so each source is listed once.
        write(QStringLiteral("user-odbc.ini"),
              QStringLiteral("[LumivardeTest]\nDescription=Lumivarde test source\nDriver=SQLite3\nDatabase=%1\n")
                  .arg(databasePath()));
        setenv("ODBCSYSINI", m_dir.path().toUtf8().constData(), 1);
        setenv("ODBCINI", m_dir.filePath(QStringLiteral("user-odbc.ini")).toUtf8().constData(), 1);
    }
    ~OdbcFixture() {
        unsetenv("ODBCINI");
        unsetenv("ODBCSYSINI");
    }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("content.db")); }
    QString folder() const { return m_dir.path(); }
    // One more user source of the driver on the database file.
    void addSource(const QString& name, const QString& database) {
        QFile file(m_dir.filePath(QStringLiteral("user-odbc.ini")));
        if (file.open(QIODevice::Append))
            QTextStream(&file) << QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n").arg(name, database);
    }

private:
    void write(const QString& name, const QString& text) {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly)) QTextStream(&file) << text;
    }
    QTemporaryDir m_dir;
};

}  // namespace lvtest
