// The sample projects that the build places in the program folder open as projects and
// hold what the program and the wrapper's harness rely on.
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/engine/ParameterDefinition.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/MemoFields.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lvengine;

namespace {

// Opens a copy of a shipped project in a temporary folder, so a test cannot change the shipped
// file. dir is declared before project, so the project is destroyed first and the folder is
// removed after it.
struct Sample {
    QTemporaryDir dir;
    EngineProject project;
    explicit Sample(const QString& relative) {
        const QString shipped = QStringLiteral(LV_PROGRAM_DIR "/") + relative;
        const QString copy = dir.filePath(QFileInfo(shipped).fileName());
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QFile::copy(shipped, copy)) << shipped.toStdString();
        // A sample's content database is named after it.
        const QString db = QFileInfo(shipped).completeBaseName() + ".db";
        // For Products.lmd this is Products.db. Samples without such a file skip the step. The
        // copy is in place before the project is opened.
        if (QFile::exists(QFileInfo(shipped).absolutePath() + "/" + db)) QFile::copy(QFileInfo(shipped).absolutePath() + "/" + db, dir.filePath(db));
        project.OpenProject(vellumkit::VellumFileName(copy));
    }
    // Gives the code of a template, or of a component for any other table name. The index has to
    // be chosen before Seek, which searches the current index. An unknown name records a failure
    // and returns an empty text, so no field is read without a record.
    QString code(const QString& table, const QString& name) {
        const auto rs = table == "Templates" ? project.TemplatesScan() : project.ComponentsScan();
        rs->setIndex("IndexName");
        rs->Seek("=", {name});
        EXPECT_FALSE(rs->NoMatch()) << name.toStdString();
        return rs->NoMatch() ? QString() : GlobalRoutines::ReadMemoField(rs->Fields("Code"));
    }
    // Keeps the order in which the definitions are stored, so the tests compare order as well as
    // names.
    QStringList parameterNames(const QString& table, const QString& name) {
        const auto rs = table == "Templates" ? project.TemplatesScan() : project.ComponentsScan();
        rs->setIndex("IndexName");
        rs->Seek("=", {name});
        QStringList names;
        for (const auto& d : ParameterDefinition::ListFromText(GlobalRoutines::ReadMemoField(rs->Fields("Parameters"))))
            names << d->Name();
        return names;
    }
};

}  // namespace

TEST(SampleProjects, HelloWorldIsASmallRealSite) {
    Sample s("Samples/HelloWorld.lmd");
    auto& p = s.project;
    // The text after the table name is a condition, so the same function counts whole tables and
    // parts of them.
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "Templates where Type = 0"), 3);
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "Templates where Type = 1"), 1);
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "TemplateFolders"), 2);
    EXPECT_EQ(p.Profiles().Items().Count(), 2);
    EXPECT_EQ(p.CurrentProfile(), "Local");
    EXPECT_EQ(p.Profiles().IdentifierValue("SiteTitle"), "Hello World");
    const QString home = s.code("Templates", "Home");
    // The name PageHeader is followed by a space because parameters come after it, while the other
    // two tags are complete.
    for (const char* tag : {"{{Link Template='About'}}", "{{PageHeader ", "{{PageFooter}}"}) EXPECT_TRUE(home.contains(tag)) << tag;
    // The line ends must have been stored as carriage return and line feed.
    EXPECT_TRUE(home.contains("\r\n"));
    EXPECT_TRUE(s.code("Templates", "PublishSite").contains("{{Publish Template='Home'}}"));
    EXPECT_TRUE(s.code("Components", "PageHeader").contains("{{Resource Name='Logo'}}"));
    EXPECT_EQ(s.parameterNames("Components", "PageHeader"), (QStringList{"Title", "Subtitle"}));
    const auto res = p.ResourcesScan();
    res->setIndex("IndexName");
    // Seek needs a value of the index's type, so the name is passed as a QString.
    res->Seek("=", {QString("Logo")});
    ASSERT_FALSE(res->NoMatch());
    // The picture is stored as SVG text, so its first bytes can be compared directly.
    EXPECT_TRUE(GlobalRoutines::ReadMemoBytes(res->Fields("Blob")).startsWith("<svg"));
}

TEST(SampleProjects, ProductsReadsItsContentDatabase) {
    Sample s("Samples/Products.lmd");
    EXPECT_TRUE(s.code("Templates", "Catalogue").contains("{{ForEachRecord Database='Catalogue' Table='Products'}}"));
    QComboBox combo;
    GlobalRoutines::ItemList list(&combo);
    auto& global = GlobalRoutines::objProject();
    // FillDatabaseNames takes no project, so the global one is set for it. The project is a member
    // of s, and the empty deleter keeps the shared pointer from destroying it a second time.
    global = std::shared_ptr<EngineProject>(&s.project, [](EngineProject*) {});
    GlobalRoutines::FillDatabaseNames(list);
    // Reset before the assertions: ASSERT_EQ may leave the test early, and the global pointer must
    // not outlive s.
    global.reset();
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "Catalogue");
}

