#include "support/ErrorOf.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/NoCaseCollation.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/engine/ProjectSchema.h"
#include "support/ScriptedInteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace lvengine;
using vellumkit::VellumFileName;

namespace {

using lvtest::errorOf;

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Raw SQL on a file, beside the layer (only its collation shared), for fixtures of other layouts.
void rawExec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    dao::NoCaseCollation::registerOn(db);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

struct ProjectFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    void SetUp() override {
        dao::Engine().SetLockDelay(0);
        path = dir.filePath("Site.lmd");
    }
    std::unique_ptr<EngineProject> created() {
        auto p = std::make_unique<EngineProject>();
        p->CreateProject(VellumFileName(path));
        return p;
    }
};

}  // namespace

TEST_F(ProjectFixture, NewProjectHasEveryTableSettingsPaletteAndProfile) {
    auto p = created();
    EXPECT_TRUE(p->IsOpen());
    EXPECT_EQ(p->ProjectName(), "Site");
    EXPECT_TRUE(p->ProjectFolder().endsWith('/'));
    EXPECT_EQ(p->SecondFile().FullPath(), p->ProjectFile().FullPath() + "-journal");
    EXPECT_FALSE(QFile::exists(path + ".creating"));
    for (const auto& table : ProjectSchema::Tables()) {
        const auto info = p->Database()->connection().table(table.name);
        ASSERT_TRUE(info) << table.name.toStdString();
        ASSERT_EQ(info->columns.size(), table.columns.size());
        for (size_t i = 0; i < table.columns.size(); ++i) EXPECT_EQ(info->columns[i].name, table.columns[i].name);
        for (const auto& ix : table.indexes) EXPECT_TRUE(info->index(ix.name)) << table.name.toStdString() << "." << ix.name.toStdString();
    }
    EXPECT_EQ(p->TagStart(), "{{");
    EXPECT_EQ(p->TagEnd(), "}}");
    EXPECT_EQ(p->ParameterSeparator(), "_");
    EXPECT_EQ(p->SynchronizeMode(), 2);
    EXPECT_TRUE(p->PrepareURLs());
    EXPECT_EQ(p->CurrentProfile(), "Default");
    const auto profile = p->Profiles().CurrentProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->URLPrefix(), "http://localhost");
    EXPECT_EQ(profile->DefaultExtension(), "htm");
    EXPECT_EQ(p->ServerScriptExtension(), "asp");
    EXPECT_EQ(p->Palette()->RecordCount(), 256);
    const auto lock = p->SettingsLock();
    EXPECT_FALSE(lock->Eof());
    const auto settings = p->Settings();
    settings->Seek("=", {QString("schemaversion")});
    ASSERT_FALSE(settings->NoMatch());
    EXPECT_EQ(settings->Fields("Value").AsText(), QString::number(ProjectSchema::kVersion));
    EXPECT_EQ(errorOf([&] { EngineProject().CreateProject(VellumFileName(path)); }), 63017);
}

TEST_F(ProjectFixture, RowsAndSettingsSurviveCloseAndReopen) {
    auto p = created();
    const auto rs = p->Templates();
    rs->AddNew();
    const int id = rs->Fields("Id").AsLong();
    EXPECT_GT(id, 0);
    rs->Fields("Name").setValue(QString("Ärger"));
    rs->Update();
    p->setTagStart("<%");
    p->setTagEnd("%>");
    p->setHotKey(3, "tId=1");
    p->setMacro(10, "macro");
    p->Profiles().AddIdentifier("Root", false);
    p->Profiles().SetIdentifier("Root", "/srv", true, false, "web root");
    p->Profiles().AddProfile("Live", true);
    p->setCurrentProfile("Live");
    p->SaveSettings();
    p->CloseProject();
    EXPECT_EQ(errorOf([&] { p->Templates(); }), 3420);
    p->Reopen();
    EXPECT_EQ(p->TagStart(), "<%");
    EXPECT_EQ(p->HotKey(3), "tId=1");
    EXPECT_EQ(p->Macro(10), "macro");
    EXPECT_EQ(errorOf([&] { p->HotKey(11); }), 9);
    EXPECT_EQ(p->CurrentProfile(), "Live");
    EXPECT_EQ(p->Profiles().IdentifierValue("root"), "/srv");
    EXPECT_EQ(p->Profiles().IdentifierDescription("Root"), "web root");
    const auto scan = p->TemplatesScan();
    scan->setIndex("IndexName");
    scan->Seek("=", {QString("ärger")});
    ASSERT_FALSE(scan->NoMatch());
    EXPECT_EQ(scan->Fields("Id").AsLong(), id);
    EXPECT_NE(p->Templates().get(), p->TemplatesScan().get());
    EXPECT_NE(p->TemplateFolders().get(), p->TemplateFoldersLookup().get());
}

