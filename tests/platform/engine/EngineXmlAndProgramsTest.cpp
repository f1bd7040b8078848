// ProcessXML through libxslt (a transform, parse failures and their event, what a stylesheet
// may read and may not write, external entities never loaded), Resolve, and RunFile with a
// real program, a missing one, a failing one and a Stop while it runs.
#include "EngineRunFixture.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;

namespace {

// Writes the text of each i element followed by a comma, so <i>a</i><i>b</i> becomes "a,b,". With
// the text output method no XML declaration or markup joins the result, which lets the tests
// compare whole pages.
const char* const kStylesheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/>"
    "<xsl:template match=\"/\"><xsl:for-each select=\"//i\"><xsl:value-of select=\".\"/>,</xsl:for-each></xsl:template>"
    "</xsl:stylesheet>";

// Holds the arguments of one XMLParseError signal, without its go flag, so that a test can check
// them after the run has ended.
struct ParseError {
    QString reason, text;
    int line, position, length, absolute;
};

// Publishes small templates one after another in the same engine and compares the pages. Messages
// and events are gathered by the recorder, parse failures by the handler that SetUp connects.
struct External : ::testing::Test {
    EngineSample s{"Samples/HelloWorld.lmd", "Local"};
    // Takes a reference to the engine of s, so it has to be declared after s; members are built in
    // this order and destroyed in the reverse one.
    EngineRecorder rec{s.engine};
    // A folder apart from the project's. Its files hold the marker TOPSECRET, and that marker in a
    // page shows that something outside the project was read.
    QTemporaryDir elsewhere;
    std::vector<ParseError> parseErrors;
    // The answer the handler gives to a parse failure; false ends the publication.
    bool continueRun = true;
    // Gives each run a template name of its own, X1, X2 and so on. After a run it still names the
    // page of that run, which the tests for a stopped publication use.
    int serial = 0;

    void SetUp() override {
        // The lambda runs while the signal is being emitted, so what it stores through go reaches
        // the engine before the engine carries on. The flag is expected to arrive as true: without
        // a handler's answer the run continues.
        QObject::connect(&s.engine, &EngineTemplates::XMLParseError,
                         [this](const QString& reason, const QString& text, int line, int position, int length, int absolute, bool* go) {
                             EXPECT_TRUE(*go);
                             parseErrors.push_back({reason, text, line, position, length, absolute});
                             *go = continueRun;
                         });
        write(s.dir.filePath("data/inside.xml"), "<x>inside</x>");
        write(elsewhere.filePath("secret.txt"), "TOPSECRET");
        write(elsewhere.filePath("secret.xml"), "<x>TOPSECRET</x>");
    }
    // Makes the parent folders first, since QFile creates a file but no folders. A failed
    // ASSERT_TRUE leaves just this helper, not the test that called it.
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Publishes the code with the variables xml and xsl set to the texts; returns the page.
    QString run(const QString& code, const QString& xml = QString(), const QString& xsl = QString()) {
        const QString name = QStringLiteral("X%1").arg(++serial);
        const int id = lvtest::addTemplate(s.engine, name, code);
        ParameterDictionary values;
        values.Add("xml", std::make_shared<EngineParameter>("xml", xml));
        values.Add("xsl", std::make_shared<EngineParameter>("xsl", xsl));
        // Messages and events therefore belong to the latest run. parseErrors is not emptied here;
        // a test that runs twice clears it itself.
        rec.messages.clear();
        rec.events.clear();
        s.engine.PublishTemplate(id, 0, &values);
        return QString::fromUtf8(s.read(name + ".html"));
    }
    // Puts the body into the template unescaped, so it must be well-formed XSLT by itself.
    static QString stylesheet(const QString& body) {
        return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"text\"/>"
               "<xsl:template match=\"/\">" + body + "</xsl:template></xsl:stylesheet>";
    }
};

// The brackets show where the output of the tag lands: a transform that gives nothing leaves "[]".
// The references are filled from the variables run sets, and quotes inside those texts, as in
// document('data/inside.xml'), do not end the attribute.
const QString kTransform = QStringLiteral("[{{ProcessXML XMLData='%(xml)' XSLData='%(xsl)'}}]");

}  // namespace

