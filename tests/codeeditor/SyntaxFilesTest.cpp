// The syntax model's files: keyword dumps, keyword-set, span and group files, byte for byte,
// cut short at every field, and the two syntax folders.
#include "SyntaxFixture.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using lvtest::attributeDump;
using lvtest::Bytes;
using lvtest::keywordDump;
using vellumkit::VellumFileName;

namespace {

// Returns the keywords as they are spelled, not their lower-case keys, and in the dictionary's own
// order, which the sorting tests below depend on.
QStringList names(const SyntaxDictionary<KeywordPtr>& d) {
    QStringList out;
    for (const auto& [key, k] : d) out << k->sKeyword;
    return out;
}

// Keeps the order of the list, so a test can see at which position the attributes of a link were
// inserted.
QStringList attributeNames(const std::vector<AttributePtr>& list) {
    QStringList out;
    for (const auto& a : list) out << a->sAttribute;
    return out;
}

}  // namespace

// In a keyword dump, tabs separate the template flag, name, description and end keyword, and the
// attributes follow after a character 0. Inside an attribute the separator is a carriage return.
TEST(SyntaxKeywordDump, DumpsReadAndWritten) {
    classKeyword plain;
    plain.sKeyword = "table";
    plain.sDescription = "A table";
    // The character 0 is added as a QChar because it would end a string literal. It is written
    // even when there are no attributes.
    EXPECT_EQ(plain.GetDump(), QString("False\ttable\tA table\t\t") + QChar(0));

    struct Case { QString dump; QString name; QString description; int attributes; };
    // Reading stops at the first field that cannot be used, and the fields after it keep their
    // defaults. That is why the row starting with "maybe" expects "Name", the name a new keyword
    // has, and why "desc" is not expected where the name is empty.
    const Case cases[] = {
        // No attributes after the character 0.
        {keywordDump("b", {}, "/b", false, "bold"), "b", "bold", 0},
        // An empty name stops before description and end.
        {QString("False\t\tdesc\tend\t") + QChar(0), "", "", 0},
        // Blanks only stop as well, keeping the blanks.
        {QString("False\t  \tdesc\tend\t") + QChar(0), "  ", "", 0},
        // A first field that is no Boolean stops at once.
        {QString("maybe\tx\tdesc\t\t") + QChar(0), "Name", "", 0},
        // Two attributes equal but for case: the second is skipped.
        {keywordDump("img", {attributeDump("src"), attributeDump("SRC"), attributeDump("alt")}), "img", "", 2},
    };
    for (const auto& c : cases) {
        // A new keyword for each case makes sure that an unread field shows its default and not a
        // value from the row before.
        classKeyword k;
        k.SetDump(c.dump);
        EXPECT_EQ(k.sKeyword, c.name) << c.dump.toStdString();
        EXPECT_EQ(k.sDescription, c.description) << c.dump.toStdString();
        EXPECT_EQ(k.dicAttributes.Count(), c.attributes) << c.dump.toStdString();
    }

    // An attribute of five fields completes; a round trip keeps every field.
    classAttribute five;
    // Four carriage returns separate five fields, so there is none for completion, and bCompletion
    // must then be true. The next attribute carries an explicit "False" as its last field and must
    // turn it off.
    five.SetDump("False\rTrue\rwidth\tpixels\r\r");
    EXPECT_TRUE(five.bCompletion);
    classAttribute a;
    a.SetDump(attributeDump("align", true, "left|right", false, "False"));
    EXPECT_EQ(a.sValues, "left|right");
    EXPECT_FALSE(a.bCompletion);
    EXPECT_TRUE(a.bOptional);
    classAttribute b;
    b.SetDump(a.GetDump());
    // Comparing the two dumps covers whatever GetDump writes, without naming the fields one by
    // one.
    EXPECT_EQ(b.GetDump(), a.GetDump());
    b.AddValue("center");
    EXPECT_EQ(b.sValues, "left|right|center");

    classKeyword full;
    full.SetDump(keywordDump("img", {attributeDump("src"), attributeDump("alt", true, "a|b")}, "", false, "image"));
    classKeyword copy;
    copy.SetDump(full.GetDump());
    EXPECT_EQ(copy.GetDump(), full.GetDump());
}

