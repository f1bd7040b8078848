/*
 * Checks how the application settings travel between a classApplicationSettings object and the
 * settings store under a temporary home folder. Most tests put texts straight into the store or
 * change members, call ReadSettings() or WriteSettings(), and compare members with stored texts.
 * One table of defaults serves for both sides, because members are printed in the same spelling
 * the store uses. Other tests cover the recent project list with its samples, the protected
 * firewall password, and what survives when the store cannot be read or written.
 */
#include "platform/protect/DataProtection.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/DateText.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "store/classApplicationSettings.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

using platform::settings::SettingsStore;

namespace {

const QString kApp = QStringLiteral("Lumivarde 4.0");

// The fallback "<missing>" tells a key that was never written from one that holds an empty text.
QString stored(const QString& key) { return SettingsStore::GetSetting(kApp, "Settings", key, "<missing>"); }
// Writes past the settings class, to lay out what a later ReadSettings() will find.
void store(const QString& key, const QString& value) { SettingsStore::SaveSetting(kApp, "Settings", key, value); }

QString settingsFile() { return SettingsStore::FileOf(kApp); }

// Every stored member of a settings object as "name=value", for comparing two objects.
QStringList describe(const classApplicationSettings& s) {
    // Spelled as in the store, so that one expected text can be held against both a member and its
    // stored value.
    const auto b = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    const auto n = [](std::int32_t v) { return QString::number(v); };
    // The restart test compares two objects through this list alone. A new stored member has to be
    // added here, or its loss would go unnoticed.
    QStringList out;
    for (int i = 1; i <= 20; ++i) out << QStringLiteral("File%1=%2").arg(i).arg(s.Files(i));
    out << "LastProject=" + s.objProjectFile->FullPath() << "UserName=" + s.sUsername
        << "HorSplitbarPos=" + n(s.lHorSplitbarPos) << "VerSplitbarPos=" + n(s.lVerSplitbarPos)
        << "ParamSplitbarPos=" + n(s.lParamSplitbarPos) << "WindowTop=" + n(s.lWindowTop)
        << "WindowLeft=" + n(s.lWindowLeft) << "WindowWidth=" + n(s.lWindowWidth)
        << "WindowHeight=" + n(s.lWindowHeight) << "SyntaxLeft=" + n(s.lSyntaxLeft) << "SyntaxTop=" + n(s.lSyntaxTop)
        << "WindowState=" + n(s.lWindowState) << "ShowSystemIdentifiers=" + b(s.bShowSystemIdentifiers)
        << "BreakAtTextCodeElements=" + b(s.bBreakAtTextCodeElements) << "LogLocation=" + s.sLogLocation
        << "EnableFileLogging=" + b(s.bEnableFileLogging) << "FilePrefix=" + s.sFilePrefix
        << "BackupAtStartup=" + b(s.bBackupAtStartup) << "ProjectIdentifierColumn=" + n(s.lProjectIdentifierColumn)
        << "BackupAtExit=" + b(s.bBackupAtExit) << "HighlightError=" + s.objHighlightError->GetAll()
        << "HighlightWarning=" + s.objHighlightWarning->GetAll()
        << "HighlightBreakTag=" + s.objHighlightBreakTag->GetAll()
        << "HighlightBreakText=" + s.objHighlightBreakText->GetAll()
        << "HighlightCalledFromText=" + s.objHighlightCalledFromText->GetAll()
        << "ShowDeleteButton=" + b(s.bShowDeleteButton) << "UnlockWithAnyKey=" + b(s.bUnlockWithAnyKey)
        << "SelectCodeTab=" + b(s.bSelectCodeTab) << "DeleteMessageLog=" + b(s.bDeleteMessageLog)
        << "NumMessageMax=" + n(s.lNumMessageMax) << "MaxNodesInPubTree=" + n(s.lMaxNodesInPubTree)
        << "ContinuousPubTreeUpdate=" + b(s.bContinuousPubTreeUpdate) << "NumberOfLogs=" + n(s.lNumberOfLogs)
        << "ShowDebugPaneOnStart=" + b(s.bShowDebugPaneOnStart) << "ShowFTPMessages=" + b(s.bShowFTPMessages)
        << "ExternalPublisherEnabled=" + b(s.bExternalPublisherEnabled)
        << "ShowDelimitersInSetup=" + b(s.bShowDelimitersInSetup) << "OpenLastProject=" + b(s.bOpenLastProject)
        << "ShowConvertMessage=" + b(s.bShowConvertMessage) << "ShowODBCMessage=" + b(s.bShowODBCMessage)
        << "CheckLinks=" + b(s.bCheckLinks) << "ShowMessageBoxAfterPublication=" + b(s.bShowMessageBoxAfterPublication)
        << "BreakOnXMLErrors=" + b(s.bBreakOnXMLErrors) << "RunAnimation=" + b(s.bRunAnimation)
        << "UpdateCode=" + n(s.eUpdateCode) << "FTPFirewallHost=" + s.sFTPFirewallHost
        << "FTPFirewallPort=" + n(s.lFTPFirewallPort) << "FTPFirewallType=" + n(s.lFTPFirewallType)
        << "FTPFirewallUsername=" + s.sFTPFirewallUsername << "FTPFirewallPassword=" + s.sFTPFirewallPassword
        << "CheckForUpdate=" + b(s.bCheckForUpdate) << "StartupCount=" + n(s.lStartupCount)
        << "LastVersionCheck=" + s.sLastVersionCheck << "LastNewsId=" + s.sLastNewsId
        << "ShowXMLWarning=" + b(s.bShowXMLWarning) << "Soundfile=" + s.objSoundFile->FullPath()
        << "IgnoreWarnings=" + b(s.bIgnoreWarnings);
    return out;
}

// The value of one entry of describe().
QString member(const classApplicationSettings& s, const QString& name) {
    // The equals sign belongs to the comparison: without it "File1" would also match the lines of
    // File10 to File19.
    for (const QString& line : describe(s))
        if (line.startsWith(name + "=")) return line.mid(name.size() + 1);
    // Equals no expected value, so a misspelled name fails its test.
    return "<no such member>";
}

// Returns the error number, or 0 when the call goes through. Only platform::Error is caught; any
// other exception leaves the function and fails the test.
int expectError(const std::function<void()>& f, QString* source = nullptr, QString* description = nullptr) {
    try {
        f();
    } catch (const platform::Error& e) {
        if (source) *source = e.source();
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

class ApplicationSettings : public ::testing::Test {
protected:
    // googletest builds a new fixture for every test, so each one has a home of its own and sees
    // nothing another has stored.
    lvtest::TempHome home;
};

// The key-missing column of every stored member, and what the first write stores.
const std::pair<const char*, const char*> kDefaults[] = {
    {"HorSplitbarPos", "9540"}, {"VerSplitbarPos", "3540"}, {"ParamSplitbarPos", "1905"}, {"WindowTop", "0"},
    {"WindowLeft", "0"}, {"WindowWidth", "9615"}, {"WindowHeight", "6780"}, {"SyntaxLeft", "300"},
    {"SyntaxTop", "300"}, {"WindowState", "0"}, {"ShowSystemIdentifiers", "False"},
    {"BreakAtTextCodeElements", "True"}, {"LogLocation", ""}, {"EnableFileLogging", "False"}, {"FilePrefix", "log"},
    {"BackupAtStartup", "True"}, {"ProjectIdentifierColumn", "0"}, {"BackupAtExit", "False"},
    {"HighlightError", "0;0;0; 255"}, {"HighlightWarning", "0;0;0; 16776960"}, {"HighlightBreakTag", "0;0;0; 65535"},
    {"HighlightBreakText", "0;0;0; 16776960"}, {"HighlightCalledFromText", "0;0;0; 65280"},
    {"ShowDeleteButton", "False"}, {"UnlockWithAnyKey", "True"}, {"SelectCodeTab", "False"},
    {"DeleteMessageLog", "True"}, {"NumMessageMax", "3000"}, {"MaxNodesInPubTree", "3000"},
    {"ContinuousPubTreeUpdate", "True"}, {"NumberOfLogs", "4"}, {"ShowDebugPaneOnStart", "True"},
    {"ShowFTPMessages", "True"}, {"ExternalPublisherEnabled", "False"}, {"ShowDelimitersInSetup", "False"},
    {"OpenLastProject", "False"}, {"ShowConvertMessage", "True"}, {"ShowODBCMessage", "True"}, {"CheckLinks", "True"},
    {"ShowMessageBoxAfterPublication", "False"}, {"BreakOnXMLErrors", "True"}, {"RunAnimation", "True"},
    {"UpdateCode", "1"}, {"FTPFirewallHost", ""}, {"FTPFirewallPort", "0"}, {"FTPFirewallType", "0"},
    {"FTPFirewallUsername", ""}, {"FTPFirewallPassword", ""}, {"CheckForUpdate", "True"}, {"StartupCount", "1"},
    {"LastVersionCheck", "4.0.0"}, {"LastNewsId", ""}, {"ShowXMLWarning", "True"}, {"Soundfile", ""},
    {"IgnoreWarnings", "False"}, {"LastProject", ""}, {"UserName", "<your name>"},
};

}  // namespace

TEST_F(ApplicationSettings, CreationValuesBeforeAnyRead) {
    // Only constructed, not read: the numbers are still 0 where the defaults would be 6780 and
    // 9540, so the defaults come in with ReadSettings(). A few switches are already on at this
    // stage.
    classApplicationSettings s;
    EXPECT_EQ(s.lWindowHeight, 0);
    EXPECT_EQ(s.lHorSplitbarPos, 0);
    EXPECT_FALSE(s.bCheckLinks);
    EXPECT_TRUE(s.bShowXMLWarning);
    EXPECT_TRUE(s.bSearchTemplates && s.bSearchFolders && s.bSearchDatabases);
    EXPECT_FALSE(s.bSearchAllObjects || s.bSearchTables);
    EXPECT_EQ(s.objHighlightError->GetAll(), "0;0;0; 0");
    EXPECT_EQ(s.Files(1), "");
    // The local date and time followed directly by the process id.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(s.sSessionId.endsWith(pid)) << s.sSessionId.toStdString();
    // Only the date is compared, since the clock may have moved on by a second since the object
    // was made.
    const QString date = platform::DateText::GeneralDateText(QDateTime::currentDateTime()).section(' ', 0, 0);
    EXPECT_TRUE(s.sSessionId.startsWith(date)) << s.sSessionId.toStdString();
}

namespace {
// A program folder that ships two of the samples the settings name.
void shipTwoSamples(lvtest::TempHome& home) {
    // An ASSERT that fails in here leaves only this function; the test that called it runs on.
    const QString program = home.useProgramFolder();
    QDir().mkpath(program + "/Samples");
    for (const char* name : {"/Samples/HelloWorld.lmd", "/Samples/Products.lmd"}) {
        QFile shipped(program + name);
        ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
        shipped.write("project");
    }
}
}  // namespace

TEST_F(ApplicationSettings, EmptyStoreGivesTheDefaultsAndTheFirstWriteStoresThem) {
    shipTwoSamples(home);
    classApplicationSettings s;
    s.ReadSettings();
    // With nothing stored the members must already hold the defaults, before any write.
    for (const auto& [key, value] : kDefaults) EXPECT_EQ(member(s, key), value) << key;
    // The sample slots receive writable copies of the samples that are shipped (HelloWorld in
    // slot 2, Products in slot 3); the slots of samples not shipped stay empty, as do 8 to 20.
    const QString data = platform::Paths::UserDataFolder();
    // Each sample has a slot of its own and does not move up when others are absent: slot 1 stays
    // empty although slots 2 and 3 are filled.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(s.Files(i), i == 2 ? data + "/Samples/HelloWorld.lmd" : i == 3 ? data + "/Samples/Products.lmd" : "") << i;
    EXPECT_TRUE(QFileInfo(s.Files(2)).isFile());
    EXPECT_FALSE(s.FileHistoryHasLMV());

    s.WriteSettings();
    // The firewall password is left out, as its stored text need not be the text of the member.
    for (const auto& [key, value] : kDefaults)
        if (QString(key) != "FTPFirewallPassword") {
            EXPECT_EQ(stored(key), value) << key;
        }
    // Written with the first save, so that the samples are offered only once.
    EXPECT_EQ(stored("SampleProjectsAdded"), "True");
    EXPECT_EQ(stored("File3"), data + "/Samples/Products.lmd");
    // An empty slot is stored as an empty text, not left out.
    EXPECT_EQ(stored("File20"), "");
}

TEST_F(ApplicationSettings, ShippedSampleProjectsAreCopiedToTheUserFolder) {
    const QString program = home.useProgramFolder();
    QDir().mkpath(program + "/Samples");
    QFile shipped(program + "/Samples/HelloWorld.lmd");
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("project");
    // Closed before the settings are read, so that the bytes are on disk when the sample is
    // copied.
    shipped.close();
    // A copy that kept the permissions of its source would be read-only as well, and the user
    // could not save the project. The copy therefore has to be made writable.
    shipped.setPermissions(QFileDevice::ReadOwner);
    classApplicationSettings s;
    s.ReadSettings();
    const vellumkit::VellumFileName copy(s.Files(2));
    EXPECT_TRUE(copy.Exists());
    EXPECT_TRUE(copy.CanWrite());
    EXPECT_EQ(copy.ReadAll(), "project");
}

TEST_F(ApplicationSettings, UserNameFallsBackToTheMachineWideName) {
    struct Case { const char* machineFile; const char* expected; };
    // Section and key are found in any letter case. A name that is present but empty is taken as
    // it is; the placeholder steps in only when the key, the file or any readable content is
    // absent.
    const Case cases[] = {
        {nullptr, "<your name>"},
        {"[SOFTWARE]\nLumivarde\\Lumivarde\\2.0\\Name=Jane Doe\n", "Jane Doe"},
        {"[software]\nlumivarde\\LUMIVARDE\\2.0\\name=Ann\n", "Ann"},
        {"[SOFTWARE]\nLumivarde\\Lumivarde\\2.0\\Name=\n", ""},
        {"[SOFTWARE]\nLumivarde\\Lumivarde\\2.0\\Company=Acme\n", "<your name>"},
        {"\x01\x02 not an ini file \xff", "<your name>"},
    };
    for (const auto& c : cases) {
        QDir(home.path()).mkpath("system");
        QFile file(home.path() + "/system/machine.ini");
        // Takes away the file of the case before, which the case without a file depends on.
        file.remove();
        if (c.machineFile) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.machineFile);
            file.close();
        }
        classApplicationSettings s;
        s.ReadSettings();
        EXPECT_EQ(s.sUsername, c.expected) << (c.machineFile ? c.machineFile : "no file");
    }
    // A name in the user's own store is used as it stands.
    store("UserName", "Stored Name");
    classApplicationSettings s;
    s.ReadSettings();
    EXPECT_EQ(s.sUsername, "Stored Name");
}

