/*
 * Opens the content database that a project row describes and answers questions about its tables,
 * fields, keys and row counts. A database is either a file opened through DAO, held in m_file, or
 * an ODBC source, held in m_odbc; Open sets one of them and each query picks its branch by testing
 * m_odbc. Work that should report errors runs inside masked, which goes with rethrowMasked to keep
 * the password out of messages. HasTable and PrimaryKey swallow errors instead and answer false or
 * empty text. After Close both handles are null, so no query may follow.
 */
#include "databases/ContentDatabase.h"

#include "databases/DatabaseTree.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/OdbcDatabase.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/engine/EngineContentData.h"
#include "platform/engine/EngineProject.h"
#include "platform/odbc/ConnectString.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"

namespace databases {

namespace {

using platform::Error;

QString text(dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() ? QString() : v.toString();
}

bool hiddenTable(qint32 a) {
    // Equality, not a bit test: these are the hidden and system tables.
    return a == dao::dbHiddenObject || a == 2 || a == dao::dbSystemObject || a == qint32(0x80000000u);
}

}  // namespace

std::optional<DatabaseRow> FindDatabaseRow(lvengine::EngineProject& project, std::int32_t id) {
    dao::Recordset& rs = *project.DatabasesScan();
    // Seek searches the index that is set at the time, so the index comes first, and NoMatch must
    // be tested before any field is read.
    rs.setIndex(QStringLiteral("IndexId"));
    rs.Seek(QStringLiteral("="), {id});
    if (rs.NoMatch()) return std::nullopt;
    DatabaseRow row;
    row.id = rs.Fields(QStringLiteral("Id")).Value().toInt();
    row.name = text(rs, "Name");
    row.type = rs.Fields(QStringLiteral("Type")).Value().toInt();
    row.filename = text(rs, "Filename");
    row.uid = text(rs, "UID");
    row.password = text(rs, "Password");
    row.dsn = text(rs, "DSN");
    return row;
}

QString OdbcConnectText(const QString& uid, const QString& password, const QString& dsn) {
    odbc::ConnectString connect;
    connect.Set(QStringLiteral("UID"), uid);
    connect.Set(QStringLiteral("PWD"), password);
    connect.Set(QStringLiteral("DSN"), dsn);
    return connect.ToString(true);
}

ContentDatabase::~ContentDatabase() { platform::tryStep([&] { Close(); }); }

void ContentDatabase::rethrowMasked() const {
    // Works only while an exception is being handled, as it takes the current one. The number and
    // source are kept; only the description is rewritten.
    const Error e = platform::errorFromException(std::current_exception());
    throw Error(e.number(), e.source(), odbc::ConnectString::Masked(e.description(), m_password));
}

std::unique_ptr<ContentDatabase> ContentDatabase::Open(const DatabaseRow& row, const lvengine::EngineProject& project,
                                                       bool writable) {
    std::unique_ptr<ContentDatabase> db(new ContentDatabase);
    // Set before anything can fail, because the masking of errors takes the password from here.
    db->m_password = row.password;
    db->masked([&] {
        // Type 0 is a database file; any other type is opened by its DSN.
        if (row.type != 0) {
            db->m_path = row.dsn;
            db->m_odbc = dao::OdbcDatabase::Open(QString(), dao::dbDriverNoPrompt,
                                                 OdbcConnectText(row.uid, row.password, row.dsn), nullptr, !writable);
            return;
        }
        const QString path = GetDatabaseFilename(row.filename, project);
        db->m_path = path;
        if (!vellumkit::VellumUtility::FileExists(path))
            throw Error(platform::err::FileNotFound, QStringLiteral("frmMain"),
                        QStringLiteral("The database ") + path + QStringLiteral(" cannot be found"));
        lvengine::EngineContentData::CheckContentFile(row.name, path);
        // The project file itself is never written here.
        const bool projectFile = path == project.ProjectFile().FullPath();
        // The last argument asks for read-only: a request to write is honoured for an ordinary
        // file, but the project's own file is opened read-only even then.
        db->m_file = dao::DBEngine::instance().OpenDatabase(path, false, !writable || projectFile);
    });
    return db;
}

TableNames ContentDatabase::Tables() const {
    return masked([&] {
        TableNames out;
        if (m_odbc) {
            for (const odbc::CatalogTable& t : odbc::TablesAndViews(m_odbc->connection())) {
                // Names starting with "~" are left out in both branches; DAO uses them for
                // temporary and internal objects.
                if (t.name.startsWith(u'~')) continue;
                (t.view ? out.queries : out.tables) << t.name;
            }
            return out;
        }
        for (const auto& t : m_file->TableDefs()) {
            if (hiddenTable(t->Attributes()) || t->Name().startsWith(u'~')) continue;
            out.tables << t->Name();
        }
        for (const auto& q : m_file->QueryDefs())
            if (!q->Name().startsWith(u'~')) out.queries << q->Name();
        return out;
    });
}

QStringList ContentDatabase::Fields(const QString& table) const {
    return masked([&] {
        QStringList names;
        if (m_odbc) {
            odbc::OdbcStatement st(m_odbc->connection());
            // The condition is false for every row, so the statement yields the column names
            // without fetching data.
            st.Prepare(QStringLiteral("SELECT * FROM ") + Quoted(table) + QStringLiteral(" WHERE 1 = 0"));
            st.Execute();
            for (int c = 0; c < st.ColumnCount(); ++c) names << st.ColumnName(c);
            st.Close();
            return names;
        }
        // A view is no table of the collection: asking for it as one fails.
        if (HasTable(table))
            if (const auto t = m_file->TableDefs(table)) {
                for (const auto& f : t->Fields()) names << f->Name();
                return names;
            }
        // Reached when no table has the name, so a table wins over a query of the same name.
        for (const auto& q : m_file->QueryDefs())
            if (q->Name().compare(table, Qt::CaseInsensitive) == 0) {
                for (const auto& f : q->Fields()) names << f->Name();
                return names;
            }
        throw Error(3078, QStringLiteral("DAO.Database"),
                    QStringLiteral("The database engine cannot find the input table or query '") + table +
                        QStringLiteral("'."));
    });
}

bool ContentDatabase::HasTable(const QString& table) const {
    // Any failure counts as "no such table", so false can also mean that the database could not be
    // asked. The file branch needs this, since looking up an unknown name may throw.
    try {
        if (m_odbc) {
            for (const odbc::CatalogTable& t : odbc::TablesAndViews(m_odbc->connection()))
                if (!t.view && t.name.compare(table, Qt::CaseInsensitive) == 0) return true;
            return false;
        }
        return !table.isEmpty() && m_file->TableDefs(table) != nullptr;
    } catch (...) {
        return false;
    }
}

// Returns a single field name, so a key over several fields is represented by its first. A view or
// query gives empty text even with firstFieldIfNone, because HasTable turns it away before the
// fallback.
QString ContentDatabase::PrimaryKey(const QString& table, bool firstFieldIfNone) const {
    try {
        if (!HasTable(table)) return {};
        if (m_odbc) {
            odbc::OdbcStatement st(m_odbc->connection());
            st.PrimaryKeys(table);
            QString key;
            if (st.Fetch()) {
                // Some ODBC drivers hand out columns only from left to right, so the first three
                // are read and dropped before column 3, the key's column name. The rows come in
                // key order, so the first holds the first key field.
                for (int c = 0; c < 3; ++c) st.Value(c);
                key = st.Value(3).toString();
            }
            st.Close();
            if (!key.isEmpty()) return key;
        } else {
            const auto t = m_file->TableDefs(table);
            for (const auto& index : t->Indexes())
                if (index->Primary() && !index->Fields().empty()) return index->Fields().front()->Name();
        }
        if (!firstFieldIfNone) return {};
        const QStringList fields = Fields(table);
        return fields.isEmpty() ? QString() : fields.front();
    } catch (...) {
        return {};
    }
}

QString ContentDatabase::Quoted(const QString& name) const {
    if (m_odbc) return m_odbc->connection().Quoted(name);
    QString q = name;
    // An embedded quote is doubled so that it cannot end the name early: a"b becomes "a""b".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

std::int64_t ContentDatabase::CountRows(const QString& table, const QString& field, const QVariant& value) const {
    return masked([&]() -> std::int64_t {
        // Names cannot be parameters and are quoted into the text, while the value is bound to the
        // "?". A null value gives 0, since "= NULL" is true for no row.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + Quoted(table) + QStringLiteral(" WHERE ") +
                            Quoted(field) + QStringLiteral(" = ?");
        if (m_odbc) {
            odbc::OdbcStatement st(m_odbc->connection());
            st.Prepare(sql);
            st.Execute({value});
            const std::int64_t n = st.Fetch() ? st.Value(0).toLongLong() : 0;
            st.Close();
            return n;
        }
        auto rs = m_file->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbSQLPassThrough, {value});
        const std::int64_t n = rs->Eof() ? 0 : rs->Fields(0).Value().toLongLong();
        rs->Close();
        return n;
    });
}

// May be called again, as the destructor does after an explicit Close: the handles are null by
// then and nothing happens.
void ContentDatabase::Close() {
    if (m_file) m_file->Close();
    if (m_odbc) m_odbc->Close();
    m_file.reset();
    m_odbc.reset();
}

}  // namespace databases
