/*
 * Opens, creates, upgrades and saves one SQLite project database and keeps its settings, profiles
 * and identifiers in memory. Opening identifies the file, checks its layout version, upgrades it
 * if allowed, and only then loads the settings and after them the profiles. The setters change
 * memory alone; SaveSettings writes everything back in one transaction. Table recordsets are
 * opened on first use, cached in m_cursors, and closed before the connection they belong to.
 * Failures travel as platform::Error, and the larger writes run through inTransaction so that a
 * failed one is rolled back.
 */
#include "platform/engine/EngineProject.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Workspace.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/PaletteFile.h"
#include "platform/engine/ProjectSchema.h"
#include "platform/system/DateText.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"

#include <optional>
#include <QHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace lvengine {
namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString src(const char* member) { return QStringLiteral("EngineProject.") + QLatin1String(member); }

// Never returns. The reason must read as the end of the sentence; openFile later appends the
// file's path if the text does not contain it.
[[noreturn]] void cannotOpen(const QString& reason) {
    err::raise(err::CannotOpen, src("OpenProject"), QStringLiteral("The project database cannot be opened: ") + reason);
}

// Runs fn inside one transaction of the default workspace; a failure rolls it back.
template <typename F>
void inTransaction(F&& fn) {
    // Begun outside the try, so a transaction that could not be started is not rolled back.
    dao::Engine().BeginTrans();
    try {
        fn();
        dao::Engine().CommitTrans();
    } catch (...) {
        // Reached by a failed commit as well as by a failure in fn. The exception goes on to the
        // caller, which may turn it into its own error.
        dao::Engine().Rollback();
        throw;
    }
}

std::shared_ptr<dao::Recordset> query(dao::Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbSQLPassThrough, params);
}

void execute(dao::Database& db, const QString& sql, const QVariantList& params = {}) {
    db.Execute(sql, dao::dbSQLPassThrough, params);
}

