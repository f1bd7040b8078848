// The catalogue of registered type libraries: the walk of the per-user registry file over
// GUIDs, versions and locales, the load with its one retry from the file, the names shown.
#include "FakeTypeLib.h"
#include "codewizards/classLibraries.h"
#include "platform/typelib/MsftTypeLibReader.h"
#include "platform/typelib/TypeLibRegistry.h"
#include "platform/vellumkit/VellumUtility.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using codewizards::classLibraries;
using typelib::TypeLibRegistry;

namespace {

// Checks how the catalogue finds type libraries in a per-user registry file and loads them through
// a reader, here a fake one fed from tables. A test fills the fake's registered libraries or
// files, writes the registry text, and calls walk(), which runs Init() on the shared catalogue and
// lists its entries. The expected lists show which libraries loaded, under which ID and name, and
// in what order. The last tests read the registry's parser and default values directly.
const QString G1 = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString G2 = QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}");

// Leaving out the help string matters: the catalogue then shows the library's own name instead.
typelib::TypeLibModel library(const QString& name, const QString& help = {}) {
    typelib::TypeLibModel m;
    m.name = name;
    m.helpString = help;
    return m;
}

class Catalogue : public ::testing::Test {
protected:
    // The factory captures this fixture and hands out readers pointing at its libs, so it must not
    // outlive the test.
    void SetUp() override {
        classLibraries::SetReaderFactory([this] { return std::make_shared<lvtest::FakeTypeLibReader>(&libs); });
    }
    // The catalogue is shared by the whole process. The real reader is put back and the entries
    // cleared, so that nothing keeps using the fixture after it is destroyed.
    void TearDown() override {
        classLibraries::SetReaderFactory([] { return std::make_shared<typelib::MsftTypeLibReader>(); });
        classLibraries::Global().Clear();
    }
    void writeRegistry(const QString& text) {
        // A fresh temporary home may not have the folder yet, and opening the file does not create
        // it. Truncating lets a second call in one test replace the earlier registry.
        QDir().mkpath(platform::Paths::UserConfigFolder());
        QFile f(TypeLibRegistry::FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // "ID = name @ file" per entry, in the catalogue's order.
    QStringList walk() {
        classLibraries& c = classLibraries::Global();
        c.Init();
        QStringList out;
        // Entries are counted from 1 up to and including Count().
        for (int i = 1; i <= c.Count(); ++i)
            out << c.Item(i)->ID() + QStringLiteral(" = ") + c.Item(i)->Name() + QStringLiteral(" @ ") + c.Item(i)->File();
        return out;
    }
    lvtest::TempHome home;
    lvtest::FakeTypeLibs libs;
};

TEST_F(Catalogue, EachRegisteredVersionIsOneEntryUnderItsFirstLocale) {
    // The key takes the version as numbers: the registry's "1.10" is read as hexadecimal, so its
    // minor part is 16.
    libs.registered[lvtest::FakeTypeLibs::key(G1, 1, 0, 0)] = library("Docs", "Documents 1.0");
    libs.registered[lvtest::FakeTypeLibs::key(G1, 1, 16, 9)] = library("Docs", "Documents 1.10");
    libs.registered[lvtest::FakeTypeLibs::key(G1, 2, 0, 0)] = library("Docs");
    libs.registered[lvtest::FakeTypeLibs::key(G2, 1, 0, 0)] = library("Other", "Other things");
    writeRegistry(QStringLiteral(
        "[TypeLib\\%1\\1.0\\0\\win32]\n@=C:\\a.tlb\n"
        "[TypeLib\\%1\\1.10\\FLAGS]\n@=0\n[TypeLib\\%1\\1.10\\9\\win32]\n@=C:\\b.tlb\n"
        "[TypeLib\\%1\\1.10\\409\\win32]\n@=C:\\c.tlb\n"
        "[TypeLib\\%1\\2.0\\0\\win32]\n@=\"C:\\d.tlb\"\n"
        "; a comment\n[TypeLib\\%2\\1.0\\0\\win32]\n@=C:\\e.tlb\n").arg(G1, G2));
    // An ID is the GUID, the version text and the locale run together: "1.10" with locale 9 gives
    // "1.109". Locale 409 of that version adds no second entry.
    EXPECT_EQ(walk(), (QStringList{G1 + "1.00 = Documents 1.0 @ C:/a.tlb",
                                   // FLAGS comes first; the locale is the first number; 1.10 is hexadecimal.
                                   G1 + "1.109 = Documents 1.10 @ C:/b.tlb",
                                   // No help string: the library's own name.
                                   G1 + "2.00 = Docs @ C:/d.tlb", G2 + "1.00 = Other things @ C:/e.tlb"}));
    EXPECT_TRUE(libs.loads.contains("registered " + lvtest::FakeTypeLibs::key(G1, 1, 16, 9)));
}

// A version or locale that does not read as a number, or a library not registered so, loads
// once from its file; what loads neither way is left out.
TEST_F(Catalogue, WhatIsNotRegisteredSoLoadsFromItsFile) {
    // Nothing is registered in this test, so an entry can come only from these files.
    libs.files["C:/v1.tlb"] = library("NoPoint");
    libs.files["C:/odd.tlb"] = library("OddVersion");
    libs.files["C:/gone.tlb"] = library("NotRegistered");
    // "1" has no point and "1.g" has no readable minor part. "3.0" and "4.0" are proper numbers
    // that the reader does not know, "5.0" has a locale without a file, and "6.0" has no locale
    // key.
    writeRegistry(QStringLiteral("[TypeLib\\%1\\1\\0\\win32]\n@=C:\\v1.tlb\n"
                                 "[TypeLib\\%1\\1.g\\0\\win32]\n@=C:\\odd.tlb\n"
                                 "[TypeLib\\%1\\3.0\\0\\win32]\n@=C:\\gone.tlb\n"
                                 "[TypeLib\\%1\\4.0\\0\\win32]\n@=C:\\missing.tlb\n"
                                 "[TypeLib\\%1\\5.0\\0]\n"
                                 "[TypeLib\\%1\\6.0\\FLAGS]\n@=0\n[TypeLib\\%1\\6.0\\HELPDIR]\n@=C:\\\n")
                      .arg(G1));
    // The version text goes into the ID as it stands, even when it is not a number: "1.g" with
    // locale 0 gives "1.g0".
    EXPECT_EQ(walk(), (QStringList{G1 + "10 = NoPoint @ C:/v1.tlb", G1 + "1.g0 = OddVersion @ C:/odd.tlb",
                                   G1 + "3.00 = NotRegistered @ C:/gone.tlb"}));
    // A version without its own locale key is never loaded; nor is one without a file.
    EXPECT_FALSE(libs.loads.contains("registered " + lvtest::FakeTypeLibs::key(G1, 6, 0, 0)));
    // The file was tried and failed, which is why 4.0 is missing from the list.
    EXPECT_TRUE(libs.loads.contains("file C:/missing.tlb"));
}

TEST_F(Catalogue, TheSystemFolderStandsForSystemRootInAnyCase) {
    const QString sys = TypeLibRegistry::SystemFolder();
    libs.files[sys + "/docs.tlb"] = library("Lower");
    libs.files[sys + "/sub/upper.tlb"] = library("Upper");
    // The %Systemroot% markers pass through arg() unchanged, because it replaces only a percent
    // sign followed by a number.
    writeRegistry(QStringLiteral("[TypeLib\\%1\\1\\0\\win32]\n@=%Systemroot%\\docs.tlb\n"
                                 "[TypeLib\\%2\\1\\0\\win32]\n@=%SYSTEMROOT%\\sub\\upper.tlb\n")
                      .arg(G1, G2));
    EXPECT_EQ(walk(), (QStringList{G1 + "10 = Lower @ " + sys + "/docs.tlb", G2 + "10 = Upper @ " + sys + "/sub/upper.tlb"}));
}

TEST_F(Catalogue, NoRegistryGivesAnEmptyCatalogueAndAWalkReplacesTheLastOne) {
    // No registry file has been written yet, so the walk must cope with its absence.
    EXPECT_TRUE(walk().isEmpty());
    libs.files["/x/a.tlb"] = library("A");
    libs.files["/x/b.tlb"] = library("B");
    writeRegistry(QStringLiteral("[TypeLib\\%1\\1\\0\\win32]\n@=/x/a.tlb\n[TypeLib\\%2\\1\\0\\win32]\n@=/x/b.tlb\n").arg(G1, G2));
    EXPECT_EQ(walk().size(), 2);
    writeRegistry(QStringLiteral("[TypeLib\\%1\\1\\0\\win32]\n@=/x/b.tlb\n").arg(G2));
    // The catalogue is rebuilt rather than added to: the first library is gone and the second
    // moves up to position 1.
    EXPECT_EQ(walk(), QStringList{G2 + "10 = B @ /x/b.tlb"});
    EXPECT_EQ(classLibraries::Global().PositionOf(G2 + "10"), 1);
    EXPECT_EQ(classLibraries::Global().Item(2), nullptr);
}

// The registry's own rules: keys by path ignoring case, subkeys in the order they first
// appear, a name too long to read skipped by the walk, default values only.
TEST(TypeLibRegistryFile, KeysSubkeysAndDefaultValues) {
    const QString longName(300, QLatin1Char('x'));
    const TypeLibRegistry r = TypeLibRegistry::Parse(QStringLiteral(
        "[TypeLib\\{B}\\1.0\\0\\win32]\n@=b\nother=ignored\n[TypeLib\\{A}\\2.0]\n[typelib\\{b}\\1.1\\0\\win32]\n"
        "@ = \"quoted\"\n[TypeLib\\%1]\n").arg(longName));
    // No line names TypeLib by itself; the key exists because longer paths run through it. A
    // missing key gives -1, so 0 is a valid result.
    const int root = r.OpenKey("TypeLib");
    ASSERT_GE(root, 0);
    QString name;
    QStringList names;
    QList<int> results;
    for (int i = 0; i < 4; ++i) {
        // Clearing first keeps a failed call from leaving the previous name in the list.
        name.clear();
        results << r.EnumKey(root, i, name);
        names << name;
    }
    // "{B}" and "{b}" are one key, listed once with its first spelling. The 300-character name
    // reports unreadable at its own index instead of ending the walk, so the end comes at index 3.
    EXPECT_EQ(results, (QList<int>{0, 0, TypeLibRegistry::kUnreadable, TypeLibRegistry::kNoMoreItems}));
    EXPECT_EQ(names.mid(0, 2), (QStringList{"{B}", "{A}"}));
    EXPECT_EQ(r.QueryDefaultValue("TYPELIB\\{b}\\1.0\\0\\WIN32").value_or("none"), "b");
    // Blanks around the equals sign and the quotes around the value are not part of it.
    EXPECT_EQ(r.QueryDefaultValue("TypeLib\\{B}\\1.1\\0\\win32").value_or("none"), "quoted");
    // The key exists but has no default value, which is reported as no value rather than as an
    // empty string.
    EXPECT_FALSE(r.QueryDefaultValue("TypeLib\\{A}\\2.0").has_value());
    EXPECT_EQ(r.OpenKey("TypeLib\\{C}"), -1);
}

TEST_F(Catalogue, TheUtilityReadsTheRegisteredDefaultValues) {
    writeRegistry(QStringLiteral("[TypeLib\\%1\\1.0\\0\\win32]\n@=C:\\a.tlb\n").arg(G1));
    QString value;
    using vellumkit::VellumUtility;
    EXPECT_TRUE(VellumUtility::QueryRegistryValue(VellumUtility::HKEY_CLASSES_ROOT,
                                                  "TypeLib\\" + G1 + "\\1.0\\0\\win32", "", value));
    EXPECT_EQ(value, "C:\\a.tlb");
    // The GUID key is there only as a parent of the version, so the query fails although the path
    // can be opened.
    EXPECT_FALSE(VellumUtility::QueryRegistryValue(VellumUtility::HKEY_CLASSES_ROOT, "TypeLib\\" + G1, "", value));
}

}  // namespace
