// Keyword text files read into a keyword set: the line forms, keyword texts, templates and errors.
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "platform/ui/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quilltext;

namespace {

// Reads the literal as Latin-1, so it suits ASCII only; the test with accented names builds its
// expected texts with fromUtf8.
QString s(const char* t) { return QString::fromLatin1(t); }

// Each test writes a small file, reads it into set and compares the keywords as text. upper and
// lower are format templates with different completion suffixes, " " and "!", so a test can tell
// which one a bound set was given.
class KeywordFile : public ::testing::Test {
protected:
    KeywordFile() {
        span = CSpan::Create(SpanKind::Custom, s("<"), s(">"));
        set = span->CreateKeywordSet();
        upper.setCompletionSuffix(s(" "));
        upper.setTextBold(true);
        lower.setCompletionSuffix(s("!"));
    }
    QString write(const QByteArray& bytes) {
        // The same path each time: a second write replaces the first file, so it must be read
        // before the next one is written.
        const QString path = dir.filePath(s("words.txt"));
        // The file is closed when f goes out of scope at the return, so the bytes are on disk
        // before the path is used.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // Name, description, required flag and bound names of a keyword, as one text.
    static QString describe(const CKeyword& k) {
        QString out = k.Name();
        if (!k.Description().isEmpty()) out += s("(") + k.Description() + s(")");
        if (k.Required()) out.prepend(QLatin1Char('`'));
        // Bound sets are described by the same function, level by level: "tag:attr:v1|v2" reads as
        // tag:[attr:[v1|v2]]. A bound set without keywords shows as ":[]", which differs from
        // having none.
        if (const CKeywordSet* b = k.boundSet()) {
            QStringList names;
            for (const auto& c : b->keywords()) names << describe(*c);
            out += s(":[") + names.join(QLatin1Char('|')) + s("]");
        }
        // Only the first of a pair shows its partner, so the second appears as a plain name.
        if (k.isFirstOfPair()) out += s("~") + k.GetPeerKeyword()->Name();
        return out;
    }
    QStringList all() const {
        QStringList out;
        for (const auto& k : set->keywords()) out << describe(*k);
        return out;
    }

    QTemporaryDir dir;
    // Held here for the whole test, because a keyword set is given its span as a weak pointer.
    std::shared_ptr<CSpan> span;
    std::shared_ptr<CKeywordSet> set;
    // The templates belong to no span; only their format matters.
    CKeywordSet upper{std::weak_ptr<CSpan>(), false};
    CKeywordSet lower{std::weak_ptr<CSpan>(), false};
};

// At the start of a line a comma or tab makes a pair; behind a colon a comma separates keywords
// just as "|" does. A colon binds what follows to the keyword before it: in the second case
// "one|two" belongs to gamma, not to alpha. Empty names are skipped, but "a:" still creates an
// empty bound set.
TEST_F(KeywordFile, LineForms) {
    struct {
        const char* line;
        QStringList keywords;
    } cases[] = {
        {"name", {s("name")}},
        {"alpha:beta,gamma(a value list):one|two", {s("alpha:[beta|gamma(a value list):[one|two]]")}},
        {"open,close:beta", {s("open:[beta]~close"), s("close")}},
        {"open\tclose", {s("open~close"), s("close")}},
        {",a:b", {s("a:[b]~b"), s("b")}},
        {"head(one, two)", {s("head(one~ two)"), s(" two)")}},
        {"`must(text)", {s("`must(text)")}},
        {"a:x:p|", {s("a:[x:[p|]]")}},
        {"a:,,b", {s("a:[b]")}},
        {"a:", {s("a:[]")}},
        {"v:`req:", {s("v:[`req:[]]")}},
        {"w:i()", {s("w:[i]")}},
        {"w:i)x(", {s("w:[i)x]")}},  // the ")" comes first: no description
        {"", {}},
        {",:\t", {}},
    };
    for (const auto& c : cases) {
        // Reading adds to the set, so it has to be emptied between the cases.
        set->Clear();
        set->ReadFromFile(write(QByteArray(c.line) + "\n"), upper);
        EXPECT_EQ(all(), c.keywords) << c.line;
    }
}

// Both kinds of line end are accepted, an empty line gives no keyword and a last line without a
// break is still read.
TEST_F(KeywordFile, FileShapesAndRepeatedReads) {
    const QString path = write("first\r\n\r\nsecond:x\nlast");  // no line break after the last line
    set->ReadFromFile(path, upper);
    EXPECT_EQ(all(), (QStringList{s("first"), s("second:[x]"), s("last")}));
    set->ReadFromFile(path, upper);
    // The second read appends its 3 keywords to the first 3, duplicates included, and the look-up
    // by name returns the earlier one.
    EXPECT_EQ(set->keywords().size(), 6u);
    EXPECT_EQ(set->GetKeyword(s("first")), set->keywords().front());
}

// Names beyond ASCII read the same whatever the locale: a UTF-8 line as UTF-8, any other as
// Windows-1252.
TEST_F(KeywordFile, EightBitTextIsReadAsTheProgramReadsIt) {
    const QString path = write("caf\xC3\xA9:r\xC3\xB4le\n"
                               "na\xEFve(\x80 price)\n");
    set->ReadFromFile(path, upper);
    EXPECT_EQ(all(), (QStringList{QString::fromUtf8("caf\u00e9:[r\u00f4le]"), QString::fromUtf8("na\u00efve(\u20ac price)")}));
}

// With a single template both levels get its bold format, but the suffix reaches only the
// attributes. ReadFromFileEx takes a second template, which gives the value level its own suffix.
TEST_F(KeywordFile, TemplatesGiveTheBoundSetsTheirFormat) {
    const QString path = write("tag:attr:v1|v2\n");
    set->ReadFromFile(path, upper);
    const CKeywordSet* items = set->keywords()[0]->boundSet();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->CompletionSuffix(), s(" "));
    EXPECT_TRUE(items->TextBold());
    // The bound set belongs to the span of the set being filled, not to the template's, which has
    // none.
    EXPECT_EQ(items->ownerSpan(), span);
    const CKeywordSet* values = items->keywords()[0]->boundSet();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->CompletionSuffix(), s("*"));  // completes nothing after the value
    EXPECT_TRUE(values->TextBold());
    // items and values point into the keywords dropped here, so the check after the second read
    // fetches the sets again.
    set->Clear();
    set->ReadFromFileEx(path, upper, lower);
    EXPECT_EQ(set->keywords()[0]->boundSet()->keywords()[0]->boundSet()->CompletionSuffix(), s("!"));
}

