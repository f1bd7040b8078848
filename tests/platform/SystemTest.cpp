/*
 * Covers the small system services: dates as text, decoding of bytes, folder paths, help pages,
 * opening of addresses and sound. Most checks compare a result with a fixed text. Where a call
 * would reach the desktop, the help test installs an opener that records the address instead, and
 * it removes that opener before the recording list is read and goes out of scope. The sound test
 * builds its own wave file and measures only how long the calls take.
 */
#include "platform/system/AnsiText.h"
#include "platform/system/DateText.h"
#include "platform/system/Help.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "platform/system/Sound.h"
#include "support/TempHome.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace platform;

TEST(DateText, GeneralFormUnderRegionalSettings) {
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(DateText::GeneralDateText(QDateTime(QDate(2000, 12, 14), QTime(23, 31, 5)), german),
              "14.12.2000 23:31:05");
    // A time of exactly midnight is left out, so only the date remains.
    EXPECT_EQ(DateText::GeneralDateText(QDateTime(QDate(2000, 12, 14), QTime(0, 0)), german), "14.12.2000");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Only the start is compared, because the text after the time, and the blank before it, depend
    // on the locale data.
    const QString text = DateText::GeneralDateText(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), us);
    EXPECT_TRUE(text.startsWith("2/3/2001 4:05:06")) << text.toStdString();
}

TEST(AnsiText, Utf8WhenValidElseWindows1252) {
    EXPECT_EQ(AnsiText::Decode("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"), QString::fromUtf8("été"));
    // These bytes are not valid UTF-8, so they are read as Windows-1252, where 0x80 is the euro
    // sign, 0x9F is Ÿ and 0xE9 is é.
    EXPECT_EQ(AnsiText::Decode("\x80 \x9F \xE9"), QString::fromUtf8("€ Ÿ é"));
    EXPECT_EQ(AnsiText::Decode(""), "");
}

TEST(Paths, TestHomeHoldsEverythingWritable) {
    lvtest::TempHome home;
    EXPECT_EQ(Paths::UserConfigFolder(), home.path() + "/config/Lumivarde");
    EXPECT_EQ(Paths::UserDataFolder(), home.path() + "/data/Lumivarde");
    EXPECT_EQ(Paths::UserStateFolder(), home.path() + "/state/Lumivarde");
    EXPECT_EQ(Paths::MachineConfigFile(), home.path() + "/system/machine.ini");
    const QString program = home.useProgramFolder();
    EXPECT_EQ(Paths::ProgramFolder(), program);
    EXPECT_EQ(Paths::UserCopyOf("Samples/None.lmd"), Paths::UserDataFolder() + "/Samples/None.lmd");
    // Asking for the path of the user's copy did not create a file there.
    EXPECT_FALSE(QFile::exists(Paths::UserDataFolder() + "/Samples/None.lmd"));
}

TEST(Help, KeywordsIndexAndUnsafePages) {
    lvtest::TempHome home;
    const QString set = home.path() + "/help/htmlhelp2";
    QDir().mkpath(set);
    for (const char* page : {"/index.html", "/tags.html"}) {
        QFile f(set + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile keys(set + "/keywords.tsv");
    ASSERT_TRUE(keys.open(QIODevice::WriteOnly));
    keys.write("ForEachRecord\ttags.html#loop\nEvil\t/etc/passwd\n");
    // Closing writes out the buffered lines; the help code reads the file through a handle of its
    // own.
    keys.close();
    QList<QUrl> opened;
    Shell::SetOpenerForTests([&](const QUrl& u) {
        opened << u;
        return true;
    });
    // The set is found from the file's base name in lower case, whichever slash or case the caller
    // uses: HTMLHelp2.HLP leads to help/htmlhelp2.
    const QString file = home.path() + "\\htmlhelp2.hlp";
    EXPECT_EQ(Help::PageSetFolder(home.path() + "/HTMLHelp2.HLP"), set);
    EXPECT_TRUE(Help::ShowHelpFile(0, file, nullptr, Help::kKey, "foreachrecord"));
    EXPECT_TRUE(Help::ShowHelpFile(0, file, nullptr, Help::kFinder, ""));
    // A page outside the set, or none, opens the index instead.
    EXPECT_TRUE(Help::ShowHelpFile(0, file, nullptr, Help::kKey, "Evil"));
    EXPECT_TRUE(Help::ShowHelpFile(0, file, nullptr, Help::kKey, "unknown"));
    // A help file without a page set returns false and opens nothing, which is why four addresses
    // are recorded after five calls.
    EXPECT_FALSE(Help::ShowHelpFile(5, home.path() + "/other.hlp", nullptr, Help::kContext, ""));
    EXPECT_TRUE(Help::HasPageSet(file));
    EXPECT_FALSE(Help::HasPageSet(home.path() + "/other.hlp"));
    Shell::SetOpenerForTests(nullptr);
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0].fragment(), "loop");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(opened[i], QUrl::fromLocalFile(set + "/index.html")) << i;
}

TEST(Shell, OnlyKnownSchemesPass) {
    for (const char* url : {"http://a", "https://a", "ftp://a", "mailto:a@b", "file:///tmp"})
        EXPECT_TRUE(Shell::IsOpenable(QUrl(url))) << url;
    for (const char* url : {"javascript:alert(1)", "smb://x/y", "data:text/html,x", ""})
        EXPECT_FALSE(Shell::IsOpenable(QUrl(url))) << url;
}

TEST(Sound, ReturnsWithinThePlayingTimeWithOrWithoutAnAudioDevice) {
    lvtest::TempHome home;
    // 0.2 s of silence, 8 kHz mono 8-bit.
    const quint32 samples = 1600;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining headers and
    // 1600 samples make 1636.
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    // Format block of 16 bytes: PCM, one channel, 8000 samples and 8000 bytes a second, 1 byte per
    // frame, 8 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    // Samples of 8 bits are unsigned in a wave file, so silence is the middle value 0x80 and not
    // 0.
    wave.append(QByteArray(samples, '\x80'));
    QFile file(home.path() + "/done.wav");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wave);
    file.close();
    QElapsedTimer clock;
    clock.start();
    Sound::PlaySoundFile(file.fileName());
    // The sound lasts 1600 / 8000 = 0.2 seconds; the wide limit leaves room for a slow audio
    // device to start.
    EXPECT_LT(clock.elapsed(), 4000);
    clock.restart();
    Sound::PlaySoundFile(home.path() + "/missing.wav");
    EXPECT_LT(clock.elapsed(), 100);
}