// Only "-1" and "true" in any case count as true; every other text, "1" included, reads as false.
// booleanText writes the "-1" and "0" that this reads back.
bool isBooleanText(const QString& v) { return v == QLatin1String("-1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }
QString booleanText(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }

// Hot keys and macros are numbered from 1 to 10, while their arrays start at 0; callers subtract
// one only after this check has passed.
void checkIndex(int n, const char* member) {
    if (n < 1 || n > 10) err::raise(err::SubscriptOutOfRange, src(member), QStringLiteral("Subscript out of range"));
}

// Writes every table, index and first row of a new project into an open, empty database.
void buildNewProject(dao::Database& db) {
    // The tables come first because the inserts below need them. CreateProject calls this inside a
    // transaction, so a failure part way leaves no half-filled tables.
    for (const auto& table : ProjectSchema::Tables())
        for (const QString& statement : ProjectSchema::createStatements(table)) execute(db, statement);
    for (const auto& [key, value] : ProjectSchema::initialSettings())
        execute(db, QStringLiteral("INSERT INTO ProjectSettings (SettingKey, Value) VALUES (?, ?)"), {key, value});
    execute(db, QStringLiteral("INSERT INTO SettingsLock (UserProcessId, UserName) VALUES ('', '')"));
    // 216 web-safe colours, then 40 greys.
    static const int steps[] = {0, 51, 102, 153, 204, 255};
    // Six steps for each of three channels make 6 * 6 * 6 = 216 rows, with blue changing fastest;
    // the greys bring the table to 256.
    for (int r : steps)
        for (int g : steps)
            for (int b : steps)
                execute(db, QStringLiteral("INSERT INTO Palette (Red, Green, Blue) VALUES (?, ?, ?)"), {r, g, b});
    for (int i = 0; i < 40; ++i) {
        // Spreads the greys evenly over the whole range in integer arithmetic: i = 0 gives 0, i =
        // 1 gives 255 / 39 = 6, and i = 39 gives exactly 255.
        const int grey = (i * 255) / 39;
        execute(db, QStringLiteral("INSERT INTO Palette (Red, Green, Blue) VALUES (?, ?, ?)"), {grey, grey, grey});
    }
}

}  // namespace

EngineProject::EngineProject() = default;

// Recordsets are closed before the database whose connection they use.
EngineProject::~EngineProject() {
    closeCursors();
    if (m_db) m_db->Close();
}

// The name SQLite gives its rollback journal, beside the project file.
vellumkit::VellumFileName EngineProject::SecondFile() const {
    return vellumkit::VellumFileName(m_file.FullPath() + QStringLiteral("-journal"));
}

// Guards members that need the database; without it they would dereference an empty m_db.
void EngineProject::requireOpen(const char* member) const {
    if (!m_db) err::raise(err::ObjectInvalid, src(member), QStringLiteral("Object invalid or no longer set"));
}

// Returns the cached recordset of one member, opening it on first use. The key is the member's
// name, not the table's, so two members on the same table have separate recordsets with separate
// positions. If opening throws, an empty entry stays in the map: the next call tries again, and
// closeCursors skips it.
std::shared_ptr<dao::Recordset> EngineProject::cursor(const char* member, const char* table, const char* index) {
    requireOpen(member);
    const QString key = QLatin1String(member);
    auto& rs = m_cursors[key];
    if (!rs) {
        rs = m_db->OpenRecordset(QLatin1String(table), dao::dbOpenTable);
        if (index) rs->setIndex(QLatin1String(index));
    }
    return rs;
}

// Replaces palette colours in place, row by row, from a palette file. The file is read and decoded
// completely before the first write, so an unreadable one leaves the table untouched.
void EngineProject::ImportPalette(const vellumkit::VellumFileName& file, int kind) {
    requireOpen("ImportPalette");
    QFile in(file.FullPath());
    std::optional<std::vector<QRgb>> colours;
    // Files over 1 MiB (1 << 20 bytes) are not read at all; they end in the same error as a file
    // that cannot be opened or decoded.
    if (in.open(QIODevice::ReadOnly) && in.size() <= 1 << 20) colours = ReadPaletteFile(in.readAll(), kind);
    if (!colours)
        err::raise(err::PaletteUnreadable, src("ImportPalette"), QStringLiteral("The palette file cannot be read."));
    const auto rs = Palette();
    inTransaction([&] {
        // Taken once before the loop: an empty table has no first row to move to, and then every
        // colour is added.
        const bool rows = rs->RecordCount() > 0;
        if (rows) rs->MoveFirst();
        for (const QRgb c : *colours) {
            // Existing rows are edited until they run out, and further colours are appended. With
            // 256 rows and 16 colours the first 16 rows change and the other 240 keep theirs.
            const bool add = !rows || rs->Eof();
            if (add) rs->AddNew();
            else rs->Edit();
            rs->Fields("Red").setValue(qRed(c));
            rs->Fields("Green").setValue(qGreen(c));
            rs->Fields("Blue").setValue(qBlue(c));
            rs->Update();
            // Only an edited row has a following row to step to; after an addition the loop goes
            // on adding.
            if (!add) rs->MoveNext();
        }
    });
    // The loop leaves the recordset at or near its end, so it is put back on the first row for the
    // next reader.
    if (rs->RecordCount() > 0) rs->MoveFirst();
}

// Must run before m_db is closed or reset. Clearing the map makes the next use of a member open a
// fresh recordset on the connection of that time.
void EngineProject::closeCursors() {
    for (auto& [name, rs] : m_cursors)
        if (rs) rs->Close();
    m_cursors.clear();
}

// Builds the database under a temporary name and renames it when complete, so a file with the
// final name is never half built. It then opens the file the usual way and saves the starting
// profiles into it.
void EngineProject::CreateProject(const vellumkit::VellumFileName& file, const EngineProject* source) {
    const QString path = dao::DBEngine::cleanPath(file.FullPath());
    if (QFileInfo::exists(path))
        err::raise(err::FileExists, src("CreateProject"), QStringLiteral("A file of that name already exists: ") + path);
    const QString building = path + QStringLiteral(".creating");
    // Removes the temporary file with its journal and lock files before raising, so a later
    // attempt starts from nothing.
    const auto fail = [&](const QString& reason) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
        QFile::remove(building + QStringLiteral("-lock"));
        err::raise(err::CannotCreate, src("CreateProject"), QStringLiteral("The project database cannot be created: ") + reason);
    };
    // A build that was broken off earlier may have left this file behind.
    QFile::remove(building);
    try {
        auto db = dao::Engine().CreateDatabase(building);
        execute(*db, QStringLiteral("PRAGMA application_id = %1").arg(ProjectSchema::kApplicationId));
        execute(*db, QStringLiteral("PRAGMA user_version = 1"));
        inTransaction([&] { buildNewProject(*db); });
        // Closed before the rename, so that no connection holds the file under its temporary name.
        db->Close();
    } catch (const platform::Error& e) {
        fail(e.description());
    }
    QFile::remove(building + QStringLiteral("-lock"));
    if (!QFile::rename(building, path)) fail(QStringLiteral("the file cannot be renamed to ") + path);

    // The profiles: the source's, or the one default profile.
    ProfileDictionary profiles;
    QStringList identifiers;
    QString current = QStringLiteral("Default");
    if (source) {
        // Clones, because the dictionary holds shared pointers: adding the originals would make
        // both projects edit the same profile objects.
        for (const auto& p : source->Profiles().Items().Items()) profiles.Add(p->Name().toLower(), p->clone(p->Name(), true));
        identifiers = source->Profiles().IdentifierNames();
        current = source->CurrentProfile();
    } else {
        auto p = std::make_shared<ProjectProfile>();
        p->setName(current);
        p->setURLPrefix(QStringLiteral("http://localhost"));
        p->setDefaultExtension(QStringLiteral("htm"));
        p->setDefaultServerExtension(QStringLiteral("asp"));
        p->setDoubleLFReplacement(QStringLiteral("<P>"));
        profiles.Add(current.toLower(), p);
    }
    m_file = vellumkit::VellumFileName(path);
    try {
        openFile(path, false);
        // Has to follow openFile, which loads the new file's still empty profile table into
        // m_profiles and would overwrite an earlier assignment.
        m_profiles.assign(std::move(profiles), current, identifiers);
        SaveSettings();
    } catch (const platform::Error& e) {
        // Set only when the failure came after openFile, for instance in SaveSettings; openFile
        // resets m_db itself when it fails.
        if (m_db) {
            closeCursors();
            m_db->Close();
            m_db.reset();
        }
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-lock"));
        // With an empty name, Reopen raises "Object invalid" instead of looking for the file just
        // removed.
        m_file = vellumkit::VellumFileName();
        err::raise(err::CannotCreate, src("CreateProject"),
                   QStringLiteral("The project database cannot be created: ") + e.description());
    }
}

