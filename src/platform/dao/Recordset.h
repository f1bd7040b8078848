#pragma once
// A cursor over a table (table type: positioned by rowid and the current index's key) or over
// the rows a statement selected (dynaset: the rowids read at open; snapshot: a copy in a
// temporary table). Rows are cached with a stamp and read again when another connection
// committed or this one wrote or rolled back since. A table cursor moving along its index,
// and a dynaset or snapshot moving on with MoveNext, read the rows ahead in batches, kept
// while their stamp holds.
#include "platform/codec/ShortTexts.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

class Database;

// An opaque row address, valid across clones of one recordset.
struct Bookmark {
    qint64 rowid = 0;
    bool operator==(const Bookmark&) const = default;
};

class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // A table-type recordset over a table.
    static std::shared_ptr<Recordset> openTable(std::shared_ptr<Connection> connection, Database* owner,
                                                std::shared_ptr<const TableInfo> table, bool readOnly);
    // A dynaset or snapshot over a translated SELECT with its parameters; `name` is the text as given.
    static std::shared_ptr<Recordset> openQuery(std::shared_ptr<Connection> connection, Database* owner,
                                                const QString& name, const QString& sql, const QVariantList& params,
                                                int type, int options);

    QString Name() const;
    int Type() const;
    bool Updatable() const;
    int EditMode() const;

    QString Index() const;
    void setIndex(const QString& name);
    void Seek(const QString& comparison, const QVariantList& keys);
    bool NoMatch() const;

    void FindFirst(const QString& criteria, const QVariantList& params = {});
    void FindNext(const QString& criteria, const QVariantList& params = {});

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    bool Bof() const;
    bool Eof() const;
    // Every row: a dynaset reads the rest of its keyset first.
    int RecordCount();
    // The rows known without reading further: a dynaset reads its keyset's first rows at open
    // and the rest when a move, a count or a search first needs them. A table-type or
    // snapshot recordset knows all its rows; RowsRead is its keyset (0 for a table).
    int RowsRead() const;
    bool AllRowsRead() const;
    // The rows counted no further than limit: a table-type or snapshot recordset stops its
    // count there, so a large table is not walked whole.
    int RecordCountUpTo(int limit);
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);

    // The values of the rows at keyset places [first, first + count) (fewer at the end), each
    // as its fields' Value gives them; a row deleted since the keyset was read holds nulls. A
    // dynaset or snapshot reads them in one statement and keeps its current record (a pending
    // edit too); a table-type recordset walks to them in its index's order and is left after them.
    QList<QVariantList> Rows(int first, int count);

    Bookmark bookmark() const;
    void setBookmark(const Bookmark& mark);
    Bookmark LastModified() const;
    std::shared_ptr<Recordset> Clone();

    void Edit();
    void AddNew();
    void Update(int type = 1, bool force = false);
    void CancelUpdate(int type = 1);
    void Delete();

    // The fields a walk along a table's index reads from now on: the rows read ahead hold
    // these and the index's columns only, instead of every field read so far (a template's
    // code once it was shown). A field read later is read then, and held ahead again. A null
    // stands for no field.
    void setReadAhead(std::initializer_list<const Field*> fields);

    Field& Fields(const QString& name);
    // A name written in the caller's code: found again without making a text of it.
    Field& Fields(const char* name);
    Field& Fields(int index);
    int FieldCount() const;

    void Requery();
    void Close();

    // For Field and the connection.
    QVariant fieldValue(int index);
    void setFieldValue(int index, const QVariant& value);
    QVariant storedValue(int index);
    // The current row's stored text (NULL as "") or integer of a field, without the
    // conversions of a value; false when the field holds another kind of value, or while an
    // edit's value or a new row's default stands in for it.
    bool storedText(int index, QString& text);
    bool storedInteger(int index, qint64& value, bool& isNull);
    // Nothing stands between a read of the current row and its cells: open, on a row that is
    // not deleted, no edit, the stamp holding (RowReads checks a row once with it).
    bool rowReady() const;
    void dropCachedRow();
    void detachFromOwner() { m_owner = nullptr; }

