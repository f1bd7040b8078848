// The shipped syntax folder as the build writes it from data/syntax: every group, span and
// keyword set the program names, the template language's commands as the engine knows
// them, the nesting rules, and that the program never writes the folder.
#include "SyntaxFixture.h"
#include "SyntaxSources.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "platform/engine/EngineCommands.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// LV_PROGRAM_DIR is a macro set outside this file. The trailing slash matters, because callers
// append a bare file name to the result.
QString shippedFolder() { return QStringLiteral(LV_PROGRAM_DIR) + "/syntax/"; }

// Every file of the folder with a hash of its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path, QCryptographicHash::hash(lvtest::readBytes(path), QCryptographicHash::Sha1));
    }
    return out;
}

// A fresh fixture is built for each test, so changes to keyword sets do not leak from one test to
// the next. Members are destroyed in reverse order, so the manager goes before the editor whose
// face it was given, and both go before the temporary home.
class ShippedSyntaxTest : public ::testing::Test {
protected:
    // The program folder must be set before SyntaxFolders::Shipped() is asked for. A failed ASSERT
    // here makes the test framework skip the test body, so the tests can rely on a loaded manager.
    void SetUp() override {
        platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
        ASSERT_TRUE(QFileInfo::exists(shippedFolder() + "lumivarde.grp"));
        // Taken before the manager loads anything, so a write during loading would show up in the
        // later comparison too.
        m_before = snapshot(shippedFolder());
        // The order is load, activate, then apply the on and off states. The tests below read the
        // spans and GroupEnabled() as these three calls leave them.
        ASSERT_TRUE(m_manager.InitGroups(SyntaxFolders::Shipped(), m_editor.face, nullptr));
        m_manager.ActivateAll(nullptr);
        m_manager.SetGroupStates();
    }

    // Walks from group to span to keyword set and returns null at the first level that is absent,
    // so callers assert the result before using it. Spans and sets are keyed in lower case:
    // "HTMLTags" and "HTMLKeywords" are looked up as "htmltags" and "htmlkeywords".
    KeywordsPtr set(const QString& group, const QString& span, const QString& name) {
        const GroupPtr g = m_manager.group(group);
        if (!g) return nullptr;
        const SpanPtr s = g->dicSpans.Value(span.toLower());
        return s ? s->dicKeySets.Value(name.toLower()) : nullptr;
    }

    lvtest::TempHome m_home;
    lvtest::Editor m_editor;
    classSyntaxManager m_manager;
    QMap<QString, QByteArray> m_before;
};

}  // namespace