TEST_F(ApplicationSettings, StoredTextsConvertAndWindowValuesAreClamped) {
    struct Case { const char* key; const char* text; const char* expected; };
    // The limits differ by key: a width of 0 is kept and only a negative one becomes 9600, while a
    // height of 0 already becomes 7200. Neither number is the default for an absent key. Halves
    // round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Any number but 0 counts as
    // True. In a highlight text a flag of 1 comes back as -1, and a colour that is not negative
    // gets a leading blank. An empty prefix stays empty and does not fall back to "log".
    const Case cases[] = {
        {"WindowWidth", "-5", "9600"},   {"WindowWidth", "0", "0"},       {"WindowHeight", "0", "7200"},
        {"WindowHeight", "-1", "7200"},  {"WindowHeight", "1", "1"},      {"WindowTop", "-300", "0"},
        {"WindowLeft", "-1", "0"},       {"WindowLeft", "250", "250"},    {"HorSplitbarPos", " 12 ", "12"},
        {"NumberOfLogs", "2.5", "2"},    {"NumberOfLogs", "3.5", "4"},    {"NumberOfLogs", "-2.5", "-2"},
        {"StartupCount", "2147483647", "2147483647"}, {"FTPFirewallPort", "-2147483648", "-2147483648"},
        {"CheckLinks", "false", "False"}, {"CheckLinks", "TRUE", "True"}, {"CheckLinks", "0", "False"},
        {"CheckLinks", "1", "True"},     {"CheckLinks", "-1", "True"},    {"ShowODBCMessage", "False", "False"},
        {"ShowodbcMessage", "False", "False"}, {"breakonxmlerrors", "False", "False"},
        {"HighlightError", "1;0;0;255", "-1;0;0; 255"}, {"HighlightError", "0;0;0;-1", "0;0;0;-1"},
        {"UpdateCode", "2", "2"},        {"LogLocation", "a,b", "a,b"},   {"FilePrefix", "", ""},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty store, so that the value of the case before cannot show
        // through.
        QFile::remove(settingsFile());
        store(c.key, c.text);
        classApplicationSettings s;
        ASSERT_NO_THROW(s.ReadSettings()) << c.key << " " << c.text;
        // Some cases spell the key in another letter case to show that the store ignores it.
        // member() does not, so the name is first brought to the spelling of the defaults table.
        QString name = c.key;
        for (const auto& [key, value] : kDefaults)
            if (name.compare(key, Qt::CaseInsensitive) == 0) name = key;
        EXPECT_EQ(member(s, name), c.expected) << c.key << " = " << c.text;
    }
}