private:
    friend class RowReads;
    enum class Kind { Table, Keyset };
    static constexpr int kNotRead = -1;
    // SQLite's storage classes a cell's type holds, for the reads decided in this header.
    static constexpr int kInteger = 1, kText = 3, kNull = 5;
    struct Cell {
        int type = 0;  // SQLITE_INTEGER ... SQLITE_NULL, or kNotRead
        int length = 0;
        qint64 i = 0;  // the integer; for a text or blob its offset in the row's bytes
        double d = 0;
        int text = -1;  // a long text decoded as it was read: its place in the row's texts
    };
    // A row: its cells in field order and the bytes of its texts and blobs. A row taken from
    // a batch shares the batch's bytes. A long text of a field read before (a template's code)
    // is decoded straight from SQLite's value into texts instead of being copied into bytes
    // and decoded again at each read.
    struct Row {
        qint64 rowid = 0;
        std::vector<Cell> cells;
        QByteArray bytes;
        std::vector<QString> texts;
    };
    // Texts of at least this many bytes are decoded as they are read when their field is read.
    static constexpr int kLongText = 64 * 1024;

    // Rows read ahead of the current one in one direction of the index, with their stamp:
    // their cells one row after another and one buffer of their bytes, so taking the next row
    // allocates nothing. A batch after the current key holds the projection's cells only.
    struct Ahead {
        std::vector<qint64> rowids;
        std::vector<Cell> cells;
        QByteArray bytes;
        QByteArray spare;  // the buffer of the batch before, taken again once no row shares it
        size_t stride = 0;              // cells per row
        std::vector<int> projection;    // the fields of those cells; empty: every field
        int epoch = 0;                  // of the projection
        size_t next = 0;
        bool forward = true;
        bool last = false;  // no row follows the batch
        qint64 after = 0;   // rowid of the row the batch follows
        // A keyset's batch: the keyset place of its first row (-1 for a table walk's), and
        // whether each row was there when read (one deleted since the keyset was read is not).
        qint64 firstPosition = -1;
        std::vector<char> present;
        qint64 version = -1;
        quint64 changes = 0;
        int size = 0;  // rows of the next batch
    };

    Recordset(std::shared_ptr<Connection> connection, Database* owner);
    static std::shared_ptr<const QueryShape> describeQuery(Connection& connection, const QString& sql);
    sqlite3_stmt* keysetStatement();

    void checkOpen() const;
    void checkUpdatable() const;
    void checkCurrent() const;
    bool fetch(const QString& sql, const QVariantList& params, int busyNumber = 3197);
    // The statement's current row (rowid first, unless first is 0) into cells, its texts and
    // blobs appended to bytes; returns the rowid (0 without one).
    // Long texts of the fields that decode marks (one flag a cell) go to texts instead.
    static qint64 readCells(sqlite3_stmt* stmt, Cell* cells, QByteArray& bytes, bool utf8Texts, int first = 1,
                            const std::vector<char>* decode = nullptr, std::vector<QString>* texts = nullptr);
    static void readCurrent(sqlite3_stmt* stmt, Row& row, bool utf8Texts, const std::vector<char>* decode = nullptr);
    void takeRow(Ahead& a);
    // Whether the batch's stamp still holds; a batch it no longer holds for is dropped.
    bool aheadHolds(Ahead& a) const;
    // Empties the batch's bytes for a new batch, taking again the buffer of the batch before.
    static void reuseBytes(Ahead& a);
    bool takeAhead(bool forward);
    void fetchAhead(bool forward, bool after);
    const QString& moveSql(bool forward, bool after);
    bool readRow(qint64 rowid);
    const Cell* currentCell(int index);
    // The current row's cell while nothing stands between a read and it (open, on a row not
    // deleted, no edit, the stamp holding, the cell read and, in a table walk, wanted);
    // else null, and currentCell decides.
    const Cell* readyCell(int index) const;
    void ensureFresh();
    void setNoRow(bool bof, bool eof);
    void dropEdit();
    QVariant cellValue(const Row& row, int column) const;
    QVariantList currentKey() const;
    QString keyColumns(bool descending) const;
    void tableMove(bool forward, bool fromEnd);
    void keysetMove(qint64 position);
    // MoveNext in a keyset: the rows that follow are read in batches, kept while their stamp holds.
    void keysetNext();
    bool takeKeysetAhead(qint64 position);
    void readBlock(int first, int count, QList<QVariantList>& rows);
    // The keyset's rows at these places (rowid, place; sorted) in one statement: each row read
    // is handed on with its place.
    template <typename Each>
    void readKeysetRows(const std::vector<std::pair<qint64, int>>& wanted, Each&& each);
    static QVariant columnValue(sqlite3_stmt* stmt, int column, const ColumnInfo& info);
    void completeKeyset();
    void reserveCounter();
    void insertRow();
    void updateRow(bool force);
    void find(const QString& criteria, const QVariantList& params, qint64 from);
    void checkBackward() const;
    void copyRows();

    std::shared_ptr<Connection> m_connection;
    Database* m_owner;
    Kind m_kind = Kind::Table;
    int m_type = 1;
    int m_options = 0;
    bool m_updatable = false;
    bool m_closed = false;
    QString m_name;
    std::shared_ptr<const TableInfo> m_table;  // base table; null for a snapshot of an expression
    QString m_quotedTable;                     // the table rows are read from
    std::shared_ptr<void> m_snapshot;          // a snapshot's temporary table, shared with clones
    std::shared_ptr<const Ahead> m_copy;       // a forward-only recordset's rows, numbered from 1
    QString m_snapshotName;
    std::vector<Field> m_fields;
    std::vector<int> m_baseColumns;  // field -> column of m_table, -1 for none
    QString m_readSql;               // one row by rowid
    // A block of rows: by a range of rowids, or by a list of this many of them.
    QString m_rangeSql, m_listSql;
    int m_listSize = 0;
    // The last insert's statement and the columns it gives (the counter first, then each field).
    QString m_insertSql;
    std::vector<bool> m_insertColumns;
    QString m_sourceSql;             // the translated statement (Requery)
    QVariantList m_params;

    std::optional<IndexInfo> m_index;
    std::vector<int> m_indexColumns;       // the index's columns in the table
    QHash<QString, QString> m_seekSql;     // by operator and key count
    QString m_moveSql[2][2];               // by direction and start (first row, after the current key)
    // A walk's later batches read only the columns read so far and the index's; others are read on demand.
    std::vector<char> m_wanted;
    std::vector<int> m_projection;  // the columns of the statements after the current key
    int m_projectionEpoch = 0;      // moves with each new projection
    Ahead m_ahead;
    QHash<QString, int> m_fieldByName;     // field lookups by the names callers used
    struct NamedField {
        const char* name;  // where the caller keeps it
        QByteArray text;   // what it said then
        int index;
    };
    std::vector<NamedField> m_fieldByLiteral;  // the last few, most recent last
    std::vector<qint64> m_keyset;
    // A dynaset's keyset not read to its end: the stamp of its first rows and the last rowid then.
    bool m_keysetComplete = true;
    qint64 m_keysetVersion = -1;
    quint64 m_keysetChanges = 0;
    quint64 m_keysetGeneration = 0;  // the schema's when the keyset statement was taken
    qint64 m_keysetLastRowid = 0;
    qint64 m_position = -1;  // keyset place

    Row m_row;
    // The projection epoch whose fields alone m_row's cells hold (the others not read); -1 for a whole row.
    int m_rowEpoch = -1;
    bool m_hasRow = false;
    bool m_bof = true, m_eof = true, m_noMatch = false;
    bool m_deleted = false;  // current row deleted here, until the next move
    qint64 m_stampVersion = -1;
    quint64 m_stampChanges = 0;

    int m_editMode = 0;
    std::vector<std::optional<QVariant>> m_buffer;
    Row m_baseline;
    QVariant m_newId;
    Row m_beforeAdd;
    bool m_hadRowBeforeAdd = false;
    qint64 m_positionBeforeAdd = -1;
    std::optional<qint64> m_lastModified;
};

