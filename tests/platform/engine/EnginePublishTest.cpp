// Publications of the tier-1 language: the HelloWorld site against its golden copy, the
// event order, log rows, confinement to the server location, content databases and errors.
#include "EngineRunFixture.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <cstdlib>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;

namespace {
// The golden files lie in the source tree, because LV_SOURCE_DIR is a string literal joined to the
// path when compiling. Rewriting them therefore changes the source tree, not a build folder.
const QString kGolden = QStringLiteral(LV_SOURCE_DIR "/tests/platform/engine/golden/HelloWorld");
}

// Publishes the whole site and compares it with the golden folder, first the list of files and
// then the bytes of each file. With LV_WRITE_GOLDEN set, the fresh output is copied into the
// golden folder before the comparison. That copy adds and overwrites but never deletes, so a
// golden file that is no longer published still makes the lists differ until it is removed by
// hand.
TEST(EnginePublish, HelloWorldMatchesTheGoldenSite) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    s.engine.PublishObject(s.id("PublishSite"), 0, "tester", true, nullptr, true, true);
    // The prefix "Message" also matches "MessageEx", so this one check covers both signals.
    EXPECT_TRUE(rec.only("Message").isEmpty()) << rec.events.join("\n").toStdString();
    if (qEnvironmentVariableIsSet("LV_WRITE_GOLDEN")) {
        for (const QString& f : s.files()) {
            QDir().mkpath(QFileInfo(kGolden + "/" + f).absolutePath());
            QFile out(kGolden + "/" + f);
            out.open(QIODevice::WriteOnly);
            out.write(s.read(f));
        }
    }
    // This second sample publishes nothing. Its site is pointed at the golden folder so that
    // files() and read() work there in the same way as on the fresh output.
    EngineSample golden("Samples/HelloWorld.lmd", "Local");
    golden.site = kGolden;
    // The lists must agree before the contents are compared, because read() gives an empty array
    // for a missing file and would turn one missing name into a confusing difference in content.
    ASSERT_EQ(s.files(), golden.files());
    for (const QString& f : s.files()) EXPECT_EQ(s.read(f), golden.read(f)) << f.toStdString();
}

// Publishes one page with logging on and follows it through three places: the order of the
// signals, the entry handed to LogAdded, and the rows left in PublishLog and Templates.
TEST(EnginePublish, OneTemplateRaisesItsEventsInOrderAndWritesItsLogRow) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    const int home = s.id("Home");
    s.engine.PublishObject(home, 0, "tester", true, nullptr, true, true);
    // The ids are looked up by name, so the test does not depend on the numbers stored in the
    // sample.
    const QString header = QString::number(s.componentId("PageHeader")), footer = QString::number(s.componentId("PageFooter"));
    // In CodeCompleted the first number is the kind, 0 for a component and 1 for a template, and
    // the second is the id. Header and footer complete before the page that calls them. The log
    // entry comes before TemplatePublished, and the link check closes the run.
    EXPECT_EQ(rec.events, (QStringList{"UserLogCreated", "CodeCompleted 0 " + header, "CodeCompleted 0 " + footer,
                                       QStringLiteral("CodeCompleted 1 %1").arg(home), "LogAdded Home", "TemplatePublished Home",
                                       "CheckHyperlinks"}));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_GT(rec.entries[0]->LogId(), 0);
    EXPECT_EQ(rec.entries[0]->File().FullPath(), s.site + "/index.html");
    // The fixture replaces the server location only. The address still comes from the profile in
    // the sample, which is why the file lies in a temporary folder while its URL begins with
    // localhost.
    EXPECT_EQ(rec.entries[0]->URL(), "http://localhost/helloworld/index.html");
    const auto db = s.engine.Project()->Database();
    const auto row = db->OpenRecordset("SELECT Name, FileName, Links, Resources, Files, Report, UserLogId FROM PublishLog",
                                       dao::dbOpenSnapshot, dao::dbSQLPassThrough);
    // Stops here when no row was written, since the field reads below need a current record.
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ(row->Fields("Name").Value().toString(), "Home");
    // Links is one string with three levels: character 0 separates the pieces, character 4 the
    // fields within a piece, and character 7 a parameter's name from its value. The second piece
    // here begins with NewsItem_1, then character 4, then Item, character 7 and 1.
    const QStringList links = row->Fields("Links").Value().toString().split(QChar(0));
    // The size is asserted because links[1] below must exist. The inner value() calls need no such
    // check, as they give an empty string for an index out of range.
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[1].split(QChar(4)).value(0), "NewsItem_1");
    EXPECT_EQ(links[1].split(QChar(4)).value(1), QString("Item") + QChar(7) + "1");
    EXPECT_TRUE(row->Fields("Files").Value().toString().contains("images"));
    EXPECT_EQ(row->Fields("Report").Value().toString(), "");
    const auto t = db->OpenRecordset("SELECT LastGenerated, HadErrors FROM Templates WHERE Id = ?", dao::dbOpenSnapshot,
                                     dao::dbSQLPassThrough, {home});
    // Stamped with the time of the publication (generously bounded: the machine may be busy).
    const QDateTime generated = t->Fields(0).Value().toDateTime();
    EXPECT_TRUE(generated.isValid()) << t->Fields(0).Value().toString().toStdString();
    EXPECT_LE(std::abs(generated.secsTo(QDateTime::currentDateTime())), 600);
    EXPECT_EQ(t->Fields(1).Value().toInt(), 0);
}