TEST(SyntaxKeywordDump, AddingAnAttributeTwiceIsRefused) {
    lvtest::ScopedInteraction ui;
    // The expected message has to be registered before the second AddAttribute call raises it.
    ui->expectMessage("Attribute already added");
    classKeyword k;
    auto first = std::make_shared<classAttribute>();
    first->sAttribute = "Href";
    auto second = std::make_shared<classAttribute>();
    second->sAttribute = "HREF";
    k.AddAttribute(first);
    // "HREF" equals "Href" but for case, so it is refused with the message and the count stays at
    // 1. SetDump skips such a duplicate without one.
    k.AddAttribute(second);
    EXPECT_EQ(k.dicAttributes.Count(), 1);
}

TEST(SyntaxKeywordDump, LinksExpandInPlaceAndCyclesEnd) {
    SyntaxDictionary<KeywordPtr> set;
    // Stores under the lower-case name, as the keyword files do, and returns the keyword so that
    // the test can expand it later.
    const auto add = [&](const QString& dump) {
        auto k = std::make_shared<classKeyword>();
        k->SetDump(dump);
        set.Add(k->sKeyword.toLower(), k);
        return k;
    };
    add(keywordDump("core", {attributeDump("id"), attributeDump("class")}, "", true));
    // The last argument of attributeDump marks a link to another keyword of the set. "core" is
    // replaced at its own position by "id" and "class", between "href" and "target", and "nowhere"
    // names no keyword in the set and adds nothing.
    const auto a = add(keywordDump("a", {attributeDump("href"), attributeDump("core", false, "", true), attributeDump("target"),
                                         attributeDump("nowhere", false, "", true)}));
    // x links to y, y back to x and to itself: each expansion ends.
    const auto x = add(keywordDump("x", {attributeDump("one"), attributeDump("y", false, "", true)}));
    add(keywordDump("y", {attributeDump("two"), attributeDump("x", false, "", true), attributeDump("y", false, "", true)}));

    std::vector<AttributePtr> list;
    a->GetAttributes(set, list);
    EXPECT_EQ(attributeNames(list), QStringList({"href", "id", "class", "target"}));
    // Emptied so that the attributes of the first keyword cannot mix with those of the second.
    list.clear();
    // x gives "one" and follows its link to y, which gives "two". The links of y back to x and to
    // itself add nothing, so each name appears once.
    x->GetAttributes(set, list);
    EXPECT_EQ(attributeNames(list), QStringList({"one", "two"}));
}

// Test files go into m_dir, while m_home keeps the user's syntax folder away from the real one for
// tests whose saves end up there.
class SyntaxFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.path() + "/" + name; }
    lvtest::TempHome m_home;
    QTemporaryDir m_dir;
};

TEST_F(SyntaxFileTest, KeywordSetFileReadSavedByteForByte) {
    lvtest::KwdFile f;
    f.suffix = "*";
    f.imageKeyword = "html";
    f.imageOptional = "attributeoptional";
    f.imageAttribute = "attribute";
    // Stored shortest first, lengths all different, so a save writes the same bytes.
    f.dumps = {keywordDump("b", {}, "/b"), keywordDump("td", {attributeDump("colspan")}),
               keywordDump("caf\u00e9", {}, "", false, "non-ASCII text counts bytes")};
    f.constrained = true;
    f.hasAttributes = true;
    f.attributeCompletion = true;
    f.attributeSuffix = "=\"";
    f.hyperlinked = true;
    f.tag = "help://#name#";
    f.force = 2;
    f.bytes().writeTo(path("HTMLKeywords.kwd"));

    classKeywords set;
    set.Read(VellumFileName(path("HTMLKeywords.kwd")), false);
    // None of the fields set above holds this name; it comes from the file name without its
    // extension.
    EXPECT_EQ(set.sName, "HTMLKeywords");
    EXPECT_EQ(names(set.dicKeywords), QStringList({"b", "td", "caf\u00e9"}));
    EXPECT_EQ(set.sRegKeywordDefault, "0;-1;0;255");
    EXPECT_TRUE(set.bConstrained && set.bHasAttributes && set.bAttributeCompletion && set.bHyperlinked);
    EXPECT_EQ(set.sAttributeSuffix, "=\"");
    EXPECT_EQ(set.eForceKeyword, 2);
    EXPECT_EQ(set.dicKeywords.Value("td")->dicAttributes.Count(), 1);

    ASSERT_TRUE(set.Save(VellumFileName(path("copy.kwd"))));
    EXPECT_EQ(lvtest::readBytes(path("copy.kwd")), f.bytes().data());
    // After a save the set belongs to the file just written and no longer to the one it was read
    // from.
    EXPECT_EQ(set.objKeywordFile.FullPath(), path("copy.kwd"));
}