TEST(SampleProjects, WrapperTestHasTheHarnessObjects) {
    Sample s("WrapperTest.lmd");
    // A template without parameters gives an empty list, not a list with one empty name.
    EXPECT_EQ(s.parameterNames("Templates", "NoParams"), QStringList{});
    EXPECT_EQ(s.parameterNames("Templates", "Params"), (QStringList{"Param1", "Param2"}));
    EXPECT_TRUE(s.project.Profiles().ProfileExists("JustAProfile"));
}

// The ready-made objects the new project wizard offers: nested folders in every section,
// page layouts calling header, menu and footer components that show pictures, a publication
// script, a news database built from SQL, two profiles with identifiers and a palette; and
// the engine publishes its site.
TEST(SampleProjects, RepositoryHoldsRelatedReadyMadeObjects) {
    Sample s("Repository.lmd");
    auto& p = s.project;
    // Each section needs one folder at the top, where FolderId is 0, and one inside another
    // folder. Counting both shows the nesting without relying on names or ids.
    for (const char* folders : {"TemplateFolders", "MakeFolders", "ComponentFolders", "ResourceFolders", "DatabaseFolders"}) {
        EXPECT_EQ(GlobalRoutines::CountRecords(p, QString(folders) + " WHERE FolderId = 0"), 1) << folders;
        EXPECT_EQ(GlobalRoutines::CountRecords(p, QString(folders) + " WHERE FolderId <> 0"), 1) << folders;
    }
    // These checks follow the chain of calls: the layout calls SiteHeader, which calls MainMenu,
    // and the pictures are used by the components. A renamed object would break the chain at the
    // tag that still has the old name.
    EXPECT_TRUE(s.code("Templates", "PageLayout").contains("{{SiteHeader Title='%(Title)'}}"));
    EXPECT_TRUE(s.code("Components", "SiteHeader").contains("{{MainMenu}}"));
    EXPECT_TRUE(s.code("Components", "SiteHeader").contains("{{Resource Name='SiteLogo'}}"));
    EXPECT_TRUE(s.code("Components", "MainMenu").contains("{{Resource Name='HomeIcon'}}"));
    EXPECT_TRUE(s.code("Components", "SiteFooter").contains("{{Resource Name='MailIcon'}}"));
    EXPECT_TRUE(s.code("Templates", "PublishAll").contains("{{Publish Template='News'}}"));
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "Templates WHERE Type = 1"), 1);
    // FolderId other than 0 means that the database lies in a folder and not at the top of its
    // section.
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "Databases WHERE Name = 'News' AND FolderId <> 0"), 1);
    EXPECT_EQ(p.Profiles().Items().Count(), 2);
    EXPECT_EQ(p.CurrentProfile(), "Development");
    EXPECT_EQ(p.Profiles().IdentifierValue("ContactAddress"), "webmaster@localhost");
    // The rows are ordered by Id so that the second one is fixed; without ORDER BY the database
    // may return them in any order.
    const auto palette = p.Database()->OpenRecordset("SELECT Red, Green, Blue FROM Palette ORDER BY Id", dao::dbOpenSnapshot,
                                                     dao::dbSQLPassThrough);
    ASSERT_FALSE(palette->Eof());
    palette->MoveNext();
    EXPECT_EQ(palette->Fields("Red").AsLong(), 17);  // the second grey of the palette file

    // The engine publishes the site the script names, from the news database too.
    lvengine::EngineTemplates engine;
    // The engine opens the copied project by itself, with the profile Development, while s still
    // has it open.
    engine.PrepareProject(vellumkit::VellumFileName(s.dir.filePath("Repository.lmd")), nullptr, false, true, "Development", 0,
                          QString());
    // Sends the site into the temporary folder. It is set on the run profile, so PrepareProject
    // must come first and PublishObject after it.
    engine.RunProfile()->setServerLocation(s.dir.filePath("site"));
    const auto rs = engine.Project()->TemplatesScan();
    rs->setIndex("IndexName");
    // PublishObject wants an id, so the record is searched by its name instead of fixing a number
    // here.
    rs->Seek("=", {QString("PublishAll")});
    ASSERT_FALSE(rs->NoMatch());
    QStringList messages;
    // Connected before publishing so that no message is missed. The test expects none at all, and
    // comparing the texts shows them when it fails.
    QObject::connect(&engine, &EngineTemplates::MessageEx, [&](std::shared_ptr<EngineMessage> m, QString*) { messages << m->Message(); });
    engine.PublishObject(rs->Fields("Id").AsLong(), 0, "tester", false, nullptr, true, true);
    EXPECT_EQ(messages, QStringList{});
    // PublishAll is the object published above; this page exists because that script publishes the
    // News template.
    QFile news(s.dir.filePath("site/pages/News.html"));
    ASSERT_TRUE(news.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(news.readAll());
    EXPECT_TRUE(page.contains("<dt>The site is open</dt>")) << page.toStdString();
    EXPECT_TRUE(page.contains("My site (development)")) << page.toStdString();
}
