// The reader of MSFT type libraries on the test libraries built from their IDL: the library's
// facts, its types and members as the browser lists them, declarations through another
// library, the same library kept in a program file, and damaged input refused.
#include "codewizards/MemberDefinition.h"
#include "platform/typelib/MsftTypeLibReader.h"
#include "platform/ui/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace typelib;

namespace {

// Checks the MSFT reader from two sides: the known content of one compiled fixture, docs.tlb, and
// its behaviour on bytes that are no usable library. Each test makes its own readers, loads them
// by path or from memory, then asks for types; the searchData of a type entry is the handle that
// the member, type-info and declaration calls are fed with. A helper wraps the fixture in a
// minimal PE image, so that the resource route can be tried without linking a program. The
// fixtures must be in the typelib folder under LV_TEST_BIN_DIR before the tests run.
const QString kFixtures = QStringLiteral(LV_TEST_BIN_DIR "/typelib");

// A failed open is reported under the fixture's name but does not stop the caller, which then
// works on an empty array.
QByteArray fixture(const char* name) {
    QFile f(kFixtures + QLatin1Char('/') + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A program file that keeps the library as its TYPELIB resource of that number.
QByteArray programFileHolding(const QByteArray& library, int id) {
    // The headers take exactly 0x200 bytes, the raw offset given to the section below. The library
    // at address 0x1000 + 104 therefore lies at file offset 0x200 + 104 = 0x268.
    QByteArray pe(0x200, '\0');
    const auto put16 = [](QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    const auto put32 = [](QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    put16(pe, 0, 0x5A4D);
    put32(pe, 0x3C, 0x40);
    put32(pe, 0x40, 0x00004550);
    put16(pe, 0x44, 0x14C);
    put16(pe, 0x46, 1);      // one section
    put16(pe, 0x54, 0xE0);   // optional header size
    put16(pe, 0x58, 0x10B);  // 32-bit
    // Three directories of a 16-byte header and one 8-byte entry each lie at 0, 24 and 48, the
    // data entry at 72 and the type's name at 88. The name takes 2 + 7 * 2 = 16 bytes, so the tree
    // ends at 104, where the library is appended. A change to one size moves the offsets after it.
    QByteArray rsrc(104, '\0');
    put16(rsrc, 12, 1);  // root: one named entry
    // The high bit marks a name offset in an entry's first word and a subdirectory in its second;
    // both count from the start of the section.
    put32(rsrc, 16, 0x80000000u | 88);
    put32(rsrc, 20, 0x80000000u | 24);
    put16(rsrc, 24 + 14, 1);  // by number
    put32(rsrc, 40, static_cast<quint32>(id));
    put32(rsrc, 44, 0x80000000u | 48);
    put16(rsrc, 48 + 14, 1);  // by language
    put32(rsrc, 64, 0x409);
    put32(rsrc, 68, 72);
    // Unlike the offsets in the tree, this is an address relative to the image base, so the
    // section's 0x1000 is added.
    put32(rsrc, 72, 0x1000 + 104);
    put32(rsrc, 76, static_cast<quint32>(library.size()));
    put16(rsrc, 88, 7);
    for (int i = 0; i < 7; ++i) put16(rsrc, 90 + 2 * i, static_cast<quint16>("TYPELIB"[i]));
    rsrc += library;
    // In a 32-bit optional header the data directories start at byte 96 and take 8 bytes each;
    // resources are number 2, hence the 16.
    put32(pe, 0x58 + 96 + 16, 0x1000);  // resource directory
    put32(pe, 0x58 + 96 + 20, static_cast<quint32>(rsrc.size()));
    const int section = 0x58 + 0xE0;
    memcpy(pe.data() + section, ".rsrc", 5);
    put32(pe, section + 8, static_cast<quint32>(rsrc.size()));
    put32(pe, section + 12, 0x1000);
    put32(pe, section + 16, static_cast<quint32>(rsrc.size()));
    put32(pe, section + 20, 0x200);
    return pe + rsrc;
}

// Finds the type by its exact name. An unknown name fails the test but still returns 0, so the
// caller goes on with a handle that belongs to no type it asked for.
std::int32_t searchDataOf(const ITypeLibReader& r, const char* name) {
    for (const TypeEntry& t : r.Types(239, true))
        if (t.name == QLatin1String(name)) return t.searchData;
    ADD_FAILURE() << "no type " << name;
    return 0;
}

TEST(MsftReader, TheLibrarysFactsTypesAndMembers) {
    MsftTypeLibReader r;
    r.LoadFile(kFixtures + "/docs.tlb");
    EXPECT_EQ(r.Name(), "Docs");
    EXPECT_EQ(r.HelpString(0), "Documents for tests");
    EXPECT_EQ(r.File(), kFixtures + "/docs.tlb");
    EXPECT_EQ(r.model().guid, "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
    EXPECT_EQ(r.model().major, 2);
    QStringList types;
    for (const TypeEntry& t : r.Types(239, true))
        types << QStringLiteral("%1:%2").arg(t.name).arg(codewizards::GetSearchType(t.searchData));
    EXPECT_EQ(types, (QStringList{"OpenMode:4", "IDocument:1", "Point:32", "Document:1", "Mode:4"}));

    r.SetMemberFilter(129, 256);
    QStringList members;
    // The kinds are bits: 1 a method, 2 a property get, 4 a put. Name has both accessors and shows
    // 2 + 4 = 6, Count can only be read and Title only be written.
    for (const MemberEntry& m : r.Members(searchDataOf(r, "Document"), true))
        members << QStringLiteral("%1:%2%3").arg(m.name).arg(m.invokeKinds).arg(m.hidden ? "h" : "");
    // A property's get and put are one; restricted members and those every object has are left out.
    EXPECT_EQ(members, (QStringList{"Open:1", "Close:1", "Name:6", "Count:2", "Title:4", "Item:1", "List:1", "Reopen:1",
                                    "Tint:1", "Secret:1h", "Attach:1", "Paint:1"}));
    members.clear();
    for (const MemberEntry& m : r.Members(searchDataOf(r, "OpenMode"), true))
        members << QStringLiteral("%1:%2").arg(m.name).arg(m.invokeKinds);
    EXPECT_EQ(members, (QStringList{"ReadOnly:32", "ReadWrite:32", "Max:32", "Minus:32"}));
    // The same searchData carries the search type checked above and the type's number, so each is
    // taken out with its own function.
    const std::optional<TypeDescription> cls = r.TypeInfo(codewizards::GetTypeInfoNumber(searchDataOf(r, "Document")));
    ASSERT_TRUE(cls.has_value());
    EXPECT_EQ(cls->kind, TKIND_COCLASS);
    EXPECT_EQ(cls->helpString, "A document you can create");
}

TEST(MsftReader, DeclarationsOfTheLibrarysMembers) {
    MsftTypeLibReader r;
    r.LoadFile(kFixtures + "/docs.tlb");
    const struct {
        const char* type;
        int invoke;
        const char* name;
        const char* declaration;
    } cases[] = {
        {"IDocument", 1, "Open",
         "Function Open(ByVal Path As String, [ByVal Mode As Long=2]) As Boolean\r\n  Member of Docs.IDocument\r\n"
         "  Opens the document"},
        {"IDocument", 6, "Name", "Property Name As String\r\n  Member of Docs.IDocument\r\n  The document's name"},
        {"IDocument", 4, "Title", "Property Title As String\r\n  Member of Docs.IDocument\r\n  "},
        {"IDocument", 1, "Item", "Function Item(ByVal Index)\r\n  Member of Docs.IDocument\r\n  "},
        {"IDocument", 1, "List", "Function List() As String\r\n  Member of Docs.IDocument\r\n  "},
        {"IDocument", 1, "Reopen", "Sub Reopen([ByVal How As OpenMode=ReadOnly])\r\n  Member of Docs.IDocument\r\n  "},
        // Types of the library it imports, read from that library beside it.
        {"IDocument", 1, "Tint",
         "Sub Tint(ByVal How As Other.Shade, ByVal With As Other.IThing)\r\n  Member of Docs.IDocument\r\n  "},
        {"IDocument", 1, "Attach", "Sub Attach(ByVal Doc As IDocument, Slot As IDocument)\r\n  Member of Docs.IDocument\r\n  "},
        {"IDocument", 1, "Paint",
         "Sub Paint(ByVal When As Date, [ByVal Label As String=\"x\"], At As Point)\r\n  Member of Docs.IDocument\r\n  "},
        {"Document", 1, "Close", "Sub Close\r\n  Member of Docs.Document\r\n  "},
        {"OpenMode", 32, "Max", "Const Max = 255 (&HFF)\r\n  Member of Docs.OpenMode\r\n  "},
        {"OpenMode", 32, "Minus", "Const Minus = -1 (&HFFFFFFFF)\r\n  Member of Docs.OpenMode\r\n  "},
        {"Point", 6, "Y", "Y As Long\r\n  Member of Docs.Point\r\n  "},
    };
    for (const auto& c : cases) {
        codewizards::MemberDefinition m;
        // The expected texts fix the details: a member without help still ends in a line of two
        // spaces, an enum default appears by name (ReadOnly) but a Long default as a number, and
        // only types of the other library carry its name.
        EXPECT_EQ(codewizards::GetMemberDefinition(r, searchDataOf(r, c.type), m, c.invoke, -1, QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.declaration))
            << c.name;
    }
}

TEST(MsftReader, TheLibraryKeptInAProgramFile) {
    QTemporaryDir dir;
    const QByteArray library = fixture("docs.tlb");
    for (int id : {1, 2}) {
        QFile f(dir.filePath(QStringLiteral("docs%1.dll").arg(id)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file closes at the end of each pass, which flushes the bytes before a reader opens
        // it.
        f.write(programFileHolding(library, id));
    }
    MsftTypeLibReader first;
    first.LoadFile(dir.filePath("docs1.dll"));
    EXPECT_EQ(first.Name(), "Docs");
    MsftTypeLibReader second;
    second.LoadFile(dir.filePath("docs2.dll") + "/2");
    EXPECT_EQ(second.Name(), "Docs");
    EXPECT_EQ(second.File(), dir.filePath("docs2.dll") + "/2");
    // Resource 1 is asked for when the path names none.
    MsftTypeLibReader none;
    try {
        none.LoadFile(dir.filePath("docs2.dll"));
        ADD_FAILURE() << "resource 1 read from a file that has only 2";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), kErrorCannotRead);
    }
}

// Whatever the bytes, a load ends: a library, or the cannot-read error.
TEST(MsftReader, DamagedOrForeignBytesAreRefused) {
    const QByteArray library = fixture("docs.tlb");
    // The loop that overwrites words reaches offset 0x200, so a short or empty fixture has to stop
    // the test here.
    ASSERT_GT(library.size(), 1000);
    std::vector<QByteArray> inputs = {QByteArray(), QByteArray("MSFT"), QByteArray("SLTG") + library.mid(4),
                                      QByteArray("just some text, not a library")};
    // Every cut of the library and of the program file holding it.
    const QByteArray program = programFileHolding(library, 1);
    for (int n = 0; n < library.size(); n += 7) inputs.push_back(library.left(n));
    for (int n = 0; n < program.size(); n += 13) inputs.push_back(program.left(n));
    // Offsets and counts turned into nonsense, one word at a time.
    for (int at = 0; at + 4 <= 0x200; at += 4) {
        // The copy shares its bytes with the library until data() is called for writing, which
        // detaches it; each input thus has one damaged word.
        QByteArray b = library;
        qToLittleEndian<quint32>(0x7FFFFFF0u, b.data() + at);
        inputs.push_back(b);
    }
    int refused = 0;
    for (const QByteArray& bytes : inputs) {
        MsftTypeLibReader r;
        try {
            // Damage may show up only when a table is followed, so the types, members and type
            // info are read inside the same try. Their results do not matter; an exception of
            // another type would fail the test.
            r.LoadBytes(bytes);
            for (const TypeEntry& t : r.Types(0xFF, true)) {
                r.Members(t.searchData, true);
                r.TypeInfo(codewizards::GetTypeInfoNumber(t.searchData));
            }
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), kErrorCannotRead);
            ++refused;
        }
    }
    // Keeps the loop from passing when no input at all was refused.
    EXPECT_GT(refused, 0);
    MsftTypeLibReader missing;
    EXPECT_THROW(missing.LoadFile(kFixtures + "/none.tlb"), platform::Error);
}

}  // namespace