TEST_F(ApplicationSettings, UnreadableValueFailsWith64001AndKeepsTheRestAtDefaults) {
    // WindowHeight (stored 5000) comes after WindowTop; IgnoreWarnings (stored True) is read last.
    struct Case { const char* key; const char* text; const char* descriptionHas; std::int32_t height; };
    // The height shows how far reading got. A fault in WindowTop or SampleProjectsAdded comes
    // before WindowHeight is read, so the default 6780 stands; the other three come after it, so
    // the stored 5000 does. A number too large for 32 bits is told apart from a text that is no
    // number.
    const Case cases[] = {
        {"WindowTop", "abc", "Type mismatch", 6780},
        {"SampleProjectsAdded", "x", "Type mismatch", 6780},
        {"HighlightWarning", "0;0", "Type mismatch", 5000},
        {"CheckLinks", "maybe", "Type mismatch", 5000},
        {"StartupCount", "99999999999", "Overflow", 5000},
    };
    for (const auto& c : cases) {
        QFile::remove(settingsFile());
        store("HorSplitbarPos", "1234");
        store("WindowHeight", "5000");
        store("IgnoreWarnings", "True");
        store("LastProject", "/p/last.lmd");
        store("UserName", "Jane");
        // Written last, so the bad text is what the key holds.
        store(c.key, c.text);
        classApplicationSettings s;
        QString source, description;
        // The call throws, but the object must be fit for use afterwards, as the checks below go
        // on with it.
        EXPECT_EQ(expectError([&] { s.ReadSettings(); }, &source, &description), 64001) << c.key;
        EXPECT_EQ(source, "classApplicationSettings.ReadSettings");
        EXPECT_TRUE(description.contains(c.descriptionHas)) << description.toStdString();
        // Members read before the failure keep what was read; the others take their defaults, never zeros.
        EXPECT_EQ(s.lWindowHeight, c.height) << c.key;
        EXPECT_FALSE(s.bIgnoreWarnings) << c.key;
        EXPECT_EQ(s.lNumberOfLogs, 4) << c.key;
        // Holds for the case that breaks this very key too: a highlight text with too few parts
        // leaves no half-read value behind.
        EXPECT_EQ(s.objHighlightWarning->GetAll(), "0;0;0; 16776960") << c.key;
        // The sample flag is read even before the first splitbar position, so in that case alone
        // the stored 1234 is not reached.
        EXPECT_EQ(s.lHorSplitbarPos, QString(c.key) == "SampleProjectsAdded" ? 9540 : 1234) << c.key;
        // Whatever failed, the last project and the user name survive the next write.
        EXPECT_EQ(s.objProjectFile->FullPath(), "/p/last.lmd") << c.key;
        EXPECT_EQ(s.sUsername, "Jane") << c.key;
        // Writing after a failed read replaces the bad text with a valid value. It also stores the
        // defaults of members that were not reached: a stored height of 5000 becomes 6780 in the
        // first two cases.
        s.WriteSettings();
        EXPECT_EQ(stored("LastProject"), "/p/last.lmd");
        EXPECT_EQ(stored("UserName"), "Jane");
        EXPECT_EQ(stored("NumberOfLogs"), "4");
        EXPECT_EQ(stored("WindowHeight"), QString::number(c.height));
    }
}

