// The sample projects that the build places in the program folder open as projects and
// hold what the program and the wrapper's harness rely on.
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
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

struct Sample {
    QTemporaryDir dir;
    EngineProject project;
    explicit Sample(const QString& relative) {
        const QString shipped = QStringLiteral(LV_PROGRAM_DIR "/") + relative;
        const QString copy = dir.filePath(QFileInfo(shipped).fileName());
        EXPECT_TRUE(QFile::copy(shipped, copy)) << shipped.toStdString();
        const QString db = QFileInfo(shipped).absolutePath() + "/Products.db";
        if (QFile::exists(db)) QFile::copy(db, dir.filePath("Products.db"));
        project.OpenProject(vellumkit::VellumFileName(copy));
    }
    QString code(const QString& table, const QString& name) {
        const auto rs = table == "Templates" ? project.TemplatesScan() : project.ComponentsScan();
        rs->setIndex("IndexName");
        rs->Seek("=", {name});
        EXPECT_FALSE(rs->NoMatch()) << name.toStdString();
        return rs->NoMatch() ? QString() : GlobalRoutines::ReadMemoField(rs->Fields("Code"));
    }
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
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "Templates where Type = 0"), 3);
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "Templates where Type = 1"), 1);
    EXPECT_EQ(GlobalRoutines::CountRecords(p, "TemplateFolders"), 2);
    EXPECT_EQ(p.Profiles().Items().Count(), 2);
    EXPECT_EQ(p.CurrentProfile(), "Local");
    EXPECT_EQ(p.Profiles().IdentifierValue("SiteTitle"), "Hello World");
    const QString home = s.code("Templates", "Home");
    for (const char* tag : {"{{Link Template='About'}}", "{{PageHeader ", "{{PageFooter}}"}) EXPECT_TRUE(home.contains(tag)) << tag;
    EXPECT_TRUE(home.contains("\r\n"));
    EXPECT_TRUE(s.code("Templates", "PublishSite").contains("{{Publish Template='Home'}}"));
    EXPECT_TRUE(s.code("Components", "PageHeader").contains("{{Resource Name='Logo'}}"));
    EXPECT_EQ(s.parameterNames("Components", "PageHeader"), (QStringList{"Title", "Subtitle"}));
    const auto res = p.ResourcesScan();
    res->setIndex("IndexName");
    res->Seek("=", {QString("Logo")});
    ASSERT_FALSE(res->NoMatch());
    EXPECT_TRUE(GlobalRoutines::ReadMemoBytes(res->Fields("Blob")).startsWith("<svg"));
}

TEST(SampleProjects, ProductsReadsItsContentDatabase) {
    Sample s("Samples/Products.lmd");
    EXPECT_TRUE(s.code("Templates", "Catalogue").contains("{{ForEachRecord Database='Catalogue' Table='Products'}}"));
    QComboBox combo;
    GlobalRoutines::ItemList list(&combo);
    auto& global = GlobalRoutines::objProject();
    global = std::shared_ptr<EngineProject>(&s.project, [](EngineProject*) {});
    GlobalRoutines::FillDatabaseNames(list);
    global.reset();
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "Catalogue");
}

TEST(SampleProjects, WrapperTestHasTheHarnessObjects) {
    Sample s("WrapperTest.lmd");
    EXPECT_EQ(s.parameterNames("Templates", "NoParams"), QStringList{});
    EXPECT_EQ(s.parameterNames("Templates", "Params"), (QStringList{"Param1", "Param2"}));
    EXPECT_TRUE(s.project.Profiles().ProfileExists("JustAProfile"));
}