inline bool Recordset::rowReady() const {
    if (m_closed || m_editMode != 0 || !m_hasRow || m_deleted) return false;
    return m_stampChanges == m_connection->changeCounter() && m_stampVersion == m_connection->currentVersion();
}

// Field reads come by the thousand in a walk: the common case is decided here, inline.
inline const Recordset::Cell* Recordset::readyCell(int index) const {
    if (!rowReady()) return nullptr;
    const Cell& cell = m_row.cells[size_t(index)];
    if (cell.type == kNotRead || (m_kind == Kind::Table && !m_wanted[size_t(index)])) return nullptr;
    return &cell;
}

inline bool Recordset::storedText(int index, QString& text) {
    const Cell* c = readyCell(index);
    if (!c) c = currentCell(index);
    if (!c || (c->type != kText && c->type != kNull)) return false;
    text = c->type == kNull ? QString() : c->text >= 0 ? m_row.texts[size_t(c->text)]
                                                       : codec::FromUtf8(m_row.bytes.constData() + c->i, c->length);
    return true;
}

inline bool Recordset::storedInteger(int index, qint64& value, bool& isNull) {
    const Cell* c = readyCell(index);
    if (!c) c = currentCell(index);
    if (!c || (c->type != kInteger && c->type != kNull)) return false;
    isNull = c->type == kNull;
    value = isNull ? 0 : c->i;
    return true;
}