TEST_F(ApplicationSettings, CorruptFilesNeverCrash) {
    // The first array is given its size because it begins with a NUL byte, at which a length taken
    // from the literal would stop. The last consists of lead bytes of two-byte UTF-8 sequences
    // that are never completed.
    const QByteArray garbage[] = {
        QByteArray("\x00\xff\xfe[[[]]]=\n==\n[Settings\nFile1=\n", 32),
        QByteArray("[Settings]\nWindowTop\nFile1=/a/b.lmd\n=5\n%%%=\n"),
        QByteArray(4096, '\xC3'),
    };
    for (const QByteArray& content : garbage) {
        // Nothing has been saved yet, so the folder of the settings file may not exist.
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        classApplicationSettings s;
        // Both outcomes are allowed: the file may be read as far as it makes sense, or the read
        // may fail, but then with 64001 and no other error.
        try {
            s.ReadSettings();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 64001);
        }
        // Whatever was read, the object must be able to write a new file over the damaged one.
        EXPECT_NO_THROW(s.WriteSettings());
    }
}

TEST_F(ApplicationSettings, EveryMemberSurvivesARestart) {
    classApplicationSettings s;
    s.ReadSettings();
    // Runs on through the numbers and the texts, so no two of them are alike: the numbers become
    // 100 to 116 and the texts carry 17 to 23. Two members stored under each other's keys would
    // show up.
    int n = 0;
    for (int i = 1; i <= 20; ++i) s.setFiles(i, QStringLiteral("/p/project %1.lmd").arg(i));
    s.objProjectFile->setPath("/p/last.lmd");
    s.objSoundFile->setPath("/s/done.wav");
    s.sUsername = "Ann";
    for (std::int32_t* v : {&s.lHorSplitbarPos, &s.lVerSplitbarPos, &s.lParamSplitbarPos, &s.lWindowTop,
                            &s.lWindowLeft, &s.lWindowWidth, &s.lWindowHeight, &s.lSyntaxLeft, &s.lSyntaxTop,
                            &s.lWindowState, &s.lProjectIdentifierColumn, &s.lNumMessageMax, &s.lMaxNodesInPubTree,
                            &s.lNumberOfLogs, &s.lFTPFirewallPort, &s.lFTPFirewallType, &s.lStartupCount})
        *v = 100 + n++;
    // Each switch is turned away from the value just read. One that is not stored would come back
    // with its default and differ.
    for (bool* v : {&s.bShowSystemIdentifiers, &s.bBreakAtTextCodeElements, &s.bEnableFileLogging, &s.bBackupAtStartup,
                    &s.bBackupAtExit, &s.bShowDeleteButton, &s.bUnlockWithAnyKey, &s.bSelectCodeTab,
                    &s.bDeleteMessageLog, &s.bContinuousPubTreeUpdate, &s.bShowDebugPaneOnStart, &s.bShowFTPMessages,
                    &s.bExternalPublisherEnabled, &s.bShowDelimitersInSetup, &s.bOpenLastProject,
                    &s.bShowConvertMessage, &s.bShowODBCMessage, &s.bCheckLinks, &s.bShowMessageBoxAfterPublication,
                    &s.bBreakOnXMLErrors, &s.bRunAnimation, &s.bCheckForUpdate, &s.bShowXMLWarning, &s.bIgnoreWarnings})
        *v = !*v;
    // Holds a letter outside ASCII and the characters that have a meaning in a settings file, such
    // as the semicolon, equals sign and backslash, so faulty quoting would damage the text.
    for (QString* v : {&s.sLogLocation, &s.sFilePrefix, &s.sFTPFirewallHost, &s.sFTPFirewallUsername,
                       &s.sFTPFirewallPassword, &s.sLastVersionCheck, &s.sLastNewsId})
        *v = QStringLiteral("text %1 é, ; = \\ /").arg(n++);
    int color = 1;
    for (const auto& f : {s.objHighlightError, s.objHighlightWarning, s.objHighlightBreakTag, s.objHighlightBreakText,
                          s.objHighlightCalledFromText}) {
        // Bold alternates and the colours run from 1000 to 5000, so that mixed-up highlights would
        // be noticed.
        f->setBold(color % 2);
        f->setItalic(true);
        f->setColor(color++ * 1000);
    }
    s.eUpdateCode = classApplicationSettings::UpdateNever;
    s.WriteSettings();

    // A new object has only the store to go by, as after a restart of the program.
    classApplicationSettings again;
    again.ReadSettings();
    EXPECT_EQ(describe(again), describe(s));
}

