/*
 * Reads a table, view or SQL text over ODBC in one of two ways, chosen by whether m_keyFields is
 * filled. With a key, m_keys holds the keys, and the place of a key there is the row number that
 * Rows, UpdateRow and DeleteRow turn into a WHERE clause; without one, m_records holds whole
 * records and writes are refused. describe() must run before read(), since it finds the fields and
 * the key that read() depends on. Nothing may be read or written after Close() has let m_db go.
 */
#include "platform/grid/OdbcRecordSource.h"

#include "platform/dao/OdbcDatabase.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/ui/Error.h"

#include <QSet>

#include <algorithm>

namespace platform::grid {

namespace {
const QString kSource = QStringLiteral("DataControl");

// Expects a fetched row; a value's place in the list is its column number, which m_keyFields
// relies on later.
QVariantList fetchRow(odbc::OdbcStatement& st) {
    QVariantList values;
    values.reserve(st.ColumnCount());
    for (int c = 0; c < st.ColumnCount(); ++c) values << st.Value(c);
    return values;
}
}  // namespace

OdbcRecordSource::OdbcRecordSource(std::shared_ptr<dao::OdbcDatabase> db, const QString& name) : m_db(std::move(db)) {
    odbc::OdbcConnection& connection = m_db->connection();
    // Only a table or view the source lists is opened, so no name is ever taken as SQL.
    bool listed = false, table = false;
    for (const odbc::CatalogTable& t : odbc::TablesAndViews(connection))
        if (t.name == name) {
            listed = true;
            table = !t.view;
        }
    if (!listed)
        throw Error(3078, kSource,
                    QStringLiteral("The database engine cannot find the input table or query '") + name + QStringLiteral("'."));
    m_table = connection.Quoted(name);
    if (table) {
        // A driver without the catalogue function gives no key: the table is read-only.
        odbc::OdbcStatement keys(connection);
        if (tryStep([&] { keys.PrimaryKeys(name); }))
            while (keys.Fetch()) {
                // Some ODBC drivers give up a row's columns only in rising order, so the three
                // before the column name are read and dropped.
                for (int c = 0; c < 3; ++c) keys.Value(c);
                m_keyNames << keys.Value(3).toString();
            }
    }
    describe();
    m_updatable = !m_keyFields.empty() && !connection.ReadOnlySource();
    // Both key lists end up empty together, for instance when the result lacks a key field.
    if (m_keyFields.empty()) m_keyNames.clear();
    read();
}

// No key names are set here, so m_keyFields stays empty and m_updatable false. The text runs
// twice, once in describe() for its columns and once in read() for its records.
std::unique_ptr<OdbcRecordSource> OdbcRecordSource::ForStatement(std::shared_ptr<dao::OdbcDatabase> db, const QString& sql) {
    std::unique_ptr<OdbcRecordSource> source(new OdbcRecordSource);
    source->m_db = std::move(db);
    source->m_statement = sql;
    source->describe();
    if (source->m_names.isEmpty())
        throw Error(3219, kSource, QStringLiteral("Invalid operation: the statement returns no records."));
    source->read();
    return source;
}

QString OdbcRecordSource::selectAll() const {
    return m_statement.isEmpty() ? QStringLiteral("SELECT * FROM ") + m_table : m_statement;
}

void OdbcRecordSource::describe() {
    undone([&] {
        odbc::OdbcStatement st(m_db->connection());
        st.SetMaxRows(1);
        st.Prepare(selectAll());
        st.Execute();
        for (int c = 0; c < st.ColumnCount(); ++c) {
            m_names << st.ColumnName(c);
            m_autoIncrement << st.AutoIncrement(c);
        }
        // With key A, B and a result that shows A at place 0 but not B, m_keyFields goes from {0}
        // back to empty, as A alone could match several records.
        for (const QString& key : m_keyNames) {
            const auto field = m_names.indexOf(key);
            if (field < 0) {
                // A key the result does not show: the records cannot be told apart.
                m_keyFields.clear();
                return;
            }
            m_keyFields.push_back(int(field));
        }
    });
}

void OdbcRecordSource::read() {
    undone([&] {
        m_keys.clear();
        m_records.clear();
        // A statement of its own each time, ended before the call returns: an open result would
        // keep other users of the database waiting.
        odbc::OdbcStatement st(m_db->connection());
        if (m_keyFields.empty()) {
            st.Prepare(selectAll());
            st.Execute();
            while (st.Fetch()) m_records.push_back(fetchRow(st));
            return;
        }
        QStringList columns;
        for (const QString& key : m_keyNames) columns << m_db->connection().Quoted(key);
        const QString list = columns.join(QStringLiteral(", "));
        // Both %1 take the same list: keys A and B of T give SELECT A, B FROM T ORDER BY A, B,
        // quotes left out. One arg call fills all the markers, so a percent sign in a name is not
        // taken for one.
        st.Prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(list, m_table));
        st.Execute();
        while (st.Fetch()) m_keys.push_back(fetchRow(st));
    });
}

void OdbcRecordSource::undone(const std::function<void()>& step) {
    // An SQL text may change data: whatever it changes is rolled back once it is read.
    if (m_statement.isEmpty()) step();
    else m_db->connection().RolledBack(step);
}

int OdbcRecordSource::RecordCount() { return int(m_keyFields.empty() ? m_records.size() : m_keys.size()); }