TEST_F(External, ProcessXmlTransformsTheTexts) {
    // The two bytes c3 a9 are one UTF-8 character. It has to survive the way into the parser,
    // through the text output and back from the page file.
    EXPECT_EQ(run(kTransform, "<list><i>a</i><i>\xc3\xa9</i></list>", kStylesheet), "[a,\xc3\xa9,]");
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    // A stylesheet reads files below the project folder, and no others.
    EXPECT_EQ(run(kTransform, "<r/>", stylesheet("<xsl:value-of select=\"document('data/inside.xml')/x\"/>")), "[inside]");
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    for (const QString& target : {elsewhere.filePath("secret.xml"), QUrl::fromLocalFile(elsewhere.filePath("secret.xml")).toString(),
                                  QStringLiteral("../") + QDir(s.dir.path()).relativeFilePath(elsewhere.filePath("secret.xml")),
                                  QStringLiteral("http://127.0.0.1:1/secret.xml")}) {
        // The page alone is checked here, not the messages: a transform that fails and one that
        // goes on with an empty document both satisfy the test.
        const QString page = run(kTransform, "<r/>", stylesheet("<xsl:value-of select=\"document('" + target + "')/x\"/>"));
        EXPECT_FALSE(page.contains("TOPSECRET")) << target.toStdString();
    }
}

TEST_F(External, ExternalEntitiesAreNeverLoaded) {
    const QString secret = QUrl::fromLocalFile(elsewhere.filePath("secret.txt")).toString();
    const QString inside = QUrl::fromLocalFile(s.dir.filePath("data/inside.xml")).toString();
    // The second entity names a file below the project folder, which document() may read; as an
    // entity it stays out all the same. The third text has no entity and tests the external DTD
    // alone.
    for (const QString& xml : {"<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secret + "\">]><r>&e;</r>",
                               "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + inside + "\">]><r>&e;</r>",
                               "<!DOCTYPE r SYSTEM \"" + secret + "\"><r>x</r>"}) {
        const QString page = run(kTransform, xml, stylesheet("<xsl:value-of select=\"/r\"/>"));
        EXPECT_FALSE(page.contains("TOPSECRET")) << xml.toStdString();
        EXPECT_FALSE(page.contains("inside")) << xml.toStdString();
    }
}

TEST_F(External, AStylesheetWritesNoFile) {
    const QString xsl =
        "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\">"
        "<xsl:document href=\"" + s.dir.filePath("written.txt") + "\">x</xsl:document>done</xsl:template></xsl:stylesheet>";
    // xsl:document is an instruction for writing a second output file, which libxslt knows.
    // Refusing it fails the whole transform, so even the text "done" is missing from the page.
    EXPECT_EQ(run(kTransform, "<r/>", xsl), "[]");
    ASSERT_EQ(rec.messages.size(), 1u) << rec.events.join("\n").toStdString();
    EXPECT_TRUE(rec.messages[0]->Message().contains("transformation of the tag ProcessXML failed"));
    EXPECT_FALSE(QFileInfo::exists(s.dir.filePath("written.txt")));
}

TEST_F(External, AParseFailureRaisesItsEventAndMayEndTheRun) {
    // A tag that fails yields an empty text, and the code around it is still published.
    EXPECT_EQ(run("a" + kTransform + "b", "<a>\n<b></a>", kStylesheet), "a[]b");
    ASSERT_EQ(parseErrors.size(), 1u);
    EXPECT_EQ(parseErrors[0].text, "<a>\n<b></a>");
    EXPECT_EQ(parseErrors[0].line, 2);
    EXPECT_GE(parseErrors[0].position, 1);
    EXPECT_EQ(parseErrors[0].length, 1);
    EXPECT_EQ(parseErrors[0].absolute, std::min(4 + parseErrors[0].position - 1, 10));
    EXPECT_FALSE(parseErrors[0].reason.isEmpty());
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_TRUE(rec.messages[0]->Message().contains("XMLData of the tag ProcessXML cannot be parsed"));
    // The stylesheet's text, and a handler that ends the run.
    parseErrors.clear();
    continueRun = false;
    run("a" + kTransform + "b", "<r/>", "<xsl:stylesheet");
    ASSERT_EQ(parseErrors.size(), 1u);
    EXPECT_EQ(parseErrors[0].text, "<xsl:stylesheet");
    EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.");
    // A stopped run leaves no page, not even one with the "a" that stands before the tag.
    EXPECT_FALSE(QFileInfo::exists(s.site + QStringLiteral("/X%1.html").arg(serial)));
}

