// External object and resource files: the committed fixtures are read back field by field and
// written again byte for byte, so files of one version stay readable by the next.
#include "store/ObjectFiles.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Paths are absolute, since LV_SOURCE_DIR is joined in at compile time; the tests may run from any
// working folder.
QString fixture(const QString& name) { return QStringLiteral(LV_SOURCE_DIR "/tests/store/fixtures/") + name; }

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and on failure returns from this helper alone, so the calling
// test goes on. The local file is closed and flushed on return, so a test may read the path right
// after the call.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ObjectFileRecord fixtureTemplate() {
    ObjectFileRecord r;
    r.Header = QStringLiteral("Lumivarde object");
    r.Name = QStringLiteral("Home");
    r.Code = QStringLiteral("<html>{{Title}}</html>\r\nCaf\u00e9 \u20ac");
    r.Comment = QStringLiteral("Main page");
    r.CommentRTF = QStringLiteral("{\\rtf1 Main}");
    r.Type = 2;
    // A zero character inside the text: fields carry a byte count, so reading must not stop at it.
    r.Parameters = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    r.RemoveTabCrLf = true;
    r.Description = QStringLiteral("Start page");
    r.Resources = QStringLiteral("logo.gif");
    r.CustomProperties = QStringLiteral("prop=1");
    // A successful read sets bValid, so the expected record carries it too.
    r.bValid = true;
    r.DefaultSyntax = 3;
    r.IsSecure = true;
    return r;
}

// Differs from the template in the two members a component file does not keep: the custom
// properties, whose count is zero, and IsSecure, which has no bytes at all.
ObjectFileRecord fixtureComponent() {
    ObjectFileRecord r = fixtureTemplate();
    r.CustomProperties.clear();
    r.IsSecure = false;
    return r;
}

ResourceFileRecord fixtureResource() {
    ResourceFileRecord r;
    r.Header = QStringLiteral("Lumivarde resource object");
    r.Name = QStringLiteral("Logo");
    r.Comment = QStringLiteral("Company logo");
    r.CommentRTF = QStringLiteral("{\\rtf1 Logo}");
    r.Width = 40;
    r.Height = 30;
    r.Tooltip = QStringLiteral("The logo");
    r.Location = QStringLiteral("pictures/logo.gif");
    r.Type = QStringLiteral("gif");
    r.ImageIsExternal = true;
    // Each byte value once, 0 to 255, so a text conversion or a stop at a zero byte would show up.
    for (int b = 0; b < 256; ++b) r.Blob.append(static_cast<char>(b));
    r.bValid = true;
    return r;
}

// Uses the stream routine, which throws platform::Error on damaged text where the file routine
// shows a message. setData must come before open, since an open QBuffer refuses new data.
ObjectFileRecord readObject(const QByteArray& bytes, bool bComponent) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ObjectFileRecord record;
    GlobalRoutines::ReadObjectFileFrom(buffer, record, bComponent);
    return record;
}

QByteArray writtenObject(const ObjectFileRecord& record, bool bComponent) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    GlobalRoutines::WriteObjectFileTo(buffer, record, bComponent);
    return buffer.data();
}

// Writes a 32-bit number low byte first, whatever the machine's byte order. The shift works on the
// unsigned value, so -5 becomes FB FF FF FF.
QByteArray le32(qint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF);
    return b;
}

// A text field as stored: the byte count, then the bytes with no terminator. "next" gives 04 00 00
// 00 and four letters.
QByteArray field(const QByteArray& text) { return le32(static_cast<qint32>(text.size())) + text; }

class ObjectFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

struct FixtureCase {
    const char* file;
    bool bComponent;
    ObjectFileRecord (*expected)();
};

TEST_F(ObjectFilesTest, ObjectFixturesReadAndWriteByteForByte) {
    const FixtureCase cases[] = {
        {"template.lmvt", false, fixtureTemplate},
        {"component.lmvc", true, fixtureComponent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ObjectFileRecord read = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(fixture(c.file)), c.bComponent);
        EXPECT_EQ(read, c.expected());
        const QString out = path(c.file);
        ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(out), read, c.bComponent));
        // Comparing raw bytes catches a layout change made in reader and writer alike, which a
        // round trip through records would miss.
        EXPECT_EQ(bytesOf(out), bytesOf(fixture(c.file)));
    }
}

TEST_F(ObjectFilesTest, ResourceFixtureKeepsEveryByteValue) {
    const ResourceFileRecord read = GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(fixture("resource.lmvr")));
    EXPECT_EQ(read, fixtureResource());
    const QString out = path("resource.lmvr");
    ASSERT_TRUE(GlobalRoutines::WriteResourceFileRecord(vellumkit::VellumFileName(out), read));
    EXPECT_EQ(bytesOf(out), bytesOf(fixture("resource.lmvr")));
    // ImageIsExternal true is four bytes FF, just before the Blob field.
    EXPECT_EQ(bytesOf(out).mid(bytesOf(out).size() - 256 - 4 - 4, 4), QByteArray(4, '\xFF'));
}

