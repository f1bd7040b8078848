/*
 * Builds the table descriptions once and derives the SQL from them. buildTables puts the tables
 * together, createStatements and columnDeclaration turn them into CREATE statements, and
 * upgradeStatements takes its columns from the same descriptions, so that a new and an upgraded
 * file declare a column alike. The Profiles table takes its columns from ProjectProfile's property
 * list. A change to a table here reaches new files only; existing ones need an upgrade step and a
 * higher kVersion as well.
 */
#include "platform/engine/ProjectSchema.h"

#include "platform/engine/ProjectProfile.h"

namespace lvengine {
namespace {

using Type = ProjectSchema::Type;
using Column = ProjectSchema::Column;
using Table = ProjectSchema::Table;

// A quote inside the name is doubled, as SQL asks for: a"b becomes "a""b". replace() changes its
// string in place, hence the copy.
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

// An empty def leaves the choice to columnDeclaration, which then takes the default of the type.
Column col(const char* name, Type type, const char* def = "") { return {QString::fromLatin1(name), type, QString::fromLatin1(def)}; }

// Gives the columns that a live table and its "Deleted" twin share. The name must match exactly in
// case. A name not tested at the end gets the plain folder columns, which is how MakeFolders,
// ComponentFolders and ResourceFolders get theirs; a misspelled name would get them too.
const std::vector<Column>& objectColumnsOf(const QString& table) {
    // The order here is the column order of the created table. The third argument overrides the
    // type's default: HadErrors starts as NULL, which stays distinct from 0, and
    // UseDefaultExtension starts as -1, a true value.
    static const std::vector<Column> templates{
        col("Id", Type::Counter), col("Name", Type::Text), col("FolderId", Type::Long), col("Code", Type::Memo),
        col("Comment", Type::Memo), col("CommentRTF", Type::Memo), col("Type", Type::Long), col("Resources", Type::Memo),
        col("Parameters", Type::Memo), col("Dependencies", Type::Text), col("RemoveTabCrLf", Type::Boolean),
        col("UserName", Type::Text), col("UserProcessId", Type::Text), col("ExposeInExternalEngine", Type::Boolean),
        col("LastGenerated", Type::Date), col("HadErrors", Type::Boolean, "NULL"), col("Description", Type::Text),
        col("CustomProperties", Type::Memo), col("DefaultSyntax", Type::Long), col("IsSecure", Type::Boolean),
        col("Path", Type::PathText), col("Filename", Type::Text), col("UseDefaultExtension", Type::Boolean, "-1"),
        col("Extension", Type::Text), col("AddParametersToFilename", Type::Boolean, "-1"), col("IsExternal", Type::Boolean),
        col("ExternalFilename", Type::PathText), col("CodeBackup", Type::Memo)};
    static const std::vector<Column> components{
        col("Id", Type::Counter), col("Name", Type::Text), col("FolderId", Type::Long), col("Code", Type::Memo),
        col("Comment", Type::Memo), col("CommentRTF", Type::Memo), col("Parameters", Type::Memo),
        col("Dependencies", Type::Text), col("Resources", Type::Memo), col("RemoveTabCrLf", Type::Boolean),
        col("UserName", Type::Text), col("UserProcessId", Type::Text), col("IsVisibleInDebug", Type::Boolean, "-1"),
        col("Type", Type::Long), col("DefaultSyntax", Type::Long), col("Description", Type::Text),
        col("IsExternal", Type::Boolean), col("ExternalFilename", Type::PathText), col("CodeBackup", Type::Memo)};
    static const std::vector<Column> resources{
        col("Id", Type::Counter), col("Name", Type::Text), col("FolderId", Type::Long), col("Comment", Type::Memo),
        col("CommentRTF", Type::Memo), col("Type", Type::Text), col("Width", Type::Long), col("Height", Type::Long),
        col("Tooltip", Type::Text), col("Blob", Type::Binary), col("IsExternal", Type::Boolean),
        col("ImageIsExternal", Type::Boolean), col("Location", Type::PathText), col("ExternalFilename", Type::PathText),
        col("UserProcessId", Type::Text), col("UserName", Type::Text)};
    static const std::vector<Column> databases{
        col("Id", Type::Counter), col("Name", Type::Text), col("FolderId", Type::Long), col("Comment", Type::Memo),
        col("CommentRTF", Type::Memo), col("Type", Type::Long), col("UID", Type::Text), col("DSN", Type::Text),
        col("Password", Type::Text), col("Filename", Type::PathText)};
    static const std::vector<Column> folders{
        col("Id", Type::Counter), col("FolderId", Type::Long), col("Name", Type::Text), col("Expanded", Type::Boolean),
        col("DefaultPath", Type::PathText), col("ForceMembers", Type::Boolean)};
    // Starts from a copy of folders, so that list has to be initialized above this one; a column
    // added there appears here too.
    static const std::vector<Column> templateFolders = [] {
        auto c = folders;
        c.push_back(col("Type", Type::Long));
        return c;
    }();
    // Written out separately because this table has neither DefaultPath nor ForceMembers.
    static const std::vector<Column> databaseFolders{col("Id", Type::Counter), col("FolderId", Type::Long),
                                                     col("Name", Type::Text), col("Expanded", Type::Boolean)};
    if (table == QLatin1String("Templates")) return templates;
    if (table == QLatin1String("Components")) return components;
    if (table == QLatin1String("Resources")) return resources;
    if (table == QLatin1String("Databases")) return databases;
    if (table == QLatin1String("TemplateFolders")) return templateFolders;
    if (table == QLatin1String("DatabaseFolders")) return databaseFolders;
    return folders;
}

std::vector<Table> buildTables() {
    const QStringList objects{"Templates", "Components", "Resources", "Databases"};
    const QStringList folderTables{"TemplateFolders", "MakeFolders", "ComponentFolders", "ResourceFolders", "DatabaseFolders"};
    std::vector<Table> tables;
    // Adds the indexes that object and folder tables have in common. Only Id is unique: two rows
    // may share a name, for instance in different folders. With twin set the columns must include
    // OriginalId, as the extra index refers to it.
    const auto withIndexes = [](const QString& name, std::vector<Column> columns, bool twin) {
        Table t{name, std::move(columns), {}};
        t.indexes.push_back({QStringLiteral("IndexId"), {QStringLiteral("Id")}, true});
        t.indexes.push_back({QStringLiteral("IndexName"), {QStringLiteral("Name")}, false});
        t.indexes.push_back({QStringLiteral("IndexFolderId"), {QStringLiteral("FolderId")}, false});
        if (twin) t.indexes.push_back({QStringLiteral("IndexOriginalId"), {QStringLiteral("OriginalId")}, false});
        return t;
    };
    // Four object tables and five folder tables make nine here; the next loop adds nine twins, so
    // eighteen tables come before ProjectSettings.
    for (const QString& name : objects + folderTables) tables.push_back(withIndexes(name, objectColumnsOf(name), false));
    for (const QString& name : objects + folderTables) {
        auto columns = objectColumnsOf(name);
        // The twin's Id is a counter of its own and cannot carry the id of the live row, so that
        // one has a separate column. Its index is not unique, so the same original id may occur
        // more than once.
        columns.push_back(col("OriginalId", Type::Long));
        columns.push_back(col("DeletionDate", Type::Date));
        columns.push_back(col("OriginalPath", Type::PathText));
        tables.push_back(withIndexes(QStringLiteral("Deleted") + name, std::move(columns), true));
    }
    // The unique index on SettingKey allows one row per key, so a changed setting has to update
    // its row and not insert a second one.
    tables.push_back({QStringLiteral("ProjectSettings"),
                      {col("Id", Type::Counter), col("SettingKey", Type::Text), col("Value", Type::Memo)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("Id")}, true},
                       {QStringLiteral("IndexKey"), {QStringLiteral("SettingKey")}, true}}});
    tables.push_back({QStringLiteral("SettingsLock"),
                      {col("Id", Type::Counter), col("UserProcessId", Type::Text), col("UserName", Type::Text)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("Id")}, true}}});
    tables.push_back({QStringLiteral("Palette"),
                      {col("Id", Type::Counter), col("Red", Type::Long), col("Green", Type::Long), col("Blue", Type::Long)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("Id")}, true}}});
    // A user may have many rows here, as IndexUser is not unique; in UserState below it is, which
    // allows one row per user.
    tables.push_back({QStringLiteral("UserLog"),
                      {col("ID", Type::Counter), col("User", Type::Text), col("TimeStamp", Type::Date)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("ID")}, true},
                       {QStringLiteral("IndexUser"), {QStringLiteral("User")}, false}}});
    tables.push_back({QStringLiteral("PublishLog"),
                      {col("ID", Type::Counter), col("UserLogId", Type::Long), col("TemplateType", Type::Long),
                       col("Name", Type::Text), col("ParamExtension", Type::Text), col("ObjectId", Type::Long),
                       col("FileName", Type::Memo), col("URL", Type::Memo), col("Report", Type::Memo),
                       col("Parameters", Type::Memo), col("Links", Type::Memo), col("Resources", Type::Memo),
                       col("Files", Type::Memo)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("ID")}, true},
                       {QStringLiteral("IndexUserLogId"), {QStringLiteral("UserLogId")}, false}}});
    tables.push_back({QStringLiteral("UserState"),
                      {col("Id", Type::Counter), col("User", Type::Text), col("Profile", Type::Text),
                       col("LastKey", Type::Text), col("Extra", Type::Memo), col("LastSeen", Type::Date)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("Id")}, true},
                       {QStringLiteral("IndexUser"), {QStringLiteral("User")}, true}}});
    Table profiles{QStringLiteral("Profiles"),
                   {col("Id", Type::Counter), col("Name", Type::Text), col("SortOrder", Type::Long)},
                   {{QStringLiteral("IndexId"), {QStringLiteral("Id")}, true},
                    {QStringLiteral("IndexName"), {QStringLiteral("Name")}, true}}};
    // A property added to LV_PROFILE_PROPERTIES becomes a column here without further work.
    // FTPPort is a Number and so gives "FTPPort" INTEGER DEFAULT 0. The property's own default,
    // 21, does not reach the column, so a row must be written with its values.
    for (const auto& p : ProjectProfile::Properties()) {
        const Type type = p.kind == ProjectProfile::Kind::Boolean ? Type::Boolean
                          : p.kind == ProjectProfile::Kind::Number ? Type::Long
                                                                   : Type::Memo;
        profiles.columns.push_back({QString::fromLatin1(p.name), type, QString()});
    }
    tables.push_back(std::move(profiles));
    tables.push_back({QStringLiteral("Identifiers"),
                      {col("Id", Type::Counter), col("Name", Type::Text), col("IsPassword", Type::Boolean),
                       col("Description", Type::Text), col("SortOrder", Type::Long)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("Id")}, true},
                       {QStringLiteral("IndexName"), {QStringLiteral("Name")}, true}}});
    // The unique pair allows one value per identifier in each profile, while either id alone may
    // repeat.
    tables.push_back({QStringLiteral("IdentifierValues"),
                      {col("Id", Type::Counter), col("ProfileId", Type::Long), col("IdentifierId", Type::Long),
                       col("Value", Type::Memo)},
                      {{QStringLiteral("IndexId"), {QStringLiteral("Id")}, true},
                       {QStringLiteral("IndexProfileIdentifier"), {QStringLiteral("ProfileId"), QStringLiteral("IdentifierId")}, true}}});
    return tables;
}

}  // namespace