// The separator keeps (a, bc) apart from (ab, c), and the mark for Null keeps it apart from an
// empty text.
QString OdbcRecordSource::keyText(const QVariantList& key) {
    QStringList parts;
    for (const QVariant& v : key) parts << (v.isNull() ? QStringLiteral("\x01") : v.toString());
    return parts.join(QChar(0x1f));
}

// Appends to params, so a caller must add the values of earlier markers first; row must be a valid
// place in m_keys.
QString OdbcRecordSource::keyCondition(int row, QVariantList& params) const {
    QStringList terms;
    for (qsizetype k = 0; k < m_keyNames.size(); ++k) {
        terms << m_db->connection().Quoted(m_keyNames[k]) + QStringLiteral(" = ?");
        params << m_keys[size_t(row)][k];
    }
    return terms.join(QStringLiteral(" AND "));
}

QList<QVariantList> OdbcRecordSource::Rows(int first, int count) {
    QList<QVariantList> rows;
    const int total = RecordCount();
    // With 120 records, first 100 and count 50, last is min(120, 150) = 120 and 20 records are
    // returned.
    const int last = std::min(total, first + count);
    if (m_keyFields.empty()) {
        for (int r = first; r < last; ++r) rows << m_records[size_t(r)];
        return rows;
    }
    // An empty range would leave WHERE without a condition.
    if (first >= last) return rows;
    QStringList alternatives;
    QVariantList params;
    for (int r = first; r < last; ++r) alternatives << u'(' + keyCondition(r, params) + u')';
    odbc::OdbcStatement st(m_db->connection());
    st.Prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_table, alternatives.join(QStringLiteral(" OR "))));
    st.Execute(params);
    // The query has no ORDER BY, so records are matched to rows by key: for keys 3, 5, 8 and an
    // answer of 8, 3, the list is record 3, nulls, record 8.
    QHash<QString, QVariantList> byKey;
    while (st.Fetch()) {
        QVariantList values = fetchRow(st);
        QVariantList key;
        for (int field : m_keyFields) key << values[field];
        byKey.insert(keyText(key), std::move(values));
    }
    // A record another user deleted meanwhile shows empty.
    for (int r = first; r < last; ++r)
        rows << byKey.value(keyText(m_keys[size_t(r)]), QVariantList(m_names.size()));
    return rows;
}

void OdbcRecordSource::UpdateRow(int row, const std::map<int, QVariant>& values) {
    if (!m_updatable) throw Error(3027, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    if (row < 0 || row >= RecordCount()) throw Error(3021, kSource, QStringLiteral("No current record."));
    if (values.empty()) return;
    QStringList assignments;
    QVariantList params;
    for (const auto& [field, value] : values) {
        assignments << m_db->connection().Quoted(m_names[field]) + QStringLiteral(" = ?");
        params << value;
    }
    // Comes after the SET values: markers are filled by position, so field B = x for key 7 gives
    // the parameters x, 7.
    const QString where = keyCondition(row, params);
    odbc::OdbcStatement st(m_db->connection());
    st.Prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, assignments.join(QStringLiteral(", ")), where));
    st.Execute(params);
    if (st.RowCount() == 0) throw Error(3167, kSource, QStringLiteral("Record is deleted."));
    // A key changed here keeps the record in its place.
    for (size_t k = 0; k < m_keyFields.size(); ++k) {
        // The next Rows looks the record up by this key, and the old one no longer finds it.
        const auto changed = values.find(m_keyFields[k]);
        if (changed != values.end()) m_keys[size_t(row)][qsizetype(k)] = changed->second;
    }
}

int OdbcRecordSource::AddRow(const std::map<int, QVariant>& values) {
    if (!m_updatable) throw Error(3027, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    QStringList columns, marks;
    QVariantList params;
    for (const auto& [field, value] : values) {
        columns << m_db->connection().Quoted(m_names[field]);
        marks << QStringLiteral("?");
        params << value;
    }
    // Taken before the insert, since read() replaces m_keys.
    const QSet<QString> before = [this] {
        QSet<QString> keys;
        for (const QVariantList& key : m_keys) keys.insert(keyText(key));
        return keys;
    }();
    {
        odbc::OdbcStatement st(m_db->connection());
        st.Prepare(columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(m_table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        st.Execute(params);
    }
    // The new record's key is the one the keys did not have (the database may have given it).
    read();
    // Keys 3, 5, 8 that become 3, 5, 6, 8 give 2; the record with key 8 moves from 2 to 3, so
    // places kept by a caller may be out of date.
    for (size_t r = 0; r < m_keys.size(); ++r)
        if (!before.contains(keyText(m_keys[r]))) return int(r);
    return RecordCount() - 1;
}

void OdbcRecordSource::DeleteRow(int row) {
    if (!m_updatable) throw Error(3027, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    if (row < 0 || row >= RecordCount()) throw Error(3021, kSource, QStringLiteral("No current record."));
    QVariantList params;
    const QString where = keyCondition(row, params);
    odbc::OdbcStatement st(m_db->connection());
    st.Prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where));
    st.Execute(params);
    if (st.RowCount() == 0) throw Error(3167, kSource, QStringLiteral("Record is deleted."));
    // Reached only once the database has deleted the record, so a refused delete leaves the places
    // as they were.
    m_keys.erase(m_keys.begin() + row);
}

void OdbcRecordSource::Requery() { read(); }

// A second call finds m_db empty and has nothing left to close.
void OdbcRecordSource::Close() {
    m_keys.clear();
    m_records.clear();
    if (m_db) m_db->Close();
    m_db.reset();
}

}  // namespace platform::grid