TEST_F(ApplicationSettings, RecentListEntries) {
    classApplicationSettings s;
    for (int i = 1; i <= 4; ++i) s.setFiles(i, QStringLiteral("/p/%1.lmd").arg(i));
    s.setFiles(5, "/p/Five.lmd");
    // Slots run from 1 to 20. Setting one outside that range does nothing, and reading one gives
    // an empty text.
    s.setFiles(0, "/p/zero.lmd");
    s.setFiles(21, "/p/late.lmd");
    EXPECT_EQ(s.Files(0), "");
    EXPECT_EQ(s.Files(21), "");

    // A value no slot has, to show that the position is written only when the file is found.
    std::int32_t pos = -7;
    EXPECT_TRUE(s.FileIsPresent("", pos));
    EXPECT_EQ(pos, 6);  // the first empty slot
    // Paths are compared without regard to letter case.
    EXPECT_TRUE(s.FileIsPresent("/P/FIVE.LMD", pos));
    EXPECT_EQ(pos, 5);
    pos = -7;
    EXPECT_FALSE(s.FileIsPresent("/p/none.lmd", pos));
    EXPECT_EQ(pos, -7);

    // The entry goes to the front in its new spelling, and slots 1 to 4 each move down by one into
    // the gap it left.
    s.AddFile("/p/five.lmd");  // present in slot 5 with other case: moved, not doubled
    const QStringList expected = {"/p/five.lmd", "/p/1.lmd", "/p/2.lmd", "/p/3.lmd", "/p/4.lmd", ""};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.Files(i), expected[i - 1]) << i;

    s.RemoveFile("/p/none.lmd");
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.Files(i), expected[i - 1]) << i;
    // Removing slot 3 closes the gap: slots 4 and 5 move up by one, and slot 5 falls empty.
    s.RemoveFile("/p/2.LMD");
    EXPECT_EQ(s.Files(3), "/p/3.lmd");
    EXPECT_EQ(s.Files(4), "/p/4.lmd");
    EXPECT_EQ(s.Files(5), "");

    for (int i = 1; i <= 20; ++i) s.setFiles(i, QStringLiteral("/full/%1.lmd").arg(i));
    // With all 20 slots in use, a new file pushes out the last one.
    s.AddFile("/full/new.lmd");
    EXPECT_EQ(s.Files(1), "/full/new.lmd");
    EXPECT_EQ(s.Files(2), "/full/1.lmd");
    EXPECT_EQ(s.Files(20), "/full/19.lmd");
    EXPECT_FALSE(s.FileIsPresent("/full/20.lmd", pos));
    // Neither operation writes to the store.
    EXPECT_EQ(stored("File1"), "<missing>");
}

