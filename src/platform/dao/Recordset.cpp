/*
 * Walks and edits the rows of a table or a query on SQLite in DAO's manner. A table is read in
 * index order, each batch starting after the key of the current row; a dynaset or snapshot keeps a
 * list of rowids and reads rows by them; a forward-only recordset walks a copy in memory. Rows
 * read from the file are stamped with the connection's version and change counter, and a stamp
 * that no longer fits makes them be read again. Edit or AddNew opens a buffer, assigned values go
 * into it, and Update writes it; moving on drops it unsaved.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/Statement.h"

#include <sqlite3.h>

#include "platform/dao/NoCaseCollation.h"

#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace dao {

namespace {

const QString kSource = QStringLiteral("DAO.Recordset");

// A snapshot's copy, dropped with the last recordset that reads it.
struct TempTable {
    // Weak, so a snapshot does not keep the connection alive; when the connection is gone there is
    // nothing left to drop.
    std::weak_ptr<Connection> connection;
    QString name;
    ~TempTable() {
        if (auto c = connection.lock()) {
            // SQLite refuses to drop a table that a running statement still reads, so the
            // statements are reset first.
            c->resetStatements();
            const QByteArray sql = (QStringLiteral("DROP TABLE IF EXISTS temp.") + QuoteName(name)).toUtf8();
            sqlite3_exec(c->handle(), sql.constData(), nullptr, nullptr, nullptr);
        }
    }
};

int nextSnapshotNumber() {
    // One count for the whole process, so two snapshots on one connection get different table
    // names.
    static int number = 0;
    return ++number;
}

// A walk reads ahead in batches that double from the first to the largest, each also ending
// once its rows hold about kBatchBytes: little enough that the bytes copied in are still in
// the processor's cache when the fields are read from them.
constexpr int kFirstBatch = 4, kLargestBatch = 1024;
constexpr qsizetype kBatchBytes = qsizetype(128) << 10;

// The rowids a dynaset reads at open; the rest come when needed.
constexpr std::size_t kKeysetFirst = 256;

}  // namespace

// The fields of a SELECT and whether a dynaset over it can write its rows: one base table,
// plain columns, "SELECT " and not DISTINCT.
std::shared_ptr<const QueryShape> Recordset::describeQuery(Connection& connection, const QString& sql) {
    // Set when more text follows the first statement; a query must be a single one.
    bool trailing = false;
    sqlite3_stmt* stmt = connection.prepareUncached(sql, kSource, &trailing);
    const auto done = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
    if (trailing) DaoError::raise(3142, kSource);
    // Having columns does not make a query: an UPDATE with RETURNING has them too, so the
    // statement must also be read-only.
    if (sqlite3_column_count(stmt) == 0 || !sqlite3_stmt_readonly(stmt)) DaoError::raise(3219, kSource);

    auto shape = std::make_shared<QueryShape>();
    const int columns = sqlite3_column_count(stmt);
    QString base;
    bool oneTable = true;
    // One base table means that every column comes straight from the same table of the main
    // database. An expression has no table name and ends the test, as does a column of a second
    // table.
    for (int i = 0; i < columns; ++i) {
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* db = sqlite3_column_database_name(stmt, i);
        if (!table || !db || qstrcmp(db, "main") != 0 || (!base.isEmpty() && base != QString::fromUtf8(table))) {
            oneTable = false;
            break;
        }
        base = QString::fromUtf8(table);
    }
    const std::shared_ptr<const TableInfo> table = oneTable ? connection.table(base) : nullptr;
    for (int i = 0; i < columns; ++i) {
        const QString label = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* origin = sqlite3_column_origin_name(stmt, i);
        const char* originTable = sqlite3_column_table_name(stmt, i);
        std::shared_ptr<const TableInfo> from = originTable ? connection.table(QString::fromUtf8(originTable)) : nullptr;
        const int column = from && origin ? from->columnIndex(QString::fromUtf8(origin)) : -1;
        ColumnInfo info;
        if (column >= 0) {
            // Type, size and the rest come from the base column; the name is replaced below by the
            // query's label, which may be an alias.
            info = from->columns[size_t(column)];
        } else {
            const char* decl = sqlite3_column_decltype(stmt, i);
            info = describeColumn(label, decl ? QString::fromUtf8(decl) : QString());
            // An expression has no declared type. Marked untyped, its values skip the shortcuts in
            // columnValue.
            info.untyped = !decl;
        }
        info.name = label;
        shape->fields.push_back(info);
        // Compares pointers, so it counts on connection.table giving the same object for the same
        // table. Minus one marks a column that cannot be written.
        shape->baseColumns.push_back(table && from == table ? column : -1);
    }
    const bool plainColumns =
        std::none_of(shape->baseColumns.begin(), shape->baseColumns.end(), [](int c) { return c < 0; });
    const QString trimmed = sql.trimmed();
    shape->table = table;
    // The text is tested as well as the columns, because keysetSql below is made by cutting its
    // first seven characters, "SELECT ", off.
    shape->plainSelect = table && plainColumns && trimmed.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) &&
                         !trimmed.mid(7).trimmed().startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive);
    if (shape->plainSelect) {
        shape->quotedTable = QuoteName(table->name);
        QStringList names;
        for (int c : shape->baseColumns) names << QuoteName(table->columns[size_t(c)].name);
        // Must end in "rowid = ?": readKeysetRows cuts that off and puts a range or a list of
        // rowids in its place.
        shape->readSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?")
                             .arg(names.join(QStringLiteral(", ")), shape->quotedTable);
        // The keyset statement: the same selection with the rowid in front.
        shape->keysetSql = QStringLiteral("SELECT rowid, ") + trimmed.mid(7);
    }
    return shape;
}

Recordset::Recordset(std::shared_ptr<Connection> connection, Database* owner)
    : m_connection(std::move(connection)), m_owner(owner) {
    // The connection is given a plain pointer to this object; Close or the destructor must take it
    // back before the object goes.
    m_connection->attach(this);
}

Recordset::~Recordset() {
    // Close has already detached and let go of the connection, hence the test.
    if (m_connection) m_connection->detach(this);
}

std::shared_ptr<Recordset> Recordset::openTable(std::shared_ptr<Connection> connection, Database* owner,
                                                std::shared_ptr<const TableInfo> table, bool readOnly) {
    std::shared_ptr<Recordset> rs(new Recordset(std::move(connection), owner));
    rs->m_kind = Kind::Table;
    rs->m_type = dbOpenTable;
    rs->m_table = table;
    rs->m_name = table->name;
    rs->m_quotedTable = QuoteName(table->name);
    rs->m_updatable = !readOnly && rs->m_connection->writable();
    for (size_t i = 0; i < table->columns.size(); ++i) {
        rs->m_fields.emplace_back(rs.get(), int(i), table->columns[i]);
        rs->m_baseColumns.push_back(int(i));
    }
    // No field is read ahead at first; currentCell marks each one when it is first asked for.
    rs->m_wanted.assign(rs->m_fields.size(), 0);
    // The rowid comes first, so field i stands in column i + 1. The cells of a row read this way
    // follow the order of the fields.
    rs->m_readSql = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(rs->m_quotedTable);
    // Stands on the first row from the start. With an empty table both Bof and Eof are set.
    rs->tableMove(true, true);
    return rs;
}

std::shared_ptr<Recordset> Recordset::openQuery(std::shared_ptr<Connection> connection, Database* owner,
                                                const QString& name, const QString& sql, const QVariantList& params,
                                                int type, int options) {
    std::shared_ptr<Recordset> rs(new Recordset(connection, owner));
    rs->m_kind = Kind::Keyset;
    rs->m_type = type;
    rs->m_options = options;
    rs->m_name = name;
    rs->m_sourceSql = sql;
    rs->m_params = params;
    // The shape is kept per SQL text, so opening the same query again can save describing it.
    std::shared_ptr<const QueryShape> shape = connection->queryShape(sql);
    if (!shape) {
        shape = describeQuery(*connection, sql);
        connection->keepShape(sql, shape);
    }
    for (size_t i = 0; i < shape->fields.size(); ++i) rs->m_fields.emplace_back(rs.get(), int(i), shape->fields[i]);
    // A dynaset that fails one of these conditions is still opened, but without m_table it is read
    // as a snapshot, and Edit, AddNew and Delete raise 3027.
    const bool updatable = type == dbOpenDynaset && !(options & dbReadOnly) && shape->plainSelect &&
                           !shape->table->isView && connection->writable();
    if (updatable) {
        // Setting m_table is what makes Requery keep a live list of rowids instead of copying the
        // rows.
        rs->m_table = shape->table;
        rs->m_quotedTable = shape->quotedTable;
        rs->m_baseColumns = shape->baseColumns;
        rs->m_readSql = shape->readSql;
        // From now on the source text is the keyset statement, with the rowid in column 0.
        rs->m_sourceSql = shape->keysetSql;
        rs->m_updatable = true;
    } else {
        rs->m_baseColumns.assign(shape->fields.size(), -1);
    }
    rs->Requery();
    return rs;
}

void Recordset::checkOpen() const {
    if (m_closed) DaoError::raise(3420, kSource);
}

void Recordset::checkUpdatable() const {
    checkOpen();
    if (!m_updatable) DaoError::raise(3027, kSource);
}

void Recordset::checkCurrent() const {
    // Tested before m_hasRow, which can stay set on a deleted row: the caller learns that the row
    // is gone, not that there is none.
    if (m_deleted) DaoError::raise(3167, kSource);
    if (!m_hasRow) DaoError::raise(3021, kSource);
}

QString Recordset::Name() const {
    checkOpen();
    return m_name;
}

int Recordset::Type() const {
    checkOpen();
    return m_type;
}

bool Recordset::Updatable() const {
    checkOpen();
    return m_updatable;
}

int Recordset::EditMode() const {
    checkOpen();
    return m_editMode;
}

bool Recordset::NoMatch() const {
    checkOpen();
    return m_noMatch;
}

bool Recordset::Bof() const {
    checkOpen();
    return m_bof;
}

bool Recordset::Eof() const {
    checkOpen();
    return m_eof;
}

// ---- rows ----

// The statement's current row, rowid first: one cell for each further column. Each value is
// asked of SQLite once; a text's or blob's pointer stays valid until the next step.
qint64 Recordset::readCells(sqlite3_stmt* h, Cell* cells, QByteArray& bytes, bool utf8Texts, int first,
                            const std::vector<char>* decode, std::vector<QString>* texts) {
    // A type from SQLite goes into a cell unchanged, so the cell's own constants must have the
    // same values.
    static_assert(kInteger == SQLITE_INTEGER && kText == SQLITE_TEXT && kNull == SQLITE_NULL);
    // Columns before first are not cells: 1 leaves out the leading rowid, 0 takes every column, as
    // copyRows needs.
    const int n = sqlite3_column_count(h) - first;
    QVarLengthArray<const void*, 32> data(n);
    // Two passes follow: the first notes types, lengths and pointers and adds up the bytes, the
    // second copies them after the buffer has grown once for the whole row.
    const qsizetype at0 = bytes.size();
    qsizetype total = 0;
    for (int i = 0; i < n; ++i) {
        Cell& cell = cells[i];
        // The column's value looked up once, then read part by part. SQLite's mutex is off
        // (one thread uses the connection), so the value needs no protection of its own.
        sqlite3_value* value = sqlite3_column_value(h, i + first);
        cell.type = sqlite3_value_type(value);
        cell.text = -1;
        data[i] = nullptr;
        if (cell.type == SQLITE_INTEGER) {
            cell.i = sqlite3_value_int64(value);
        } else if (cell.type == SQLITE_FLOAT) {
            cell.d = sqlite3_value_double(value);
        } else if (cell.type != SQLITE_NULL) {
            // The pointer first, then the length, as SQLite asks. A UTF-8 text is taken as its
            // bytes: asked for as text, SQLite would first copy a long one to terminate it.
            data[i] = cell.type == SQLITE_TEXT && !utf8Texts ? static_cast<const void*>(sqlite3_value_text(value))
                                                             : sqlite3_value_blob(value);
            cell.length = sqlite3_value_bytes(value);
            cell.i = at0;  // an empty text or blob has no bytes (and no pointer)
            if (cell.type == SQLITE_TEXT && cell.length >= kLongText && decode && size_t(i) < decode->size() &&
                (*decode)[size_t(i)]) {
                // Decoded once from SQLite's own copy, as every later read of it gives it.
                cell.text = int(texts->size());
                texts->push_back(codec::FromUtf8(static_cast<const char*>(data[i]), cell.length));
                // The cell refers to texts by index; clearing the pointer keeps the second pass
                // from copying the bytes as well.
                data[i] = nullptr;
                continue;
            }
            total += cell.length;
        }
    }
    qsizetype at = bytes.size();
    if (total > 0) {
        // At least doubles the room, so a batch that grows row by row is not moved each time: with
        // capacity 1000, 900 bytes used and 200 to come, 2000 are reserved.
        if (bytes.capacity() < at + total) bytes.reserve(std::max(at + total, 2 * bytes.capacity()));
        bytes.resize(at + total);
    }
    char* out = bytes.data();
    for (int i = 0; i < n; ++i) {
        if (!data[i]) continue;
        // An offset, not a pointer, so the cells of earlier rows stay right when a later row makes
        // the buffer move.
        cells[i].i = at;
        std::memcpy(out + at, data[i], size_t(cells[i].length));
        at += cells[i].length;
    }
    // Without a leading rowid column the result is 0.
    return first ? sqlite3_value_int64(sqlite3_column_value(h, 0)) : 0;
}

void Recordset::readCurrent(sqlite3_stmt* h, Row& row, bool utf8Texts, const std::vector<char>* decode) {
    row.cells.resize(size_t(sqlite3_column_count(h) - 1));
    row.bytes.resize(0);
    row.texts.clear();
    row.rowid = readCells(h, row.cells.data(), row.bytes, utf8Texts, 1, decode, &row.texts);
}

bool Recordset::fetch(const QString& sql, const QVariantList& params, int busyNumber) {
    // The version before the read: a commit in between only causes one more read.
    const qint64 version = m_connection->currentVersion();
    Statement stmt(*m_connection, sql, kSource, busyNumber, m_name);
    stmt.bindAll(params);
    // No row leaves m_row as it was, so callers can still go on from the old row's key.
    if (!stmt.step()) return false;
    // A table's row holds every field in order: the long texts of the fields read before are
    // decoded as they are read.
    readCurrent(stmt.handle(), m_row, m_connection->utf8Texts(), m_kind == Kind::Table ? &m_wanted : nullptr);
    // Minus one says that the cells were not filled through a batch's projection; the next takeRow
    // that uses one then marks them all unread first.
    m_rowEpoch = -1;
    m_stampVersion = version;
    m_stampChanges = m_connection->changeCounter();
    return true;
}

bool Recordset::readRow(qint64 rowid) {
    if (!m_copy) return fetch(m_readSql, {rowid});
    const Ahead& copy = *m_copy;
    // copyRows numbers its rows 1, 2, 3 and so on, so the rowid gives the place: row 3 with 4
    // fields starts at cell 8.
    if (rowid < 1 || rowid > qint64(copy.rowids.size())) return false;
    const auto first = copy.cells.begin() + std::ptrdiff_t(size_t(rowid - 1) * copy.stride);
    m_row.rowid = rowid;
    m_row.cells.assign(first, first + std::ptrdiff_t(copy.stride));
    // Qt shares the bytes between the two arrays, so no text is copied here.
    m_row.bytes = copy.bytes;
    m_row.texts.clear();
    m_rowEpoch = -1;
    return true;
}

void Recordset::ensureFresh() {
    // The rows of a copy in memory stay as they were read.
    if (m_editMode != 0 || !m_hasRow || m_deleted || m_copy) return;
    // Both parts of the stamp must hold; one that differs is enough to read the row again by its
    // rowid.
    if (m_stampChanges == m_connection->changeCounter() && m_stampVersion == m_connection->currentVersion()) return;
    const qint64 rowid = m_row.rowid;
    if (!readRow(rowid)) {
        m_row.rowid = rowid;
        // The row keeps its rowid and old cells, which a later move in a table needs to go on from
        // its place; reading a field raises 3167.
        m_deleted = true;
    }
}

void Recordset::dropCachedRow() {
    // A stamp of -2 marks the row as stale, so ensureFresh reads it again before a field is given
    // out. The batch read ahead is thrown away with it.
    m_stampVersion = -2;
    m_ahead.rowids.clear();
}

void Recordset::setNoRow(bool bof, bool eof) {
    m_hasRow = false;
    m_bof = bof;
    m_eof = eof;
}

void Recordset::dropEdit() {
    // Leaving AddNew brings back the row, position and flag saved when it began. Leaving Edit
    // needs no such step, since assigned values went to the buffer and not into m_row.
    if (m_editMode == dbEditAdd) {
        m_row = m_beforeAdd;
        m_rowEpoch = -1;
        m_hasRow = m_hadRowBeforeAdd;
        m_position = m_positionBeforeAdd;
        // The restored row may be older than the last write, so it is marked for reading again.
        m_stampVersion = -2;
    }
    m_editMode = 0;
    m_buffer.clear();
}

QVariant Recordset::cellValue(const Row& row, int column) const {
    const Cell& c = row.cells[size_t(column)];
    switch (c.type) {
    case SQLITE_INTEGER:
        return qlonglong(c.i);
    case SQLITE_FLOAT:
        return c.d;
    case SQLITE_TEXT:
        // A text is either decoded already or a stretch of UTF-8 in the row's bytes.
        return c.text >= 0 ? row.texts[size_t(c.text)] : QString::fromUtf8(row.bytes.constData() + c.i, c.length);
    case SQLITE_BLOB:
        return row.bytes.mid(c.i, c.length);
    // Covers Null and also a cell that was not read, so callers make sure of the cell first.
    default:
        return QVariant();
    }
}

// The current row's cell of a field, read when it was not; null while an edit's value or
// a new row's default stands in for it.
const Recordset::Cell* Recordset::currentCell(int index) {
    checkOpen();
    // In AddNew no field has a stored row behind it; in Edit just the assigned ones are hidden.
    // storedValue takes the null as the sign to look in the buffer.
    if (m_editMode == dbEditAdd || (m_editMode != 0 && m_buffer[size_t(index)])) return nullptr;
    checkCurrent();
    // The stamp checked here first: most reads find it holding.
    if (m_stampChanges != m_connection->changeCounter() || m_stampVersion != m_connection->currentVersion())
        ensureFresh();
    if (m_deleted) DaoError::raise(3167, kSource);
    // The first read of a field in a table adds it to what later batches read. Both "after"
    // statements are dropped together, because they share m_projection.
    if (m_kind == Kind::Table && !m_wanted[size_t(index)]) {
        m_wanted[size_t(index)] = 1;
        m_moveSql[0][1].clear();
        m_moveSql[1][1].clear();
    }
    // A row taken from a batch may lack this field. One read by rowid then brings in the whole
    // row, so further fields of it cost nothing more.
    if (m_row.cells[size_t(index)].type == kNotRead) {
        const qint64 rowid = m_row.rowid;
        if (!readRow(rowid)) {
            m_row.rowid = rowid;
            m_deleted = true;
            DaoError::raise(3167, kSource);
        }
    }
    return &m_row.cells[size_t(index)];
}

QVariant Recordset::storedValue(int index) {
    // currentCell has checked and refreshed the row by now, so the cell can be read by its index.
    if (currentCell(index)) return cellValue(m_row, index);
    if (m_buffer[size_t(index)]) return *m_buffer[size_t(index)];
    const ColumnInfo& info = m_fields[size_t(index)].info();
    // A new row shows its reserved number in the counter field and the default in the others,
    // until a value is assigned.
    return info.counter ? m_newId : info.defaultValue;
}

QVariant Recordset::fieldValue(int index) {
    return Field::fromStorage(m_fields[size_t(index)].info(), storedValue(index));
}

void Recordset::setFieldValue(int index, const QVariant& value) {
    checkOpen();
    if (m_editMode == 0) DaoError::raise(3020, kSource);
    const ColumnInfo& info = m_fields[size_t(index)].info();
    // The counter gets its number from AddNew, and a column without a base column has nowhere to
    // be stored.
    if (info.counter || m_baseColumns[size_t(index)] < 0) DaoError::raise(3164, kSource);
    // Converted at once, so a value that cannot be stored is refused at the assignment and not at
    // Update.
    m_buffer[size_t(index)] = Field::toStorage(info, value, kSource);
}

void Recordset::setReadAhead(std::initializer_list<const Field*> fields) {
    checkOpen();
    if (m_kind != Kind::Table) return;
    std::fill(m_wanted.begin(), m_wanted.end(), 0);
    // currentKey takes the index columns from the current row, so they stay in each batch whatever
    // the caller names.
    for (int c : m_indexColumns) m_wanted[size_t(c)] = 1;
    for (const Field* f : fields) {
        if (!f) continue;
        // The field's index is its distance from the first field of this recordset; null pointers
        // were passed over above.
        const std::ptrdiff_t index = f - m_fields.data();
        if (index >= 0 && index < std::ptrdiff_t(m_wanted.size())) m_wanted[size_t(index)] = 1;
    }
    // The batches after a row are read with the new projection from the next one on.
    m_moveSql[0][1].clear();
    m_moveSql[1][1].clear();
}

Field& Recordset::Fields(const QString& name) {
    checkOpen();
    // Each spelling that was found is remembered, so the search below runs once per spelling.
    if (const auto it = m_fieldByName.constFind(name); it != m_fieldByName.constEnd()) return m_fields[size_t(*it)];
    const auto found = [&]() -> int {
        // Qt's comparison goes over all fields first, then the collation's folding. With two
        // fields of one label the first wins.
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].info().name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (NoCaseCollation::compare(m_fields[i].info().name, name) == 0) return int(i);
        return -1;
    }();
    if (found < 0) DaoError::raise(3265, kSource);
    m_fieldByName.insert(name, found);
    return m_fields[size_t(found)];
}

Field& Recordset::Fields(const char* name) {
    checkOpen();
    // Compares the address first, which is cheap for a string literal used in a loop, then the
    // text, since the same address may hold another name later. The newest entries are tried
    // first.
    for (auto it = m_fieldByLiteral.rbegin(); it != m_fieldByLiteral.rend(); ++it)
        if (it->name == name && std::strcmp(it->text.constData(), name) == 0) return m_fields[size_t(it->index)];
    Field& field = Fields(QString::fromUtf8(name));
    constexpr std::size_t kRemembered = 16;
    // The list stays at sixteen names; the oldest goes when a new one comes.
    if (m_fieldByLiteral.size() == kRemembered) m_fieldByLiteral.erase(m_fieldByLiteral.begin());
    m_fieldByLiteral.push_back({name, QByteArray(name), int(&field - m_fields.data())});
    return field;
}

Field& Recordset::Fields(int index) {
    checkOpen();
    if (index < 0 || index >= int(m_fields.size())) DaoError::raise(3265, kSource);
    return m_fields[size_t(index)];
}

int Recordset::FieldCount() const {
    checkOpen();
    return int(m_fields.size());
}

// ---- table order ----

QString Recordset::Index() const {
    checkOpen();
    return m_index ? m_index->name : QString();
}

void Recordset::setIndex(const QString& name) {
    checkOpen();
    if (m_kind != Kind::Table) DaoError::raise(3251, kSource);
    // The statement texts and the batch read ahead depend on the order of the rows, so they go
    // when the index changes.
    m_seekSql.clear();
    for (auto& byStart : m_moveSql)
        for (QString& sql : byStart) sql.clear();
    m_ahead.rowids.clear();
    m_indexColumns.clear();
    // An empty name takes the index away, and the rows then come in rowid order.
    if (name.isEmpty()) {
        m_index.reset();
    } else {
        const IndexInfo* ix = m_table->index(name);
        if (!ix) DaoError::raise(3800, kSource, name);
        m_index = *ix;
        for (const QString& c : ix->columns) m_indexColumns.push_back(m_table->columnIndex(c));
        for (int c : m_indexColumns) m_wanted[size_t(c)] = 1;
    }
    dropEdit();
    tableMove(true, true);
}

QVariantList Recordset::currentKey() const {
    // Gives the values that the marks of moveSql expect, in the same order: the index columns as
    // stored, then the rowid that tells equal keys apart.
    QVariantList key;
    for (int c : m_indexColumns) key << cellValue(m_row, c);
    key << m_row.rowid;
    return key;
}

// "c1, c2 DESC, rowid" in index order, or reversed.
QString Recordset::keyColumns(bool reversed) const {
    // For an index on a and b descending this gives "a, b DESC, rowid", reversed "a DESC, b, rowid
    // DESC".
    QStringList parts;
    if (m_index)
        for (size_t i = 0; i < size_t(m_index->columns.size()); ++i)
            parts << QuoteName(m_index->columns[qsizetype(i)]) +
                         ((m_index->descending[i] != reversed) ? QStringLiteral(" DESC") : QString());
    parts << (reversed ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return parts.join(QStringLiteral(", "));
}

// The statement of a move: the first rows in index order (or reversed), or the rows after
// (before) the current key, ties by rowid; the batch size is bound last.
const QString& Recordset::moveSql(bool forward, bool after) {
    // Four texts, one for each direction and kind of start, each built when first needed and kept
    // until the index or, for those after a row, the wanted fields change.
    QString& sql = m_moveSql[forward][after];
    if (!sql.isEmpty()) return sql;
    QString where;
    if (after) {
        // Lexicographic "after" (or "before") the current key in index order.
        QStringList cols;
        std::vector<bool> desc;
        if (m_index) {
            for (qsizetype i = 0; i < m_index->columns.size(); ++i) cols << QuoteName(m_index->columns[i]);
            desc = m_index->descending;
        }
        cols << QStringLiteral("rowid");
        // The rowid counts as one more ascending column, so the order has no ties.
        desc.push_back(false);
        if (std::none_of(desc.begin(), desc.end(), [](bool d) { return d; })) {
            // For an index on a and b, forward, this gives "(a, b, rowid) > (?, ?, ?)", which
            // SQLite compares column by column from the left.
            QStringList marks;
            for (qsizetype i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            where = QStringLiteral(" WHERE (%1) %2 (%3)")
                        .arg(cols.join(QStringLiteral(", ")), forward ? QStringLiteral(">") : QStringLiteral("<"),
                             marks.join(QStringLiteral(", ")));
        } else {
            // Mixed directions: one term per key column, each binding the columns before it again.
            QStringList terms;
            for (qsizetype i = 0; i < cols.size(); ++i) {
                QStringList term;
                for (qsizetype e = 0; e < i; ++e) term << cols[e] + QStringLiteral(" = ?");
                // With b descending, forward: "(a > ?) OR (a = ? AND b < ?) OR (a = ? AND b = ?
                // AND rowid > ?)". That makes 1 + 2 + 3 marks, and fetchAhead binds the key in the
                // same pattern.
                term << cols[i] + ((forward != desc[size_t(i)]) ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
                terms << QLatin1Char('(') + term.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            }
            where = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" OR "));
        }
    }
    // The rows from an end are read whole; a batch that follows a row reads just the wanted
    // fields.
    QString columns = QStringLiteral(", *");
    if (after) {
        columns.clear();
        m_projection.clear();
        // A new number tells takeRow that cells laid out under the old projection cannot be kept.
        ++m_projectionEpoch;
        // A counter that is the rowid takes the rowid's value instead of being read again, and
        // stands last in the projection, past the cells read, as -1 - its field.
        const int counter = m_table->counterIsRowid ? m_table->counterColumn : -1;
        for (size_t i = 0; i < m_wanted.size(); ++i)
            if (m_wanted[i] && int(i) != counter) {
                m_projection.push_back(int(i));
                columns += QStringLiteral(", ") + QuoteName(m_table->columns[i].name);
            }
        // Field 2 is stored as -3, and -1 - (-3) gives 2 back. A negative last entry is also how
        // fetchAhead sees that one entry has no column in the statement.
        if (counter >= 0 && m_wanted[size_t(counter)]) m_projection.push_back(-1 - counter);
    }
    sql = QStringLiteral("SELECT rowid%1 FROM %2%3 ORDER BY %4 LIMIT ?")
              .arg(columns, m_quotedTable, where, keyColumns(!forward));
    return sql;
}

// The batch's next row becomes the current one; its cells are copied into the current
// row's, which keeps their room, and the bytes are shared.
void Recordset::takeRow(Ahead& a) {
    // The rows of a batch lie one after another in cells, stride cells each.
    const auto first = a.cells.begin() + std::ptrdiff_t(a.next * a.stride);
    m_row.rowid = a.rowids[a.next++];
    if (!m_row.texts.empty()) m_row.texts.clear();
    if (a.projection.empty()) {
        m_row.cells.assign(first, first + std::ptrdiff_t(a.stride));
        m_rowEpoch = -1;
    } else {
        // The other fields are not read: unless the row before was of the same projection,
        // every cell is marked so first.
        if (m_rowEpoch != a.epoch || m_row.cells.size() != m_fields.size()) {
            m_row.cells.assign(m_fields.size(), Cell{kNotRead});
            m_rowEpoch = a.epoch;
        }
        // Spreads the narrow row over the places of its fields.
        for (size_t k = 0; k < a.stride; ++k) m_row.cells[size_t(a.projection[k])] = first[std::ptrdiff_t(k)];
        // More entries than cells means that the counter stands last; its value is the rowid.
        if (a.projection.size() > a.stride) m_row.cells[size_t(-1 - a.projection.back())] = Cell{kInteger, 0, m_row.rowid};
    }
    if (!m_row.bytes.isSharedWith(a.bytes)) m_row.bytes = a.bytes;
    // The rest of the batch follows this row; takeAhead refuses it when another row has become
    // current by then.
    a.after = m_row.rowid;
    // The stamp of the batch, not a new one: the row is as old as the read that brought it.
    m_stampVersion = a.version;
    m_stampChanges = a.changes;
}

bool Recordset::aheadHolds(Ahead& a) const {
    if (a.changes == m_connection->changeCounter() && a.version == m_connection->currentVersion()) return true;
    // An empty rowid list means that there is no batch.
    a.rowids.clear();
    return false;
}

// The current row still shares the last batch's buffer: the one before is taken again, so a
// walk fills the same two buffers instead of fresh memory for every batch.
void Recordset::reuseBytes(Ahead& a) {
    std::swap(a.bytes, a.spare);
    // Bytes still shared, for instance with the row saved by AddNew, are left to their holder and
    // a new buffer is begun.
    if (a.bytes.isDetached())
        a.bytes.resize(0);
    else
        a.bytes = QByteArray();
}

// The next row from the batch read ahead, while its stamp holds and it follows the current row.
bool Recordset::takeAhead(bool forward) {
    Ahead& a = m_ahead;
    // A batch helps if it has rows left from a read in the same direction and goes on from the
    // current row. A Seek or a bookmark in between usually breaks the last condition.
    if (a.rowids.empty() || a.forward != forward || a.after != m_row.rowid) return false;
    if (!aheadHolds(a)) return false;
    if (a.next == a.rowids.size()) {
        // The statement had run out, so the end is reached without asking again. Otherwise the
        // false result makes tableMove read the next batch.
        if (!a.last) return false;
        setNoRow(!forward, forward);
        return true;
    }
    takeRow(a);
    m_hasRow = true;
    m_bof = m_eof = false;
    return true;
}

// Reads a batch in the direction of the move: the first row becomes the current one.
void Recordset::fetchAhead(bool forward, bool after) {
    Ahead& a = m_ahead;
    // A walk that uses up its batch doubles the next, 4, 8, 16 and so on up to 1024; a jump or a
    // change of direction starts at 4 again.
    const bool continuing = after && a.forward == forward && a.after == m_row.rowid && a.size > 0;
    const int size = continuing ? std::min(a.size * 2, kLargestBatch) : kFirstBatch;
    QVariantList params;
    if (after) {
        const QVariantList key = currentKey();
        // The same test as in moveSql decides how the key is bound: once as a whole, or for a key
        // a, b, rowid as a, then a, b, then a, b, rowid. The two must change together.
        if (!m_index || std::none_of(m_index->descending.begin(), m_index->descending.end(), [](bool d) { return d; }))
            params = key;
        else
            for (qsizetype i = 0; i < key.size(); ++i) params += key.mid(0, i + 1);
    }
    params << size;
    const qint64 version = m_connection->currentVersion();
    // Room for the batch's bytes at the rate of the batch before, whose buffers are kept
    // when nothing else holds them.
    const qsizetype perRow = a.rowids.empty() ? 0 : a.bytes.size() / qsizetype(a.rowids.size());
    a.rowids.clear();
    a.cells.clear();
    reuseBytes(a);
    a.bytes.reserve(std::min(kBatchBytes, perRow * size + perRow));
    bool last = false;
    {
        // moveSql may build the text here and with it m_projection, so the projection is copied
        // after this line.
        Statement stmt(*m_connection, moveSql(forward, after), kSource, 3197, m_name);
        stmt.bindAll(params);
        if (after) {
            a.projection = m_projection;
            a.epoch = m_projectionEpoch;
        } else {
            a.projection.clear();
        }
        // The counter entry has no column in the statement, so the width leaves it out.
        const bool counter = after && !m_projection.empty() && m_projection.back() < 0;
        const size_t width = after ? m_projection.size() - (counter ? 1 : 0) : m_fields.size();
        a.stride = width;
        a.rowids.reserve(size_t(size));
        a.cells.reserve(size_t(size) * width);
        // The byte limit is tested before each row, so the row that crosses it is still taken, and
        // one huge row makes a batch of its own.
        while (int(a.rowids.size()) < size && a.bytes.size() < kBatchBytes) {
            if (!stmt.step()) {
                // Set when the statement gives no further row. A batch that fills up exactly is
                // not marked, and the next read then comes back empty.
                last = true;
                break;
            }
            a.cells.resize(a.cells.size() + width);
            a.rowids.push_back(readCells(stmt.handle(), a.cells.data() + a.cells.size() - width, a.bytes,
                                         m_connection->utf8Texts()));
        }
    }
    a.next = 0;
    a.size = size;
    a.forward = forward;
    a.last = last;
    // Minus one marks a batch of a table, which takeKeysetAhead leaves alone.
    a.firstPosition = -1;
    if (a.rowids.empty()) return;
    a.version = version;
    a.changes = m_connection->changeCounter();
    takeRow(a);
}

void Recordset::tableMove(bool forward, bool fromEnd) {
    // A deleted row still has its key, so the move goes on from where it stood.
    const bool after = !fromEnd && (m_hasRow || m_deleted);
    m_deleted = false;
    m_noMatch = false;
    if (after && takeAhead(forward)) return;
    fetchAhead(forward, after);
    // fetchAhead has already made the first row of the batch the current one.
    if (!m_ahead.rowids.empty()) {
        m_hasRow = true;
        m_bof = m_eof = false;
        return;
    }
    // No row from an end means an empty table, which is at Bof and Eof at once. No row after the
    // current one sets the end in the direction of the move.
    if (fromEnd)
        setNoRow(true, true);
    else
        setNoRow(!forward, forward);
}

void Recordset::Seek(const QString& comparison, const QVariantList& keys) {
    checkOpen();
    if (m_kind != Kind::Table) DaoError::raise(3251, kSource);
    if (!m_index) DaoError::raise(3019, kSource);
    static const QStringList ops = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                    QStringLiteral("<"), QStringLiteral("<=")};
    const QString op = comparison.trimmed();
    // Fewer keys than index columns are allowed and are compared with the leading ones.
    if (!ops.contains(op) || keys.isEmpty() || keys.size() > m_index->columns.size()) DaoError::raise(3001, kSource);
    dropEdit();
    m_deleted = false;
    // A Null key finds nothing: the search is left out and NoMatch is set.
    const bool anyNull = std::any_of(keys.begin(), keys.end(), [](const QVariant& v) { return v.isNull(); });
    bool found = false;
    if (!anyNull) {
        QVariantList params;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const ColumnInfo& column = m_table->columns[size_t(m_indexColumns[size_t(i)])];
            // A key is compared, never stored: a text longer than its field is sought as it is
            // (no row holds it) instead of being refused as too long to store.
            if (column.size > 0 && keys[i].typeId() == QMetaType::QString && keys[i].toString().size() > column.size) {
                ColumnInfo unbounded = column;
                unbounded.size = 0;
                params << Field::toStorage(unbounded, keys[i], kSource);
            } else {
                params << Field::toStorage(column, keys[i], kSource);
            }
        }
        // The statement text of each operator and key count is built once per index.
        const QString cacheKey = op + QString::number(keys.size());
        QString& sql = m_seekSql[cacheKey];
        if (sql.isEmpty()) {
            QStringList cols, marks;
            for (qsizetype i = 0; i < keys.size(); ++i) {
                cols << QuoteName(m_index->columns[i]);
                marks << QStringLiteral("?");
            }
            // "<" and "<=" look in reversed order. In an ascending index holding 10, 20, 20, 30,
            // "<=" 20 stops at the later 20 and ">=" 20 at the earlier one.
            const bool last = op.startsWith(QLatin1Char('<'));
            sql = keys.size() == 1 ? QStringLiteral("SELECT rowid, * FROM %1 WHERE %2 %3 ? ORDER BY %4 LIMIT 1")
                                         .arg(m_quotedTable, cols[0], op, keyColumns(last))
                                   : QStringLiteral("SELECT rowid, * FROM %1 WHERE (%2) %3 (%4) ORDER BY %5 LIMIT 1")
                                         .arg(m_quotedTable, cols.join(QStringLiteral(", ")), op,
                                              marks.join(QStringLiteral(", ")), keyColumns(last));
        }
        found = fetch(sql, params);
    }
    m_noMatch = !found;
    m_hasRow = found;
    // After a miss there is no current row and neither end is set, so MoveNext and MovePrevious
    // raise 3021.
    m_bof = m_eof = false;
}

// ---- moves ----

// Reads the rest of a dynaset's keyset. While nothing was written since the first rows were
// read, the statement gives the same rows again and the rest follows them; otherwise the
// rows already known keep their places and the others follow in the statement's order,
// without rows added after the open.
void Recordset::completeKeyset() {
    if (m_keysetComplete) return;
    const bool unchanged = m_keysetChanges == m_connection->changeCounter() &&
                           m_keysetVersion == m_connection->currentVersion();
    sqlite3_stmt* stmt = keysetStatement();
    const auto done = qScopeGuard([&] { m_connection->keepRecent(m_sourceSql, stmt, m_keysetGeneration); });
    for (int i = 0; i < m_params.size(); ++i) Statement::bindValue(stmt, i + 1, m_params[i]);
    // The rows held at the start are skipped by their count if nothing changed, and by their
    // rowids otherwise.
    const size_t known = m_keyset.size();
    std::unordered_set<qint64> seen;
    if (!unchanged) seen.insert(m_keyset.begin(), m_keyset.end());
    size_t skipped = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(stmt, 0);
        if (unchanged) {
            if (skipped < known) {
                ++skipped;
                continue;
            }
        } else if (rowid > m_keysetLastRowid || seen.count(rowid)) {
            // Rowids above the highest one at the open belong to rows added since; those in seen
            // have their place already.
            continue;
        }
        m_keyset.push_back(rowid);
    }
    if (rc != SQLITE_DONE) DaoError::raiseSqlite(m_connection->handle(), rc, kSource, 3197, m_name);
    // Set after the last row, so an error above leaves the keyset marked as unfinished.
    m_keysetComplete = true;
}

// A dynaset's keyset statement: the one kept since its last run, unless another recordset
// is stepping it, or prepared anew.
sqlite3_stmt* Recordset::keysetStatement() {
    // Noted when the statement is taken, and handed to keepRecent together with it later.
    m_keysetGeneration = m_connection->schemaGeneration();
    if (sqlite3_stmt* kept = m_connection->takeRecent(m_sourceSql)) return kept;
    return m_connection->prepareUncached(m_sourceSql, kSource);
}

int Recordset::RowsRead() const {
    checkOpen();
    // Counts what has been read so far; more may follow while AllRowsRead is false.
    return int(m_keyset.size());
}

bool Recordset::AllRowsRead() const {
    checkOpen();
    return m_kind == Kind::Table || m_keysetComplete;
}

void Recordset::keysetMove(qint64 position) {
    m_deleted = false;
    m_noMatch = false;
    // The rest of the keyset is read when the move leaves the known part, not before.
    if (position >= qint64(m_keyset.size())) completeKeyset();
    if (position < 0 || position >= qint64(m_keyset.size())) {
        // Held at one place beyond either end, so a step back from Eof lands on the last row and a
        // step on from Bof on the first.
        m_position = position < 0 ? -1 : qint64(m_keyset.size());
        setNoRow(position < 0, position >= 0);
        return;
    }
    m_position = position;
    m_hasRow = true;
    m_bof = m_eof = false;
    const qint64 rowid = m_keyset[size_t(position)];
    if (!readRow(rowid)) {
        // Deleted by another process since the keyset was read.
        m_row.rowid = rowid;
        // The place stays current though its row is gone: moves work from it, while reading a
        // field raises 3167.
        m_deleted = true;
    }
}

// A forward-only recordset moves on only.
void Recordset::checkBackward() const {
    if (m_type == dbOpenForwardOnly) DaoError::raise(3251, kSource);
}

void Recordset::MoveFirst() {
    checkOpen();
    checkBackward();
    dropEdit();
    if (m_kind == Kind::Table) {
        tableMove(true, true);
        if (!m_hasRow) DaoError::raise(3021, kSource);
    } else {
        // Requery reads the first rowids at once, so an empty keyset means that there are no rows.
        if (m_keyset.empty()) DaoError::raise(3021, kSource);
        keysetMove(0);
    }
}

void Recordset::MoveLast() {
    checkOpen();
    checkBackward();
    dropEdit();
    if (m_kind == Kind::Table) {
        tableMove(false, true);
        if (!m_hasRow) DaoError::raise(3021, kSource);
    } else {
        // Which row is the last is known once the whole keyset has been read.
        completeKeyset();
        if (m_keyset.empty()) DaoError::raise(3021, kSource);
        keysetMove(qint64(m_keyset.size()) - 1);
    }
}

void Recordset::MoveNext() {
    checkOpen();
    // A deleted row or Bof is a place to move on from; Eof is not, nor is having no place at all,
    // as after a failed Seek.
    if (m_eof || (!m_hasRow && !m_deleted && !m_bof)) DaoError::raise(3021, kSource);
    dropEdit();
    // From Bof the walk starts anew at the first row.
    if (m_kind == Kind::Table)
        tableMove(true, m_bof);
    else
        keysetNext();
}

void Recordset::MovePrevious() {
    checkOpen();
    checkBackward();
    // The mirror of the test in MoveNext: here Eof is a place to step back from and Bof is not.
    if (m_bof || (!m_hasRow && !m_deleted && !m_eof)) DaoError::raise(3021, kSource);
    dropEdit();
    if (m_kind == Kind::Table)
        tableMove(false, m_eof);
    else
        keysetMove(m_position - 1);
}

void Recordset::Move(int rows) {
    checkOpen();
    if (rows == 0) {
        // A move by zero still needs a current row, and it drops a pending edit like any other
        // move.
        checkCurrent();
        dropEdit();
        return;
    }
    if (rows < 0) checkBackward();
    // Stops at the end without an error: from the ninth of ten rows, Move(5) takes two steps, to
    // the tenth and to Eof.
    for (int i = 0; i < std::abs(rows) && !(rows > 0 ? m_eof : m_bof); ++i) rows > 0 ? MoveNext() : MovePrevious();
}

int Recordset::RecordCount() {
    checkOpen();
    if (m_kind == Kind::Keyset) {
        completeKeyset();
        // Rows deleted since the keyset was read are still counted.
        return int(m_keyset.size());
    }
    Statement stmt(*m_connection, QStringLiteral("SELECT COUNT(*) FROM ") + m_quotedTable, kSource, 3197, m_name);
    return stmt.step() ? int(stmt.int64(0)) : 0;
}

int Recordset::RecordCountUpTo(int limit) {
    checkOpen();
    if (limit <= 0) return 0;
    if (m_kind == Kind::Keyset) {
        // The first rowids may be enough: with 256 known, a limit of 200 needs no further reading.
        if (m_keyset.size() < std::size_t(limit)) completeKeyset();
        return int(std::min(m_keyset.size(), std::size_t(limit)));
    }
    // The inner LIMIT ends the count early, so a large table is not counted to its end.
    Statement stmt(*m_connection, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + m_quotedTable + QStringLiteral(" LIMIT ?)"),
                   kSource, 3197, m_name);
    stmt.bind(1, limit);
    return stmt.step() ? int(stmt.int64(0)) : 0;
}

int Recordset::AbsolutePosition() const {
    checkOpen();
    if (!m_hasRow) return -1;
    if (m_kind == Kind::Keyset) return int(m_position);
    // The position in a table is the number of rows whose key comes before the current one, so the
    // first row has 0.
    const QVariantList key = currentKey();
    QStringList cols, marks;
    if (m_index)
        for (const QString& c : m_index->columns) cols << QuoteName(c);
    cols << QStringLiteral("rowid");
    for (qsizetype i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    const bool uniform = !m_index || std::none_of(m_index->descending.begin(), m_index->descending.end(),
                                                  [](bool d) { return d; });
    // One comparison of whole keys has a single direction, so an index with a descending column is
    // refused.
    if (!uniform) DaoError::raise(3251, kSource);
    Statement stmt(*m_connection,
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) < (%3)")
                       .arg(m_quotedTable, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   kSource, 3197, m_name);
    stmt.bindAll(key);
    return stmt.step() ? int(stmt.int64(0)) : -1;
}

void Recordset::setAbsolutePosition(int position) {
    checkOpen();
    checkBackward();
    dropEdit();
    if (m_kind == Kind::Keyset) {
        // A position beyond the known rowids makes the rest be read before it can be refused.
        if (position >= int(m_keyset.size())) completeKeyset();
        if (position < 0 || position >= int(m_keyset.size())) DaoError::raise(3001, kSource);
        keysetMove(position);
        return;
    }
    const QString sql =
        QStringLiteral("SELECT rowid, * FROM %1 ORDER BY %2 LIMIT 1 OFFSET ?").arg(m_quotedTable, keyColumns(false));
    // SQLite passes over that many rows to get there, so far positions cost more. A position past
    // the last row gives no row and raises 3001.
    if (position < 0 || !fetch(sql, {position})) DaoError::raise(3001, kSource);
    m_hasRow = true;
    m_deleted = m_noMatch = m_bof = m_eof = false;
}

QList<QVariantList> Recordset::Rows(int first, int count) {
    checkOpen();
    checkBackward();
    QList<QVariantList> rows;
    if (m_kind == Kind::Table) {
        // In a table this moves the recordset, which afterwards stands behind the block. The way
        // through the keyset below leaves the current row alone.
        setAbsolutePosition(first);
        for (int r = 0; r < count && !m_eof; ++r) {
            QVariantList values;
            values.reserve(qsizetype(m_fields.size()));
            for (size_t c = 0; c < m_fields.size(); ++c) values << fieldValue(int(c));
            rows << values;
            MoveNext();
        }
        return rows;
    }
    // Widened to 64 bits so that the sum cannot overflow. With count 0 one row is still reckoned
    // with, so that first is checked against the whole keyset when it lies beyond the known part.
    if (qint64(first) + std::max(count, 1) > qint64(m_keyset.size())) completeKeyset();
    if (first < 0 || first >= int(m_keyset.size())) DaoError::raise(3001, kSource);
    // With 1000 rows, first 995 and count 10, five rows are left.
    count = std::min(count, int(m_keyset.size()) - first);
    if (count > 0) readBlock(first, count, rows);
    return rows;
}

// A field's value from a column of the statement's row, as Value gives it from the row read
// by its rowid: the common kinds made at once, the others from the value as stored.
QVariant Recordset::columnValue(sqlite3_stmt* h, int column, const ColumnInfo& info) {
    sqlite3_value* value = sqlite3_column_value(h, column);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) return QVariant();
    // The shortcuts need a declared type; untyped values take the way through fromStorage.
    if (!info.untyped) {
        if (type == SQLITE_TEXT && (info.type == dbText || info.type == dbMemo))
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        if (type == SQLITE_FLOAT && (info.type == dbDouble || info.type == dbCurrency)) return sqlite3_value_double(value);
        if (type == SQLITE_INTEGER && info.type == dbLong) {
            const qint64 v = sqlite3_value_int64(value);
            // A value beyond 32 bits falls through to the general way below.
            if (v >= INT32_MIN && v <= INT32_MAX) return qint32(v);
        }
    }
    QVariant stored;
    switch (type) {
    case SQLITE_INTEGER:
        stored = qlonglong(sqlite3_value_int64(value));
        break;
    case SQLITE_FLOAT:
        stored = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT:
        stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        break;
    default: {
        const char* data = static_cast<const char*>(sqlite3_value_blob(value));
        stored = QByteArray(data, sqlite3_value_bytes(value));
    }
    }
    return Field::fromStorage(info, stored);
}

// The rows of a block in one statement: a range of rowids when they lie close together (the
// rows between that are not the block's are passed over), else a list of them, its length
// rounded up so that a few texts serve every block.
template <typename Each>
void Recordset::readKeysetRows(const std::vector<std::pair<qint64, int>>& wanted, Each&& each) {
    // The list must be sorted by rowid and not empty: its two ends give the range, and the lookup
    // further down is a binary search.
    const qint64 low = wanted.front().first, high = wanted.back().first;
    const int count = int(wanted.size());
    // Rowids 10, 11, 13, 15 span 5, less than 2 * 4, and are read as a range; 1 and 100 span 99
    // and are read as a list.
    const bool range = high - low < 2 * qint64(count);
    static const QLatin1String byRowid("rowid = ?");
    Q_ASSERT(m_readSql.endsWith(byRowid));
    const QStringView where = QStringView(m_readSql).chopped(byRowid.size());
    // Doubles from 8 until the rows fit, so 20 rows use a list of 32 places.
    int listSize = 8;
    while (listSize < count) listSize *= 2;
    // The text is built again when m_readSql has changed, as it does when Requery makes a new
    // snapshot table.
    if (range && !m_rangeSql.startsWith(where)) {
        m_rangeSql = where.toString() + QLatin1String("rowid BETWEEN ? AND ?");
    } else if (!range && (listSize != m_listSize || !m_listSql.startsWith(where))) {
        m_listSql = where.toString() + QLatin1String("rowid IN (?");
        for (int i = 1; i < listSize; ++i) m_listSql += QLatin1String(", ?");
        m_listSql += QLatin1Char(')');
        m_listSize = listSize;
    }
    Statement stmt(*m_connection, range ? m_rangeSql : m_listSql, kSource, 3197, m_name);
    sqlite3_stmt* h = stmt.handle();
    if (range) {
        sqlite3_bind_int64(h, 1, low);
        sqlite3_bind_int64(h, 2, high);
    } else {
        for (int i = 0; i < listSize; ++i) {
            // Places left over are bound to Null, which equals no rowid.
            if (i < count)
                sqlite3_bind_int64(h, i + 1, wanted[size_t(i)].first);
            else
                sqlite3_bind_null(h, i + 1);
        }
    }
    while (stmt.step()) {
        const qint64 rowid = sqlite3_column_int64(h, 0);
        // Places in a block start at 0, so -1 leads to the first entry of this rowid.
        const auto it = std::lower_bound(wanted.begin(), wanted.end(), std::pair<qint64, int>(rowid, -1));
        // A rowid twice in the keyset is read once, for each of its places.
        for (auto at = it; at != wanted.end() && at->first == rowid; ++at) each(h, at->second);
    }
}

void Recordset::readBlock(int first, int count, QList<QVariantList>& rows) {
    std::vector<std::pair<qint64, int>> wanted;  // rowid, place in the block
    wanted.reserve(size_t(count));
    for (int i = 0; i < count; ++i) wanted.emplace_back(m_keyset[size_t(first + i)], i);
    // A keyset that is in rowid order already skips the sort.
    if (!std::is_sorted(wanted.begin(), wanted.end())) std::sort(wanted.begin(), wanted.end());
    // A place whose row is gone stays empty through the read and is filled with Nulls at the end,
    // so places keep matching the keyset.
    rows.resize(count);
    const qsizetype fields = qsizetype(m_fields.size());
    readKeysetRows(wanted, [&](sqlite3_stmt* h, int place) {
        QVariantList& values = rows[place];
        if (!values.isEmpty()) return;
        values.reserve(fields);
        // Column 0 is the rowid, hence the + 1.
        for (qsizetype c = 0; c < fields; ++c) values.append(columnValue(h, int(c) + 1, m_fields[size_t(c)].info()));
    });
    // Deleted since the keyset was read.
    for (QVariantList& values : rows)
        if (values.isEmpty()) values.resize(fields);
}

// The next row from the batch read ahead in the keyset, while its stamp holds.
bool Recordset::takeKeysetAhead(qint64 position) {
    Ahead& a = m_ahead;
    // The batch serves just the next position in it; a jump to another place misses, and so does a
    // batch read for a table.
    if (a.firstPosition < 0 || a.rowids.empty() || position != a.firstPosition + qint64(a.next) || a.next >= a.rowids.size())
        return false;
    if (!aheadHolds(a)) return false;
    m_deleted = false;
    m_noMatch = false;
    m_position = position;
    m_hasRow = true;
    m_bof = m_eof = false;
    if (!a.present[a.next]) {
        // Deleted by another process since the keyset was read.
        m_row.rowid = a.rowids[a.next++];
        m_deleted = true;
        return true;
    }
    takeRow(a);
    return true;
}

void Recordset::keysetNext() {
    const qint64 position = m_position + 1;
    // The rows of a copy are in memory already, so reading ahead would gain nothing.
    if (m_copy || m_kind != Kind::Keyset) return keysetMove(position);
    if (takeKeysetAhead(position)) return;
    if (position >= qint64(m_keyset.size())) completeKeyset();
    // Past the last row there is nothing to read, and keysetMove sets Eof.
    if (position < 0 || position >= qint64(m_keyset.size())) return keysetMove(position);
    Ahead& a = m_ahead;
    // A walk that goes on from the batch before reads twice as many rows, as many as fit the
    // bytes of a batch at the rate of the one before.
    const bool continuing = a.firstPosition >= 0 && !a.rowids.empty() && position == a.firstPosition + qint64(a.rowids.size());
    int size = continuing ? std::min(a.size * 2, kLargestBatch) : kFirstBatch;
    const qsizetype perRow = continuing ? a.bytes.size() / qsizetype(a.rowids.size()) : 0;
    // At 1000 bytes a row, 131072 / 1000 allows 131 rows even if doubling gave 256. Rows larger
    // than the limit still give a batch of one.
    if (perRow > 0) size = int(std::clamp<qsizetype>(kBatchBytes / perRow, 1, size));
    const int count = int(std::min<qint64>(size, qint64(m_keyset.size()) - position));
    const qint64 version = m_connection->currentVersion();
    std::vector<std::pair<qint64, int>> wanted;
    wanted.reserve(size_t(count));
    // Rows are read in rowid order but kept in keyset order; the second number remembers where
    // each belongs.
    for (int i = 0; i < count; ++i) wanted.emplace_back(m_keyset[size_t(position + i)], i);
    if (!std::is_sorted(wanted.begin(), wanted.end())) std::sort(wanted.begin(), wanted.end());
    a.rowids.assign(size_t(count), 0);
    for (const auto& [rowid, place] : wanted) a.rowids[size_t(place)] = rowid;
    // Set as the statement gives the rows; a place still 0 afterwards belongs to a deleted row.
    a.present.assign(size_t(count), 0);
    reuseBytes(a);
    a.projection.clear();
    // The statement behind readKeysetRows reads every field, so each row has its full width.
    a.stride = m_fields.size();
    a.cells.assign(size_t(count) * a.stride, Cell{});
    readKeysetRows(wanted, [&](sqlite3_stmt* h, int place) {
        if (a.present[size_t(place)]) return;
        a.present[size_t(place)] = 1;
        // The cells go to the row's own place while the bytes pile up in the order read; the
        // offsets in the cells tie them together.
        readCells(h, a.cells.data() + size_t(place) * a.stride, a.bytes, m_connection->utf8Texts());
    });
    a.firstPosition = position;
    a.next = 0;
    a.size = size;
    a.forward = true;
    // In a keyset the end is told by its size, not by the batch.
    a.last = false;
    a.version = version;
    a.changes = m_connection->changeCounter();
    takeKeysetAhead(position);
}

// ---- bookmarks and clones ----

Bookmark Recordset::bookmark() const {
    checkOpen();
    checkCurrent();
    // The mark is the rowid, so one taken here also serves a clone.
    return {m_row.rowid};
}

void Recordset::setBookmark(const Bookmark& mark) {
    checkOpen();
    checkBackward();
    dropEdit();
    if (m_kind == Kind::Keyset) {
        auto it = std::find(m_keyset.begin(), m_keyset.end(), mark.rowid);
        // The rest of the keyset is read when the mark is not among the rowids known so far.
        if (it == m_keyset.end() && !m_keysetComplete) {
            completeKeyset();
            it = std::find(m_keyset.begin(), m_keyset.end(), mark.rowid);
        }
        if (it == m_keyset.end()) DaoError::raise(3167, kSource);
        keysetMove(it - m_keyset.begin());
        // By now the recordset stands on the deleted row, although the call fails.
        if (m_deleted) DaoError::raise(3167, kSource);
        return;
    }
    // A table needs no list: the row is read straight by its rowid, and later moves go on from its
    // key.
    if (!readRow(mark.rowid)) DaoError::raise(3167, kSource);
    m_hasRow = true;
    m_deleted = m_noMatch = m_bof = m_eof = false;
}

Bookmark Recordset::LastModified() const {
    checkOpen();
    if (!m_lastModified) DaoError::raise(3021, kSource);
    return {*m_lastModified};
}

std::shared_ptr<Recordset> Recordset::Clone() {
    checkOpen();
    checkBackward();
    std::shared_ptr<Recordset> rs(new Recordset(m_connection, m_owner));
    rs->m_kind = m_kind;
    rs->m_type = m_type;
    rs->m_options = m_options;
    rs->m_snapshotName = m_snapshotName;
    rs->m_updatable = m_updatable;
    rs->m_name = m_name;
    rs->m_table = m_table;
    rs->m_quotedTable = m_quotedTable;
    // Shared, so the temporary table lasts until the last recordset that reads it lets go.
    rs->m_snapshot = m_snapshot;
    // Fields are made with a pointer to their recordset, so the clone needs its own.
    for (const Field& f : m_fields) rs->m_fields.emplace_back(rs.get(), int(rs->m_fields.size()), f.info());
    rs->m_baseColumns = m_baseColumns;
    rs->m_wanted = m_wanted;
    rs->m_readSql = m_readSql;
    rs->m_sourceSql = m_sourceSql;
    rs->m_params = m_params;
    // Read to the end first, so that the clone gets the full list of rowids.
    completeKeyset();
    rs->m_keyset = m_keyset;
    // The clone has no current row and is at neither end, so it needs a MoveFirst or a bookmark
    // before a field can be read. The index is not taken over.
    rs->setNoRow(false, false);
    return rs;
}

// ---- changes ----

void Recordset::Edit() {
    checkUpdatable();
    checkCurrent();
    dropEdit();
    // The baseline is the row as committed now.
    const qint64 rowid = m_row.rowid;
    if (!readRow(rowid)) {
        m_row.rowid = rowid;
        m_deleted = true;
        DaoError::raise(3167, kSource);
    }
    // updateRow compares the table with this copy to see whether the row was changed in the
    // meantime.
    m_baseline = m_row;
    // An empty entry means that the field was not assigned; Update writes just the others.
    m_buffer.assign(m_fields.size(), std::nullopt);
    m_editMode = dbEditInProgress;
}

void Recordset::reserveCounter() {
    m_newId = QVariant();
    // A table without an automatic counter gets no number here, and insertRow then leaves the
    // counter column out.
    if (m_table->counterColumn < 0 || !m_table->autoIncrement) return;
    m_connection->beginWrite(kSource);
    // The counter is taken now, so the new Id is known before Update; the table name is bound.
    QVariant id;
    {
        // Takes the larger of the stored number and the highest rowid, plus one: with 7 stored and
        // rowid 9 in the table the new Id is 10.
        Statement next(*m_connection,
                       QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT max(rowid) FROM %1), 0)) "
                                      "+ 1 WHERE name = ? RETURNING seq")
                           .arg(m_quotedTable),
                       kSource, 3218, m_name);
        next.bind(1, m_table->name);
        if (next.step()) id = next.value(0);
        // Steps to the end so that the statement finishes.
        while (next.step()) {
        }
    }
    // SQLite has no entry for the table in sqlite_sequence before its first insert, so the update
    // may hit nothing; the entry is then made here.
    if (id.isNull()) {
        Statement first(*m_connection,
                        QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, coalesce((SELECT max(rowid) "
                                       "FROM %1), 0) + 1) RETURNING seq")
                            .arg(m_quotedTable),
                        kSource, 3218, m_name);
        first.bind(1, m_table->name);
        if (first.step()) id = first.value(0);
        while (first.step()) {
        }
    }
    m_connection->noteChange();
    // Dropping the new row does not give the number back, so gaps in the counter are normal.
    m_newId = id;
}

void Recordset::AddNew() {
    checkUpdatable();
    // A pending AddNew is undone first; otherwise the row to return to would not be the restored
    // one.
    dropEdit();
    m_beforeAdd = m_row;
    m_hadRowBeforeAdd = m_hasRow;
    m_positionBeforeAdd = m_position;
    // Comes before the mode is set: if no number can be had, the recordset is left without a
    // pending edit.
    reserveCounter();
    m_buffer.assign(m_fields.size(), std::nullopt);
    m_editMode = dbEditAdd;
}

void Recordset::insertRow() {
    const bool counter = m_table->counterColumn >= 0 && !m_newId.isNull();
    // The pattern of columns given, the counter first and then each field. An equal pattern means
    // that m_insertSql still fits.
    std::vector<bool> given{counter};
    QVariantList values;
    if (counter) values << m_newId;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        given.push_back(m_buffer[i].has_value());
        if (m_buffer[i]) values << *m_buffer[i];
    }
    // Rows added one after another mostly give the same columns: their statement is kept.
    if (given != m_insertColumns) {
        // The names must stand in the order in which the values were collected: the counter, then
        // the fields by index.
        QStringList names, marks;
        if (counter) names << QuoteName(m_table->columns[size_t(m_table->counterColumn)].name);
        // Fields that were not assigned are left out, so the table's own defaults apply to them.
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_buffer[i]) names << QuoteName(m_table->columns[size_t(m_baseColumns[i])].name);
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        m_insertSql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedTable)
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(m_quotedTable, names.join(QStringLiteral(", ")),
                                                 marks.join(QStringLiteral(", ")));
        m_insertColumns = std::move(given);
    }
    m_connection->beginWrite(kSource);
    {
        Statement insert(*m_connection, m_insertSql, kSource, 3218, m_name);
        insert.bindAll(values);
        insert.step();
    }
    m_connection->noteChange();
    // Read before another insert on this connection can change it.
    const qint64 rowid = sqlite3_last_insert_rowid(m_connection->handle());
    m_lastModified = rowid;
    if (m_kind == Kind::Keyset) {
        // The new row follows every row of the keyset, the ones not read yet too.
        completeKeyset();
        // If its rowid lies above m_keysetLastRowid, completeKeyset has passed the new row over,
        // and this is its one place.
        m_keyset.push_back(rowid);
    }
}

void Recordset::updateRow(bool force) {
    QStringList sets, checks;
    QVariantList values, baseline;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_buffer[i]) continue;
        const QString name = QuoteName(m_table->columns[size_t(m_baseColumns[i])].name);
        sets << name + QStringLiteral(" = ?");
        values << *m_buffer[i];
        // IS also matches Null with Null. BINARY makes a change of case alone count, which the
        // collation of the text columns would overlook.
        checks << QStringLiteral(" AND ") + name + QStringLiteral(" IS ? COLLATE BINARY");
        // Just the fields being written are checked, so a change made elsewhere to other fields of
        // the row does not stand in the way.
        baseline << cellValue(m_baseline, int(i));
    }
    // With nothing assigned nothing is written, and LastModified stays as it was.
    if (sets.isEmpty()) return;
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_quotedTable, sets.join(QStringLiteral(", ")));
    // The order of binding follows the text: new values, the rowid, then the values of the checks,
    // which force leaves out.
    values << m_baseline.rowid;
    if (!force) {
        sql += checks.join(QString());
        values += baseline;
    }
    m_connection->beginWrite(kSource);
    {
        Statement update(*m_connection, sql, kSource, 3218, m_name);
        update.bindAll(values);
        update.step();
    }
    m_connection->noteChange();
    // No row was hit: either it still exists and was changed meanwhile, which raises 3329, or it
    // is gone, which raises 3167.
    if (sqlite3_changes(m_connection->handle()) == 0) {
        Statement exists(*m_connection, QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(m_quotedTable), kSource,
                         3197, m_name);
        exists.bind(1, m_baseline.rowid);
        DaoError::raise(exists.step() ? 3329 : 3167, kSource, m_name);
    }
    m_lastModified = m_baseline.rowid;
}

void Recordset::Update(int type, bool force) {
    checkOpen();
    if (type != dbUpdateRegular) DaoError::raise(3251, kSource);
    if (m_editMode == 0) DaoError::raise(3020, kSource);
    // On failure the buffer stays pending for CancelUpdate.
    if (m_editMode == dbEditAdd)
        insertRow();
    else
        updateRow(force);
    // Noted first, as dropEdit resets the mode.
    const bool added = m_editMode == dbEditAdd;
    // After an added row the recordset is back on the row it stood on before AddNew; LastModified
    // leads to the new one.
    dropEdit();
    // The current row still holds the values from before the update, so it is marked for reading
    // again.
    if (!added) m_stampVersion = -2;
}

void Recordset::CancelUpdate(int) {
    checkOpen();
    dropEdit();
}

void Recordset::Delete() {
    checkUpdatable();
    checkCurrent();
    dropEdit();
    m_connection->beginWrite(kSource);
    {
        Statement del(*m_connection, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_quotedTable), kSource, 3218,
                      m_name);
        del.bind(1, m_row.rowid);
        del.step();
    }
    m_connection->noteChange();
    // Nothing deleted means that the row was gone before.
    if (sqlite3_changes(m_connection->handle()) == 0) {
        m_deleted = true;
        DaoError::raise(3167, kSource);
    }
    // The row stays the current place, so MoveNext goes on to the one after it.
    m_deleted = true;
}

// ---- criteria, requery, close ----

void Recordset::find(const QString& criteria, const QVariantList& params, qint64 from) {
    checkOpen();
    // A table is searched with Seek, and a copy in memory has no table that a statement could
    // query.
    if (m_kind == Kind::Table || m_copy) DaoError::raise(3251, kSource);
    dropEdit();
    // Criteria come in Jet's dialect: Name Like "A*" becomes Name Like 'A%' ESCAPE '\'.
    const QString where = JetSql::Translate(criteria);
    // For a dynaset the whole base table is searched, rows outside its selection included; the
    // walk over the keyset below leaves those out.
    QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE (%2)")
                      .arg(m_table ? m_quotedTable : QStringLiteral("temp.") + QuoteName(m_snapshotName), where);
    bool trailing = false;
    sqlite3_stmt* stmt = nullptr;
    try {
        stmt = m_connection->prepareUncached(sql, kSource, &trailing);
    } catch (const platform::Error&) {
        // A failure to prepare the search is reported as an error in the criteria, with their
        // text.
        DaoError::raise(3077, kSource, criteria);
    }
    const auto done = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
    if (trailing) DaoError::raise(3077, kSource, criteria);
    for (int i = 0; i < params.size(); ++i) Statement::bindValue(stmt, i + 1, params[i]);
    // The search has no order of its own, so the matches are collected and the keyset decides
    // which comes first.
    std::unordered_set<qint64> matches;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) matches.insert(sqlite3_column_int64(stmt, 0));
    if (rc != SQLITE_DONE) DaoError::raiseSqlite(m_connection->handle(), rc, kSource, 3197, m_name);
    completeKeyset();
    for (qint64 p = std::max<qint64>(0, from); p < qint64(m_keyset.size()); ++p) {
        if (matches.count(m_keyset[size_t(p)])) {
            keysetMove(p);
            return;
        }
    }
    // The current row stays where it was; a hit clears this flag in keysetMove.
    m_noMatch = true;
}

void Recordset::FindFirst(const QString& criteria, const QVariantList& params) { find(criteria, params, 0); }

void Recordset::FindNext(const QString& criteria, const QVariantList& params) {
    // Without a current row the search starts at the top.
    find(criteria, params, m_hasRow || m_deleted ? m_position + 1 : 0);
}

void Recordset::Requery() {
    checkOpen();
    dropEdit();
    if (m_kind == Kind::Table) {
        tableMove(true, true);
        return;
    }
    m_keyset.clear();
    m_ahead.rowids.clear();
    // Holds unless the dynaset branch finds that rows may be left over.
    m_keysetComplete = true;
    if (m_table) {
        // A dynaset: the selected rowids in the statement's order, the first ones now and
        // the rest when a move, a count or a search first needs them.
        const qint64 version = m_connection->currentVersion();
        sqlite3_stmt* stmt = keysetStatement();
        const auto done = qScopeGuard([&] { m_connection->keepRecent(m_sourceSql, stmt, m_keysetGeneration); });
        for (int i = 0; i < m_params.size(); ++i) Statement::bindValue(stmt, i + 1, m_params[i]);
        int rc = SQLITE_DONE;
        // Stops with SQLITE_ROW once 256 rowids are held, even if no further row exists;
        // completeKeyset then finds nothing to add.
        while (m_keyset.size() < kKeysetFirst && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            m_keyset.push_back(sqlite3_column_int64(stmt, 0));
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            DaoError::raiseSqlite(m_connection->handle(), rc, kSource, 3197, m_name);
        if (rc == SQLITE_ROW) {
            m_keysetComplete = false;
            m_keysetVersion = version;
            m_keysetChanges = m_connection->changeCounter();
            // Notes the highest rowid in the table now; completeKeyset takes rows above it as
            // added later.
            Statement last(*m_connection, QStringLiteral("SELECT max(rowid) FROM ") + m_quotedTable, kSource, 3197, m_name);
            m_keysetLastRowid = last.step() ? last.int64(0) : 0;
        }
    } else if (m_type == dbOpenForwardOnly) {
        copyRows();
    } else {
        // A snapshot: a copy in the connection's temporary database.
        auto temp = std::make_shared<TempTable>();
        // The owner of the table is set up before the table is made, so a failure below still
        // drops it; the drop accepts a table that does not exist.
        temp->connection = m_connection;
        temp->name = QStringLiteral("lv_snapshot_%1").arg(nextSnapshotNumber());
        sqlite3_stmt* stmt = m_connection->prepareUncached(
            QStringLiteral("CREATE TEMP TABLE %1 AS ").arg(QuoteName(temp->name)) + m_sourceSql, kSource);
        const auto done = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
        for (int i = 0; i < m_params.size(); ++i) Statement::bindValue(stmt, i + 1, m_params[i]);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) DaoError::raiseSqlite(m_connection->handle(), rc, kSource, 3197, m_name);
        // Letting go of the former snapshot drops its table, unless a clone still reads it.
        m_snapshot = temp;
        m_snapshotName = temp->name;
        const QString quoted = QStringLiteral("temp.") + QuoteName(temp->name);
        m_readSql = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(quoted);
        // SQLite numbers the rows of the copy in the order the query gave them, so rowid order is
        // the query's order.
        Statement keys(*m_connection, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoted), kSource, 3197);
        while (keys.step()) m_keyset.push_back(keys.int64(0));
    }
    // An append-only recordset begins empty and then holds the rows added through it.
    if (m_options & dbAppendOnly) {
        m_keyset.clear();
        m_keysetComplete = true;
    }
    keysetMove(0);
    // For an empty keyset keysetMove sets Eof alone; a recordset without rows is at both ends.
    if (m_keyset.empty()) setNoRow(true, true);
}

// A forward-only recordset: every row the statement gives, copied into memory at once, so
// the statement is done before the open returns and nothing holds the file after it.
void Recordset::copyRows() {
    auto copy = std::make_shared<Ahead>();
    copy->stride = m_fields.size();
    const quint64 generation = m_connection->schemaGeneration();
    sqlite3_stmt* stmt = m_connection->takeRecent(m_sourceSql);
    if (!stmt) stmt = m_connection->prepareUncached(m_sourceSql, kSource);
    const auto done = qScopeGuard([&] { m_connection->keepRecent(m_sourceSql, stmt, generation); });
    for (int i = 0; i < m_params.size(); ++i) Statement::bindValue(stmt, i + 1, m_params[i]);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        copy->cells.resize(copy->cells.size() + copy->stride);
        // The query has no rowid in front, so the cells start at column 0.
        readCells(stmt, copy->cells.data() + copy->cells.size() - copy->stride, copy->bytes, m_connection->utf8Texts(), 0);
        // Numbers the rows from 1; readRow turns the number back into a place.
        copy->rowids.push_back(qint64(copy->rowids.size()) + 1);
    }
    if (rc != SQLITE_DONE) DaoError::raiseSqlite(m_connection->handle(), rc, kSource, 3197, m_name);
    m_keyset = copy->rowids;
    // Set last, so a query that fails halfway leaves no partial copy in use.
    m_copy = std::move(copy);
}

void Recordset::Close() {
    if (m_closed) return;
    dropEdit();
    m_closed = true;
    // The snapshot goes while the connection is still held, since dropping its table needs the
    // connection.
    m_snapshot.reset();
    m_copy.reset();
    if (m_owner) m_owner->forget(this);
    m_connection->detach(this);
    // After this the destructor has nothing left to detach, and a second Close returns at once.
    m_connection.reset();
}

}  // namespace dao