// Switching logging off removes the UserLogCreated event and the database row, but listeners still
// receive the entry. Its LogId stays 0, whereas a logged entry has a positive one.
TEST(EnginePublish, WithoutLoggingNoRowsButTheSameEntries) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    s.engine.SetLogging(false);
    s.engine.PublishTemplate(s.id("About"), 0, nullptr);
    EXPECT_TRUE(rec.only("UserLogCreated").isEmpty());
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0]->LogId(), 0);
    EXPECT_EQ(rec.only("TemplatePublished"), QStringList{"TemplatePublished About"});
    // COUNT gives one row even for an empty table, so the field can be read without testing Eof.
    const auto rows = s.engine.Project()->Database()->OpenRecordset("SELECT COUNT(*) FROM PublishLog", dao::dbOpenSnapshot,
                                                                    dao::dbSQLPassThrough);
    EXPECT_EQ(rows->Fields(0).Value().toInt(), 0);
}

// Tries folders that climb out, absolute folders with slash, backslash or drive letter, and a file
// name that climbs by itself. The case "pages/../.." goes down one level and up two, so it ends
// one above the site although it starts inside it.
TEST(EnginePublish, NoFileIsWrittenOutsideTheServerLocation) {
    struct Case {
        const char* path;
        const char* filename;
    } cases[] = {{"..", ""}, {"../elsewhere", ""}, {"/tmp", ""}, {"\\..\\tmp", ""}, {"C:\\web", ""}, {"pages/../..", ""}, {"", "../../escape"}};
    for (const Case& c : cases) {
        EngineSample s("Samples/HelloWorld.lmd", "Local");
        EngineRecorder rec(s.engine);
        const int id = lvtest::addTemplate(s.engine, "Escape", "text", 0, c.path, c.filename);
        s.engine.PublishTemplate(id, 0, nullptr);
        // The trailing 0 is the status that the recorder writes after the signal's name, so a
        // message with another status would not be counted.
        const QStringList errors = rec.only("MessageEx 0");
        ASSERT_EQ(errors.size(), 1) << c.path << c.filename;
        EXPECT_TRUE(errors[0].contains("lies outside the server location")) << errors[0].toStdString();
        // The site is a direct child of the temporary folder, so a file written through ".." would
        // turn up here.
        EXPECT_TRUE(QDir(s.dir.path()).entryList({"Escape*", "escape*"}).isEmpty()) << c.path;
        EXPECT_FALSE(QFileInfo::exists("/tmp/Escape.html"));
        // The fixture names the site folder but does not create it, so its absence shows that a
        // refused file leaves not even an empty folder behind.
        EXPECT_FALSE(QFileInfo::exists(s.site));
    }
}