TEST_F(ProjectFixture, SettingsRefuseBadDelimitersAndSeparators) {
    auto p = created();
    struct Case { std::function<void()> set; int error; };
    const Case cases[] = {
        {[&] { p->setTagStart(""); }, 63026}, {[&] { p->setTagStart("}}"); }, 63026}, {[&] { p->setTagEnd("{{"); }, 63026},
        {[&] { p->setParameterSeparator("/"); }, 63027}, {[&] { p->setParameterSeparator("\\"); }, 63027},
        {[&] { p->setParameterSeparator("\t"); }, 63027}, {[&] { p->setParameterSeparator("--"); }, 63027},
        {[&] { p->setParameterSeparator("-"); }, 0}, {[&] { p->setCurrentProfile("nope"); }, 63016},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.set), c.error);
}

TEST_F(ProjectFixture, UserStateIsStoredRenamedAndKeyKept) {
    auto p = created();
    QString profile, key;
    EXPECT_FALSE(p->ReadUserState("jane", &profile, &key));
    p->AddUser("jane", "extra");
    EXPECT_TRUE(p->ReadUserState("JANE", &profile, &key));
    EXPECT_EQ(profile, "Default");
    p->StoreUserState("jane", "", "tId=4");
    p->StoreUserState("Jane Doe", "jane", "");
    EXPECT_FALSE(p->ReadUserState("jane", nullptr, nullptr));
    EXPECT_TRUE(p->ReadUserState("jane doe", &profile, &key));
    EXPECT_EQ(key, "tId=4");
}

TEST_F(ProjectFixture, PublishLogsKeepTheNewestRuns) {
    auto p = created();
    auto& db = *p->Database();
    const QStringList stamps{"2026-12-01 10:00:00", "2026-12-02 10:00:00", "2026-12-03 10:00:00"};
    for (int i = 0; i < stamps.size(); ++i) {
        db.Execute("INSERT INTO UserLog (ID, User, TimeStamp) VALUES (?, 'jane', ?)", dao::dbSQLPassThrough, {i + 1, stamps[i]});
        db.Execute("INSERT INTO PublishLog (UserLogId, Name) VALUES (?, 'x')", dao::dbSQLPassThrough, {i + 1});
    }
    db.Execute("INSERT INTO UserLog (ID, User, TimeStamp) VALUES (9, 'other', '2026-01-01 00:00:00')", dao::dbSQLPassThrough);
    bool changed = false;
    p->UpdatePublishLogs("jane", 2, &changed);
    EXPECT_TRUE(changed);
    p->UpdatePublishLogs("jane", 2, &changed);
    EXPECT_FALSE(changed);
    const auto count = [&](const char* sql) {
        const auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbSQLPassThrough);
        return rs->Fields(0).AsLong();
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserLog WHERE User = 'jane'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PublishLog"), 2);
    p->DeletePublishLogs("jane", "2026-12-03 10:00:00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserLog WHERE User = 'jane'"), 1);
    p->DeletePublishLogs("jane", "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserLog"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PublishLog"), 0);
}

TEST_F(ProjectFixture, CopyRecordAppendsByNameWithANewKey) {
    auto p = created();
    const auto rs = p->Components();
    rs->AddNew();
    rs->Fields("Name").setValue(QString("Header"));
    rs->Fields("Code").setValue(QString("<h1>"));
    rs->Update();
    rs->MoveFirst();
    const auto bin = p->DeletedComponents();
    int key = 0;
    EXPECT_GT(p->CopyRecord(*rs, *bin, "Id", &key), 0);
    bin->setIndex("IndexId");
    bin->Seek("=", {key});
    ASSERT_FALSE(bin->NoMatch());
    EXPECT_EQ(bin->Fields("Name").AsText(), "Header");
    EXPECT_EQ(bin->Fields("Code").AsText(), "<h1>");
}

TEST_F(ProjectFixture, OlderLayoutIsUpgradedInPlaceWithABackup) {
    created()->CloseProject();
    QFile::remove(path + "-lock");
    rawExec(path,
            "ALTER TABLE Templates DROP COLUMN CodeBackup; ALTER TABLE Components DROP COLUMN CodeBackup;"
            "ALTER TABLE DeletedTemplates DROP COLUMN CodeBackup; ALTER TABLE DeletedComponents DROP COLUMN CodeBackup;"
            "ALTER TABLE UserState DROP COLUMN LastSeen;"
            "UPDATE ProjectSettings SET Value = '1' WHERE SettingKey = 'SchemaVersion';");
    EngineProject p;
    QString error;
    p.OpenProject(VellumFileName(path), &error, true);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(QFile::exists(path + ".before-upgrade-1"));
    EXPECT_GE(p.Database()->connection().table("Templates")->columnIndex("CodeBackup"), 0);
    EXPECT_GE(p.Database()->connection().table("UserState")->columnIndex("LastSeen"), 0);
    const auto settings = p.Settings();
    settings->Seek("=", {QString("SchemaVersion")});
    EXPECT_EQ(settings->Fields("Value").AsText(), QString::number(ProjectSchema::kVersion));
    p.StoreUserState("jane", "", "tId=1");
}

