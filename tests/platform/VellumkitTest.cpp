/*
 * Exercises the vellumkit helpers: text and colour routines, path handling, file searches, file
 * dialogs, opening of addresses and window care. Most tests walk a table of inputs and expected
 * results and print the input when a row fails. Tests that need files make them in a TempHome,
 * which has to be built first because paths are taken from it. Dialogs are answered by a scripted
 * interaction and addresses go to a recording opener, so nothing appears on the desktop. Positions
 * handed to or returned by the list and field routines count from 1.
 */
#include "platform/system/Shell.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumErrors.h"
#include "platform/vellumkit/VellumFileList.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

using vellumkit::VellumFileList;
using vellumkit::VellumFileName;
using vellumkit::VellumUtility;

namespace {
// Makes the parent folders first, because QFile does not create them. An existing file is emptied
// before the content is written.
void touch(const QString& path, const QByteArray& content = QByteArray()) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
}  // namespace

// Colour texts for HTML and the text readable on a colour; list and NUL routines.
TEST(VellumUtility, ColoursAndShortTexts) {
    struct Colour { std::uint32_t value; const char* hex; std::uint32_t contrast; };
    // Red sits in the lowest byte, so 0x0099FF has red FF, green 99 and blue 00 and becomes
    // "#FF9900". The contrast colour is black or white: grey 0x808080 still gets black and
    // 0x7F7F7F already gets white. Pure green counts as light, while pure blue counts as dark.
    const Colour colours[] = {
        {0x000000, "#000000", 0xFFFFFF}, {0xFFFFFF, "#FFFFFF", 0},       {0x0099FF, "#FF9900", 0},
        {0xFF0000, "#0000FF", 0xFFFFFF}, {0x00FF00, "#00FF00", 0},       {0x000080, "#800000", 0xFFFFFF},
        {0x808080, "#808080", 0},        {0x7F7F7F, "#7F7F7F", 0xFFFFFF},
    };
    for (const Colour& c : colours) {
        EXPECT_EQ(VellumUtility::ColorToHex(c.value), c.hex) << c.value;
        EXPECT_EQ(VellumUtility::ContrastColor(c.value), c.contrast) << c.value;
    }
    // A value with the top bit set names a system colour instead of holding one; 0x8000000F has to
    // follow the palette's button colour. The expected text is computed at run time because the
    // palette differs between desktops.
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    EXPECT_EQ(VellumUtility::ColorToHex(0x8000000F), face.name(QColor::HexRgb).toUpper());

    // Appending to an empty text adds no separator, so the list does not begin with an empty
    // field.
    EXPECT_EQ(VellumUtility::AppendField("", "a\t1", QString(QChar(0))), "a\t1");
    EXPECT_EQ(VellumUtility::AppendField("a", "b", QString(QChar(0))), QString("a") + QChar(0) + "b");
    EXPECT_EQ(VellumUtility::TrimAtNull(QString("C:\\WINDOWS") + QChar(0) + "junk"), "C:\\WINDOWS");
    EXPECT_EQ(VellumUtility::TrimAtNull("no nul"), "no nul");
    EXPECT_EQ(VellumUtility::TrimAtNull(QString(QChar(0))), "");
}