TEST_F(External, ResolveRunsItsValueAsCode) {
    // The value is quoted with double quotes so that the tags inside can use single ones. n is 4,
    // which prints inside the brackets, and 1 equals 1, so y follows: "[4]y".
    EXPECT_EQ(run("{{Set Varname='n' Value='4'}}{{Resolve Value=\"[{{Print Value='&(n)'}}]{{IfEqual Value='1' Value2='1'}}y{{EndIf}}\"}}"),
              "[4]y");
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    // Code built from text: the value's own tags ran first, then the text runs as code.
    const QString open = "{{StringChr Value='123'}}{{StringChr Value='123'}}", close = "{{StringChr Value='125'}}{{StringChr Value='125'}}";
    EXPECT_EQ(run("{{Resolve Value=\"" + open + "StringLeft String='abcdef' Length='2'" + close + "\"}}"), "ab");
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    // The built text is "{{Print Value='x", a tag that is not closed. The "ab" here is just the a
    // and b around the Resolve tag.
    EXPECT_EQ(run("a{{Resolve Value=\"" + open + "Print Value='x" + "\"}}b"), "ab");
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_TRUE(rec.messages[0]->Message().contains("no template code"));
    // Code that resolves itself again ends with an error instead of going on for ever.
    EXPECT_EQ(run("{{Set Varname='x' Value=\"" + open + "Resolve Value='&(x)'" + close + "\"}}{{Resolve Value='&(x)'}}-"), "-");
    QStringList errors;
    for (const auto& m : rec.messages)
        if (m->Status() == EngineMessage::Error) errors << m->Message();
    // One error for the whole chain: the levels that are left on the way back do not add errors of
    // their own.
    ASSERT_EQ(errors.size(), 1) << rec.events.join("\n").toStdString();
    EXPECT_TRUE(errors[0].contains("goes deeper than"));
}

TEST_F(External, RunFileRunsAProgramWithoutAShell) {
    // The quotes group "a b.txt" into one argument, and x;y stays one argument too. A shell would
    // have ended the command at the semicolon and tried to run y. Both files appear in the project
    // folder, which is thus the working folder of the program.
    EXPECT_EQ(run("{{RunFile File='touch \"a b.txt\" x;y'}}-"), "-");
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo::exists(s.dir.filePath("a b.txt")));
    EXPECT_TRUE(QFileInfo::exists(s.dir.filePath("x;y")));
    struct Case {
        const char* command;
        const char* warning;
    } cases[] = {
        {"no-such-program-of-lumivarde --x", "The program no-such-program-of-lumivarde cannot be started"},
        {"false", "The program false ended with the exit status 1."},
        {"sh -c \"exit 3\"", "ended with the exit status 3"},
    };
    // A program that cannot be started and one that returns a status other than 0 are both
    // warnings, so the text after the tag is still published.
    for (const Case& c : cases) {
        EXPECT_EQ(run(QStringLiteral("a{{RunFile File='%1'}}b").arg(c.command)), "ab");
        ASSERT_EQ(rec.messages.size(), 1u) << c.command;
        EXPECT_EQ(rec.messages[0]->Status(), EngineMessage::Warning);
        EXPECT_TRUE(rec.messages[0]->Message().contains(c.warning)) << rec.messages[0]->Message().toStdString();
    }
    EXPECT_EQ(run("a{{RunFile File=''}}b"), "ab");
    // run has cleared the list, so this message comes from the empty File value and is not left
    // over from the loop.
    EXPECT_EQ(rec.messages.size(), 1u);
}

TEST_F(External, StopEndsAProgramThatRuns) {
    QElapsedTimer clock;
    clock.start();
    bool served = false;
    // The timer can fire during run only if the engine handles events while it waits for the
    // program; served proves that it did.
    QTimer::singleShot(200, [&] {
        served = true;
        EXPECT_TRUE(s.engine.StopPublication());
    });
    run("{{RunFile File='sleep 30'}}never");
    EXPECT_TRUE(served);
    // Far below the 30 seconds of the sleep, so waiting for the program to finish by itself would
    // fail here.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.");
    EXPECT_FALSE(QFileInfo::exists(s.site + QStringLiteral("/X%1.html").arg(serial)));
}

TEST_F(External, PauseWhileAProgramRunsBreaksAfterIt) {
    const int id = lvtest::addTemplate(s.engine, "Paused", "{{RunFile File='sleep 0.5'}}{{Print Value='after'}}");
    // Falls within the half second of the sleep. The pause takes effect at the next tag, so the
    // break is expected at the Print tag.
    QTimer::singleShot(100, [&] { EXPECT_TRUE(s.engine.PausePublication()); });
    QStringList breaks;
    rec.onBreak = [&] {
        breaks << s.engine.BreakInfo()->ParseElement()->Text();
        // Lets the paused run go on; the page can then be finished and PublishObject can return.
        s.engine.ContinuePublication();
    };
    s.engine.PublishObject(id, -1, "tester", true, nullptr, true, true);
    EXPECT_EQ(breaks, QStringList{"{{Print Value='after'}}"});
    EXPECT_EQ(s.read("Paused.html"), "after");
}
