#pragma once
// The content databases of one run: one connection per Databases row, opened on first use
// and closed with the run, to an SQLite file (Type 0) or an ODBC data source (Type 1), both
// read the same way. Table and field names are quoted identifiers, key values bound
// parameters; a table text beginning with "select" is the author's statement.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <memory>
#include <vector>

namespace lvengine {

class EngineContentSource;
class EngineProject;

class EngineContentData {
public:
    // Rows read at once: field names as the database gives them, values per row.
    struct Rows {
        QStringList names;
        QHash<QString, int> columns;  // lower-cased name (brackets dropped) -> column
        std::vector<QVariantList> values;
        // The column of a field name, -1 when the rows have none.
        int column(const QString& field) const;
        // The value as publishing writes it (see text() below); each column is converted
        // once, at its first use, since a loop writes the same rows again for every page.
        const QString& text(std::size_t row, int column) const;

    private:
        mutable std::vector<QStringList> m_texts;  // by column, empty until used
    };
    enum class Order { First, Next, Previous, Last };

    explicit EngineContentData(EngineProject& project);
    ~EngineContentData();

    // Every row of a table, view, stored query or select text, read once per run. Failures
    // raise with texts that carry no password: the row's password reads "****".
    std::shared_ptr<const Rows> rows(const QString& database, const QString& table);
    // The field of the row whose keyField (default: the primary key, else the first column)
    // equals keyValue; nothing when no row matches.
    std::optional<QVariant> lookup(const QString& database, const QString& table, const QString& field,
                                   const QString& keyField, const QString& keyValue);
    // The field of the first, next (after keyValue), previous or last row by keyField.
    std::optional<QVariant> ordered(const QString& database, const QString& table, const QString& field,
                                    const QString& keyField, const QString& keyValue, Order order);

    // The field names of a table, view or stored query in the order the database gives
    // them; no row is read. A missing database file raises 53.
    QStringList fields(const QString& database, const QString& table);
    // The number of rows of a table, view, stored query or select text.
    std::size_t count(const QString& database, const QString& table);
    // The Target and Replacement texts of a search-and-replace table (Id, Target,
    // Replacement), in Id order; empty Targets left out.
    std::vector<std::pair<QString, QString>> replacements(const QString& database, const QString& table);
    // Runs the author's statement on a read-write connection opened for this call alone and
    // closed at once; the rows of that database read so far are read again when next used.
    // The project database itself is never written.
    void execute(const QString& database, const QString& sql);

    // A field value as publishing writes it: Null "", numbers invariant, dates
    // "yyyy-MM-dd[ HH:mm:ss]".
    static QString text(const QVariant& value);
    // "[Unit Price]" -> "Unit Price".
    static QString bare(const QString& field);
    // The file of a Type 0 database exists, can be read and is an SQLite database (an
    // Access file is told apart); else raises 53, 75 or 321 naming the database.
    static void CheckContentFile(const QString& database, const QString& file);

private:
    struct Connection {
        std::unique_ptr<EngineContentSource> source;
        QString password;
        // The default key of each table looked up so far.
        std::map<QString, QString> keys;
    };
    // The Databases row of that name, as it opens.
    struct Row {
        int type = 0;
        QString dsn, uid, password, filename;
    };
    Row row(const QString& database);
    QString fileOf(const QString& database, QString file) const;
    Connection& open(const QString& database);
    std::unique_ptr<EngineContentSource> openFile(const QString& database, QString file);
    QString from(const Connection& c, const QString& table) const;
    QString keyOf(Connection& c, const QString& table, const QString& keyField);
    std::optional<QVariant> first(Connection& c, const QString& sql, const QVariantList& params);
    [[noreturn]] void fail(const QString& password, const QString& database, const std::exception_ptr& e) const;

    EngineProject& m_project;
    std::map<QString, Connection> m_connections;
    std::map<std::pair<QString, QString>, std::shared_ptr<const Rows>> m_rows;
};

}  // namespace lvengine