// Closes the current project first, even if the new one then fails to open. The description is
// copied to error as a convenience; the exception is still thrown.
void EngineProject::OpenProject(const vellumkit::VellumFileName& file, QString* error, bool allowUpgrade) {
    if (m_db) CloseProject();
    m_readOnlyAsked = false;
    try {
        openFile(file.FullPath(), allowUpgrade);
    } catch (const platform::Error& e) {
        if (error) *error = e.description();
        throw;
    }
}

void EngineProject::OpenProjectReadOnly(const vellumkit::VellumFileName& file, QString* error) {
    if (m_db) CloseProject();
    // Remembered so that Reopen asks for the same mode again, and so does not upgrade the file.
    m_readOnlyAsked = true;
    try {
        openFile(file.FullPath(), false, true);
    } catch (const platform::Error& e) {
        if (error) *error = e.description();
        throw;
    }
}

// Shared by creating, opening and reopening. The file is identified by its header first, then
// opened, version-checked, upgraded if necessary and loaded. Any platform::Error after the header
// checks closes the database again, leaving m_db empty.
void EngineProject::openFile(const QString& given, bool allowUpgrade, bool readOnly) {
    const QString path = dao::DBEngine::cleanPath(given);
    const QFileInfo info(path);
    if (!info.exists()) cannotOpen(QStringLiteral("the file %1 does not exist.").arg(path));
    if (!info.isFile()) cannotOpen(QStringLiteral("%1 is not a file.").arg(path));
    // The header is read from the file only while no connection of this process has it open:
    // closing a descriptor of the file would drop SQLite's locks on it. Open already, it is
    // an SQLite file, and SQLite tells its application id.
    const bool openHere = dao::DBEngine::OpenInThisProcess(path);
    QByteArray header;
    if (!openHere) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) cannotOpen(QStringLiteral("the file %1 cannot be read.").arg(path));
        header = f.read(100);
    }
    // The signature is 16 bytes including its closing zero byte. An empty file fails here too and
    // is reported as not being a project.
    if (!openHere && !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        // Jet and ACE files carry their format name in the 15 bytes from offset 4, which allows a
        // more helpful message than "not a project".
        const QByteArray signature = header.mid(4, 15);
        if (signature == "Standard Jet DB" || signature == "Standard ACE DB")
            err::raise(err::AccessDatabase, src("OpenProject"),
                       QStringLiteral("The project %1 is an Access database, which this version cannot open.").arg(path));
        err::raise(err::NotAProject, src("OpenProject"),
                   QStringLiteral("The file %1 is not a Lumivarde project database.").arg(path));
    }
    // An SQLite header is 100 bytes long. This check must come before the application id is read
    // at offset 68, which a shorter buffer might not reach.
    if (!openHere && header.size() < 100) cannotOpen(QStringLiteral("the file %1 is truncated.").arg(path));
    const auto notAProject = [&] {
        err::raise(err::NotAProject, src("OpenProject"), QStringLiteral("The file %1 is not a Lumivarde project database.").arg(path));
    };
    // SQLite stores the application id as a big-endian 32-bit number in bytes 68 to 71, so it is
    // converted on little-endian machines.
    if (!openHere && qFromBigEndian<qint32>(header.constData() + 68) != ProjectSchema::kApplicationId) notAProject();

    // Symbolic links are resolved, so the database, m_file and the copy made by an upgrade all
    // refer to the real file's folder.
    const QString canonical = info.canonicalFilePath();
    try {
        // A file or folder that cannot be written opens read-only rather than failing at the
        // first write; SQLite may find it read-only too (a read-only mount).
        const bool writable = !readOnly && vellumkit::VellumFileName(canonical).CanWrite();
        m_db = dao::Engine().OpenDatabase(canonical, false, !writable);
        m_readOnly = !writable || !m_db->Updatable();
        // The header was not read in this case, so the application id is checked through the
        // connection instead.
        if (openHere) {
            dao::Statement id(m_db->connection(), QStringLiteral("PRAGMA application_id"), src("OpenProject"), 3197);
            if (!id.step() || id.int64(0) != ProjectSchema::kApplicationId) notAProject();
        }
        // The version, layout, settings and profiles in one read of the file; an upgrade
        // writes between the version and the rest.
        std::optional<dao::ReadTransaction> reading(std::in_place, *m_db);
        const int version = storedVersion();
        if (version > ProjectSchema::kVersion)
            err::raise(err::NewerVersion, src("OpenProject"), QStringLiteral("This project was made by a newer version of Lumivarde."));
        if (version < ProjectSchema::kVersion) {
            if (!allowUpgrade) cannotOpen(QStringLiteral("it was made by an older version and may not be upgraded here."));
            if (m_readOnly)
                cannotOpen(QStringLiteral("it was made by an older version and cannot be upgraded while it is read-only."));
            // The read transaction has to end before upgrade copies the file and starts a write
            // transaction; a new one then covers the remaining reads.
            reading.reset();
            upgrade(canonical, version);
            reading.emplace(*m_db);
        }
        {
            // Runs after a possible upgrade and before loading, so a missing table or field is
            // reported by name rather than as a failed query.
            checkLayout(ProjectSchema::kVersion);
            m_file = vellumkit::VellumFileName(canonical);
            loadSettings();
            loadProfiles();
        }
    } catch (const platform::Error& e) {
        closeCursors();
        if (m_db) m_db->Close();
        m_db.reset();
        // Tested against the path as asked for, not the canonical one, since that is the name the
        // messages above use.
        const bool named = e.description().contains(path);
        // Depends on the numeric order of the error codes: those from CannotOpen to NotAProject
        // keep their number, and all others are turned into CannotOpen below.
        if (e.number() >= err::CannotOpen && e.number() <= err::NotAProject) {
            if (named) throw;
            // Whoever reads the message must learn which file it is about.
            throw platform::Error(e.number(), e.source(), QStringLiteral("%1 (%2)").arg(e.description(), path));
        }
        cannotOpen(named ? e.description() : QStringLiteral("%1 (%2)").arg(e.description(), path));
    }
}