TEST_F(KeywordFile, Errors) {
    try {
        set->ReadFromFile(dir.filePath(s("missing.txt")), upper);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 3);
        EXPECT_EQ(e.description(), s("Can't open file ") + dir.filePath(s("missing.txt")));
    }
    EXPECT_THROW(set->ReadFromFile(dir.path(), upper), platform::Error);  // a folder
    // One byte over the longest line that is accepted, 4095.
    const QByteArray longLine(4096, 'x');
    try {
        set->ReadFromFile(write("kept\n" + longLine + "\nafter\n"), upper);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 4);
        // The message quotes the first 4095 characters of the line, not all 4096.
        EXPECT_EQ(e.description(), s("Line too long: ") + QString(4095, QLatin1Char('x')));
    }
    // The lines before the error stay in the set, and reading stops there, so "after" is missing.
    EXPECT_EQ(all(), QStringList{s("kept")});
    set->Clear();
    set->ReadFromFile(write(QByteArray(4095, 'y')), upper);  // exactly the limit
    EXPECT_EQ(set->keywords().size(), 1u);
}

// The same two reads by number, 17 for ReadFromFile and 19 for ReadFromFileEx, with the arguments
// in the order of the C++ calls: path first, then the templates.
TEST_F(KeywordFile, ByDispatchId) {
    using automation::Invoke;
    using automation::Variant;
    // Made as a shared pointer because the argument carries the object as one; the fixture's
    // templates are plain members.
    auto tmpl = std::make_shared<CKeywordSet>(std::weak_ptr<CSpan>(), false);
    std::vector<Variant> a{write("one\ntwo\n"), std::static_pointer_cast<automation::IDispatchById>(tmpl)};
    set->invoke(17, Invoke::Method, a);
    EXPECT_EQ(set->keywords().size(), 2u);
    // The one template serves for both levels. The single new keyword joins the two already there,
    // which makes 3.
    std::vector<Variant> ex{write("three\n"), a[1], a[1]};
    set->invoke(19, Invoke::Method, ex);
    EXPECT_EQ(set->keywords().size(), 3u);
    // A text where a keyword set is expected is refused with an error.
    std::vector<Variant> bad{write("x\n"), Variant(s("not a set"))};
    EXPECT_THROW(set->invoke(17, Invoke::Method, bad), platform::Error);
}

}  // namespace
