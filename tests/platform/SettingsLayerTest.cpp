/*
 * Tests the settings layer from text conversion up to the files on disk. Conversions are run from
 * tables that pair a text with its value or with the error number it raises. The store tests write
 * through the store and then read the raw file, or write the file by hand and read it through the
 * store, so that both directions are covered. Failures are provoked by a file standing where a
 * folder is needed, by a second process holding a lock and by an exception inside a batch. A
 * TempHome has to exist before any path is asked for.
 */
#include "support/ErrorOf.h"
#include "PeerProcess.h"
#include "platform/settings/MachineConfig.h"
#include "platform/settings/SettingsBatch.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/SettingsText.h"
#include "platform/ui/Error.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform::settings;

namespace {

const QString kApp = QStringLiteral("Lumivarde 4.0");

// ASSERT_TRUE leaves only this helper, which therefore has to return void; the calling test goes
// on after a failed open. The content reaches the disk when f is destroyed on return.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened reads as empty, so a check for a missing text passes on it as well.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using lvtest::errorOf;

}  // namespace

TEST(SettingsText, TheNumberAtTheStartOfAText) {
    struct Case { const char* text; double number; std::int32_t rounded; int error; };
    // Reading stops at the first character that does not fit, and exponents are not read, so "1e3"
    // gives 1. A text without a leading number gives 0 and no error. The long form rounds halves
    // to the even neighbour: 2.5 gives 2 and -3.5 gives -4. A number beyond 32 bits raises 6.
    const Case cases[] = {
        {"12 messages", 12, 12, 0}, {"  -3.5x", -3.5, -4, 0}, {"2.5", 2.5, 2, 0}, {".5", 0.5, 0, 0},
        {"+7", 7, 7, 0},           {"abc", 0, 0, 0},        {"", 0, 0, 0},      {"1e3", 1, 1, 0},
        {"99999999999", 99999999999.0, 0, 6},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SettingsText::leadingNumber(c.text), c.number) << c.text;
        std::int32_t v = -99;
        EXPECT_EQ(errorOf([&] { v = SettingsText::leadingLong(c.text); }), c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(v, c.rounded) << c.text;
        }
    }
}

TEST(SettingsText, Conversions) {
    struct LongCase { const char* text; std::int32_t value; int error; };
    // Here the whole text must be a number, apart from blanks around it: "12abc" raises 13, where
    // leadingLong would give 12. Exponents count, so "1e3" is 1000, and halves again go to the
    // even neighbour, 2.5 to 2 and 3.5 to 4. The lowest value is written as a subtraction because
    // 2147483648 itself does not fit an int.
    const LongCase longs[] = {
        {"0", 0, 0}, {"-17", -17, 0}, {" 42 ", 42, 0}, {"2.5", 2, 0}, {"3.5", 4, 0}, {"-0.5", 0, 0},
        {"2147483647", 2147483647, 0}, {"-2147483648", -2147483647 - 1, 0}, {"2147483648", 0, 6},
        {"-2147483649", 0, 6}, {"1e3", 1000, 0}, {"", 0, 13}, {"abc", 0, 13}, {"12abc", 0, 13}, {"nan", 0, 13},
        {"inf", 0, 6}, {"1,5", 0, 13},
    };
    for (const auto& c : longs) {
        std::int32_t v = -99;
        EXPECT_EQ(errorOf([&] { v = SettingsText::toLong(c.text); }), c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    struct BoolCase { const char* text; bool value; int error; };
    // A number is true unless it is zero, so "-1" is true and "0.0" is false; an empty text is an
    // error, not false.
    const BoolCase bools[] = {
        {"True", true, 0}, {"false", false, 0}, {" TRUE ", true, 0}, {"0", false, 0}, {"1", true, 0},
        {"-1", true, 0}, {"0.0", false, 0}, {"yes", false, 13}, {"", false, 13},
    };
    for (const auto& c : bools) {
        // Starts as the opposite of the expected value, so a conversion that assigns nothing
        // cannot pass.
        bool v = !c.value;
        EXPECT_EQ(errorOf([&] { v = SettingsText::toBool(c.text); }), c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(SettingsText::fromBool(true), "True");
    EXPECT_EQ(SettingsText::fromLong(-5), "-5");
}

TEST(SettingsStore, NamesIgnoreCaseAndKeepTheirSpelling) {
    lvtest::TempHome home;
    SettingsStore::SaveSetting(kApp, "Settings", "ShowODBCMessage", "True");
    SettingsStore::SaveSetting(kApp, "settings", "ShowodbcMessage", "False");
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "SETTINGS", "showodbcmessage", "x"), "False");
    // The second save changed the value but not the names: the section and key keep the spelling
    // of the first save.
    const QByteArray file = readFile(SettingsStore::FileOf(kApp));
    EXPECT_TRUE(file.contains("[Settings]"));
    EXPECT_TRUE(file.contains("ShowODBCMessage=False"));
    EXPECT_FALSE(file.contains("ShowodbcMessage"));

    EXPECT_EQ(SettingsStore::GetSetting(kApp, "Settings", "Missing", "dflt"), "dflt");
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "NoSection", "Missing", "dflt"), "dflt");
    SettingsStore::SaveSetting(kApp, "Settings", "Empty", "");
    // A stored empty value counts as present, so the default is not used.
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "Settings", "Empty", "dflt"), "");
    // Keys holding separators and percent signs round-trip.
    for (const char* key : {"HTML/Tag", "a\\b", "50%", "%2F"}) {
        // "%2F" is the telling case: a key that already looks escaped must not come back as a
        // slash.
        SettingsStore::SaveSetting(kApp, "Syntax", key, QString("v ") + key);
        EXPECT_EQ(SettingsStore::GetSetting(kApp, "Syntax", key), QString("v ") + key) << key;
    }
    // Saving "HTML/Tag" must not leave an entry called "HTML" behind.
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "Syntax", "HTML"), "");
}