// Gives the layout version, always 1 or higher. A missing table, a missing row and an unusable
// number each get their own message.
int EngineProject::storedVersion() const {
    if (!m_db->connection().table(QStringLiteral("ProjectSettings")))
        cannotOpen(QStringLiteral("the table ProjectSettings is missing."));
    const auto rs = query(*m_db, QStringLiteral("SELECT Value FROM ProjectSettings WHERE SettingKey = 'SchemaVersion'"));
    if (rs->Eof()) cannotOpen(QStringLiteral("the project settings hold no layout version."));
    bool ok = false;
    const int version = rs->Fields(0).AsText().toInt(&ok);
    rs->Close();
    if (!ok || version < 1) cannotOpen(QStringLiteral("the layout version of the project is not valid."));
    return version;
}

// Looks only for what the schema expects: additional tables and fields are accepted, but a view
// under a table's name is not.
void EngineProject::checkLayout(int) const {
    for (const auto& table : ProjectSchema::Tables()) {
        const auto info = m_db->connection().table(table.name);
        if (!info || info->isView) cannotOpen(QStringLiteral("the table %1 is missing.").arg(table.name));
        for (const auto& column : table.columns)
            if (info->columnIndex(column.name) < 0)
                cannotOpen(QStringLiteral("the table %1 has no field %2.").arg(table.name, column.name));
    }
}

// Copies the database first and changes nothing if that fails. The copy stays beside the project
// afterwards, as ".before-upgrade-1" for a file of version 1.
void EngineProject::upgrade(const QString& path, int from) {
    const QString backup = path + QStringLiteral(".before-upgrade-%1").arg(from);
    if (!dao::Engine().CopyDatabase(path, backup)) cannotOpen(QStringLiteral("the copy %1 cannot be made.").arg(backup));
    try {
        inTransaction([&] {
            // Each pass takes the layout from v to v + 1: from version 1 to a current version 3,
            // the statements of 1 and then of 2 run.
            for (int v = from; v < ProjectSchema::kVersion; ++v)
                for (const QString& statement : ProjectSchema::upgradeStatements(v)) execute(*m_db, statement);
            // In the same transaction as the statements, so the stored number never runs ahead of
            // the tables: a rollback undoes both.
            execute(*m_db, QStringLiteral("UPDATE ProjectSettings SET Value = ? WHERE SettingKey = 'SchemaVersion'"),
                    {QString::number(ProjectSchema::kVersion)});
        });
    } catch (const platform::Error& e) {
        cannotOpen(QStringLiteral("the upgrade failed: ") + e.description());
    }
}

// Keeps m_file and the loaded settings; Reopen relies on the file name still being there.
void EngineProject::CloseProject() {
    closeCursors();
    if (m_db) m_db->Close();
    m_db.reset();
}

void EngineProject::Reopen() {
    // Without a file name there is normally no database either, and requireOpen then raises the
    // error.
    if (m_file.FullPath().isEmpty()) requireOpen("Reopen");
    closeCursors();
    if (m_db) m_db->Close();
    m_db.reset();
    openFile(m_file.FullPath(), !m_readOnlyAsked, m_readOnlyAsked);
}

// Reads everything again from the database; changes made in memory and not yet saved are lost.
void EngineProject::ReloadSettings() {
    requireOpen("ReloadSettings");
    // Must come before loadProfiles, which takes the name of the current profile from what this
    // stores.
    loadSettings();
    loadProfiles();
}

void EngineProject::Refresh() {
    ReloadSettings();
    dao::Engine().Idle(dao::dbRefreshCache);
}

// Refused inside a transaction, whose locks are needed until it is committed or rolled back.
void EngineProject::ReleaseDatabaseLocks() {
    if (dao::Engine().Workspaces(0)->depth() > 0)
        err::raise(err::LocksInTransaction, src("ReleaseDatabaseLocks"),
                   QStringLiteral("The database locks cannot be released while a transaction is open."));
    dao::Engine().Idle(dao::dbFreeLocks);
}

// Only shows a notice; the false result tells the caller that no password was set.
bool EngineProject::SetPassword() {
    platform::ui::MsgBox(QStringLiteral("This version keeps no password in the project database. Protect the project "
                                        "file with file permissions."),
                         platform::ui::mb::Information, platform::ui::ProductTitle(), m_owner);
    return false;
}