// The program's own folder form: a leading backslash starts at the server location.
TEST(EnginePublish, ALeadingBackslashStartsAtTheServerLocation) {
    // A lone backslash means the site folder itself, and a trailing one adds no further level:
    // "\pages\" gives pages/Rooted.html. This differs from the forward slash in "/tmp", which the
    // test above expects to be refused.
    const struct {
        const char* path;
        const char* file;
    } cases[] = {{"\\", "Rooted.html"}, {"\\pages\\", "pages/Rooted.html"}, {"\\pages\\news", "pages/news/Rooted.html"}};
    for (const auto& c : cases) {
        EngineSample s("Samples/HelloWorld.lmd", "Local");
        EngineRecorder rec(s.engine);
        const int id = lvtest::addTemplate(s.engine, "Rooted", "text", 0, c.path, "Rooted");
        s.engine.PublishTemplate(id, 0, nullptr);
        EXPECT_TRUE(rec.only("MessageEx").isEmpty()) << c.path << rec.events.join("\n").toStdString();
        // A file in the wrong place fails here too, because read() then returns an empty array
        // instead of "text".
        EXPECT_EQ(s.read(c.file), "text") << c.path;
    }
}

// Each faulty tag stands between an "a" and a "b". Finding both in the page shows that the text
// before the tag is kept and that the run goes on to the end of the code after reporting the
// error.
TEST(EnginePublish, AFailingTagGivesOneMessageAndTheRunGoesOn) {
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"a{{CreateObject Class='x'}}b", "The command CreateObject needs Windows automation"},
        {"a{{GetWordDoc File='x'}}b", "The command GetWordDoc needs Windows automation"},
        {"a{{NoSuchPart}}b", "There is no component called NoSuchPart"},
        {"a{{Field Name='x'}}b", "outside a ForEachRecord loop"},
        {"a{{IfEmpty Value=''}}x b", "has no matching EndIf"},
        {"a{{EndIf}}b", "has no matching opening tag"},
        {"a{{ForEachRecord Database='Nowhere' Table='T'}}x{{EndForEach}}b", "There is no database called Nowhere"},
        {"a{{Link Template='Nothing'}}b", "There is no template called Nothing"},
    };
    for (const Case& c : cases) {
        EngineSample s("Samples/HelloWorld.lmd", "Local");
        EngineRecorder rec(s.engine);
        lvtest::addComponent(s.engine, "Wrapper", "[{{Broken}}]");
        const int id = lvtest::addTemplate(s.engine, "Faulty", c.code);
        s.engine.PublishTemplate(id, 0, nullptr);
        // The recorder collects from Message and MessageEx into one list, so a size of 1 also
        // means that an error is not reported through both signals.
        ASSERT_EQ(rec.messages.size(), 1u) << c.code << rec.events.join("\n").toStdString();
        EXPECT_EQ(rec.messages[0]->Status(), EngineMessage::Error);
        EXPECT_EQ(rec.messages[0]->TemplateName(), "Faulty");
        EXPECT_TRUE(rec.messages[0]->Message().contains(c.message)) << rec.messages[0]->Message().toStdString();
        EXPECT_TRUE(s.read("Faulty.html").startsWith("a")) << c.code;
        EXPECT_TRUE(s.read("Faulty.html").endsWith("b")) << c.code;
        // An error in a tag does not cut the publication short: the closing link check is still
        // raised, unlike after a stop by the user.
        EXPECT_TRUE(rec.only("CheckHyperlinks").size() == 1);
    }
    // The same fault one level down. Outer calls Wrapper, whose code contains the unknown tag, so
    // the message must name Wrapper as the place of the error. The brackets around the tag survive
    // and the page reads "[]".
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    lvtest::addComponent(s.engine, "Wrapper", "[{{Broken}}]");
    s.engine.PublishTemplate(lvtest::addTemplate(s.engine, "Outer", "{{Wrapper}}"), 0, nullptr);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0]->ComponentName(), "Wrapper");
    EXPECT_EQ(s.read("Outer.html"), "[]");
}