TEST_F(ObjectFilesTest, ComponentAndTemplateLayoutsReadEachOther) {
    const QByteArray templateBytes = bytesOf(fixture("template.lmvt"));
    const QByteArray componentBytes = bytesOf(fixture("component.lmvc"));
    // The component file lacks the two bytes of IsSecure (and holds no custom properties).
    EXPECT_EQ(writtenObject(fixtureTemplate(), true).size() + 2 + 6, templateBytes.size());
    EXPECT_EQ(writtenObject(fixtureTemplate(), true), componentBytes);

    // Reading as a component drops the custom properties but still takes the trailing IsSecure
    // when its bytes are there, so it stays true here. In the reverse case the bytes are missing,
    // the flag stays false and the record is valid.
    ObjectFileRecord asComponent = fixtureTemplate();
    asComponent.CustomProperties.clear();
    EXPECT_EQ(readObject(templateBytes, true), asComponent);
    EXPECT_EQ(readObject(componentBytes, false), fixtureComponent());
}

TEST_F(ObjectFilesTest, EmptyTextsAndFlagsAreFourZeroBytesAndZeroFlags) {
    ObjectFileRecord empty;
    const QByteArray bytes = writtenObject(empty, false);
    // The record's own Header is empty, yet the writer puts the fixed text in front: 20 bytes, a
    // count of 16 and the letters. Reading back then fills in Header and bValid.
    QByteArray expected = field("Lumivarde object");
    for (int i = 0; i < 4; ++i) expected += le32(0);  // Name, Code, Comment, CommentRTF
    expected += le32(0) + le32(0) + QByteArray(2, '\0');  // Type, Parameters, RemoveTabCrLf
    for (int i = 0; i < 3; ++i) expected += le32(0);  // Description, Resources, CustomProperties
    expected += le32(0) + QByteArray(2, '\0');  // DefaultSyntax, IsSecure
    EXPECT_EQ(bytes, expected);
    ObjectFileRecord back = readObject(bytes, false);
    empty.Header = GlobalRoutines::kObjectFileHeader;
    empty.bValid = true;
    EXPECT_EQ(back, empty);
}

TEST_F(ObjectFilesTest, NegativeCountIsEmptyAndTheNextFieldFollows) {
    QBuffer buffer;
    // The negative count uses up just its own four bytes.
    buffer.setData(le32(-5) + field("next"));
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(GlobalRoutines::ReadFileString(buffer), QString());
    EXPECT_EQ(GlobalRoutines::ReadFileString(buffer), QStringLiteral("next"));
}

TEST_F(ObjectFilesTest, TextThatIsNotUtf8ReadsAsWindows1252) {
    QBuffer buffer;
    // E9 opens a three-byte UTF-8 sequence, but a space follows, so the text is not UTF-8 and its
    // six bytes are mapped one by one: E9 to é, 80 to €.
    buffer.setData(field("caf\xE9 \x80"));
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(GlobalRoutines::ReadFileString(buffer), QStringLiteral("caf\u00e9 \u20ac"));
}

TEST_F(ObjectFilesTest, CountPastTheEndFailsWithoutAllocating) {
    // Three bytes follow the count. 5 is a little too many; 0x7FFFFFFF is the largest count the
    // field can hold, and adding the read position to it would overflow 32 bits.
    for (const qint32 count : {5, 0x7FFFFFFF}) {
        QBuffer buffer;
        buffer.setData(le32(count) + "abc");
        buffer.open(QIODevice::ReadOnly);
        try {
            GlobalRoutines::ReadFileString(buffer);
            ADD_FAILURE() << "no error for count " << count;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 64223);
            EXPECT_EQ(e.description(), QStringLiteral("Cannot read string"));
            EXPECT_TRUE(e.source().isEmpty());
        }
    }
}