TEST_F(SyntaxFileTest, KeywordSetSortsByLengthAndSwapsEqualLengths) {
    lvtest::KwdFile f;
    // Five dumps with one empty, and "tr" before "td" as the pair of equal length whose order is
    // followed through two saves.
    f.dumps = {keywordDump("table"), keywordDump("a"), QString(), keywordDump("tr"), keywordDump("td")};
    f.bytes().writeTo(path("s.kwd"));
    classKeywords set;
    set.Read(VellumFileName(path("s.kwd")), false);
    // The empty dump is skipped.
    EXPECT_EQ(names(set.dicKeywords), QStringList({"table", "a", "tr", "td"}));
    ASSERT_TRUE(set.Save(VellumFileName(path("s.kwd"))));
    classKeywords again;
    again.Read(VellumFileName(path("s.kwd")), false);
    // Sorting by length puts "a" first and "table" last, and "tr" and "td" change places. The next
    // save swaps them back, so a file with names of equal length does not keep its bytes from one
    // save to the next.
    EXPECT_EQ(names(again.dicKeywords), QStringList({"a", "td", "tr", "table"}));
    ASSERT_TRUE(again.Save(VellumFileName(path("s.kwd"))));
    classKeywords third;
    third.Read(VellumFileName(path("s.kwd")), false);
    EXPECT_EQ(names(third.dicKeywords), QStringList({"a", "tr", "td", "table"}));
}

