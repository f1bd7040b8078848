// The styles of Word packages, and the files that cannot be read with the reason why.
#include "WordPackage.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/word/WordAppWrapper.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

// Opens small .docx packages built on the spot and compares the styles reported for them, then
// opens unreadable files and compares the error number and text. The packages come from the zip
// helpers of lvtest, the other files are written byte by byte into a temporary folder. Control
// goes from the wrapper to a document and its list of styles, or leaves OpenDocument as a
// platform::Error.
TEST(WordAppWrapper, StylesOfAPackageThenTheLatentOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("letter.docx");
    ASSERT_TRUE(lvtest::writeDocx(path, lvtest::sampleStyles()));
    word::WordAppWrapper app;
    app.StartWord();
    const auto doc = app.OpenDocument(vellumkit::VellumFileName(path), QString());
    struct Expected { const char* name; bool builtIn, inUse; int type; bool list; };
    // The package's own styles come in file order, then the latent ones it does not define:
    // "heading 1" is in both lists and appears once, while Quote and Heading 2 follow as not in
    // use. Type is 1 for paragraph, 2 for character and 3 for table styles.
    const Expected expected[] = {{"Normal", true, true, 1, false},       {"Heading 1", true, true, 1, false},
                                 {"Price", false, true, 2, false},       {"List Bullet", true, true, 1, true},
                                 {"Normal Table", true, true, 3, false}, {"Chef's Note", false, true, 1, false},
                                 {"Quote", true, false, 1, false},       {"Heading 2", true, false, 1, false}};
    // A fatal check, because the loop below indexes the styles by the expected count.
    ASSERT_EQ(doc->Styles().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const word::WordStyle& s = doc->Styles()[i];
        EXPECT_EQ(s.NameLocal, expected[i].name) << i;
        EXPECT_EQ(s.BuiltIn, expected[i].builtIn) << expected[i].name;
        EXPECT_EQ(s.InUse, expected[i].inUse) << expected[i].name;
        EXPECT_EQ(s.Type, expected[i].type) << expected[i].name;
        EXPECT_EQ(s.ListTemplate, expected[i].list) << expected[i].name;
    }
    doc->CloseDocument();
    EXPECT_FALSE(doc->IsOpen());
}

TEST(WordAppWrapper, FilesThatCannotBeReadSayWhy) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The stream name is 16 letters in UTF-16, so 32 bytes. The length must be given, since the
    // text would otherwise end at its first zero byte.
    QByteArray encrypted = compound + QByteArray(512, '\0') + QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    // These must be written, or their cases would meet the missing-file error instead of 62103.
    ASSERT_TRUE(lvtest::writeZip(dir.filePath("nostyles.docx"), {{"word/document.xml", "<w:document/>"}}));
    ASSERT_TRUE(lvtest::writeDocx(dir.filePath("badxml.docx"), "<w:styles><unclosed>"));
    ASSERT_TRUE(lvtest::writeDocx(dir.filePath("otherroot.docx"), "<?xml version=\"1.0\"?><root/>"));
    struct Case { QString path; int error; const char* text; };
    const Case cases[] = {
        {dir.filePath("missing.docx"), 53, "File not found"},
        {write("old.doc", compound + QByteArray(1024, '\x01')), 62101, "Only Word documents saved as .docx"},
        {write("notes.txt", "plain text"), 62101, "cannot be read"},
        {write("secret.docx", encrypted), 62102, "Password-protected"},
        {write("cut.docx", QByteArray("PK\x03\x04", 4) + QByteArray(40, 'x')), 62103, "The document is damaged: "},
        {dir.filePath("nostyles.docx"), 62103, "has no styles"},
        {dir.filePath("badxml.docx"), 62103, "The document is damaged: "},
        {dir.filePath("otherroot.docx"), 62103, "The document is damaged: "},
    };
    word::WordAppWrapper app;
    for (const Case& c : cases) {
        try {
            // A password goes with every case, so the protected file is refused even when one is
            // supplied.
            app.OpenDocument(vellumkit::VellumFileName(c.path), QStringLiteral("pw"));
            ADD_FAILURE() << c.path.toStdString() << " was read";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), c.error) << c.path.toStdString();
            EXPECT_TRUE(e.description().contains(c.text)) << e.description().toStdString();
        }
    }
}

}  // namespace