const std::vector<Table>& ProjectSchema::Tables() {
    // Built on the first call and unchanged afterwards, so the references given out here and the
    // pointers from table() stay valid until the program ends.
    static const std::vector<Table> tables = buildTables();
    return tables;
}

// The name is matched without regard to case; an unknown one gives null.
const Table* ProjectSchema::table(const QString& name) {
    for (const Table& t : Tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString ProjectSchema::columnDeclaration(const Column& c) {
    QString decl = quoted(c.name) + QLatin1Char(' ');
    // The column's own default wins over the type's. HadErrors becomes "HadErrors" BOOLEAN DEFAULT
    // NULL, whereas IsSecure, which has none, becomes "IsSecure" BOOLEAN DEFAULT 0.
    const auto withDefault = [&](const QString& type, const QString& def) {
        const QString d = c.defaultSql.isEmpty() ? def : c.defaultSql;
        return type + (d.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + d);
    };
    switch (c.type) {
        // SQLite accepts AUTOINCREMENT only on exactly INTEGER PRIMARY KEY. It also keeps the ids
        // of deleted rows from being given out again.
        case Type::Counter: return decl + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case Type::Long: return decl + withDefault(QStringLiteral("INTEGER"), QStringLiteral("0"));
        case Type::Boolean: return decl + withDefault(QStringLiteral("BOOLEAN"), QStringLiteral("0"));
        // LVNOCASE is not one of SQLite's built-in collations, so the connection must have it
        // registered before it runs these statements or compares such columns.
        case Type::Text: return decl + withDefault(QStringLiteral("VARCHAR(255) COLLATE LVNOCASE"), QStringLiteral("''"));
        case Type::PathText: return decl + withDefault(QStringLiteral("VARCHAR(4096) COLLATE LVNOCASE"), QStringLiteral("''"));
        case Type::Memo: return decl + withDefault(QStringLiteral("LONGTEXT COLLATE LVNOCASE"), QStringLiteral("''"));
        // Binary and Date ignore defaultSql and declare no default, so a row that leaves them out
        // holds NULL.
        case Type::Binary: return decl + QStringLiteral("BLOB");
        case Type::Date: return decl + QStringLiteral("DATETIME");
    }
    return decl;
}

QStringList ProjectSchema::createStatements(const Table& t) {
    QStringList columns;
    for (const Column& c : t.columns) columns << columnDeclaration(c);
    // The table's statement comes first, because the index statements need the table to exist; run
    // them in list order.
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), columns.join(QLatin1String(", ")))};
    for (const Index& ix : t.indexes) {
        QStringList cols;
        for (const QString& c : ix.columns) cols << quoted(c);
        // SQLite index names are unique in the whole database, not per table, and nearly every
        // table here has an IndexId. The table name in front keeps them apart: CREATE UNIQUE INDEX
        // "Templates.IndexId" ON "Templates" ("Id").
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(t.name + QLatin1Char('.') + ix.name),
                        quoted(t.name), cols.join(QLatin1String(", ")));
    }
    return out;
}