TEST_F(SyntaxFileTest, KeywordSetCutShortAtEveryFieldKeepsWhatWasRead) {
    lvtest::KwdFile f;
    f.suffix = "*";
    f.dumps = {keywordDump("one"), keywordDump("three")};
    f.constrained = f.hasAttributes = f.attributeCompletion = f.hyperlinked = true;
    f.attributeSuffix = "=";
    f.tag = "t";
    f.force = 1;
    const QByteArray full = f.bytes().data();
    // Runs from the empty file to the whole one, and Read must cope with each length without a
    // message being expected.
    for (int n = 0; n <= full.size(); ++n) {
        QFile out(path("cut.kwd"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(full.left(n));
        // Closed before the read, so that the bytes still buffered reach the disk.
        out.close();
        classKeywords set;
        set.Read(VellumFileName(path("cut.kwd")), false);
        EXPECT_LE(set.dicKeywords.Count(), 2) << n;
        // The forced case is the last field of the file, so its value 1 may appear only when
        // nothing was cut off.
        if (n < full.size()) {
            EXPECT_NE(set.eForceKeyword, 1) << n;
        }
    }
    // A file ending after the keywords reads the later fields as their defaults, also into a
    // set that read a whole file before (in full and for its own fields only).
    Bytes b;
    // Written field by field because KwdFile would also write the fields after the keywords, and
    // this file has to end with its single keyword "x".
    b.flag(true).text("").text("k").text("a").text("0;0;0;0").text("0;0;0;0").flag(false).text("").text("").text("");
    b.texts({keywordDump("x")});
    b.writeTo(path("short.kwd"));
    f.bytes().writeTo(path("full.kwd"));
    for (const bool metaOnly : {false, true}) {
        classKeywords set;
        set.Read(VellumFileName(path("full.kwd")), false);
        // Confirms that the first read set values other than the defaults. Without that, the
        // checks below could not tell a reset field from one that was never set.
        ASSERT_TRUE(set.bConstrained && set.bHyperlinked && set.eForceKeyword == 1);
        set.Read(VellumFileName(path("short.kwd")), metaOnly);
        // A read of a file's own fields leaves the keywords alone, so "one" and "three" stay. A
        // full read replaces them with "x".
        EXPECT_EQ(names(set.dicKeywords), metaOnly ? QStringList({"one", "three"}) : QStringList({"x"}));
        EXPECT_FALSE(set.bConstrained || set.bHasAttributes || set.bAttributeCompletion || set.bHyperlinked) << metaOnly;
        EXPECT_EQ(set.sSuffix, "") << metaOnly;
        EXPECT_EQ(set.sAttributeSuffix, "") << metaOnly;
        EXPECT_EQ(set.sTag, "") << metaOnly;
        EXPECT_EQ(set.eForceKeyword, 0) << metaOnly;
    }
}

TEST_F(SyntaxFileTest, KeywordSetMetaReadMissingFileTagsAndDirtySave) {
    lvtest::KwdFile f;
    f.dumps = {keywordDump("font_size")};
    f.tag = "chelp://#name#";
    f.bytes().writeTo(path("k.kwd"));
    classKeywords set;
    set.Read(VellumFileName(path("k.kwd")), false);
    lvtest::KwdFile other;
    other.dumps = {keywordDump("elsewhere")};
    other.tag = "new";
    other.bytes().writeTo(path("k2.kwd"));
    // With true as second argument only the file's own fields are taken over: the tag becomes
    // "new", but "elsewhere" is not loaded and "font_size" stays.
    set.Read(VellumFileName(path("k2.kwd")), true);
    EXPECT_EQ(names(set.dicKeywords), QStringList({"font_size"}));
    EXPECT_EQ(set.sTag, "new");

    {
        lvtest::ScopedInteraction ui;
        ui->expectMessage("File does not exists");
        set.Read(VellumFileName(path("none.kwd")), false);
        // A read that finds no file leaves the keywords that were loaded before.
        EXPECT_EQ(set.dicKeywords.Count(), 1);
    }

    struct Case { const char* pattern; const char* tag; };
    // #name# inserts the keyword unchanged and %name% inserts it with hyphens for underscores.
    // When a pattern holds both, only #name# is replaced, so "#name#%name%" gives
    // "font_size%name%". A pattern with neither comes back as it is.
    const Case cases[] = {{"x#name#y", "xfont_sizey"}, {"x%name%y", "xfont-sizey"},
                          {"#name#%name%", "font_size%name%"}, {"fixed", "fixed"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(classKeywords::ExpandTag(c.pattern, "font_size"), c.tag) << c.pattern;

    // Only a changed pattern or forced case makes the set written again.
    set.Read(VellumFileName(path("k.kwd")), false);
    const QByteArray before = lvtest::readBytes(path("k.kwd"));
    set.setTag("chelp://#name#");
    set.setForceKeyword(0);
    set.DirtySave();
    EXPECT_EQ(lvtest::readBytes(path("k.kwd")), before);
    set.setTag("other://#name#");
    set.DirtySave();
    // The save clears the flag, so a further DirtySave would not write until something changes
    // again.
    EXPECT_FALSE(set.bDirty);
    classKeywords reread;
    reread.Read(VellumFileName(path("k.kwd")), false);
    EXPECT_EQ(reread.sTag, "other://#name#");
}

TEST_F(SyntaxFileTest, SpanFileReadSavedAndCutShort) {
    // The referenced files must exist before Tags.spn is read with its references, since Read
    // drops names without a file.
    lvtest::KwdFile().bytes().writeTo(path("Words.kwd"));
    lvtest::SpnFile().bytes().writeTo(path("Inner.spn"));
    lvtest::SpnFile s;
    s.type = 0;
    s.start = "<";
    s.end = ">";
    // One name with a file, one without, and one that repeats the first in other case. The list
    // keeps two of them, but the dictionary has lower-case keys and ends with a single entry.
    s.keySets = {"Words", "Missing", "words"};
    s.allowed = {"Inner", "Gone"};
    s.description = "tags";
    s.inherit = true;
    s.order = 7;
    s.bytes().writeTo(path("Tags.spn"));

    classSpan span;
    ASSERT_TRUE(span.Read(VellumFileName(path("Tags.spn")), true));
    EXPECT_EQ(span.sName, "Tags");
    EXPECT_EQ(span.lNumKeySets, 2);  // the missing file dropped, the one equal but for case kept
    // KeySet and AllowedSpans count from 1, up to and including their count fields.
    EXPECT_EQ(span.KeySet(1), "Words");
    EXPECT_EQ(span.KeySet(2), "words");
    EXPECT_EQ(span.dicKeySets.Count(), 1);
    EXPECT_EQ(span.lNumAllowedSpans, 1);
    EXPECT_EQ(span.AllowedSpans(1), "Inner");
    EXPECT_TRUE(span.dicAllowedSpans.Exists("inner"));
    EXPECT_TRUE(span.bInheritTextColor);
    EXPECT_EQ(span.lSpanOrder, 7);

    ASSERT_TRUE(span.Save(VellumFileName(path("Copy.spn"))));
    lvtest::SpnFile expected = s;
    // Save writes the lists as they stand after reading, so the names dropped for want of a file
    // are gone from the copy, while the repeated "words" remains.
    expected.keySets = {"Words", "words"};
    expected.allowed = {"Inner"};
    EXPECT_EQ(lvtest::readBytes(path("Copy.spn")), expected.bytes().data());

    // Cut at every byte: never a crash; before the description the read fails.
    const QByteArray full = s.bytes().data();
    // The description is the last field a span cannot do without. This is the offset just past its
    // four letters, so a cut one byte earlier must fail and a cut exactly here must succeed.
    const int descriptionEnd = full.indexOf("tags") + 4;
    for (int n = 0; n <= full.size(); ++n) {
        QFile out(path("Cut.spn"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(full.left(n));
        out.close();
        classSpan cut;
        EXPECT_EQ(cut.Read(VellumFileName(path("Cut.spn")), false), n >= descriptionEnd) << n;
        // At this length the description is the last thing in the file, so the fields behind it
        // must be defaults and not the true and 7 of the whole file.
        if (n == descriptionEnd) {
            EXPECT_FALSE(cut.bInheritTextColor);
            EXPECT_EQ(cut.lSpanOrder, 0);
            EXPECT_EQ(cut.sRegKey, "");
            EXPECT_EQ(cut.sDefaultFormatting, "");
        }
    }

    // A span of a type the editor does not know is not read.
    lvtest::SpnFile unknown;
    unknown.type = 9;
    unknown.bytes().writeTo(path("Odd.spn"));
    classSpan odd;
    EXPECT_FALSE(odd.Read(VellumFileName(path("Odd.spn")), false));
}

TEST_F(SyntaxFileTest, SpanListsEdited) {
    auto a = std::make_shared<classSpan>();
    a->sName = "A";
    auto b = std::make_shared<classSpan>();
    b->sName = "B";
    classSpan s;
    EXPECT_TRUE(s.AddAllowedSpan(a));
    // A span already in the list is refused through the return value, and the count does not grow.
    EXPECT_FALSE(s.AddAllowedSpan(a));
    EXPECT_TRUE(s.AddAllowedSpan(b));
    EXPECT_TRUE(s.SpanAllowed(*b));
    // Removal ignores case, so "a" takes out "A". The rest close up: "B" moves from position 2 to
    // 1, and asking for a position past the end gives an empty string.
    s.RemoveAllowedSpan("a");
    EXPECT_EQ(s.AllowedSpans(1), "B");
    EXPECT_EQ(s.AllowedSpans(2), "");
    EXPECT_FALSE(s.SpanAllowed(*a));
    EXPECT_EQ(s.lNumAllowedSpans, 1);
}

TEST_F(SyntaxFileTest, GroupFileReadSavedAndCutShort) {
    lvtest::SpnFile().bytes().writeTo(path("One.spn"));
    lvtest::SpnFile().bytes().writeTo(path("Three.spn"));
    lvtest::GrpFile g;
    // "Two" has no file on purpose. It is dropped on reading, and "Three" moves up to position 2.
    g.spans = {"One", "Two", "Three"};
    g.description = "a group";
    g.initSequence = 3;
    g.switchGroup = 2;
    g.stateKey = "StateOfG";
    g.defaultState = false;
    g.bytes().writeTo(path("G.grp"));

    classSpanGroup group;
    // The second argument activates the group, which loads its spans into dicSpans. It does not
    // program them, so the group is activated but not enabled.
    ASSERT_TRUE(group.Read(VellumFileName(path("G.grp")), true));
    EXPECT_EQ(group.sName, "G");
    EXPECT_EQ(group.lNumSpans, 2);
    EXPECT_EQ(group.Spans(1), "One");
    EXPECT_EQ(group.Spans(2), "Three");
    EXPECT_TRUE(group.bActivated);
    EXPECT_FALSE(group.bProgrammed);
    EXPECT_EQ(group.dicSpans.Keys(), QStringList({"one", "three"}));
    EXPECT_EQ(group.lInitSequence, 3);
    EXPECT_EQ(group.lSwitchGroup, 2);
    EXPECT_FALSE(group.GroupEnabled());  // never programmed

    ASSERT_TRUE(group.Save(VellumFileName(path("H.grp"))));
    lvtest::GrpFile expected = g;
    // The group is saved without the span that had no file, and its other fields must come back
    // byte for byte.
    expected.spans = {"One", "Three"};
    EXPECT_EQ(lvtest::readBytes(path("H.grp")), expected.bytes().data());

    const QByteArray full = g.bytes().data();
    // Stops one byte short of the whole file, because a group needs all its fields: each shorter
    // length must fail. A span, in contrast, can be read once its description is complete.
    for (int n = 0; n < full.size(); ++n) {
        QFile out(path("Cut.grp"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(full.left(n));
        out.close();
        classSpanGroup cut;
        EXPECT_FALSE(cut.Read(VellumFileName(path("Cut.grp")), false)) << n;
        // The name is taken from the file only when the read succeeds, so a failed one leaves the
        // default.
        EXPECT_EQ(cut.sName, "noname");
    }
    classSpanGroup none;
    // A group file that does not exist is reported by the return value.
    EXPECT_FALSE(none.Read(VellumFileName(path("none.grp")), false));
}

TEST_F(SyntaxFileTest, UserFolderWinsAndTakesTheWrites) {
    // This has to come before SyntaxFolders::Shipped(), whose result is built from the program
    // folder.
    const QString program = m_home.useProgramFolder();
    const QString shipped = SyntaxFolders::Shipped();
    QDir().mkpath(shipped);
    EXPECT_EQ(shipped, program + "/syntax/");
    lvtest::KwdFile f;
    f.tag = "shipped";
    f.bytes().writeTo(shipped + "Words.kwd");
    f.bytes().writeTo(shipped + "Only.kwd");
    lvtest::GrpFile().bytes().writeTo(shipped + "Alpha.grp");
    lvtest::GrpFile().bytes().writeTo(shipped + "beta.grp");

    // A shipped file is read where it is; a save goes to the user's folder.
    classKeywords set;
    // The name is found whatever its case: "words.KWD" opens Words.kwd, and the later save uses
    // the spelling of the real file.
    set.Read(VellumFileName(shipped + "words.KWD"), false);
    EXPECT_EQ(set.sTag, "shipped");
    set.setTag("mine");
    set.DirtySave();
    EXPECT_EQ(set.objKeywordFile.FullPath(), SyntaxFolders::User() + "Words.kwd");
    EXPECT_EQ(lvtest::readBytes(shipped + "Words.kwd"), f.bytes().data());

    // From now on the user's copy wins; other names still come from the shipped folder.
    classKeywords again;
    // The same shipped path as before, but a file of that name now exists in the user's folder and
    // is read in its place.
    again.Read(VellumFileName(shipped + "Words.kwd"), false);
    EXPECT_EQ(again.sTag, "mine");
    // Locate returns the path with the file's real spelling, and an empty string when neither
    // folder has the name.
    EXPECT_EQ(SyntaxFolders::Locate(shipped, "only.kwd"), shipped + "Only.kwd");
    EXPECT_EQ(SyntaxFolders::Locate(shipped, "nothing.kwd"), "");

    // "BETA.grp" differs from the shipped "beta.grp" only in case and must replace it in the list
    // instead of standing beside it. "Gamma.grp" exists only here and is added.
    lvtest::GrpFile().bytes().writeTo(SyntaxFolders::User() + "BETA.grp");
    lvtest::GrpFile().bytes().writeTo(SyntaxFolders::User() + "Gamma.grp");
    // The two folders are merged into one list ordered by file name, with one entry for each name,
    // so user and shipped paths can stand side by side.
    EXPECT_EQ(SyntaxFolders::List(shipped, "*.grp"),
              QStringList({shipped + "Alpha.grp", SyntaxFolders::User() + "BETA.grp", SyntaxFolders::User() + "Gamma.grp"}));
}