TEST_F(ProjectFixture, BadFilesAreRefusedWithoutChange) {
    created()->CloseProject();
    QFile::remove(path + "-lock");
    const QByteArray good = fileBytes(path);
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        int error;
        const char* text;
    };
    const Case cases[] = {
        {"text", [](const QString& f) { writeBytes(f, "just some text"); }, 63015, "not a Lumivarde project"},
        {"empty", [](const QString& f) { writeBytes(f, ""); }, 63015, "not a Lumivarde project"},
        {"access", [](const QString& f) { writeBytes(f, QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(200, 0)); }, 63014, "Access"},
        {"truncated header", [&](const QString& f) { writeBytes(f, good.left(60)); }, 63012, "truncated"},
        {"truncated", [&](const QString& f) { writeBytes(f, good.left(good.size() / 3)); }, 63012, "cannot be opened"},
        {"corrupt", [&](const QString& f) {
             QByteArray b = good;
             for (int i = 4096; i < b.size(); i += 7) b[i] = char(0xA5);
             writeBytes(f, b);
         }, 63012, "cannot be opened"},
        {"foreign sqlite", [](const QString& f) { rawExec(f, "CREATE TABLE t (a)"); }, 63015, "not a Lumivarde project"},
        {"newer", [&](const QString& f) {
             writeBytes(f, good);
             rawExec(f, "UPDATE ProjectSettings SET Value = '99' WHERE SettingKey = 'SchemaVersion'");
         }, 63013, "newer version"},
        {"missing field", [&](const QString& f) {
             writeBytes(f, good);
             rawExec(f, "ALTER TABLE Resources DROP COLUMN Tooltip");
         }, 63012, "Tooltip"},
        {"missing table", [&](const QString& f) {
             writeBytes(f, good);
             rawExec(f, "DROP TABLE Palette");
         }, 63012, "Palette"},
        {"folder", [](const QString& f) { QDir().mkpath(f); }, 63012, "not a file"},
        {"missing", [](const QString&) {}, 63012, "does not exist"},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QString("bad-%1.lmd").arg(c.name));
        c.make(file);
        const QByteArray before = fileBytes(file);
        EngineProject p;
        QString error;
        EXPECT_EQ(errorOf([&] { p.OpenProject(VellumFileName(file), &error, true); }), c.error) << c.name;
        EXPECT_TRUE(error.contains(c.text)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(file)) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(p.IsOpen());
        EXPECT_EQ(fileBytes(file), before) << c.name;
    }
}

TEST_F(ProjectFixture, EngineBindsItsOwnProjectOrTheGivenOne) {
    auto global = std::shared_ptr<EngineProject>(created().release());
    global->Profiles().AddProfile("Live", false);
    global->SaveSettings();
    EngineTemplates engine;
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(engine.Project(), nullptr);
    engine.PrepareProject(global->ProjectFile(), nullptr, false, false, "", "Site");
    const auto own = engine.Project();
    ASSERT_TRUE(own);
    EXPECT_NE(own, global);
    EXPECT_EQ(own->ProjectFile().FullPath(), global->ProjectFile().FullPath());
    EXPECT_EQ(engine.RunProfile()->Name(), "Default");
    engine.PrepareProject(global->ProjectFile(), nullptr, true, true, "live", 0, "secret");
    EXPECT_EQ(engine.Project(), own);
    EXPECT_EQ(engine.RunProfile()->Name(), "Live");
    EXPECT_EQ(errorOf([&] { engine.PrepareProject(global->ProjectFile(), nullptr, false, true, "Gone", ""); }), 63016);
    engine.PrepareProject(global->ProjectFile(), global, false, false, "", "");
    EXPECT_EQ(engine.Project(), global);
    EXPECT_EQ(errorOf([&] { engine.PrepareProject(VellumFileName(dir.filePath("none.lmd")), nullptr, false, false, "", ""); }),
              63012);
}

TEST_F(ProjectFixture, NewProjectFromASourceTakesItsProfilesAndIdentifiers) {
    auto source = created();
    source->Profiles().AddIdentifier("Root", true);
    source->Profiles().AddProfile("Live", false);
    source->Profiles().SetIdentifier("Root", "/srv", true, true, "root");
    source->setCurrentProfile("Live");
    EngineProject copy;
    copy.CreateProject(VellumFileName(dir.filePath("Copy.lmd")), source.get());
    copy.CloseProject();
    copy.Reopen();
    EXPECT_EQ(copy.CurrentProfile(), "Live");
    EXPECT_EQ(copy.Profiles().Items().Count(), 2);
    EXPECT_EQ(copy.Profiles().IdentifierValue("Root"), "/srv");
    EXPECT_TRUE(copy.Profiles().CurrentProfile()->Identifiers()->Item("root")->IsPassword());
}

