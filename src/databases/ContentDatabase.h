#pragma once
// How a Databases row is opened by every window that reads a content database: an SQLite file
// of the project (its name resolved against the project folder, an Access file told apart) or
// an ODBC data source reached without a prompt, its connect text built one value at a time so
// that no value adds attributes of its own. Read-only unless the caller writes. The catalogue
// (tables, queries, fields, the key) is read the same way for both kinds.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace dao {
class Database;
class OdbcDatabase;
}  // namespace dao
namespace lvengine {
class EngineProject;
}

namespace databases {

// The fields of a Databases row that open it; Null read as "".
struct DatabaseRow {
    std::int32_t id = 0;
    QString name;
    std::int32_t type = 0;  // 0 an SQLite file, any other value an ODBC data source
    QString filename, uid, password, dsn;
};

// The row of that Id, sought on the project's scan cursor (index "IndexId"); none when gone.
std::optional<DatabaseRow> FindDatabaseRow(lvengine::EngineProject& project, std::int32_t id);
// "ODBC;UID=...;PWD=...;DSN=...;" with each value set alone (braced where it must be).
QString OdbcConnectText(const QString& uid, const QString& password, const QString& dsn);

struct TableNames {
    QStringList tables;
    QStringList queries;
};

class ContentDatabase {
public:
    ~ContentDatabase();
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    // The file of a Type 0 row is project-resolved; a missing file raises 53 "The database
    // <path> cannot be found", an Access or other file 321. An ODBC source never prompts.
    // Every failure's description has the row's password as "****".
    static std::unique_ptr<ContentDatabase> Open(const DatabaseRow& row, const lvengine::EngineProject& project,
                                                 bool writable = false);

    bool isOdbc() const { return m_odbc != nullptr; }
    // The resolved file (Type 0) or the data source's name.
    QString path() const { return m_path; }
    std::shared_ptr<dao::Database> file() const { return m_file; }
    std::shared_ptr<dao::OdbcDatabase> odbc() const { return m_odbc; }
    const QString& password() const { return m_password; }

    // Tables and queries (views) in the database's order, without the hidden and system
    // tables and names beginning with "~".
    TableNames Tables() const;
    // The fields of a table or query in their order.
    QStringList Fields(const QString& table) const;
    // The first field of the table's primary key; without one the table's first field when
    // asked, else "". "" for a query.
    QString PrimaryKey(const QString& table, bool firstFieldIfNone) const;
    // How many rows of the table have this value in the field (a bound parameter).
    std::int64_t CountRows(const QString& table, const QString& field, const QVariant& value) const;
    // A table of that name (ignoring case).
    bool HasTable(const QString& table) const;
    // A name quoted for the database's statements.
    QString Quoted(const QString& name) const;

    void Close();
    // Hands the open database over to a caller that closes it (a record source); this object
    // no longer holds it.
    std::shared_ptr<dao::Database> takeFile() { return std::exchange(m_file, nullptr); }
    std::shared_ptr<dao::OdbcDatabase> takeOdbc() { return std::exchange(m_odbc, nullptr); }
    // Runs a step and raises its failure with the password masked.
    template <typename F>
    auto masked(F&& step) const -> decltype(step());

private:
    ContentDatabase() = default;
    [[noreturn]] void rethrowMasked() const;

    std::shared_ptr<dao::Database> m_file;
    std::shared_ptr<dao::OdbcDatabase> m_odbc;
    QString m_path;
    QString m_password;
};

template <typename F>
auto ContentDatabase::masked(F&& step) const -> decltype(step()) {
    try {
        return step();
    } catch (...) {
        rethrowMasked();
    }
}

}  // namespace databases