TEST_F(ShippedSyntaxTest, EveryNamedGroupSpanAndKeywordSet) {
    // Group: span [keyword sets] ...
    const std::vector<std::pair<QString, QStringList>> groups = {
        {"Default", {"Default"}},
        {"lumivarde", {"LumivardeTags[LumivardeCommands,LumivardeComponents]", "LumivardeComment",
                       "LumivardeParameters[LumivardeParameters,lumivardeprofile,lumivardesystem]",
                       "lumivardeidentifiers[lumivardeprofile,lumivardesystem]", "LumivardeAttributesDouble",
                       "LumivardeAttributesSingle"}},
        {"HTML", {"HTMLTags[HTMLKeywords]", "HTMLAttributes", "HTMLComment"}},
        {"ASP", {"ASP[ASP]", "ASPDoubleQuote", "ASPVBScriptComment"}},
        {"ClientScriptVB", {"ClientScriptVBMain[VBScript]", "ClientScriptVBDoubleQuote", "VBScriptComment"}},
        {"ClientScriptJScript", {"ClientScriptJSMain[JScriptKeywords]", "ClientScriptJSSingleQuote",
                                 "ClientScriptJSDoubleQuote", "JScriptComment", "JScriptMultiLineComment"}},
        {"CSS", {"CSSMain[CSS,CSSValues]", "CSSStyle[CSS,CSSValues]", "CSSComment"}},
        {"JSP", {"JSP[JSP]", "JSPDoubleQuote", "JSPSingleQuote", "JSPScriptComment", "JSPComment2"}},
        {"Lasso", {"LassoMain[LassoMain]", "LassoSub[LassoMain]", "LassoAttributes", "LassoSingleQuote"}},
        {"Perl", {"PerlMain[PerlMain]", "PerlSingleQuote", "PerlDoubleQuote", "PerlsComment"}},
        {"PHP", {"PHPMain[PHPMain,PHPConstants]", "PHPSingleQuote", "PHPDoubleQuote", "PHPComment", "PHPEOLComment",
                 "PHPEOLComment2"}},
        {"XML", {"XML", "XMLQuotes[XMLEntities]", "XSLT[XMLXSLKeywords]", "XSLTEND[XMLXSLEND]", "XMLXSLAttributes",
                 "XMLPI[XMLPI]", "XMLPIAttributes", "XMLCDATA"}},
    };
    // Counts the table entries over all groups, to be held against the manager's own total after
    // the loop.
    int spans = 0;
    for (const auto& [group, list] : groups) {
        const GroupPtr g = m_manager.group(group);
        ASSERT_TRUE(g) << group.toStdString();
        EXPECT_EQ(g->sName, group);
        // The lookups below only prove that the listed spans exist; this count also rules out a
        // span that the table does not list.
        EXPECT_EQ(g->dicSpans.Count(), list.size()) << group.toStdString();
        for (const QString& entry : list) {
            const QString name = entry.section('[', 0, 0);
            const SpanPtr s = g->dicSpans.Value(name.toLower());
            ASSERT_TRUE(s) << name.toStdString();
            EXPECT_EQ(s->sName, name);
            EXPECT_TRUE(s->bProgrammed) << name.toStdString();
            // For "CSSMain[CSS,CSSValues]" the part after the bracket is "CSS,CSSValues]", and
            // chopping one character leaves two names. For "CSSComment" that part is empty,
            // nothing is chopped, and skipping empty parts gives a list of size 0 instead of one
            // empty name.
            const QStringList sets = entry.section('[', 1).chopped(entry.contains('[') ? 1 : 0).split(',', Qt::SkipEmptyParts);
            EXPECT_EQ(s->dicKeySets.Count(), sets.size()) << name.toStdString();
            for (const QString& k : sets) EXPECT_TRUE(s->dicKeySets.Value(k.toLower())) << k.toStdString();
            // No custom span lacks delimiters.
            if (s->SpanType == classSpan::CustomSpan) {
                EXPECT_FALSE(s->sStartDelimiter.isEmpty()) << name.toStdString();
            }
            ++spans;
        }
    }
    EXPECT_EQ(m_manager.dicGroups.Count(), static_cast<int>(groups.size()));
    // The table adds up to 51 spans, which is twelve under this bound. A new span must be added to
    // the table and still keep the total at 63 or less.
    EXPECT_LE(m_manager.dicSpans.Count(), 63);
    EXPECT_EQ(m_manager.dicSpans.Count(), spans);

    // Factory states and exclusion classes.
    for (const char* on : {"Default", "lumivarde", "HTML", "CSS", "ClientScriptJScript"}) EXPECT_TRUE(m_manager.GroupEnabled(on)) << on;
    // These seven and the five above cover the twelve groups of the table, so a new group needs
    // its factory state added to one of the two lists.
    for (const char* off : {"ClientScriptVB", "ASP", "JSP", "Lasso", "PHP", "Perl", "XML"}) EXPECT_FALSE(m_manager.GroupEnabled(off)) << off;
    // The result of group() is used without a null check because the loop above has already
    // asserted that these groups exist.
    const auto switchOf = [&](const char* g) { return m_manager.group(g)->lSwitchGroup; };
    EXPECT_EQ(switchOf("ASP"), switchOf("JSP"));
    EXPECT_EQ(switchOf("ASP"), switchOf("Lasso"));
    EXPECT_EQ(switchOf("ASP"), switchOf("PHP"));
    EXPECT_EQ(switchOf("ClientScriptVB"), switchOf("ClientScriptJScript"));
    // One group stands for each exclusion class: ASP also for JSP, Lasso and PHP, and
    // ClientScriptVB also for ClientScriptJScript. Eight names must give eight different numbers;
    // if two classes shared one, the set would hold only seven.
    QSet<int> alone;
    for (const char* g : {"Default", "lumivarde", "HTML", "CSS", "Perl", "XML", "ASP", "ClientScriptVB"}) alone.insert(switchOf(g));
    EXPECT_EQ(alone.size(), 8);

    for (const char* sample : {"lumivardepreview", "htmlpreview", "asppreview", "clientvb", "clientjs", "csspreview",
                               "jsppreview", "lassopreview", "perlpreview", "phppreview", "xmlxslpreview",
                               "commentpreview", "generalpreview"})
        EXPECT_TRUE(QFileInfo::exists(shippedFolder() + sample + ".txt")) << sample;
    const QString lumivardeSample = QString::fromUtf8(lvtest::readBytes(shippedFolder() + "lumivardepreview.txt"));
    for (const char* word : {"Param", "Path", "MyComponent", "Param1"}) EXPECT_TRUE(lumivardeSample.contains(word)) << word;
}