TEST_F(ApplicationSettings, RecentEntriesOfOtherFormatsAreDropped) {
    // Marks the samples as already given out, so that none can fill the slots this test expects to
    // be empty.
    store("SampleProjectsAdded", "True");
    store("File1", "/p/old.lmv");
    store("File2", "/p/upper.LMD");
    store("File3", "C:\\Sites\\site.lmd");
    store("File4", "/p/notes.txt");
    store("File5", "/p/good.lmd");
    classApplicationSettings s;
    s.ReadSettings();
    // Raised by the .lmv entry, even though that entry itself is dropped from the list.
    EXPECT_TRUE(s.FileHistoryHasLMV());
    EXPECT_EQ(s.Files(1), "");
    // The ending has to be .lmd in small letters; the same ending in capitals is dropped like a
    // foreign format.
    EXPECT_EQ(s.Files(2), "");
    // Backslashes are turned into slashes, so a path from Windows stays usable.
    EXPECT_EQ(s.Files(3), "C:/Sites/site.lmd");
    EXPECT_EQ(s.Files(4), "");
    EXPECT_EQ(s.Files(5), "/p/good.lmd");
    // Dropping takes place in memory; the stored entries are emptied only by this write.
    s.WriteSettings();
    EXPECT_EQ(stored("File1"), "");
    EXPECT_EQ(stored("File2"), "");

    store("File2", "/p/upper.LMD");
    classApplicationSettings upper;
    // Without the .lmv entry only the capital .LMD is left, and that must not raise the flag.
    store("File1", "");
    upper.ReadSettings();
    EXPECT_FALSE(upper.FileHistoryHasLMV());
}