TEST(EnginePublish, VariablesComponentsAndReturnValues) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    // With v='ab' the variable x becomes "abab" and the output is "<abab>". Return ends the
    // component, so "after" must never appear in the page.
    lvtest::addComponent(s.engine, "Twice", "{{Set Varname='x' Value='%(v)%(v)'}}<&(x)>{{Return Value='r&(x)'}}after");
    // The second call of Twice sends its output "<cc>" to the variable o and its return value
    // "rcc" to r, so nothing appears at the call itself. The variable x was set inside the
    // component and is unknown to the page, where &(x) stays as written. IfGreater must compare
    // numbers, since as text "10" sorts before "9" and the Else branch would run.
    const int id = lvtest::addTemplate(
        s.engine, "Vars",
        "{{Set Varname='n' Value='1'}}{{Increase Varname='n'}}&(n)|{{Twice v='ab'}}|"
        "{{Twice v='c' OutputVar='o' ReturnVar='r'}}&(o)/&(r)|{{Print Value='&(Template.Name)'}}|&(x)|"
        "{{IfGreater Value='10' Value2='9'}}num{{Else}}text{{EndIf}}|{{IfTrue Value='yes'}}T{{EndIf}}|%(SiteTitle)|%(_TemplateName)");
    s.engine.PublishTemplate(id, 0, nullptr);
    // The first field is 2 because n starts at 1 and is increased once. The others follow in the
    // order of the bars in the code.
    EXPECT_EQ(QString::fromUtf8(s.read("Vars.html")), "2|<abab>|<cc>/rcc|Vars|&(x)|num|T|Hello World|Vars");
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
}

TEST(EnginePublish, LineEndsTabsAndNonAsciiTextAreWrittenAsTheOptionsSay) {
    // A component's output and a captured output pass through the same text as the page's own.
    const QString code = QString::fromUtf8("a\tb\r\nc\rd\n\xc3\xa9\xf0\x9f\x98\x80{{Piece}}{{Piece OutputVar='o'}}[&(o)]");
    // With Unix line ends a lone carriage return also becomes a line feed, so "c\rd" turns into
    // "c\nd". In the last case the option is set on the page alone: its own text shrinks to
    // "abcd", the direct output of Piece keeps its line end and tab, and the captured copy printed
    // by the page loses them and reads "xyy".
    struct Case {
        bool removeTabCrLf;
        bool unixLinefeeds;
        const char* expected;
    } cases[] = {
        {false, false, "a\tb\r\nc\rd\n\xc3\xa9\xf0\x9f\x98\x80x\r\ny\ty[x\r\ny\ty]"},
        {false, true, "a\tb\nc\nd\n\xc3\xa9\xf0\x9f\x98\x80x\ny\ty[x\ny\ty]"},
        {true, false, "abcd\xc3\xa9\xf0\x9f\x98\x80x\r\ny\ty[xyy]"},
    };
    for (const Case& c : cases) {
        EngineSample s("Samples/HelloWorld.lmd", "Local");
        lvtest::addComponent(s.engine, "Piece", "x\r\ny\ty");
        const int id = lvtest::addTemplate(s.engine, "Text", code);
        // True is stored as -1, the DAO form of a Boolean. The option belongs to the template row,
        // so the row must have been added before this update.
        s.engine.Project()->Database()->Execute("UPDATE Templates SET RemoveTabCrLf = ? WHERE Id = ?", dao::dbSQLPassThrough,
                                                {c.removeTabCrLf ? -1 : 0, id});
        s.engine.RunProfile()->setProperty(ProjectProfile::P_UnixLinefeeds, c.unixLinefeeds ? "-1" : "0");
        s.engine.PublishTemplate(id, 0, nullptr);
        EXPECT_EQ(s.read("Text.html"), QByteArray(c.expected)) << c.removeTabCrLf << c.unixLinefeeds;
    }
}

