// Hyperlinked keywords in code: every form of Tag, objects that are there or gone, help
// links to page sets of the program folder, and targets only the desktop may open.
#include "CodeEditorHostFixture.h"
#include "codeeditor/CodeHints.h"
#include "codeeditor/CodeHyperlinks.h"
#include "codeeditor/syntax/classKeywords.h"
#include "platform/system/Paths.h"
#include "platform/dao/Recordset.h"
#include "platform/system/Shell.h"
#include "store/EditLocks.h"

#include <QDirIterator>

using namespace lvtest;

namespace {

// Node clicks, help calls and desktop opens all end in host.calls. One comparison with that list
// therefore shows where a link led and that it led nowhere else.
class CodeHyperlinksTest : public CodeEditorHostFixture {
protected:
    // The base opens the project first. The recorders are set before a test can click, so that no
    // real help window or desktop program is started.
    void SetUp() override {
        CodeEditorHostFixture::SetUp();
        programFolder = home.useProgramFolder();
        recordHelp(hints, host.calls);
        // The address is logged before the answer is given, so even a refused target leaves an
        // entry.
        platform::Shell::SetOpenerForTests([this](const QUrl& url) {
            host.calls << "open " + url.toString();
            return desktopTakes;
        });
    }
    void TearDown() override {
        // The opener is shared by the whole program and captures this fixture, so it is removed
        // before the fixture goes away.
        platform::Shell::SetOpenerForTests(nullptr);
        CodeEditorHostFixture::TearDown();
    }
    // A help file of the folder as a page set with one keyword page.
    void helpFile(const QString& folder, const QString& name) {
        // A help file is looked up as a folder of its name without extension, below "help". The
        // pages may be empty, since only their paths are compared.
        const QString set = folder + "/help/" + name;
        QDir().mkpath(set);
        for (const char* page : {"index.html", "topic.html"}) {
            QFile f(set + "/" + page);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QFile keys(set + "/keywords.tsv");
        ASSERT_TRUE(keys.open(QIODevice::WriteOnly));
        // Each line of the keyword list pairs a word with its page, separated by a tab; a link to
        // Topic must therefore end at topic.html.
        keys.write("Topic\ttopic.html\n");
    }
    void click(const QString& tag) { links.ProcessHyperlinkClick(&editor, tag); }

    QString programFolder;
    // The desktop's answer to each open request; false makes it refuse the target.
    bool desktopTakes = true;
    // The links keep using these hints, so the hints are declared first and are destroyed after
    // them.
    codeeditor::CodeHints hints{host};
    codeeditor::CodeHyperlinks links{host, hints};
};

// The whole call list is compared with one entry, so a link that reached its target and also did
// something else would fail.
TEST_F(CodeHyperlinksTest, EveryFormOfTagLeadsToItsTarget) {
    struct Case {
        const char* tag;
        const char* call;
    };
    // Scheme names are matched without regard to case, as the CHelp and PROFILE rows show.
    // Database links go to the tree even for an id such as 77, while missing templates and
    // components are reported, as the next test checks.
    const Case cases[] = {
        {"dbId=1", "ClickSelectedNode dbId=1 1 0"},
        {"dbId=77", "ClickSelectedNode dbId=77 1 0"},
        {"tId=1", "ClickSelectedNode tId=1 1 0"},
        {"cId=2", "ClickSelectedNode cId=2 1 0"},
        {"paramTitle", "OpenParameterProperties paramTitle"},
        {"chelp://ForEachRecord", "lumivarde.hlp 1 117 "},
        // A word without a topic opens the index at it.
        {"chelp://nothing", "lumivarde.hlp 257 0 nothing"},
        {"CHelp://print", "lumivarde.hlp 1 122 "},
        {"profile://Title", "ShowProjectSettings -1 Title"},
        {"PROFILE://Title", "ShowProjectSettings -1 Title"},
        {"http://example.org/a", "open http://example.org/a"},
        {"mailto:someone@example.org", "open mailto:someone@example.org"},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        click(QString::fromLatin1(c.tag));
        EXPECT_EQ(host.calls, QStringList{QString::fromLatin1(c.call)}) << c.tag;
    }
    host.calls.clear();
    // An empty tag does nothing: no call and no message.
    click("");
    EXPECT_TRUE(host.calls.isEmpty());
    // Object prefixes compare with case: this is no database link but a target for the desktop.
    interaction->expectMessage("The desktop cannot open DBID=1");
    click("DBID=1");
    // The opener would have logged the target and accepted it, so an empty list shows that DBID=1
    // was turned down before it got there.
    EXPECT_TRUE(host.calls.isEmpty());
}

// Component 2 is deleted first, so the tag cId=2, which opens a node in the test above, now has no
// record behind it. An id that is no number, as in cId=x, is reported in the same way as a missing
// one.
TEST_F(CodeHyperlinksTest, AnObjectThatIsNotThereIsSaidSoAndTheViewGetsTheFocus) {
    auto rs = project().Components();
    ASSERT_TRUE(MiscInterfaceFunctions::SeekExistingRecord(*rs, 2, false));
    rs->Delete();
    struct Case {
        const char* tag;
        const char* message;
    };
    const Case cases[] = {
        {"tId=99", "This template/publication script does not exist in this project."},
        {"cId=2", "This component does not exist in this project."},
        {"cId=x", "This component does not exist in this project."},
        {"pId=99", "This resource does not exist in this project."},
    };
    for (const Case& c : cases) {
        // The message is announced before the click because it appears while the click is being
        // handled.
        interaction->expectMessage(QString::fromLatin1(c.message));
        host.calls.clear();
        click(QString::fromLatin1(c.tag));
        EXPECT_TRUE(host.calls.isEmpty()) << c.tag;
    }
}

// The first target is offered to the desktop, which refuses it. The second has no form that could
// be opened; both must end in a message that names the target.
TEST_F(CodeHyperlinksTest, ATargetTheDesktopRefusesIsNamedAndNeverRun) {
    desktopTakes = false;
    interaction->expectMessage("The desktop cannot open http://example.org/x");
    click("http://example.org/x");
    // Not an address the desktop may open, nor a file: never started as a command line.
    interaction->expectMessage("The desktop cannot open rm -rf x");
    click("rm -rf x");
    EXPECT_EQ(interaction.script().messages().back().title, "Lumivarde Error");
}

// A bare file name is resolved against the program folder, and a full path against the folder it
// names. The first three links must succeed, the last three must explain themselves and open
// nothing.
TEST_F(CodeHyperlinksTest, HelpLinksOpenPageSetsOfTheProgramFolderOrSayWhatIsWrong) {
    helpFile(programFolder, "guide");
    const QString other = home.path() + "/elsewhere";
    helpFile(other, "manual");
    click("winhelp://Topic@guide.hlp");
    // The extension may be in capitals, and the .hlp and .CHM names lead to the same page set,
    // since the set is named without the extension.
    click("htmlhelp://Topic@guide.CHM");
    click("htmlhelp://Topic@" + other + "/manual.chm");
    EXPECT_EQ(host.calls, QStringList({"open " + QUrl::fromLocalFile(programFolder + "/help/guide/topic.html").toString(),
                                       "open " + QUrl::fromLocalFile(programFolder + "/help/guide/topic.html").toString(),
                                       "open " + QUrl::fromLocalFile(other + "/help/manual/topic.html").toString()}));
    host.calls.clear();
    // The messages name the full path that was tried, although the link gave a bare name.
    interaction->expectMessage("The winhelp file: \r\n" + programFolder + "/missing.hlp\r\ncannot be found");
    click("winhelp://Topic@missing.hlp");
    interaction->expectMessage("The help file: \r\n" + programFolder + "/missing.chm\r\ncannot be found");
    click("HTMLHELP://Topic@missing.chm");
    // A page set named guide exists, but an htmlhelp link with the .hlp extension is refused for
    // its type and not reported as missing.
    interaction->expectMessage("The file: \r\n" + programFolder + "/guide.hlp\r\nis not a html help file.");
    click("htmlhelp://Topic@guide.hlp");
    EXPECT_TRUE(host.calls.isEmpty());
}

// Every help link of the shipped syntax folder, for every keyword of its set, opens a page that
// the program folder holds; an HTML element the reference describes opens at its entry.
TEST_F(CodeHyperlinksTest, EveryShippedHelpLinkOpensAShippedPage) {
    // This replaces the temporary program folder from SetUp. The hints made next have no recording
    // opener, so their pages go through the shell opener and appear as "open" entries with a real
    // address.
    platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
    codeeditor::CodeHints shippedHints{host};
    codeeditor::CodeHyperlinks shippedLinks{host, shippedHints};
    QStringList helpSets;
    for (QDirIterator it(QStringLiteral(LV_PROGRAM_DIR "/syntax"), {"*.kwd"}, QDir::Files); it.hasNext();) {
        classKeywords set;
        set.Read(vellumkit::VellumFileName(it.next()), false);
        // Takes the part before "://" in small letters. A tag without that separator yields
        // itself, which is none of the three help schemes, so its set is skipped.
        const QString scheme = set.sTag.section("://", 0, 0).toLower();
        if (!set.bHyperlinked || !QStringList({"chelp", "winhelp", "htmlhelp"}).contains(scheme)) continue;
        helpSets << set.sName;
        for (const auto& [key, keyword] : set.dicKeywords) {
            if (keyword->bIsTemplate) continue;  // attributes for other keywords, no word of the text
            host.calls.clear();
            // The keyword is put into the set's tag first, giving the same kind of link that a
            // click on the word would pass.
            shippedLinks.ProcessHyperlinkClick(&editor, classKeywords::ExpandTag(set.sTag, keyword->sKeyword));
            // This has to stop the test, because the first entry is read right after it and an
            // empty list has none.
            ASSERT_EQ(host.calls.size(), 1) << set.sName.toStdString() << " " << keyword->sKeyword.toStdString();
            // Five characters are dropped: the word "open" and its blank.
            const QUrl url(host.calls.front().mid(5));
            // The local path leaves out the fragment, so the file is checked here and the entry
            // within the page separately for "p".
            EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile()) << url.toString().toStdString();
            if (set.sName == "HTMLKeywords" && keyword->sKeyword == "p") {
                EXPECT_EQ(url.fragment(), "p");
            }
        }
    }
    // If no set were found, the loop would check nothing and still succeed, so two sets are
    // required by name.
    EXPECT_TRUE(helpSets.contains("HTMLKeywords")) << helpSets.join(' ').toStdString();
    EXPECT_TRUE(helpSets.contains("LumivardeCommands")) << helpSets.join(' ').toStdString();
    EXPECT_TRUE(interaction->messages().empty());
}

}  // namespace