TEST_F(ApplicationSettings, SampleProjectsAreAddedOnceAndOnlyToEmptySlots) {
    shipTwoSamples(home);
    // Fills all the slots that samples could take.
    for (int i = 1; i <= 7; ++i) store(QStringLiteral("File%1").arg(i), QStringLiteral("/mine/%1.lmd").arg(i));
    classApplicationSettings s;
    s.ReadSettings();
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(s.Files(i), QStringLiteral("/mine/%1.lmd").arg(i));
    s.WriteSettings();
    // The flag is set although no sample found room; otherwise they would turn up as soon as a
    // slot fell empty.
    EXPECT_EQ(stored("SampleProjectsAdded"), "True");

    // Later, with the list emptied, no samples come back.
    for (int i = 1; i <= 7; ++i) store(QStringLiteral("File%1").arg(i), "");
    classApplicationSettings later;
    later.ReadSettings();
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(later.Files(i), "") << i;

    // A partly filled list gets samples in its empty slots only.
    QFile::remove(settingsFile());
    // Deleting the file has removed the flag as well, so samples are offered again. Slot 3, where
    // Products would go, is taken, and that sample is not moved on to slot 4.
    store("File3", "/mine/three.lmd");
    classApplicationSettings partly;
    partly.ReadSettings();
    EXPECT_EQ(partly.Files(3), "/mine/three.lmd");
    EXPECT_TRUE(partly.Files(2).endsWith("/Samples/HelloWorld.lmd"));
    EXPECT_EQ(partly.Files(1), "");  // not shipped
    EXPECT_EQ(partly.Files(4), "");
}