void EngineProject::loadSettings() {
    std::map<QString, QString> values;
    const auto rs = query(*m_db, QStringLiteral("SELECT SettingKey, Value FROM ProjectSettings"));
    // Keys are lower-cased here and again at lookup, so their spelling in the file may differ in
    // case.
    for (; !rs->Eof(); rs->MoveNext()) values[rs->Fields(0).AsText().toLower()] = rs->Fields(1).AsText();
    rs->Close();
    // The default stands in only for a missing key; a key stored with an empty value gives the
    // empty text.
    const auto text = [&](const char* key, const QString& def) {
        const auto it = values.find(QString::fromLatin1(key).toLower());
        return it == values.end() ? def : it->second;
    };
    const QString start = text("TagStart", QStringLiteral("{{"));
    const QString end = text("TagEnd", QStringLiteral("}}"));
    // An empty delimiter cannot mark a tag, so it is replaced like a missing one. A stored end
    // equal to the start is replaced too: "{{" for both gives "{{" and "}}".
    m_tagStart = start.isEmpty() ? QStringLiteral("{{") : start;
    m_tagEnd = end.isEmpty() || end == m_tagStart ? QStringLiteral("}}") : end;
    m_parameterSeparator = text("ParameterSeparator", QStringLiteral("_"));
    m_matchCaseInIf = isBooleanText(text("MatchCaseInIf", QStringLiteral("0")));
    m_prepareURLs = isBooleanText(text("PrepareURLs", QStringLiteral("-1")));
    // A text that is not a number gives 0, not the default, which applies only when the key is
    // missing.
    m_synchronizeMode = text("SynchronizeMode", QStringLiteral("2")).toInt();
    m_backupFolder = text("BackupFolder", QString());
    m_backupCount = text("BackupCount", QStringLiteral("0")).toInt();
    m_compactContentDatabases = isBooleanText(text("CompactContentDatabases", QStringLiteral("0")));
    // Stored keys count from 1 and the arrays from 0: HotKey1 fills m_hotKeys[0], and HotKey10
    // fills m_hotKeys[9].
    for (int i = 0; i < 10; ++i) {
        m_hotKeys[i] = text(QStringLiteral("HotKey%1").arg(i + 1).toLatin1().constData(), QString());
        m_macros[i] = text(QStringLiteral("Macro%1").arg(i + 1).toLatin1().constData(), QString());
    }
    m_storedCurrentProfile = text("CurrentProfile", QString());
}