// Recursion is caught at the first repeated call. Again writes its "x" once, and the nested call
// is reported instead of run, so the page holds a single "x".
TEST(EnginePublish, SelfCallsAndSelfPublicationEndWithAnError) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    lvtest::addComponent(s.engine, "Again", "x{{Again}}");
    s.engine.PublishTemplate(lvtest::addTemplate(s.engine, "Caller", "{{Again}}"), 0, nullptr);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_TRUE(rec.messages[0]->Message().contains("calls itself"));
    EXPECT_EQ(s.read("Caller.html"), "x");
    // The recorder keeps adding to its lists, so the messages are emptied before the second part
    // counts them again.
    rec.messages.clear();
    // Type 1 makes this a script. The second form of recursion goes through the Publish tag, not
    // through a component call, and has a message of its own.
    s.engine.PublishTemplate(lvtest::addTemplate(s.engine, "Self", "{{Publish Template='Self'}}", 1), 0, nullptr);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_TRUE(rec.messages[0]->Message().contains("publishes itself"));
}

TEST(EnginePublish, ProductsReadsItsContentDatabaseThroughBoundKeys) {
    EngineSample s("Samples/Products.lmd", "Local");
    EngineRecorder rec(s.engine);
    s.engine.PublishTemplate(s.id("PublishCatalogue"), 0, nullptr);
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    const QString index = QString::fromUtf8(s.read("index.html"));
    // The link, the name and the price are checked as one piece of text, so a change in the markup
    // of the sample's table row shows up here as well.
    EXPECT_TRUE(index.contains("<tr><td><a href=\"products/Product_1.html\">Teapot</a></td><td>24.5</td></tr>")) << index.toStdString();
    EXPECT_TRUE(QString::fromUtf8(s.read("products/Product_2.html")).contains("A large mug with a blue glaze."));
    // Expects one event for each file under products and one more. The number is taken from the
    // published files, so adding a product to the sample does not break the test.
    EXPECT_EQ(rec.only("TemplatePublished").size(), 1 + static_cast<int>(s.files().filter("products/").size()));
    // A key value that is SQL stays a value.
    rec.messages.clear();
    // Joined into the statement, "1 OR 1=1" would be a condition true for every row. Passed as a
    // bound value it equals no Id, so the first pair of brackets stays empty. The second call
    // leaves out KeyField and still finds Kettle by the value 3.
    const int id = lvtest::addTemplate(s.engine, "Probe",
                                       "[{{GetField Database='Catalogue' Table='Products' Field='Name' KeyField='Id' KeyValue=\"1 OR 1=1\"}}]"
                                       "[{{GetField Database='Catalogue' Table='Products' Field='Name' KeyValue='3'}}]");
    s.engine.PublishTemplate(id, 0, nullptr);
    EXPECT_EQ(s.read("Probe.html"), "[][Kettle]");
}

// The stop is requested from inside the TemplatePublished signal of About, while the publication
// is still running. About is complete by then and must stay, whereas the news pages that would
// follow must not appear.
TEST(EnginePublish, AStopKeepsTheFilesWrittenBeforeAndNoHalfWrittenOne) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    rec.onPublished = [&](const QString& name) {
        if (name == "About") {
            EXPECT_TRUE(s.engine.StopPublication());
        }
    };
    s.engine.PublishObject(s.id("PublishSite"), 0, "tester", true, nullptr, true, true);
    EXPECT_TRUE(QFileInfo::exists(s.site + "/index.html"));
    EXPECT_TRUE(QFileInfo::exists(s.site + "/pages/About.html"));
    EXPECT_FALSE(QFileInfo::exists(s.site + "/pages/news/NewsItem_1.html"));
    // The list is empty both when the folder is missing and when it holds no files, so either
    // state passes, but a partly written file does not.
    EXPECT_TRUE(QDir(s.site + "/pages/news").entryList(QDir::Files).isEmpty());
    // The message is the last event of a stopped run, and the link check that normally closes a
    // publication is left out.
    EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.");
    EXPECT_TRUE(rec.only("CheckHyperlinks").isEmpty());
    EXPECT_FALSE(s.engine.IsRunning());
    // With nothing running there is nothing to stop, and the call answers false instead of keeping
    // the request for the next run.
    EXPECT_FALSE(s.engine.StopPublication());
    // The next call starts clean.
    s.engine.PublishTemplate(s.id("About"), 0, nullptr);
    // The handler is still set, so it asks for a stop again when About is published. By then the
    // only template is done, and the run still reaches its link check. A request left over from
    // the first run would have prevented that.
    EXPECT_EQ(rec.only("CheckHyperlinks").size(), 1);
}