TEST(VellumUtility, Fields) {
    struct Case { const char* text; const char* sep; int count; std::vector<const char*> fields; };
    // The count is the number of separators plus one, except that an empty text has none: "a;"
    // counts 2 and "" counts 0. A separator of several characters only matches whole, so "x<y" is
    // a single field for "<>". Blanks stay part of a field. Some rows list one field more than the
    // count, to show that reading past the end gives an empty text.
    const Case cases[] = {
        {"", ";", 0, {""}},
        {"a;b;c", ";", 3, {"a", "b", "c", ""}},
        {"a;", ";", 2, {"a", ""}},
        {";a", ";", 2, {"", "a"}},
        {"a;;b", ";", 3, {"a", "", "b"}},
        {"\\a\\b", "\\", 3, {"", "a", "b"}},
        {"x<>y<>z", "<>", 3, {"x", "y", "z"}},
        {"x<y", "<>", 1, {"x<y"}},
        {"0;-1;0; 255;extra", ";", 5, {"0", "-1", "0", " 255", "extra"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VellumUtility::FieldCount(c.text, c.sep), c.count) << c.text;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(VellumUtility::Field(c.text, static_cast<int>(i) + 1, c.sep), c.fields[i]) << c.text << " " << i;
        // Places below 1 give an empty text, just as places past the end do.
        EXPECT_EQ(VellumUtility::Field(c.text, 0, c.sep), "");
        EXPECT_EQ(VellumUtility::Field(c.text, -1, c.sep), "");
    }
}

TEST(VellumUtility, ReplaceTextCountsEveryOccurrenceInOnePass) {
    struct Case {
        QString text, find, repl;
        bool ignoreCase;
        QString expected;
        int count;
    };
    // The search goes on behind each match in the original text. For "aaa" and "aa" the match
    // takes the first two characters, the scan resumes at the third and finds nothing, so the
    // result is "xa" with a count of 1. An empty search text matches nowhere and leaves the text
    // as it is.
    const Case cases[] = {
        {"a b a", "a", "aa", false, "aa b aa", 2},       // the replacement is not searched again
        {"aaaa", "aa", "x", false, "xx", 2},              // no overlap
        {"aaa", "aa", "x", false, "xa", 1},
        {"Abc abc ABC", "abc", "-", false, "Abc - ABC", 1},
        {"Abc abc ABC", "abc", "-", true, "- - -", 3},
        {"abc", "", "x", false, "abc", 0},
        {"", "a", "x", true, "", 0},
        {"abc", "abc", "", false, "", 1},
        // Upper case character by character: the sharp s keeps its length and does not meet "SS".
        {QStringLiteral("Stra\u00dfe STRASSE"), "SS", "s", true, QStringLiteral("Stra\u00dfe STRAsE"), 1},
        {QStringLiteral("Stra\u00dfe"), QStringLiteral("\u00df"), "ss", true, "Strasse", 1},
        {QStringLiteral("\u017fet set"), "SET", "x", true, "x x", 2},         // long s is S
        {QStringLiteral("\u0131f if IF"), "IF", "x", true, "x x x", 3},       // dotless i is I
        {QStringLiteral("\ufb01ne fine"), "FINE", "x", true, QStringLiteral("\ufb01ne x"), 1},  // the ligature stays
        {QStringLiteral("\U00010428x \U00010400x"), QStringLiteral("\U00010400X"), "y", true, "y y", 2},
        {"a\r\nb\r\n", "\r\n", "|", false, "a|b|", 2},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a count of 0 shows that the routine has set it.
        int count = -1;
        EXPECT_EQ(VellumUtility::ReplaceText(c.text, c.find, c.repl, c.ignoreCase, count), c.expected) << c.text.toStdString();
        EXPECT_EQ(count, c.count) << c.text.toStdString();
    }
}

TEST(VellumUtility, UpperCaseTextKeepsEveryPosition) {
    // Each character is raised on its own and only where the result has the same length. The sharp
    // s and the fi ligature would grow to two letters, so they stay. U+10428 becomes U+10400, and
    // both take two code units. A place found in the upper-case text therefore fits the original
    // as well.
    const QString text = QStringLiteral("a\u00df\ufb01\u0131\u017f\u00e9\U00010428z");
    const QString upper = VellumUtility::UpperCaseText(text);
    EXPECT_EQ(upper, QStringLiteral("A\u00df\ufb01IS\u00c9\U00010400Z"));
    EXPECT_EQ(upper.size(), text.size());
}

TEST(VellumUtility, SearchTextsFromSelectionsAndProposals) {
    struct Case {
        QString text, fromSelection, prepared;
    };
    // Built from a QChar because a null character inside a plain literal would end the text there.
    const QString nul(QChar(0));
    // Both routines keep only what stands before the first carriage return or line feed, so a text
    // that begins with a line break gives an empty result. They differ on null characters: the
    // selection keeps them, while the prepared text drops them and turns a, null, b into "ab".
    const Case cases[] = {
        {"word", "word", "word"},
        {"two\r\nlines", "two", "two"},
        {"lone\nfeed", "lone", "lone"},
        {"lone\rreturn", "lone", "lone"},
        {"\r\nfirst empty", "", ""},
        {"a" + nul + "b\nc", "a" + nul + "b", "ab"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VellumUtility::SearchTextFromSelection(c.text), c.fromSelection);
        EXPECT_EQ(VellumUtility::PrepareSearchText(c.text), c.prepared);
    }
}

TEST(VellumUtility, FindInArrayGivesThePlaceOfTheFirstEqualEntry) {
    const QStringList entries = {"", "Alpha", "alpha", QStringLiteral("stra\u00dfe")};
    struct Case {
        QString text;
        bool matchCase;
        int place;
    };
    // The result is the place of the first match, and 0 means none. Without case, "alpha" stops at
    // "Alpha" in place 2; with case it goes on to place 3. The sharp s does not equal "SS", so
    // "STRASSE" is not found.
    const Case cases[] = {
        {"", true, 1},          {"alpha", true, 3},  {"alpha", false, 2}, {"ALPHA", true, 0},
        {QStringLiteral("STRA\u00dfE"), false, 4}, {"STRASSE", false, 0}, {"beta", false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VellumUtility::FindInArray(entries, c.text, c.matchCase), c.place) << c.text.toStdString();
    EXPECT_EQ(VellumUtility::FindInArray({}, "x", false), 0);
}

TEST(VellumFileName, PartsOfPaths) {
    struct Case { const char* path; const char* full; const char* folder; const char* name; const char* ext; const char* base; };
    // Backslashes become slashes and the folder keeps its final slash. The extension is what
    // follows the last dot of the name alone, so the dot in "/a.b/c" does not count and
    // "archive.tar.gz" splits into "archive.tar" and "gz". FTP paths are left untouched and are
    // not split into folder and name.
    const Case cases[] = {
        {"/home/jane/Site.lmd", "/home/jane/Site.lmd", "/home/jane/", "Site.lmd", "lmd", "Site"},
        {"Site.lmd", "Site.lmd", "", "Site.lmd", "lmd", "Site"},
        {"C:\\Sites\\x.mdb", "C:/Sites/x.mdb", "C:/Sites/", "x.mdb", "mdb", "x"},
        {"/a.b/c", "/a.b/c", "/a.b/", "c", "", "c"},
        {"/a/archive.tar.gz", "/a/archive.tar.gz", "/a/", "archive.tar.gz", "gz", "archive.tar"},
        {"/a/b/", "/a/b/", "/a/b/", "", "", ""},
        {"ftp:\\www\\a.htm", "ftp:\\www\\a.htm", "", "ftp:\\www\\a.htm", "htm", "ftp:\\www\\a"},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const VellumFileName f(c.path);
        EXPECT_EQ(f.FullPath(), c.full) << c.path;
        EXPECT_EQ(f.Folder(), c.folder) << c.path;
        EXPECT_EQ(f.FileName(), c.name) << c.path;
        EXPECT_EQ(f.Extension(), c.ext) << c.path;
        EXPECT_EQ(f.BaseName(), c.base) << c.path;
    }
}

TEST(VellumFileName, FtpPathsAndTheirServerForm) {
    struct Case { const char* path; bool ftp; const char* server; };
    // The prefix counts in either case but only at the very start and with its colon. The server
    // form drops it, turns backslashes into slashes and merges doubled ones; it adds no leading
    // slash, so "ftp:www/a.htm" becomes "www/a.htm".
    const Case cases[] = {
        {"ftp:\\www\\site\\a.htm", true, "/www/site/a.htm"},
        {"FTP:/www//site/a.htm", true, "/www/site/a.htm"},
        {"ftp:www/a.htm", true, "www/a.htm"},
        {"ftp:", true, ""},
        {"/home/jane/ftp:x", false, "/home/jane/ftp:x"},
        {"ftpsite/a.htm", false, "ftpsite/a.htm"},
    };
    for (const auto& c : cases) {
        const VellumFileName f(c.path);
        EXPECT_EQ(f.IsFTPPath(), c.ftp) << c.path;
        if (c.ftp) {
            EXPECT_EQ(f.ServerPath(), c.server) << c.path;
        }
    }
}

TEST(VellumFileName, ShortenedPath) {
    struct Case { const char* path; int n; const char* shortened; };
    // The full path has 33 characters. At 40 it fits; at 32 only "jane" gives way to dots, which
    // makes exactly 32. At 30 "projects" has to go too, leaving 23. At 12 the first folder is lost
    // as well, and at 8 even the name is cut to its last five characters behind the dots.
    const Case cases[] = {
        {"/home/jane/projects/site/Site.lmd", 40, "/home/jane/projects/site/Site.lmd"},
        {"/home/jane/projects/site/Site.lmd", 30, "/home/.../site/Site.lmd"},
        {"/home/jane/projects/site/Site.lmd", 32, "/home/.../projects/site/Site.lmd"},
        {"/home/jane/projects/site/Site.lmd", 18, "/home/.../Site.lmd"},
        {"/home/jane/projects/site/Site.lmd", 12, ".../Site.lmd"},
        {"/home/jane/projects/site/Site.lmd", 8, "...e.lmd"},
        {"a/b/c/d/longname.lmd", 18, "a/.../longname.lmd"},
    };
    for (const auto& c : cases) {
        const QString s = VellumFileName(c.path).ShortenedPath(c.n);
        EXPECT_EQ(s, c.shortened) << c.path << " at " << c.n;
        EXPECT_LE(s.size(), c.n);
    }
}

TEST(VellumFileName, FileTestsAndReading) {
    lvtest::TempHome home;
    const QString utf8 = home.path() + "/utf8.txt";
    const QString ansi = home.path() + "/ansi.txt";
    touch(utf8, "\xEF\xBB\xBFse\xC3\xB1or\r\nline");
    // Eight bytes that are not valid UTF-8, so they are read as Windows-1252: E9 is é, 80 is the
    // euro sign and 96 is an en dash. FileSize below counts these bytes, not the decoded text.
    touch(ansi, "caf\xE9 \x80 \x96");
    EXPECT_EQ(VellumFileName(utf8).ReadAll(), QString::fromUtf8("señor\r\nline"));
    EXPECT_EQ(VellumFileName(ansi).ReadAll(), QString::fromUtf8("café € –"));
    EXPECT_EQ(VellumFileName(ansi).FileSize(), 8);
    EXPECT_TRUE(VellumFileName(utf8).Exists());
    EXPECT_TRUE(VellumFileName(utf8).CanRead());
    EXPECT_TRUE(VellumFileName(utf8).CanWrite());
    EXPECT_FALSE(VellumFileName(utf8).IsReadOnly());
    QFile(utf8).setPermissions(QFileDevice::ReadOwner);
    EXPECT_TRUE(VellumFileName(utf8).IsReadOnly());
    EXPECT_FALSE(VellumFileName(home.path()).Exists());  // a folder is not a file
    // For a file not yet made the answer depends on its folder: it can be written in the existing
    // home but not below a missing folder.
    EXPECT_TRUE(VellumFileName(home.path() + "/new.txt").CanWrite());
    EXPECT_FALSE(VellumFileName(home.path() + "/nowhere/new.txt").CanWrite());

    // A folder is refused in the same way as a missing file, and the error's description has to
    // name the path.
    for (const QString& missing : {home.path() + "/missing.txt", home.path()}) {
        try {
            VellumFileName(missing).ReadAll();
            ADD_FAILURE() << missing.toStdString();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), vellumkit::err::FileNotFound);
            EXPECT_TRUE(e.description().contains(missing));
        }
    }
    EXPECT_TRUE(VellumUtility::FileExists(ansi));
    EXPECT_FALSE(VellumUtility::FileExists(home.path()));
    EXPECT_FALSE(VellumUtility::FileExists(""));
    EXPECT_TRUE(VellumUtility::FolderExists(home.path()));
    EXPECT_FALSE(VellumUtility::FolderExists(ansi));
    EXPECT_TRUE(VellumUtility::FolderUsable(home.path()));
    EXPECT_FALSE(VellumUtility::FolderUsable(home.path() + "/missing"));
    VellumUtility::CreateFolderPath(home.path() + "/x/y/z");
    EXPECT_TRUE(VellumUtility::FolderExists(home.path() + "/x/y/z"));
    try {
        // The parent here is a plain file, so the folder cannot be made and the error must reach
        // the caller.
        VellumUtility::CreateFolderPath(ansi + "/sub");
        ADD_FAILURE() << "a folder inside a file";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), vellumkit::err::CannotCreateFolder);
    }
}