// Builds a new dictionary in three passes, profiles, identifiers and then values, since a value
// needs both of its owners. m_profiles is replaced only at the end, so an error on the way leaves
// the old set.
void EngineProject::loadProfiles() {
    ProfileDictionary profiles;
    std::map<int, std::shared_ptr<ProjectProfile>> byId;
    {
        const auto rs = query(*m_db, QStringLiteral("SELECT * FROM Profiles ORDER BY SortOrder, Id"));
        for (; !rs->Eof(); rs->MoveNext()) {
            auto p = std::make_shared<ProjectProfile>();
            p->setName(rs->Fields(QStringLiteral("Name")).AsText());
            p->setProfileId(rs->Fields(QStringLiteral("Id")).AsLong());
            for (int i = 0; i < ProjectProfile::PropertyCount; ++i) {
                const QVariant v = rs->Fields(QString::fromLatin1(ProjectProfile::Properties()[i].name)).Value();
                // NULL leaves the property as the new profile object has it.
                if (!v.isNull()) p->setProperty(i, v);
            }
            // Names are compared without case, and the first in sort order wins. A skipped
            // duplicate does not enter byId, so its identifier values are ignored in the last
            // pass.
            if (profiles.Exists(p->Name().toLower())) continue;
            profiles.Add(p->Name().toLower(), p);
            byId[p->ProfileId()] = p;
        }
        rs->Close();
    }
    QStringList order;
    std::map<int, QString> identifierNames;
    {
        const auto rs = query(*m_db, QStringLiteral("SELECT * FROM Identifiers ORDER BY SortOrder, Id"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString name = rs->Fields(QStringLiteral("Name")).AsText();
            identifierNames[rs->Fields(QStringLiteral("Id")).AsLong()] = name;
            order << name;
            for (const auto& p : profiles.Items()) {
                // Every profile gets its own object for each identifier, because values differ
                // between profiles. It starts empty and stays so if no value is stored.
                auto id = std::make_shared<EngineParameter>(name, QString());
                id->setIsPassword(rs->Fields(QStringLiteral("IsPassword")).AsBool());
                id->setDescription(rs->Fields(QStringLiteral("Description")).AsText());
                p->Identifiers()->Add(name.toLower(), std::move(id));
            }
        }
        rs->Close();
    }
    {
        const auto rs = query(*m_db, QStringLiteral("SELECT ProfileId, IdentifierId, Value FROM IdentifierValues"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto profile = byId.find(rs->Fields(0).AsLong());
            const auto name = identifierNames.find(rs->Fields(1).AsLong());
            // Values whose profile or identifier was not loaded are passed over rather than
            // treated as an error.
            if (profile == byId.end() || name == identifierNames.end()) continue;
            profile->second->Identifiers()->Item(name->second.toLower())->setValue(rs->Fields(2).AsText());
        }
        rs->Close();
    }
    m_profiles.assign(std::move(profiles), m_storedCurrentProfile, order);
}

void EngineProject::setTagStart(const QString& v) {
    // Compared with the end delimiter in force now, so exchanging the two texts takes an
    // intermediate value. The change stays in memory until SaveSettings.
    if (v.isEmpty() || v == m_tagEnd)
        err::raise(err::BadTagDelimiters, src("TagStart"),
                   QStringLiteral("The tag delimiters must be two different texts that are not empty."));
    m_tagStart = v;
}

void EngineProject::setTagEnd(const QString& v) {
    if (v.isEmpty() || v == m_tagStart)
        err::raise(err::BadTagDelimiters, src("TagEnd"),
                   QStringLiteral("The tag delimiters must be two different texts that are not empty."));
    m_tagEnd = v;
}

void EngineProject::setParameterSeparator(const QString& v) {
    // Exactly one character is accepted. The size test comes first, so at(0) is never reached for
    // an empty text.
    if (v.size() != 1 || v == QLatin1String("/") || v == QLatin1String("\\") || v.at(0).category() == QChar::Other_Control)
        err::raise(err::BadParameterSeparator, src("ParameterSeparator"),
                   QStringLiteral("The parameter separator cannot be a slash, a backslash or a control character."));
    m_parameterSeparator = v;
}

QString EngineProject::HotKey(int n) const {
    checkIndex(n, "HotKey");
    return m_hotKeys[n - 1];
}

void EngineProject::setHotKey(int n, const QString& key) {
    checkIndex(n, "HotKey");
    m_hotKeys[n - 1] = key;
}

QString EngineProject::Macro(int n) const {
    checkIndex(n, "Macro");
    return m_macros[n - 1];
}

void EngineProject::setMacro(int n, const QString& text) {
    checkIndex(n, "Macro");
    m_macros[n - 1] = text;
}

// This and the three readers below answer from the current profile; without one they give an empty
// text or false.
QString EngineProject::ServerLocation() const {
    const auto p = m_profiles.CurrentProfile();
    return p ? p->ServerLocation() : QString();
}

QString EngineProject::DefaultExtension() const {
    const auto p = m_profiles.CurrentProfile();
    return p ? p->DefaultExtension() : QString();
}

QString EngineProject::ServerScriptExtension() const {
    const auto p = m_profiles.CurrentProfile();
    return p ? p->DefaultServerExtension() : QString();
}

bool EngineProject::DefaultRemoveTabCrLf() const {
    const auto p = m_profiles.CurrentProfile();
    return p && p->RemoveTabsLinefeeds();
}

// Writes the whole state in memory: settings are updated one by one, while profiles and
// identifiers are deleted and inserted again. SchemaVersion is not among the rows, so saving never
// touches it.
void EngineProject::SaveSettings() {
    requireOpen("SaveSettings");
    std::vector<std::pair<QString, QString>> rows{
        {"TagStart", m_tagStart}, {"TagEnd", m_tagEnd}, {"ParameterSeparator", m_parameterSeparator},
        {"MatchCaseInIf", booleanText(m_matchCaseInIf)}, {"PrepareURLs", booleanText(m_prepareURLs)},
        {"SynchronizeMode", QString::number(m_synchronizeMode)}, {"BackupFolder", m_backupFolder},
        {"BackupCount", QString::number(m_backupCount)},
        {"CompactContentDatabases", booleanText(m_compactContentDatabases)}, {"CurrentProfile", CurrentProfile()}};
    for (int i = 0; i < 10; ++i) {
        rows.emplace_back(QStringLiteral("HotKey%1").arg(i + 1), m_hotKeys[i]);
        rows.emplace_back(QStringLiteral("Macro%1").arg(i + 1), m_macros[i]);
    }
    try {
        inTransaction([&] {
            for (const auto& [key, value] : rows) {
                execute(*m_db, QStringLiteral("UPDATE ProjectSettings SET Value = ? WHERE SettingKey = ?"), {value, key});
                // No row changed means the key is not in the file yet, so it is inserted.
                if (m_db->RecordsAffected() == 0)
                    execute(*m_db, QStringLiteral("INSERT INTO ProjectSettings (SettingKey, Value) VALUES (?, ?)"), {key, value});
            }
            // The values refer to both other tables, so they are deleted first. All ids are handed
            // out again below.
            execute(*m_db, QStringLiteral("DELETE FROM IdentifierValues"));
            execute(*m_db, QStringLiteral("DELETE FROM Identifiers"));
            execute(*m_db, QStringLiteral("DELETE FROM Profiles"));
            std::map<QString, int> identifierIds;
            const QStringList names = m_profiles.IdentifierNames();
            // The name list holds no flags or descriptions, so these come from the first profile's
            // identifiers. With no profiles the names are still saved, without a description and
            // not as passwords.
            const auto any = m_profiles.Items().Count() > 0 ? m_profiles.Items().Items().front() : nullptr;
            for (int i = 0; i < names.size(); ++i) {
                const auto id = any ? any->Identifiers()->Item(names[i].toLower()) : nullptr;
                execute(*m_db,
                        QStringLiteral("INSERT INTO Identifiers (Name, IsPassword, Description, SortOrder) VALUES (?, ?, ?, ?)"),
                        {names[i], id && id->IsPassword() ? -1 : 0, id ? id->Description() : QString(), i});
                // Reads back the id the database gave the row; the identifier values below need
                // it.
                const auto rs = query(*m_db, QStringLiteral("SELECT Id FROM Identifiers WHERE Name = ?"), {names[i]});
                identifierIds[names[i].toLower()] = rs->Fields(0).AsLong();
                rs->Close();
            }
            // The columns follow the order of Properties(), and the value loop below uses the same
            // order. Both must stay in step, because values are bound by position.
            QStringList columns{QStringLiteral("Name"), QStringLiteral("SortOrder")};
            for (const auto& info : ProjectProfile::Properties()) columns << QString::fromLatin1(info.name);
            const QString insert = QStringLiteral("INSERT INTO Profiles (%1) VALUES (%2)")
                                       .arg(columns.join(QLatin1String(", ")),
                                            QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
            int order = 0;
            for (const auto& p : m_profiles.Items().Items()) {
                QVariantList values{p->Name(), order++};
                for (int i = 0; i < ProjectProfile::PropertyCount; ++i) {
                    const QVariant& v = p->property(i);
                    // Booleans are stored as -1 and 0, the same convention as booleanText.
                    values << (v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? -1 : 0) : v);
                }
                execute(*m_db, insert, values);
                const auto rs = query(*m_db, QStringLiteral("SELECT Id FROM Profiles WHERE Name = ?"), {p->Name()});
                // The old id belonged to a deleted row; the new one is needed for the values that
                // follow.
                p->setProfileId(rs->Fields(0).AsLong());
                rs->Close();
                for (const auto& id : p->Identifiers()->Items())
                    execute(*m_db, QStringLiteral("INSERT INTO IdentifierValues (ProfileId, IdentifierId, Value) VALUES (?, ?, ?)"),
                            {p->ProfileId(), identifierIds[id->Name().toLower()], id->Value()});
            }
        });
    } catch (const platform::Error& e) {
        err::raise(err::CannotSaveSettings, src("SaveSettings"), QStringLiteral("The project settings cannot be saved: ") + e.description());
    }
    // Reached only after a successful commit, so it matches what the file now holds.
    m_storedCurrentProfile = CurrentProfile();
}

// Replaces all profiles and identifiers with copies of the source's and saves at once. If saving
// fails, the earlier set returns to memory, matching the database, whose transaction was rolled
// back.
void EngineProject::ImportProfiles(const EngineProject& source, int) {
    requireOpen("ImportProfiles");
    ProfileDictionary profiles;
    for (const auto& p : source.Profiles().Items().Items()) profiles.Add(p->Name().toLower(), p->clone(p->Name(), true));
    // The current profile stays selected if the source has one of that name; otherwise the
    // source's selection is taken over.
    const QString current = profiles.Exists(CurrentProfile().toLower()) ? CurrentProfile() : source.CurrentProfile();
    // Copied before the assignment below, since saving can fail after m_profiles has already been
    // replaced.
    ProfileDictionary before;
    for (const auto& p : m_profiles.Items().Items()) before.Add(p->Name().toLower(), p->clone(p->Name(), true));
    const QString currentBefore = CurrentProfile();
    const QStringList identifiersBefore = m_profiles.IdentifierNames();
    m_profiles.assign(std::move(profiles), current, source.Profiles().IdentifierNames());
    try {
        SaveSettings();
    } catch (const platform::Error&) {
        m_profiles.assign(std::move(before), currentBefore, identifiersBefore);
        throw;
    }
}

// Either output may be null, and with both null this is a plain test for the user's row. The
// outputs are left alone when there is none.
bool EngineProject::ReadUserState(const QString& user, QString* profile, QString* lastKey) {
    requireOpen("ReadUserState");
    const auto rs = query(*m_db, QStringLiteral("SELECT Profile, LastKey FROM UserState WHERE User = ?"), {user});
    const bool found = !rs->Eof();
    if (found) {
        if (profile) *profile = rs->Fields(0).AsText();
        if (lastKey) *lastKey = rs->Fields(1).AsText();
    }
    rs->Close();
    return found;
}

// Does nothing, without an error, when the project is read-only or the user already has a row, so
// it can be called repeatedly.
void EngineProject::AddUser(const QString& user, const QString& text) {
    requireOpen("AddUser");
    if (m_readOnly) return;
    if (ReadUserState(user, nullptr, nullptr)) return;
    execute(*m_db, QStringLiteral("INSERT INTO UserState (User, Profile, LastKey, Extra, LastSeen) VALUES (?, ?, '', ?, ?)"),
            {user, CurrentProfile(), text, QDateTime::currentDateTime().toString(kDateFormat)});
}

bool EngineProject::StoreUserState(const QString& user, const QString& previousUser, const QString& key) {
    requireOpen("StoreUserState");
    // A read-only project keeps the state it had.
    if (m_readOnly) return false;
    const QString now = QDateTime::currentDateTime().toString(kDateFormat);
    inTransaction([&] {
        // A changed user name takes over the old row, but only if the new name has none. For "A"
        // renamed to "B", A's row becomes B's with its LastKey, and the insert below is then
        // skipped. Names differing only in case do not count as changed.
        if (!previousUser.isEmpty() && previousUser.compare(user, Qt::CaseInsensitive) != 0 &&
            ReadUserState(previousUser, nullptr, nullptr) && !ReadUserState(user, nullptr, nullptr))
            execute(*m_db, QStringLiteral("UPDATE UserState SET User = ? WHERE User = ?"), {user, previousUser});
        if (!ReadUserState(user, nullptr, nullptr))
            execute(*m_db, QStringLiteral("INSERT INTO UserState (User, Profile, LastKey, Extra, LastSeen) VALUES (?, '', '', '', ?)"),
                    {user, now});
        // An empty key means there is nothing new to remember, so the stored LastKey is kept.
        if (key.isEmpty())
            execute(*m_db, QStringLiteral("UPDATE UserState SET Profile = ?, LastSeen = ? WHERE User = ?"), {CurrentProfile(), now, user});
        else
            execute(*m_db, QStringLiteral("UPDATE UserState SET Profile = ?, LastKey = ?, LastSeen = ? WHERE User = ?"),
                    {CurrentProfile(), key, now, user});
    });
    return true;
}

// Deletes a user's older publication runs and keeps the newest ones. changed is set to true only
// after the deletions are committed.
void EngineProject::UpdatePublishLogs(const QString& user, int count, bool* changed) {
    requireOpen("UpdatePublishLogs");
    if (changed) *changed = false;
    // At least one run is kept, even for a count of 0 or less.
    const int keep = std::max(count, 1);
    QVariantList old;
    {
        const auto rs = query(*m_db, QStringLiteral("SELECT ID FROM UserLog WHERE User = ? ORDER BY TimeStamp DESC, ID DESC"), {user});
        // Rows come newest first, so positions from keep onwards are the old ones: with 5 runs and
        // a count of 3, positions 3 and 4 are collected. Deleting waits until the recordset is
        // closed.
        for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i)
            if (i >= keep) old << rs->Fields(0).AsLong();
        rs->Close();
    }
    if (old.isEmpty()) return;
    inTransaction([&] {
        for (const QVariant& id : old) {
            // The entries of a run go before the run they refer to; the transaction keeps the two
            // deletions together.
            execute(*m_db, QStringLiteral("DELETE FROM PublishLog WHERE UserLogId = ?"), {id});
            execute(*m_db, QStringLiteral("DELETE FROM UserLog WHERE ID = ?"), {id});
        }
    });
    if (changed) *changed = true;
}

// Copies the code of all templates and components into their backup fields, overwriting the
// previous backup. Both tables change or neither does, and a database failure is reported through
// ok instead of being thrown.
void EngineProject::CreateUndoBuffer(bool& ok) {
    requireOpen("CreateUndoBuffer");
    ok = false;
    try {
        inTransaction([&] {
            execute(*m_db, QStringLiteral("UPDATE Templates SET CodeBackup = Code"));
            execute(*m_db, QStringLiteral("UPDATE Components SET CodeBackup = Code"));
        });
        ok = true;
    } catch (const platform::Error&) {
    }
}

QByteArray EngineProject::CodeDigest(const QString& code) {
    QByteArray digest;
    // The fixed seed makes equal texts give equal digests from call to call. The length follows
    // after ":", so texts of different length never share a digest; two of equal length still
    // could.
    digest.setNum(quint64(qHash(QStringView(code), size_t(0x5eed43))));
    return digest + ':' + QByteArray::number(code.size());
}

// Deletes one user's runs of the given time, or all of them when timeStamp is empty.
void EngineProject::DeletePublishLogs(const QString& user, const QString& timeStamp) {
    requireOpen("DeletePublishLogs");
    QVariantList runs;
    {
        const auto rs = query(*m_db, QStringLiteral("SELECT ID, TimeStamp FROM UserLog WHERE User = ?"), {user});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QDateTime when = rs->Fields(1).Value().toDateTime();
            // The time may be given in the stored form or as general date text. Both are compared
            // as text, so every run that formats to the same text is deleted.
            if (timeStamp.isEmpty() || when.toString(kDateFormat) == timeStamp ||
                platform::DateText::GeneralDateText(when) == timeStamp)
                runs << rs->Fields(0).AsLong();
        }
        rs->Close();
    }
    if (runs.isEmpty()) return;
    inTransaction([&] {
        for (const QVariant& id : runs) {
            execute(*m_db, QStringLiteral("DELETE FROM PublishLog WHERE UserLogId = ?"), {id});
            execute(*m_db, QStringLiteral("DELETE FROM UserLog WHERE ID = ?"), {id});
        }
    });
}

