/*
 * Makes the database file that the tests work on, and damages such a file on request. The
 * constructor creates an empty file through the engine, opens it again and runs the table and
 * index statements; the row, table and value helpers then share that one open handle until the
 * destructor closes it. Rows go in through a recordset, while stored values come back through a
 * SELECT of their own, so a test compares with the file and not with a recordset's current row.
 * The damaging helper needs no object: it finds the page through SQLite and overwrites it through
 * a plain file.
 */
#include "DaoProjectFile.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Workspace.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

namespace lvtest {

namespace {

// Field tests rely on the order and number of these columns: Id is field 0, Name is field 1, and
// there are 28 in all. AUTOINCREMENT is what keeps the counter of a deleted row from being given
// out again.
const char* kTemplates =
    "CREATE TABLE \"Templates\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"FolderId\" INTEGER DEFAULT 0, \"Code\" LONGTEXT COLLATE LVNOCASE, \"Comment\" LONGTEXT COLLATE LVNOCASE, "
    "\"CommentRTF\" LONGTEXT COLLATE LVNOCASE, \"Type\" INTEGER DEFAULT 0, \"Resources\" LONGTEXT COLLATE LVNOCASE, "
    "\"Parameters\" LONGTEXT COLLATE LVNOCASE, \"Dependencies\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"RemoveTabCrLf\" BOOLEAN DEFAULT 0, \"UserName\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"UserProcessId\" VARCHAR(255) COLLATE LVNOCASE, \"ExposeInExternalEngine\" BOOLEAN DEFAULT 0, "
    "\"LastGenerated\" DATETIME, \"HadErrors\" BOOLEAN DEFAULT 0, \"Description\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"CustomProperties\" LONGTEXT COLLATE LVNOCASE, \"DefaultSyntax\" SMALLINT DEFAULT 0, "
    "\"IsSecure\" BOOLEAN DEFAULT 0, \"Path\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"Filename\" VARCHAR(255) COLLATE LVNOCASE, \"UseDefaultExtension\" BOOLEAN DEFAULT -1, "
    "\"Extension\" VARCHAR(50) COLLATE LVNOCASE, \"AddParametersToFilename\" BOOLEAN DEFAULT -1, "
    "\"IsExternal\" BOOLEAN DEFAULT 0, \"ExternalFilename\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"CodeBackup\" LONGTEXT COLLATE LVNOCASE)";

const char* kComponents =
    "CREATE TABLE \"Components\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"FolderId\" INTEGER DEFAULT 0, \"Code\" LONGTEXT COLLATE LVNOCASE, \"Comment\" LONGTEXT COLLATE LVNOCASE, "
    "\"CommentRTF\" LONGTEXT COLLATE LVNOCASE, \"Parameters\" LONGTEXT COLLATE LVNOCASE, "
    "\"Dependencies\" VARCHAR(255) COLLATE LVNOCASE, \"Resources\" LONGTEXT COLLATE LVNOCASE, "
    "\"RemoveTabCrLf\" BOOLEAN DEFAULT 0, \"UserName\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"UserProcessId\" VARCHAR(255) COLLATE LVNOCASE, \"IsVisibleInDebug\" BOOLEAN DEFAULT -1, "
    "\"Type\" INTEGER DEFAULT 0, \"DefaultSyntax\" SMALLINT DEFAULT 0, \"Description\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"IsExternal\" BOOLEAN DEFAULT 0, \"ExternalFilename\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"CodeBackup\" LONGTEXT COLLATE LVNOCASE)";

// Name is guarded twice because a CHECK lets Null pass in SQLite: NOT NULL refuses the Null, the
// CHECK refuses the empty text. The tests expect a different error number for each.
const char* kResources =
    "CREATE TABLE \"Resources\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" VARCHAR(255) COLLATE LVNOCASE "
    "NOT NULL, \"FolderId\" INTEGER DEFAULT 0, \"Comment\" LONGTEXT COLLATE LVNOCASE, "
    "\"CommentRTF\" LONGTEXT COLLATE LVNOCASE, \"Type\" VARCHAR(10) COLLATE LVNOCASE, \"Width\" SMALLINT DEFAULT 0, "
    "\"Height\" SMALLINT DEFAULT 0, \"Tooltip\" VARCHAR(255) COLLATE LVNOCASE, \"Blob\" BLOB, "
    "\"IsExternal\" BOOLEAN DEFAULT 0, \"ImageIsExternal\" BOOLEAN DEFAULT 0, "
    "\"Location\" VARCHAR(255) COLLATE LVNOCASE, \"ExternalFilename\" VARCHAR(255) COLLATE LVNOCASE, "
    "\"UserProcessId\" VARCHAR(255) COLLATE LVNOCASE, \"UserName\" VARCHAR(255) COLLATE LVNOCASE, "
    "CONSTRAINT \"zls:Name\" CHECK (\"Name\" <> ''))";

}  // namespace

void DaoProjectFile::createProjectTables(dao::Database& db) {
    for (const char* sql : {kTemplates, kComponents, kResources}) db.Execute(QString::fromUtf8(sql), dao::dbSQLPassThrough);
    for (const QString& table : {QStringLiteral("Templates"), QStringLiteral("Components"), QStringLiteral("Resources")}) {
        // Index names share one namespace in an SQLite file, so the table's name goes in front.
        // Recordsets name the index by the part after the dot, such as IndexId.
        db.Execute(QStringLiteral("CREATE UNIQUE INDEX \"%1.IndexId\" ON \"%1\" (\"Id\")").arg(table),
                   dao::dbSQLPassThrough);
        // Resources alone gets a unique name index; for the other two tables %2 becomes empty and
        // their names may repeat.
        db.Execute(QStringLiteral("CREATE %2 INDEX \"%1.IndexName\" ON \"%1\" (\"Name\")")
                       .arg(table, table == QLatin1String("Resources") ? QStringLiteral("UNIQUE") : QString()),
                   dao::dbSQLPassThrough);
    }
}

DaoProjectFile::DaoProjectFile() {
    m_path = m_dir.filePath(QStringLiteral("project.lmd"));
    // This is set on the shared engine and not put back by the destructor, so it also holds for
    // later tests in the same process.
    dao::Engine().SetLockDelay(0);
    dao::Engine().CreateDatabase(m_path)->Close();
    m_db = dao::Engine().OpenDatabase(m_path);
    createProjectTables(*m_db);
}

DaoProjectFile::~DaoProjectFile() {
    // A test that failed inside a transaction leaves none behind for the next one.
    while (dao::Engine().Workspaces(0)->depth() > 0) dao::Engine().Rollback();
    // The body of the destructor runs before the members go, so the file is closed before the
    // temporary folder is removed. A test may have closed this handle already.
    m_db->Close();
}

int DaoProjectFile::addRow(const QString& table, const QVariantMap& values) {
    auto rs = m_db->OpenRecordset(table);
    rs->AddNew();
    // The Id is read while the new row is pending: AddNew has assigned it by then, and after
    // Update the recordset is back on its previous row.
    const int id = rs->Fields(QStringLiteral("Id")).Value().toInt();
    for (auto it = values.begin(); it != values.end(); ++it) rs->Fields(it.key()).setValue(it.value());
    rs->Update();
    rs->Close();
    return id;
}

std::shared_ptr<dao::Recordset> DaoProjectFile::table(const QString& name, const QString& index) {
    auto rs = m_db->OpenRecordset(name, dao::dbOpenTable);
    // An empty index name leaves the recordset in rowid order.
    if (!index.isEmpty()) rs->setIndex(index);
    return rs;
}

QVariant DaoProjectFile::stored(const QString& table, int id, const QString& field) {
    auto rs = m_db->OpenRecordset(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Id\" = ?").arg(field, table),
                                  dao::dbOpenSnapshot, dao::dbSQLPassThrough, {id});
    // The marker text tells a missing row from a field that holds Null, which comes back as an
    // invalid QVariant.
    const QVariant v = rs->Eof() ? QVariant(QStringLiteral("<no row>")) : rs->Fields(0).Value();
    rs->Close();
    return v;
}

bool DaoProjectFile::OverwritePageOf(const QString& path, const QString& name) {
    sqlite3* db = nullptr;
    qint64 page = 0, pageSize = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // The root page is the first page of the table's or index's tree. A name that is not in
        // the schema gives no row, so page stays 0 and the call returns false below.
        if (sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = ?",
                               -1, &stmt, nullptr) == SQLITE_OK) {
            const QByteArray utf8 = name.toUtf8();
            sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                page = sqlite3_column_int64(stmt, 0);
                pageSize = sqlite3_column_int64(stmt, 1);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    QFile file(path);
    // Pages count from 1: with pages of 4096 bytes, page 3 starts at byte 8192. Page 1 is refused
    // because it holds the file header and the schema. ReadWrite matters, since WriteOnly alone
    // would cut the file to nothing.
    if (page < 2 || pageSize <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize)) return false;
    return file.write(QByteArray(int(pageSize), char(0xab))) == pageSize;
}

}  // namespace lvtest