// The handler runs inside the publication of Home, so its call would start a second run within the
// first. The engine must answer with error 63010.
TEST(EnginePublish, PublishingFromAnEventHandlerIsRefused) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    int refused = 0;
    // The exception is caught within the handler, because Qt does not support exceptions passing
    // from a slot through the signal that called it.
    QObject::connect(&s.engine, &EngineTemplates::TemplatePublished, [&](const QString&) {
        try {
            s.engine.PublishTemplate(s.id("About"), 0, nullptr);
        } catch (const platform::Error& e) {
            if (e.number() == 63010) ++refused;
        }
    });
    s.engine.PublishTemplate(s.id("Home"), 0, nullptr);
    EXPECT_EQ(refused, 1);
    // Attached only now, so the events of the first publication are not in its lists.
    EngineRecorder rec(s.engine);
    // An unknown id is not a caller's error that throws, but is reported as a message like other
    // problems of a run.
    EXPECT_NO_THROW(s.engine.PublishTemplate(999999, 0, nullptr));
    EXPECT_EQ(rec.only("Message"), QStringList{"Message 0 The template with id 999999 no longer exists."});
}

// The last two arguments of PublishListItem mark the first and the last item. The first opens the
// user log that the others share, and the last brings the link check.
TEST(EnginePublish, AListOfItemsMakesOneUserLogAndChecksLinksAfterTheLast) {
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    // Home appears twice on purpose: a repeated item is published again and gets a row of its own,
    // hence three rows under one UserLogId.
    const int ids[] = {s.id("Home"), s.id("About"), s.id("Home")};
    for (int i = 0; i < 3; ++i) s.engine.PublishListItem(ids[i], -1, "tester", true, nullptr, i == 0, i == 2);
    EXPECT_EQ(rec.only("UserLogCreated").size(), 1);
    EXPECT_EQ(rec.only("CheckHyperlinks").size(), 1);
    EXPECT_EQ(rec.events.last(), "CheckHyperlinks");
    const auto rows = s.engine.Project()->Database()->OpenRecordset("SELECT COUNT(DISTINCT UserLogId), COUNT(*) FROM PublishLog",
                                                                    dao::dbOpenSnapshot, dao::dbSQLPassThrough);
    EXPECT_EQ(rows->Fields(0).Value().toInt(), 1);
    EXPECT_EQ(rows->Fields(1).Value().toInt(), 3);
    // Items without a last one are committed once control is back in the event loop.
    s.engine.PublishListItem(ids[1], 0, "tester", true, nullptr, true, false);
    // The item above was not marked as the last, so its row is committed only when the event loop
    // runs.
    QCoreApplication::processEvents();
    // A second project opened on the same file sees committed rows only, which a query through the
    // engine's own database could not show. Three rows from the list and one from the single item
    // make 4.
    EngineProject other;
    other.OpenProject(s.engine.Project()->ProjectFile());
    const auto seen = other.Database()->OpenRecordset("SELECT COUNT(*) FROM PublishLog", dao::dbOpenSnapshot, dao::dbSQLPassThrough);
    EXPECT_EQ(seen->Fields(0).Value().toInt(), 4);
}