TEST_F(ObjectFilesTest, WrongHeadersAreRefusedSilently) {
    const QByteArray resource = bytesOf(fixture("resource.lmvr"));
    const QByteArray object = bytesOf(fixture("template.lmvt"));
    // The length stays the same, so the counts still fit and the letter case of the header alone
    // decides.
    QByteArray lowerCase = object;
    lowerCase.replace("Lumivarde object", "lumivarde object");
    EXPECT_FALSE(readObject(resource, false).bValid);
    EXPECT_FALSE(readObject(lowerCase, false).bValid);
    // The first four letters, taken as a count, far exceed the two bytes left. readObject catches
    // nothing, so a throw would fail the test: a bad header has to leave bValid false without an
    // error.
    EXPECT_FALSE(readObject(QByteArray("GIF89a"), false).bValid);
    EXPECT_FALSE(readObject(QByteArray(), false).bValid);

    writeBytes(path("object-as-resource.lmvr"), object);
    writeBytes(path("resource-as-object.lmvt"), resource);
    lvtest::ScopedInteraction noMessages;
    EXPECT_FALSE(GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(path("object-as-resource.lmvr"))).bValid);
    EXPECT_FALSE(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path("resource-as-object.lmvt")), false).bValid);
    EXPECT_FALSE(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path("missing.lmvt")), false).bValid);
}

TEST_F(ObjectFilesTest, EveryTruncationIsInvalidButTheMissingIsSecure) {
    const QByteArray full = bytesOf(fixture("template.lmvt"));
    // A cut may throw or just leave bValid false; both count as invalid, because a throw skips the
    // assignment. Cutting exactly two bytes removes IsSecure and leaves a complete component
    // layout, which is valid. Cutting one byte is still damage.
    for (int length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        bool valid = false;
        try {
            valid = readObject(full.left(length), false).bValid;
        } catch (const platform::Error&) {
        }
        EXPECT_EQ(valid, length == full.size() - 2);
    }
    const QByteArray resource = bytesOf(fixture("resource.lmvr"));
    // A resource ends with its counted blob, so no shorter prefix is complete.
    for (int length = 0; length < resource.size(); ++length) {
        QBuffer buffer;
        buffer.setData(resource.left(length));
        buffer.open(QIODevice::ReadOnly);
        ResourceFileRecord record;
        bool valid = false;
        try {
            GlobalRoutines::ReadResourceFileFrom(buffer, record);
            valid = record.bValid;
        } catch (const platform::Error&) {
        }
        EXPECT_FALSE(valid) << length;
    }
}

TEST_F(ObjectFilesTest, DamagedFileShowsTheErrorBoxAndKeepsFieldsReadBefore) {
    // Forty bytes hold the header (4 + 16), Name (4 + 4), the count of Code (4) and 8 bytes of its
    // text. Code needs more, so the read fails there with Name already filled in.
    writeBytes(path("cut.lmvt"), bytesOf(fixture("template.lmvt")).left(40));
    lvtest::ScopedInteraction ui;
    ui->expectMessage(QStringLiteral("Cannot read string"));
    const ObjectFileRecord record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path("cut.lmvt")), false);
    EXPECT_FALSE(record.bValid);
    EXPECT_EQ(record.Name, QStringLiteral("Home"));
    EXPECT_EQ(ui->messages().value(0).title, QStringLiteral("Lumivarde Error"));
}

TEST_F(ObjectFilesTest, NonZeroImageIsExternalReadsAsTrue) {
    QByteArray bytes = bytesOf(fixture("resource.lmvr"));
    const int at = bytes.size() - 256 - 4 - 4;
    // The writer stores true as FF FF FF FF, but the reader must not insist on that value: 1 is
    // true as well.
    bytes.replace(at, 4, le32(1));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ResourceFileRecord record;
    GlobalRoutines::ReadResourceFileFrom(buffer, record);
    EXPECT_TRUE(record.bValid);
    EXPECT_TRUE(record.ImageIsExternal);
}

TEST_F(ObjectFilesTest, RewriteReplacesTheWholeFile) {
    const QString out = path("shrink.lmvt");
    ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(out), fixtureTemplate(), false));
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Set between the two writes, so the second one has to keep the permissions of the file it
    // replaces.
    QFile::setPermissions(out, shared);
    ObjectFileRecord shorter;
    shorter.Code = QStringLiteral("x");
    ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(out), shorter, false));
    EXPECT_EQ(bytesOf(out), writtenObject(shorter, false));
    // Qt also reports the current user's rights in the ReadUser and WriteUser bits; they are
    // masked out because shared does not contain them.
    EXPECT_EQ(QFile::permissions(out) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), shared);
    EXPECT_EQ(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(out), false).Code, QStringLiteral("x"));
}

TEST_F(ObjectFilesTest, WritesThatCannotHappenAnswerFalseAndTouchNothing) {
    writeBytes(path("plain"), "keep");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.lmvt")));
    // A parent that is a plain file, a target that is a folder, and no name at all.
    const QString targets[] = {path("plain/inside.lmvt"), path("folder.lmvt"), QString()};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(target), fixtureTemplate(), false));
        EXPECT_FALSE(GlobalRoutines::WriteResourceFileRecord(vellumkit::VellumFileName(target), fixtureResource()));
    }
    EXPECT_EQ(bytesOf(path("plain")), QByteArray("keep"));
}

}  // namespace