// The fields of one row of a walk, each read as its AsLong, AsBool or AsText reads it, with
// the row's state checked once: a walk reading a few fields of every row makes one for each
// row and reads that row's fields through it. A field whose cell is not read yet, or holds
// another kind of value, is read through the field itself.
class RowReads {
public:
    explicit RowReads(Recordset& rs) : m_rs(rs), m_ready(rs.rowReady()) {}
    qint32 Long(const Field& f) const {
        const ColumnInfo& info = f.info();
        if (m_ready && !info.untyped && (info.type == dbLong || info.type == dbBoolean))
            if (const Recordset::Cell* c = cell(f); c && (c->type == Recordset::kInteger || c->type == Recordset::kNull)) {
                const qint64 n = c->type == Recordset::kNull ? 0 : c->i;
                if (info.type == dbBoolean) return n != 0 ? -1 : 0;
                if (n >= INT32_MIN && n <= INT32_MAX) return qint32(n);
            }
        return f.AsLong();
    }
    bool Bool(const Field& f) const {
        const ColumnInfo& info = f.info();
        if (m_ready && !info.untyped && (info.type == dbLong || info.type == dbBoolean))
            if (const Recordset::Cell* c = cell(f); c && (c->type == Recordset::kInteger || c->type == Recordset::kNull)) {
                const qint64 n = c->type == Recordset::kNull ? 0 : c->i;
                if (info.type == dbBoolean || (n >= INT32_MIN && n <= INT32_MAX)) return n != 0;
            }
        return f.AsBool();
    }
    QString Text(const Field& f) const {
        const ColumnInfo& info = f.info();
        if (m_ready && !info.untyped && (info.type == dbText || info.type == dbMemo))
            if (const Recordset::Cell* c = cell(f); c && (c->type == Recordset::kText || c->type == Recordset::kNull))
                return c->type == Recordset::kNull ? QString()
                       : c->text >= 0              ? m_rs.m_row.texts[size_t(c->text)]
                                                   : codec::FromUtf8(m_rs.m_row.bytes.constData() + c->i, c->length);
        return f.AsText();
    }

private:
    // The field's cell in the current row while it is read and, in a table walk, wanted.
    const Recordset::Cell* cell(const Field& f) const {
        const std::ptrdiff_t index = &f - m_rs.m_fields.data();
        if (index < 0 || index >= std::ptrdiff_t(m_rs.m_fields.size())) return nullptr;
        const Recordset::Cell& c = m_rs.m_row.cells[size_t(index)];
        if (c.type == Recordset::kNotRead || (m_rs.m_kind == Recordset::Kind::Table && !m_rs.m_wanted[size_t(index)]))
            return nullptr;
        return &c;
    }
    Recordset& m_rs;
    bool m_ready;
};

}  // namespace dao