TEST_F(ApplicationSettings, FirewallPasswordIsStoredProtected) {
    classApplicationSettings s;
    s.ReadSettings();
    s.sFTPFirewallPassword = "s3cret pass";
    s.WriteSettings();
    const QString text = stored("FTPFirewallPassword");
    // The prefix marks the protected form; a stored text without it is read as a plain password,
    // as shown further down.
    EXPECT_TRUE(text.startsWith("LVP1:")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cret"));
    // Looks at the raw file as well, since the password must not stand under any other key either.
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cret"));
    file.close();

    classApplicationSettings again;
    again.ReadSettings();
    EXPECT_EQ(again.sFTPFirewallPassword, "s3cret pass");

    // A password found in plain text reads unchanged and is written back protected.
    store("FTPFirewallPassword", "plain old");
    // Such a value comes from a store where the password was not yet protected. It has to keep
    // working, and the next write converts it.
    classApplicationSettings plain;
    plain.ReadSettings();
    EXPECT_EQ(plain.sFTPFirewallPassword, "plain old");
    plain.WriteSettings();
    EXPECT_TRUE(stored("FTPFirewallPassword").startsWith("LVP1:"));

    // Without the key that protected it, the password reads as empty and reading goes on.
    ASSERT_TRUE(QFile::remove(platform::protect::DataProtection::KeyFile()));
    // The default is True, so a False below can only have come from the store. A lost key
    // therefore costs the password alone, not the other settings.
    store("CheckLinks", "False");
    classApplicationSettings lost;
    EXPECT_NO_THROW(lost.ReadSettings());
    EXPECT_EQ(lost.sFTPFirewallPassword, "");
    EXPECT_FALSE(lost.bCheckLinks);
}

TEST_F(ApplicationSettings, LastFileDialogDirIsForgottenWhenTheFolderGoes) {
    const QString folder = home.path() + "/pictures";
    QDir().mkpath(folder);
    classApplicationSettings s;
    s.ReadSettings();
    s.setLastFileDialogDir(folder);
    // The setter writes to the store at once, without a call of WriteSettings().
    EXPECT_EQ(stored("LastFileDialogDir"), folder);
    EXPECT_EQ(s.LastFileDialogDir(), folder);
    QDir(folder).removeRecursively();
    // The getter checks that the folder still exists and forgets it if not. Making the folder
    // again does not bring it back, as the last check shows.
    EXPECT_EQ(s.LastFileDialogDir(), "");
    QDir().mkpath(folder);
    EXPECT_EQ(s.LastFileDialogDir(), "");
}

TEST_F(ApplicationSettings, UnwritableStoreFailsWith64000AndStaysUsable) {
    // Both refuse root too: a folder in the path is a regular file, or the file is a folder.
    const auto blockWithFile = [&] {
        // An empty file takes the name of the folder the settings belong in, so that folder cannot
        // be made.
        QFile blocker(home.path() + "/config");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    };
    // Turns the path of the settings file itself into a folder, which cannot be opened for
    // writing.
    const auto blockWithFolder = [&] { QDir().mkpath(settingsFile()); };
    // The two lambdas have different types, so each is wrapped in a std::function to share one
    // list.
    for (const auto& block : {std::function<void()>(blockWithFile), std::function<void()>(blockWithFolder)}) {
        // The case before left either a folder or a file under this name, so both kinds are
        // removed.
        QDir(home.path() + "/config").removeRecursively();
        QFile::remove(home.path() + "/config");
        block();
        classApplicationSettings s;
        // A store that cannot be reached reads like an empty one: no error, just the defaults.
        EXPECT_NO_THROW(s.ReadSettings());
        EXPECT_EQ(s.lWindowHeight, 6780);
        QString source, description;
        EXPECT_EQ(expectError([&] { s.WriteSettings(); }, &source, &description), 64000);
        EXPECT_EQ(source, "classApplicationSettings.WriteSettings");
        EXPECT_TRUE(description.contains("Path/File access error")) << description.toStdString();
        // This setter writes directly, so it fails with the same number as a full save.
        EXPECT_EQ(expectError([&] { s.setLastFileDialogDir(home.path()); }), 64000);
        // The recent list lives in memory and goes on working when nothing can be saved.
        s.AddFile("/p/a.lmd");
        EXPECT_EQ(s.Files(1), "/p/a.lmd");
    }
}

TEST_F(ApplicationSettings, ADroppedMemberObjectIsAnErrorNotACrash) {
    classApplicationSettings s;
    // The member objects are held by pointers that calling code can empty. Reading and writing
    // must answer that with their own error numbers, and the plain members still get their
    // defaults.
    s.objProjectFile.reset();
    EXPECT_EQ(expectError([&] { s.ReadSettings(); }), 64001);
    EXPECT_EQ(s.lWindowHeight, 6780);
    EXPECT_EQ(expectError([&] { s.WriteSettings(); }), 64000);
    // Puts a project file object back, so that the next failure can come only from the highlight
    // that is dropped after it.
    s.objProjectFile = std::make_shared<vellumkit::VellumFileName>("/p/other.lmd");
    s.objHighlightError.reset();
    EXPECT_EQ(expectError([&] { s.WriteSettings(); }), 64000);
}