std::vector<std::pair<QString, QString>> ProjectSchema::initialSettings() {
    // The version comes from kVersion, so a new file starts at the current layout and needs no
    // upgrade. With the two loops below this makes 11 + 10 + 10 = 31 rows.
    std::vector<std::pair<QString, QString>> rows{
        {"SchemaVersion", QString::number(kVersion)}, {"TagStart", "{{"}, {"TagEnd", "}}"}, {"ParameterSeparator", "_"},
        {"MatchCaseInIf", "0"}, {"PrepareURLs", "-1"}, {"SynchronizeMode", "2"}, {"BackupFolder", ""},
        {"BackupCount", "0"}, {"CompactContentDatabases", "0"}, {"CurrentProfile", "Default"}};
    // The numbers in the keys run from 1 to 10, not from 0.
    for (int i = 1; i <= 10; ++i) rows.emplace_back(QStringLiteral("HotKey%1").arg(i), QString());
    for (int i = 1; i <= 10; ++i) rows.emplace_back(QStringLiteral("Macro%1").arg(i), QString());
    return rows;
}

// Version 1 files lack the replace-all undo copies and the time a user was last seen.
QStringList ProjectSchema::upgradeStatements(int from) {
    QStringList out;
    if (from == 1) {
        // Looks the column up in the current layout, so a later change to its declaration changes
        // this step too. The table must be part of the schema, as the pointer is used without a
        // test; a column that is not found adds no statement.
        const auto add = [&](const QString& table, const QString& column) {
            for (const Column& c : ProjectSchema::table(table)->columns)
                if (c.name == column)
                    out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), columnDeclaration(c));
        };
        add(QStringLiteral("Templates"), QStringLiteral("CodeBackup"));
        add(QStringLiteral("Components"), QStringLiteral("CodeBackup"));
        // ADD COLUMN appends at the end. In a new file CodeBackup stands before OriginalId in this
        // table, in an upgraded one after OriginalPath, so read the columns by name and not by
        // position.
        add(QStringLiteral("DeletedTemplates"), QStringLiteral("CodeBackup"));
        add(QStringLiteral("DeletedComponents"), QStringLiteral("CodeBackup"));
        add(QStringLiteral("UserState"), QStringLiteral("LastSeen"));
    }
    // Any version but 1 gives an empty list. Raising the stored SchemaVersion is not among the
    // statements and is left to the caller.
    return out;
}

}  // namespace lvengine