TEST(VellumFileList, MatchesIgnoringCaseSortedByName) {
    lvtest::TempHome home;
    for (const char* name : {"b.LMD", "a.lmd", "C.lmd", "notes.txt", "noext"}) touch(home.path() + "/" + name);
    QDir(home.path()).mkdir("Sub");
    QDir(home.path()).mkdir("another");
    VellumFileList list;
    EXPECT_EQ(list.FindFiles(home.path() + "/*.lmd", VellumFileList::kFiles), 3);
    EXPECT_EQ(list.Item(1).Name, "a.lmd");
    EXPECT_EQ(list.Item(2).Name, "b.LMD");
    EXPECT_EQ(list.Item(3).FullPath, home.path() + "/C.lmd");
    // Passing false turns the order round, so C.lmd comes first.
    list.Sort(false);
    EXPECT_EQ(list.Item(1).Name, "C.lmd");
    // The pattern *.* also takes names without a dot, so noext is among the five files; the two
    // folders are not counted.
    EXPECT_EQ(list.FindFiles(home.path() + "/*.*", VellumFileList::kFiles), 5);
    EXPECT_EQ(list.FindFiles(home.path() + "/", VellumFileList::kFolders), 2);
    // Sorting ignores case: by character code the capital S of "Sub" would come before "another".
    EXPECT_EQ(list.Item(1).Name, "another");
    EXPECT_TRUE(list.Item(2).IsFolder);
    EXPECT_EQ(list.FindFiles(home.path() + "/missing/*.*", VellumFileList::kFiles), 0);
    // Each search replaces the earlier results, so after one that finds nothing even place 1
    // raises an error.
    EXPECT_THROW(list.Item(1), platform::Error);
}