TEST_F(ShippedSyntaxTest, TemplateTagsAndCommentsOpenEverywhereButInTheComment) {
    const SpanPtr tags = m_manager.dicSpans.Value("lumivardetags");
    const SpanPtr comment = m_manager.dicSpans.Value("lumivardecomment");
    for (const auto& [key, span] : m_manager.dicSpans) {
        // The same shared pointers are held in dicSpans, so comparing pointers is enough to pick
        // out the comment span. The loop moves on after this one check, so nothing is asserted
        // about a comment opening inside a comment.
        if (span == comment) {
            EXPECT_FALSE(span->SpanAllowed(*tags));
            continue;
        }
        EXPECT_TRUE(span->SpanAllowed(*tags)) << key.toStdString();
        EXPECT_TRUE(span->SpanAllowed(*comment)) << key.toStdString();
    }
}

TEST_F(ShippedSyntaxTest, TemplateCommandsAreTheEnginesWithTheirAttributes) {
    const KeywordsPtr commands = set("lumivarde", "LumivardeTags", "LumivardeCommands");
    ASSERT_TRUE(commands);
    QStringList fromFile;
    // Template keywords are left out, because the engine's list to compare with holds commands
    // only.
    for (const auto& [key, k] : commands->dicKeywords)
        if (!k->bIsTemplate) fromFile << k->sKeyword;
    QStringList engine = lvengine::commands::Keywords();
    // Both lists are sorted the same way because their own orders need not agree. The sort ignores
    // case but the comparison does not, so a command spelled with other capitals than the engine's
    // still fails.
    fromFile.sort(Qt::CaseInsensitive);
    engine.sort(Qt::CaseInsensitive);
    EXPECT_EQ(fromFile, engine);
    // #name# is the placeholder that classKeywords::ExpandTag replaces with the keyword.
    EXPECT_EQ(commands->sTag, "chelp://#name#");
    EXPECT_EQ(commands->dicKeywords.Value("foreachrecord")->sEndKeyword, "EndForEach");
    EXPECT_EQ(commands->dicKeywords.Value("ifequal")->sEndKeyword, "EndIf");

    // Every attribute that code completion writes is an attribute of its command.
    const std::vector<std::pair<const char*, const char*>> completion = {
        {"getfield", "Database Table Field KeyValue"}, {"setfirst setlast", "Varname Database Table Field"},
        {"setnext setprevious", "Varname Database Table Field KeyValue"}, {"increase", "Varname"},
        {"foreachrecord searchreplace", "Database Table"},
        {"field resource resourcewidth resourceheight resourcetooltip destroyobject", "Name"},
        {"for", "Varname From To"}, {"make link", "Template"}, {"print stringchr return", "Value"}, {"filecopy", "Source"},
        {"set", "Varname Value Database Table Field KeyValue"},
        {"ifequal ifless ifgreater iflessequal ifdifferent", "Value Value2 Table Field Database KeyValue"},
        {"ifempty ifnotempty iftrue iffalse select case", "Database Table Field KeyValue Value"},
        {"savedata", "Filename Database Table Field KeyValue"}, {"stringleft stringright", "String Length"},
        {"stringmid", "String StartPosition"}, {"stringformat", "Expression Format"}, {"stringlength", "Varname String"},
        {"stringsearch", "Varname String Target"}, {"debug", "Message"}, {"multiply divide", "Varname Value Value2"},
        {"numrecords", "Varname Database Table"}, {"ltrim rtrim trim", "String"},
        {"stringreplace", "String Target Replacement"}, {"runfile filedelete getfile", "File"},
        {"processxml", "XMLData XSLData"}, {"foreachfile", "Mask"}, {"file", ""}, {"fileexists", "File Varname"},
        {"sqlexecute", "Database SQL"}, {"rnd", "Rnd From To"}, {"getworddoc", "File TargetType"},
        {"createobject", "Class Name"}, {"callbyname", "_ObjectName _Name _InvokeKind"}, {"setobject", "Name Target"},
        {"whileequal whiledifferent", "Value Value2"},
        {"ifisnothing ifnotisnothing whileisnothing whilenotisnothing", "Object"},
        {"setproperty", "_Object _Property _Value"}, {"getproperty", "_Object _Property"}, {"callmethod", "_Object _Method"},
        // Keyword help.
        {"ifgreaterequal else endif endforeach endfor publish resolve endselect caseelse exitloop transformstyle "
         "transformdefaultstyle transformtable loop",
         ""},
    };
    for (const auto& [keywords, attributes] : completion) {
        for (const QString& name : QString(keywords).split(' ')) {
            const KeywordPtr k = commands->dicKeywords.Value(name);
            ASSERT_TRUE(k) << name.toStdString();
            // Splitting an empty string would otherwise give one empty name, and the rows without
            // attributes would then fail on looking it up.
            for (const QString& a : QString(attributes).split(' ', Qt::SkipEmptyParts)) {
                const AttributePtr* attribute = k->dicAttributes.Find(a.toLower());
                ASSERT_TRUE(attribute) << name.toStdString() << " " << a.toStdString();
                // The lookup used a lower-case key, so the spelling needs its own check:
                // "KeyValue" stored as "Keyvalue" would be found above and fail here.
                EXPECT_EQ((*attribute)->sAttribute, a);
            }
        }
    }

    const KeywordsPtr system = set("lumivarde", "lumivardeidentifiers", "lumivardesystem");
    ASSERT_TRUE(system);
    // Unlike the commands, this list need not be complete: identifiers in the set that are not
    // named here do not fail the test.
    for (const char* id : {"_ServerPath", "_ServerLocation", "_URLPrefix", "_TemplateName", "_TemplateId", "_FileName", "_URL",
                           "_ProjectName", "_ProjectFolder", "_ProfileName", "_User", "Date", "Time", "Now"})
        EXPECT_TRUE(system->dicKeywords.Exists(QString(id).toLower())) << id;
    EXPECT_EQ(set("lumivarde", "lumivardeidentifiers", "lumivardeprofile")->sTag, "profile://#name#");
}