TEST(SettingsStore, HandEditedCommaValuesReadWhole) {
    lvtest::TempHome home;
    // Without quotes the value comes back joined from its parts, and the blank after the first
    // comma is lost: "a, b,c" gives "a,b,c". Quotes keep the blank.
    writeFile(SettingsStore::FileOf(kApp), "[Settings]\nLogLocation=a, b,c\nUserName=\"Doe, Jane\"\n");
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "Settings", "LogLocation"), "a,b,c");
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "Settings", "UserName"), "Doe, Jane");
}

TEST(SettingsStore, WriteFailuresRaise75) {
    lvtest::TempHome home;
    writeFile(home.path() + "/config", "a file where the folder should be");
    EXPECT_EQ(errorOf([] { SettingsStore::SaveSetting(kApp, "Settings", "A", "1"); }), 75);
    // The value whose write failed is not kept in memory either; the default comes back.
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "Settings", "A", "none"), "none");
    // A batch puts the write off, so the lambda has to include Commit for the failure to reach the
    // caller.
    EXPECT_EQ(errorOf([] {
                  SettingsBatch batch(kApp);
                  SettingsStore::SaveSetting(kApp, "Settings", "A", "1");
                  batch.Commit();
              }),
              75);
}

TEST(SettingsStore, ALockLeftByAKilledWriteGoesAtTheFirstUseAndALiveOneStays) {
    lvtest::TempHome home;
    writeFile(home.path() + "/peer.db", QByteArray());
    // Another run holds the lock beside its settings file as a settings write does; it dies
    // in the write, or it is still writing. Each file is looked at on its first use in a run.
    for (const bool killed : {true, false}) {
        // Each pass needs an application name of its own: with a shared name the second pass would
        // no longer be the file's first use, and the lock would not be looked at.
        const QString app = killed ? QStringLiteral("Killed run") : QStringLiteral("Live run");
        const QString lock = SettingsStore::FileOf(app) + ".lock";
        writeFile(SettingsStore::FileOf(app), "[Settings]\nA=1\n");
        lvtest::PeerProcess other(home.path() + "/peer.db");
        other.send("lockfile " + lock);
        // Waiting for the answer makes sure that the lock exists before the other process is
        // killed or the settings are read.
        ASSERT_EQ(other.answer().toStdString(), "ok 0");
        ASSERT_TRUE(QFileInfo::exists(lock));
        if (killed) other.kill();
        EXPECT_EQ(SettingsStore::GetSetting(app, "Settings", "A"), "1");
        EXPECT_EQ(QFileInfo::exists(lock), !killed) << app.toStdString();
    }
}

TEST(SettingsBatch, DefersTheWriteAndKeepsWhatWasSetOnFailure) {
    lvtest::TempHome home;
    const QString file = SettingsStore::FileOf(kApp);
    {
        SettingsBatch batch(kApp);
        SettingsStore::SaveSetting(kApp, "Settings", "A", "1");
        EXPECT_EQ(SettingsStore::GetSetting(kApp, "Settings", "A"), "1");  // seen inside the batch
        EXPECT_FALSE(readFile(file).contains("A=1"));
        batch.Commit();
    }
    EXPECT_TRUE(readFile(file).contains("A=1"));
    try {
        SettingsBatch batch(kApp);
        SettingsStore::SaveSetting(kApp, "Settings", "B", "2");
        // The exception skips Commit, so the batch is destroyed with B still pending; B must be
        // readable afterwards all the same.
        throw platform::Error(5, "test", "step failed");
    } catch (const platform::Error&) {
    }
    EXPECT_EQ(SettingsStore::GetSetting(kApp, "Settings", "B"), "2");
}

TEST(MachineConfig, ReadsTheRegistryPathIgnoringCase) {
    lvtest::TempHome home;
    // A failed query must leave the caller's variable as it was, which only a value set beforehand
    // can show.
    QString value = "unchanged";
    EXPECT_FALSE(MachineConfig::QueryValue("SOFTWARE\\Lumivarde\\Lumivarde\\2.0", "Name", value));
    EXPECT_EQ(value, "unchanged");
    // The first part of the path is the section; the rest of the path and the value name together
    // form the key.
    writeFile(home.path() + "/system/machine.ini", "[SOFTWARE]\nLumivarde\\Lumivarde\\2.0\\Name=Jane Doe\n");
    EXPECT_TRUE(MachineConfig::QueryValue("software\\LUMIVARDE\\lumivarde\\2.0", "NAME", value));
    EXPECT_EQ(value, "Jane Doe");
    EXPECT_FALSE(MachineConfig::QueryValue("SOFTWARE\\Lumivarde\\Lumivarde\\3.0", "Name", value));
    EXPECT_FALSE(MachineConfig::QueryValue("SOFTWARE\\Lumivarde\\Lumivarde\\2.0", "Company", value));
}