TEST(VellumUtility, FileDialogsGoThroughTheSeam) {
    lvtest::TempHome home;
    // The filter text alternates descriptions and patterns between bars. Brackets around a pattern
    // are dropped, and each pattern is given in upper case too, because Qt may match names by
    // exact case. *.* has no letters, so it appears once.
    EXPECT_EQ(VellumUtility::QtFilter("Sound files (*.wav)|(*.wav)|All files|*.*"),
              "Sound files (*.wav) (*.wav *.WAV);;All files (*.*)");
    EXPECT_EQ(VellumUtility::QtFilter("Projects|*.lmd;*.lmv"), "Projects (*.lmd *.LMD *.lmv *.LMV)");
    lvtest::ScopedInteraction seam;
    QFile(home.path() + "/chosen.lmd").open(QIODevice::WriteOnly);  // an open dialog takes existing files
    // The three dialogs below take these answers in this order; nullopt is a cancelled dialog.
    seam->expectFile(QStringList{home.path() + "/chosen.lmd"});
    seam->expectFile(QStringList{home.path() + "/new.lvo"});
    seam->expectFile(std::nullopt);
    // Starts as true so that the first check shows the flag being cleared by a successful choice.
    bool cancelled = true;
    EXPECT_EQ(VellumUtility::OpenFileDialog(nullptr, home.path(), "*.lmd", "Open", "Projects|*.lmd", &cancelled),
              home.path() + "/chosen.lmd");
    EXPECT_FALSE(cancelled);
    // Browsing for an object file may name one not made yet.
    EXPECT_EQ(VellumUtility::OpenOrNewFileDialog(nullptr, home.path(), "", "Browse", "Objects|*.lvo", &cancelled),
              home.path() + "/new.lvo");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(VellumUtility::SaveFileDialog(nullptr, "/no/such/folder", "x.lmd", "Save", "Projects|*.lmd", &cancelled),
              "");
    EXPECT_TRUE(cancelled);
}

