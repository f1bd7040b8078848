// Builds a sample project database from its text source:
//   lv_make_sample_project <project.ini> <output.lmd>
// The source names settings, profiles, identifiers, a palette, folders, content databases and the
// objects with their fields; code, comments and pictures come from files beside it.
#include "SampleManifest.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/MemoFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace {

using Block = SampleManifest::Block;

// The name is appended to the folder text as it stands. A file that cannot be opened throws, which
// ends the whole build in main's handler.
QByteArray readSourceFile(const SampleManifest& m, const QString& name) {
    QFile f(m.folder() + name);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::FileNotFound, QStringLiteral("MakeSampleProject"), QStringLiteral("Cannot read ") + f.fileName());
    return f.readAll();
}

// Template code keeps CR LF line ends, as the editor writes them.
QString codeText(const QByteArray& bytes) {
    // Going through plain LF first keeps existing CR LF pairs from becoming CR CR LF: "a\r\nb\nc"
    // turns into "a\nb\nc" and then "a\r\nb\r\nc".
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// Only "True" in any case and "-1" count; "1", "yes" and an empty value are false.
bool isTrue(const QString& v) { return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1"); }

// The column's type decides how the manifest text is converted. For the integer types, text that
// is no number gives 0.
void assign(dao::Field& field, const QString& value) {
    switch (field.Type()) {
        case dao::dbBoolean: field.setValue(isTrue(value)); break;
        case dao::dbLong: case dao::dbInteger: case dao::dbByte: field.setValue(value.toInt()); break;
        case dao::dbMemo: GlobalRoutines::WriteMemoField(value, field); break;
        default: field.setValue(value);
    }
}

// Keeps references to the manifest and the project, so both must outlive the builder. Errors leave
// it as exceptions; nothing written before is rolled back here.
class SampleBuilder {
public:
    SampleBuilder(const SampleManifest& manifest, lvengine::EngineProject& project) : m(manifest), p(project) {}

    // The order matters: folders() fills m_folders, which contentDatabases() and object() look
    // their folder names up in.
    void build() {
        settings();
        folders();
        contentDatabases();
        // The palette from a text palette file.
        for (const Block* b : m.blocksOf(QStringLiteral("palette")))
            p.ImportPalette(vellumkit::VellumFileName(m.folder() + b->value(QStringLiteral("File"))), 0);
        for (const Block* b : m.blocksOf(QStringLiteral("component"))) object(*b, p.Components(), QStringLiteral("components"), -1);
        for (const Block* b : m.blocksOf(QStringLiteral("resource"))) object(*b, p.Resources(), QStringLiteral("resources"), -1);
        // Templates and scripts share one table and are told apart by Type, 0 or 1, but their
        // folders come from two different tables.
        for (const Block* b : m.blocksOf(QStringLiteral("template"))) object(*b, p.Templates(), QStringLiteral("templates"), 0);
        for (const Block* b : m.blocksOf(QStringLiteral("script"))) object(*b, p.Templates(), QStringLiteral("scripts"), 1);
    }

private:
    void settings() {
        auto& profiles = p.Profiles();
        // Identifiers come before the profiles, whose "Identifier." entries look them up by name.
        for (const Block* b : m.blocksOf(QStringLiteral("identifier"))) {
            profiles.AddIdentifier(b->names.value(0), isTrue(b->value(QStringLiteral("IsPassword"))));
        }
        const auto profileBlocks = m.blocksOf(QStringLiteral("profile"));
        for (const Block* b : profileBlocks) {
            const QString name = b->names.value(0);
            // A profile that is already there, such as the new project's own, is changed rather
            // than added again. Items are looked up by lower-case name.
            auto profile = profiles.ProfileExists(name) ? profiles.Items().Item(name.toLower()) : profiles.AddProfile(name, false);
            for (const auto& [key, value] : b->entries) {
                if (key.startsWith(QLatin1String("Identifier."), Qt::CaseInsensitive)) {
                    // 11 is the length of "Identifier.", so "Identifier.UserName" sets the item
                    // "username".
                    profile->Identifiers()->Item(key.mid(11).toLower())->setValue(value);
                    continue;
                }
                int i = 0;
                // Searches the property table without regard to case; reaching PropertyCount means
                // no match, and a misspelt key then stops the build instead of being dropped.
                while (i < lvengine::ProjectProfile::PropertyCount &&
                       key.compare(QLatin1String(lvengine::ProjectProfile::Properties()[i].name), Qt::CaseInsensitive) != 0)
                    ++i;
                if (i == lvengine::ProjectProfile::PropertyCount) fail(QStringLiteral("unknown profile property ") + key);
                profile->setProperty(i, isTrue(value) ? QVariant(-1) : QVariant(value));
            }
        }
        // The new project's own profile goes when the source names only others.
        bool namesDefault = false;
        for (const Block* b : profileBlocks)
            namesDefault = namesDefault || b->names.value(0).compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
        // Another profile is made current before the default one is removed. A source naming
        // "Live" and "Test" ends with "Live" current; one that names no profile keeps the default.
        if (!profileBlocks.empty() && !namesDefault) {
            profiles.setCurrentName(profileBlocks.front()->names.value(0));
            profiles.RemoveProfile(QStringLiteral("default"));
        }
        // Each profile holds its own identifiers, so the description is set in all of them, and
        // only now that the list of profiles is final.
        for (const Block* b : m.blocksOf(QStringLiteral("identifier")))
            for (const auto& profile : profiles.Items().Items())
                profile->Identifiers()->Item(b->names.value(0).toLower())->setDescription(b->value(QStringLiteral("Description")));
        // Empty or absent values leave the project's own setting as it is; with several settings
        // blocks the later one wins.
        for (const Block* b : m.blocksOf(QStringLiteral("settings"))) {
            if (!b->value(QStringLiteral("TagStart")).isEmpty()) p.setTagStart(b->value(QStringLiteral("TagStart")));
            if (!b->value(QStringLiteral("TagEnd")).isEmpty()) p.setTagEnd(b->value(QStringLiteral("TagEnd")));
            if (!b->value(QStringLiteral("CurrentProfile")).isEmpty()) p.setCurrentProfile(b->value(QStringLiteral("CurrentProfile")));
        }
        p.SaveSettings();
    }

    // The kind must match exactly, in lower case. No return is needed at the end because fail()
    // does not return.
    std::shared_ptr<dao::Recordset> folderTable(const QString& kind) {
        if (kind == QLatin1String("templates")) return p.TemplateFolders();
        if (kind == QLatin1String("scripts")) return p.MakeFolders();
        if (kind == QLatin1String("components")) return p.ComponentFolders();
        if (kind == QLatin1String("resources")) return p.ResourceFolders();
        if (kind == QLatin1String("databases")) return p.DatabaseFolders();
        fail(QStringLiteral("unknown folder kind ") + kind);
    }

    void folders() {
        // Blocks are taken in source order, so a parent folder must stand before its children. The
        // first name is the kind and the rest the folder name: "templates My Pages" gives the
        // folder "My Pages" of the templates.
        for (const Block* b : m.blocksOf(QStringLiteral("folder"))) {
            const QString kind = b->names.value(0);
            const QString name = b->names.mid(1).join(QLatin1Char(' '));
            const auto rs = folderTable(kind);
            rs->AddNew();
            // The new record's Id is read while it is being added, and kept for the lookups of
            // child folders and objects.
            const int id = rs->Fields(QStringLiteral("Id")).AsLong();
            rs->Fields(QStringLiteral("Name")).setValue(name);
            rs->Fields(QStringLiteral("FolderId")).setValue(folderId(kind, b->value(QStringLiteral("Parent"))));
            for (const auto& [key, value] : b->entries)
                if (key != QLatin1String("Parent")) assign(rs->Fields(key), value);
            rs->Update();
            // The kind is part of the key, so "templates/common" and "scripts/common" stay apart;
            // the lower-case name makes lookups ignore case.
            m_folders[kind + QLatin1Char('/') + name.toLower()] = id;
        }
    }

    // An empty name means the top level, 0; a name not yet entered for this kind stops the build.
    int folderId(const QString& kind, const QString& name) {
        if (name.isEmpty()) return 0;
        const auto it = m_folders.find(kind + QLatin1Char('/') + name.toLower());
        if (it == m_folders.end()) fail(QStringLiteral("unknown folder ") + name);
        return it->second;
    }

    void contentDatabases() {
        for (const Block* b : m.blocksOf(QStringLiteral("contentdb"))) {
            const QString file = b->value(QStringLiteral("File"));
            const QString path = p.ProjectFolder() + file;
            // Removes the result of an earlier run, so that the statements below start on a new
            // database.
            QFile::remove(path);
            auto db = dao::Engine().CreateDatabase(path);
            // The text is cut at each semicolon, so the SQL must have none inside a string or a
            // trigger body. The blank piece after the last semicolon is skipped.
            for (const QString& statement : QString::fromUtf8(readSourceFile(m, b->value(QStringLiteral("Sql")))).split(QLatin1Char(';')))
                if (!statement.trimmed().isEmpty()) db->Execute(statement.trimmed(), dao::dbSQLPassThrough);
            db->Close();
            // Only after Close(), when the lock file is no longer needed.
            QFile::remove(path + QStringLiteral("-lock"));
            const auto rs = p.Databases();
            rs->AddNew();
            rs->Fields(QStringLiteral("Name")).setValue(b->names.join(QLatin1Char(' ')));
            rs->Fields(QStringLiteral("Type")).setValue(0);
            // Stores the name as given in the manifest, without the project folder it was joined
            // to above.
            rs->Fields(QStringLiteral("Filename")).setValue(file);
            rs->Fields(QStringLiteral("FolderId")).setValue(folderId(QStringLiteral("databases"), b->value(QStringLiteral("Folder"))));
            GlobalRoutines::WriteMemoField(b->value(QStringLiteral("Comment")), rs->Fields(QStringLiteral("Comment")));
            rs->Update();
        }
    }

    // A negative type marks the tables for which neither Type nor Filename is written, here
    // components and resources.
    void object(const Block& b, const std::shared_ptr<dao::Recordset>& rs, const QString& folderKind, int type) {
        const QString name = b.names.join(QLatin1Char(' '));
        rs->AddNew();
        rs->Fields(QStringLiteral("Name")).setValue(name);
        rs->Fields(QStringLiteral("FolderId")).setValue(folderId(folderKind, b.value(QStringLiteral("Folder"))));
        if (type >= 0) {
            rs->Fields(QStringLiteral("Type")).setValue(type);
            // Just a default: the loop over the entries runs later, so a "Filename" entry in the
            // block replaces it.
            rs->Fields(QStringLiteral("Filename")).setValue(name);
        }
        const QStringList parameters = b.values(QStringLiteral("Parameter"));
        // Repeated "Parameter" entries go into one field, separated by a NUL character: A and B
        // are stored as A, NUL, B.
        if (!parameters.isEmpty()) GlobalRoutines::WriteMemoField(parameters.join(QChar(0)), rs->Fields(QStringLiteral("Parameters")));
        for (const auto& [key, value] : b.entries) {
            // Both were dealt with above; "Folder" is a name to be resolved to an id, not a column
            // value.
            if (key == QLatin1String("Folder") || key == QLatin1String("Parameter")) continue;
            // For these keys the value names a file beside the source. Code and comments get their
            // line ends unified, while a Blob is written byte for byte, since changing line ends
            // would damage a picture.
            if (key == QLatin1String("Code") || key == QLatin1String("Comment"))
                GlobalRoutines::WriteMemoField(codeText(readSourceFile(m, value)), rs->Fields(key));
            else if (key == QLatin1String("Blob"))
                GlobalRoutines::WriteMemoField(readSourceFile(m, value), rs->Fields(key));
            else
                assign(rs->Fields(key), value);
        }
        rs->Update();
    }

    [[noreturn]] static void fail(const QString& text) {
        throw platform::Error(platform::err::InvalidFileFormat, QStringLiteral("MakeSampleProject"), text);
    }

    const SampleManifest& m;
    lvengine::EngineProject& p;
    std::map<QString, int> m_folders;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: lv_make_sample_project <project.ini> <output.lmd>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    try {
        const SampleManifest manifest = SampleManifest::read(source);
        QDir().mkpath(QFileInfo(output).absolutePath());
        // The empty suffix stands for the project file itself. A journal left by an earlier run
        // must go too, or it could be taken for that of the new file.
        for (const QString& suffix : {QString(), QStringLiteral("-lock"), QStringLiteral("-journal")}) QFile::remove(output + suffix);
        lvengine::EngineProject project;
        project.CreateProject(vellumkit::VellumFileName(output));
        SampleBuilder(manifest, project).build();
        project.CloseProject();
        QFile::remove(output + QStringLiteral("-lock"));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(source), qPrintable(e.description()));
        // Leaves no half-built project behind. The handler also covers reading the manifest, so an
        // output from an earlier run is removed even when the source cannot be read.
        QFile::remove(output);
        return 1;
    }
    return 0;
}