// Copies the source's current record into a new target record, matching fields by name without
// case. Without a current record it adds nothing and returns 0.
int EngineProject::CopyRecord(dao::Recordset& source, dao::Recordset& target, const QString& keyField, int* newKey) {
    if (source.Eof() || source.Bof()) {
        if (newKey) *newKey = 0;
        return 0;
    }
    QStringList sourceNames;
    for (int i = 0; i < source.FieldCount(); ++i) sourceNames << source.Fields(i).Name();
    target.AddNew();
    try {
        for (int i = 0; i < target.FieldCount(); ++i) {
            dao::Field& field = target.Fields(i);
            // The key and automatically numbered fields are not copied, so the new record keeps
            // its own identity. Target fields that the source lacks stay as AddNew left them.
            if (field.Name().compare(keyField, Qt::CaseInsensitive) == 0 || field.Attributes() & dao::dbAutoIncrField) continue;
            if (sourceNames.contains(field.Name(), Qt::CaseInsensitive)) field.setValue(source.Fields(field.Name()).Value());
        }
        // Read while the new record is still being edited, before Update ends that state, so the
        // key must already have its value after AddNew.
        const int key = target.Fields(keyField).AsLong();
        target.Update();
        if (newKey) *newKey = key;
        return key;
    } catch (...) {
        // Drops the unfinished record so that the caller's recordset is not left in the middle of
        // an addition.
        target.CancelUpdate();
        throw;
    }
}

}  // namespace lvengine