TEST(VellumUtility, OpenUrlPassesOnlyWhatTheDesktopShouldOpen) {
    lvtest::TempHome home;
    QList<QUrl> opened;
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        opened << u;
        return true;
    });
    EXPECT_TRUE(VellumUtility::OpenURL("https://example.org/news"));
    EXPECT_TRUE(VellumUtility::OpenURL("mailto:info@example.org"));
    // A bare path of something that exists is turned into a file address; the same kind of path to
    // a missing page is refused below.
    EXPECT_TRUE(VellumUtility::OpenURL(home.path()));
    EXPECT_FALSE(VellumUtility::OpenURL("javascript:alert(1)"));
    EXPECT_FALSE(VellumUtility::OpenURL("smb://server/share"));
    EXPECT_FALSE(VellumUtility::OpenURL(home.path() + "/missing.html"));
    EXPECT_FALSE(VellumUtility::OpenURL(""));
    platform::Shell::SetOpenerForTests(nullptr);
    // Only the three accepted addresses got as far as the opener; the refused ones returned false
    // without reaching it.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2], QUrl::fromLocalFile(home.path()));
}

TEST(VellumUtility, PrepareFormBringsAnOffScreenWindowBack) {
    QWidget w;
    w.resize(300, 200);
    w.move(-5000, -5000);
    VellumUtility::PrepareForm(&w);
    // The window is 300 wide and 200 high, so a position above -300 and -200 leaves some of it
    // beyond the origin instead of wholly off to the left or top.
    EXPECT_GT(w.x(), -300);
    EXPECT_GT(w.y(), -200);
    QWidget visible;
    visible.resize(300, 200);
    visible.move(10, 20);
    VellumUtility::PrepareForm(&visible);
    // A window that can already be seen is not moved.
    EXPECT_EQ(visible.pos(), QPoint(10, 20));
    VellumUtility::HourglassOn();
    VellumUtility::HourglassOn();
    VellumUtility::HourglassOff();
    // The calls nest: two on and one off leave a level of 1. The extra off further down stops at
    // 0, so the next on still takes effect.
    EXPECT_EQ(platform::ui::hourglassLevel(), 1);
    VellumUtility::HourglassOff();
    VellumUtility::HourglassOff();
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
}

TEST(VellumUtility, SelectComboItemPrefersTheExactEntry) {
    struct Case {
        const char* text;
        bool found;
        int index;
    };
    // An exact match wins over an earlier one that differs in case: "price" selects place 2, not
    // 1. "PRICE" has no exact match and takes the first entry equal without case, place 1.
    // Beginnings of entries and trailing blanks do not match.
    const Case cases[] = {
        {"Price", true, 1},   {"price", true, 2},  {"PRICE", true, 1}, {"Name", true, 0},
        {"Pric", false, 3},   {"", false, 3},      {"Price ", false, 3},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        combo.addItems({"Name", "Price", "price", "Stock"});
        // Selecting "Stock" first shows that a failed search leaves the selection where it was.
        combo.setCurrentIndex(3);
        EXPECT_EQ(VellumUtility::SelectComboItem(&combo, c.text), c.found) << c.text;
        EXPECT_EQ(combo.currentIndex(), c.index) << c.text;
    }
    EXPECT_FALSE(VellumUtility::SelectComboItem(nullptr, "Name"));
}