TEST_F(ProjectFixture, LocksAreReleasedOnlyOutsideATransactionAndNoPasswordIsKept) {
    auto p = created();
    p->ReleaseDatabaseLocks();
    dao::Engine().BeginTrans();
    EXPECT_EQ(errorOf([&] { p->ReleaseDatabaseLocks(); }), 63021);
    dao::Engine().Rollback();
    lvtest::ScopedInteraction ui;
    ui->expectMessage("keeps no password in the project database");
    EXPECT_FALSE(p->SetPassword());
}

namespace {

QByteArray riffPalette(const std::vector<QRgb>& colours) {
    QByteArray data;
    data.append(char(0)).append(char(3));
    data.append(char(colours.size() & 0xFF)).append(char(colours.size() >> 8));
    for (QRgb c : colours) data.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c))).append(char(0));
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray chunk = "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(4 + chunk.size())) + "PAL " + chunk;
}

QByteArray actPalette(int entries, int count) {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i < entries ? i : 0)).append(char(i < entries ? 255 - i : 0)).append(char(7));
    if (count >= 0) b.append(char(count >> 8)).append(char(count & 0xFF)).append(char(0xFF)).append(char(0xFF));
    return b;
}

std::vector<QRgb> storedPalette(EngineProject& p) {
    std::vector<QRgb> out;
    const auto rs = p.Palette();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.push_back(qRgb(rs->Fields("Red").AsLong(), rs->Fields("Green").AsLong(), rs->Fields("Blue").AsLong()));
    return out;
}

}  // namespace

// A palette file replaces the 256 colours in order, missing ones black; a file that is no
// palette of its kind is refused with 63020 and the palette stays.
TEST_F(ProjectFixture, PaletteImportReplacesTheColoursOrRefusesTheFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int kind;
        bool read;
        QRgb first, second, last;
    };
    const Case cases[] = {
        {"riff.pal", riffPalette({qRgb(255, 153, 0), qRgb(1, 2, 3)}), 0, true, qRgb(255, 153, 0), qRgb(1, 2, 3), qRgb(0, 0, 0)},
        {"jasc.pal", "JASC-PAL\r\n0100\r\n3\r\n10 20 30\r\n40 50 60\r\n255 255 255\r\n", 0, true, qRgb(10, 20, 30),
         qRgb(40, 50, 60), qRgb(0, 0, 0)},
        {"full.act", actPalette(256, -1), 1, true, qRgb(0, 255, 7), qRgb(1, 254, 7), qRgb(255, 0, 7)},
        {"counted.act", actPalette(256, 2), 1, true, qRgb(0, 255, 7), qRgb(1, 254, 7), qRgb(0, 0, 0)},
        {"short.act", actPalette(256, -1).left(700), 1, false, 0, 0, 0},
        {"act-as-pal.pal", actPalette(256, -1), 0, false, 0, 0, 0},
        {"cut-riff.pal", riffPalette({qRgb(1, 1, 1), qRgb(2, 2, 2)}).left(30), 0, false, 0, 0, 0},
        {"huge-count.pal", riffPalette({qRgb(1, 1, 1)}).replace(22, 2, QByteArray("\xFF\xFF", 2)), 0, false, 0, 0, 0},
        {"bad-jasc.pal", "JASC-PAL\r\n0100\r\n2\r\n10 20 300\r\n1 2 3\r\n", 0, false, 0, 0, 0},
        {"empty.pal", "", 0, false, 0, 0, 0},
    };
    auto p = created();
    const std::vector<QRgb> initial = storedPalette(*p);
    ASSERT_EQ(initial.size(), 256u);
    for (const Case& c : cases) {
        const std::vector<QRgb> before = storedPalette(*p);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        writeBytes(file, c.bytes);
        const int error = errorOf([&] { p->ImportPalette(VellumFileName(file), c.kind); });
        const std::vector<QRgb> after = storedPalette(*p);
        ASSERT_EQ(after.size(), 256u) << c.name;
        if (!c.read) {
            EXPECT_EQ(error, 63020) << c.name;
            EXPECT_EQ(after, before) << c.name;
            continue;
        }
        EXPECT_EQ(error, 0) << c.name;
        EXPECT_EQ(after[0], c.first) << c.name;
        EXPECT_EQ(after[1], c.second) << c.name;
        EXPECT_EQ(after[255], c.last) << c.name;
    }
    EXPECT_EQ(errorOf([&] { p->ImportPalette(VellumFileName(dir.filePath("missing.pal")), 0); }), 63020);
}