// The name is built from Filename, or from the template's name when that is empty, followed by the
// parameter values joined with underscores and then the extension. With P = "a/b" and Q = "c" this
// gives T_a_b_c.html: the slash becomes an underscore, so a value cannot open a subfolder.
TEST(EnginePublish, FileNamesFromNameParametersAndExtensions) {
    struct Case {
        const char* filename;
        int type;
        bool useDefault;
        const char* extension;
        bool addParameters;
        const char* expected;
    } cases[] = {
        {"", 0, true, "", true, "T_a_b_c.html"},     {"out", 0, true, "", true, "out_a_b_c.html"},
        {"", 2, true, "", true, "T_a_b_c.php"},      {"", 0, false, ".txt", true, "T_a_b_c.txt"},
        {"", 0, false, "", true, "T_a_b_c"},         {"", 0, true, "", false, "T.html"},
    };
    for (const Case& c : cases) {
        EngineSample s("Samples/HelloWorld.lmd", "Local");
        const int id = lvtest::addTemplate(s.engine, "T", "x", c.type, "", c.filename);
        // The Parameters column holds both definitions in one string separated by character 0.
        // That character is added as a QChar because a C string literal would end at it.
        s.engine.Project()->Database()->Execute(
            "UPDATE Templates SET UseDefaultExtension = ?, Extension = ?, AddParametersToFilename = ?, Parameters = ? WHERE Id = ?",
            dao::dbSQLPassThrough,
            {c.useDefault ? -1 : 0, c.extension, c.addParameters ? -1 : 0, QString("P;;0;;;0") + QChar(0) + "Q;;1;;;0", id});
        // The keys are the names in lower case, while each EngineParameter carries the name as it
        // is declared in the template.
        ParameterDictionary values;
        values.Add("p", std::make_shared<EngineParameter>("P", "a/b"));
        values.Add("q", std::make_shared<EngineParameter>("Q", "c"));
        s.engine.PublishTemplate(id, 0, &values);
        EXPECT_EQ(s.files(), QStringList{c.expected}) << c.expected;
    }
}

// Covers the link from pages/other/From.html to a page in pages/news. Mode -1 is relative to the
// linking page, 0 starts at the site's root, 1 is the full address and 2 the path on disk. The
// space becomes %20 only when URLs are prepared, and in mode 2 it stays even then.
TEST(EnginePublish, LinkTextsFollowTheHyperlinkMode) {
    struct Case {
        int mode;
        bool secure;
        bool prepare;
        const char* expected;
    } cases[] = {
        {-1, false, true, "../news/My%20Page.html"},
        {0, false, true, "/pages/news/My%20Page.html"},
        {1, false, true, "http://localhost/helloworld/pages/news/My%20Page.html"},
        {1, true, true, "https://localhost/helloworld/pages/news/My%20Page.html"},
        {0, false, false, "/pages/news/My Page.html"},
        {2, false, true, "SITE/pages/news/My Page.html"},
    };
    for (const Case& c : cases) {
        EngineSample s("Samples/HelloWorld.lmd", "Local");
        s.engine.RunProfile()->setHyperlinkMode(c.mode);
        s.engine.Project()->setPrepareURLs(c.prepare);
        const int target = lvtest::addTemplate(s.engine, "My Page", "t", 0, "pages/news");
        // The flag is set on the target, not on the linking page, since the page linked to decides
        // between http and https.
        s.engine.Project()->Database()->Execute("UPDATE Templates SET IsSecure = ? WHERE Id = ?", dao::dbSQLPassThrough,
                                                {c.secure ? -1 : 0, target});
        const int id = lvtest::addTemplate(s.engine, "From", "{{Link Template='My Page'}}", 0, "pages/other");
        s.engine.PublishTemplate(id, 0, nullptr);
        // SITE stands for the temporary folder, whose path is known only at run time.
        EXPECT_EQ(QString::fromUtf8(s.read("pages/other/From.html")), QString(c.expected).replace("SITE", s.site)) << c.mode;
        EXPECT_FALSE(QFileInfo::exists(s.site + "/pages/news/My Page.html")) << "a link does not publish its target";
    }
}