TEST_F(ShippedSyntaxTest, TheProgramNeverWritesTheShippedFolder) {
    // Everything that stores or saves goes to the user's folder.
    const KeywordsPtr html = set("HTML", "HTMLTags", "HTMLKeywords");
    ASSERT_TRUE(html);
    m_manager.StoreGroupStates();
    m_manager.StoreFormatting();
    // DirtySave writes a set only when its tag or forced case has really changed, so both are
    // given new values here before the save is asked for.
    html->setForceKeyword(1);
    html->setTag("other://#name#");
    m_manager.KeywordsDirtySave();
    EXPECT_EQ(snapshot(shippedFolder()), m_before);
    // Shows that the save took place, so the unchanged snapshot above cannot come from a save that
    // did nothing.
    EXPECT_TRUE(QFileInfo::exists(SyntaxFolders::User() + "HTMLKeywords.kwd"));

    // The user's copy wins at the next load.
    lvtest::Editor editor;
    // The first manager still holds the changed set in memory. A second one has to read from disk,
    // and although it is given the shipped folder it must come back with the value saved in the
    // user's folder.
    classSyntaxManager again;
    ASSERT_TRUE(again.InitGroups(SyntaxFolders::Shipped(), editor.face, nullptr));
    again.ActivateAll(nullptr);
    EXPECT_EQ(again.group("HTML")->dicSpans.Value("htmltags")->dicKeySets.Value("htmlkeywords")->eForceKeyword, 1);
}

TEST(SyntaxSources, ABadNameFailsAtItsLine) {
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are on disk before BuildFolder
    // reads them. Opening for writing also replaces the text of the case before.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    struct Case { QByteArray source; const char* where; };
    // The expected prefix is the file name and the line counted from 1. Tab, carriage return and
    // character 0 are refused in names because the keyword dumps use them as separators. "same"
    // and "SAME" clash because keywords are keyed in lower case. The character 0 is appended on
    // its own, since a C string would end at it.
    const Case cases[] = {
        {"completion True\nkeywords\ngood | fine\nbad\tname | x\n", "Set.keywords:4:"},
        {"completion True\nkeywords\nok\n  attr\rx\n", "Set.keywords:4:"},
        {QByteArray("keywords\nnul") + '\0' + "here\n", "Set.keywords:2:"},
        {"completion maybe\n", "Set.keywords:1:"},
        {"keywords\nsame\nSAME\n", "Set.keywords:3:"},
    };
    for (const auto& c : cases) {
        write("Set.keywords", c.source);
        try {
            syntaxsources::BuildFolder(dir.path(), dir.path() + "/out");
            // Reached only when BuildFolder accepts the bad source. An exception of another type
            // is not caught here and fails the test as well.
            ADD_FAILURE() << c.where;
        } catch (const syntaxsources::SourceError& e) {
            EXPECT_TRUE(QString(e.what()).startsWith(c.where)) << e.what();
        }
    }
    // The last bad keyword file must go first, or it would raise the same error type and hide
    // whether the group below is refused.
    QFile::remove(dir.path() + "/Set.keywords");
    // A span of type custom with no delimiters, which breaks the rule that the first test checks
    // on the shipped spans.
    write("G.group", "init 1\nspan Bare\n  type custom\n");
    EXPECT_THROW(syntaxsources::BuildFolder(dir.path(), dir.path() + "/out"), syntaxsources::SourceError);
}
