/*
 * Checks that a protected text opens again only with the purpose and key file it was made with.
 * The first test runs as one chain: an early Protect makes the key, its permissions are then read,
 * and finally it is deleted so that the next Protect has to make another. The other two tests put
 * an obstacle in the way of the key's folder and let eight threads ask for the first key at once.
 * Each test has a TempHome of its own, so no key carries over.
 */
#include "platform/protect/DataProtection.h"
#include "platform/ui/Error.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using platform::protect::DataProtection;

TEST(DataProtection, RoundTripAndWhatDoesNotOpen) {
    lvtest::TempHome home;
    const QString purpose = "Settings/FTPFirewallPassword";
    for (const QString& plain : {QString(""), QString("s3cret"), QString("päss wörd ✓ ;=,"), QString(300, 'x')}) {
        const QString text = DataProtection::Protect(plain, purpose);
        EXPECT_TRUE(DataProtection::IsProtected(text));
        // Every string contains the empty one, so the empty text has to skip this check.
        EXPECT_TRUE(plain.isEmpty() || !text.contains(plain));
        EXPECT_EQ(DataProtection::Unprotect(text, purpose), plain);
    }
    const QString a = DataProtection::Protect("same", purpose);
    EXPECT_NE(a, DataProtection::Protect("same", purpose));  // a fresh nonce each time

    EXPECT_FALSE(DataProtection::IsProtected("plain text"));
    EXPECT_EQ(DataProtection::Unprotect("plain text", purpose), std::nullopt);
    EXPECT_EQ(DataProtection::Unprotect(a, "ucUpdateInfo/FTPFirewallPassword"), std::nullopt);
    QString damaged = a;
    // Choosing between A and B makes sure that the character really changes; a fixed letter would
    // sometimes equal the one already there.
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    EXPECT_EQ(DataProtection::Unprotect(damaged, purpose), std::nullopt);
    EXPECT_EQ(DataProtection::Unprotect("LVP1:%%%", purpose), std::nullopt);
    EXPECT_EQ(DataProtection::Unprotect("LVP1:", purpose), std::nullopt);

    // The key is private to the user, and another key opens nothing.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(DataProtection::KeyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(DataProtection::KeyFile()).absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    QFile::remove(DataProtection::KeyFile());
    EXPECT_EQ(DataProtection::Unprotect(a, purpose), std::nullopt);
    const QString b = DataProtection::Protect("again", purpose);
    EXPECT_EQ(DataProtection::Unprotect(b, purpose), "again");
}

TEST(DataProtection, AKeyPathThroughAFileRaises75) {
    lvtest::TempHome home;
    // A plain file takes the name of the data folder, so no folder for the key can be made beneath
    // it.
    QFile blocker(home.path() + "/data");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        DataProtection::Protect("x", "p");
        ADD_FAILURE() << "no key can be made";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 75);
    }
}

TEST(DataProtection, WritersRacingForTheFirstKeyShareOne) {
    lvtest::TempHome home;
    std::vector<QString> texts(8);
    std::vector<std::thread> writers;
    // The vector has its full size before the threads start and each writes only its own element,
    // so no lock is needed; i is copied because the loop moves on.
    for (std::size_t i = 0; i < texts.size(); ++i)
        writers.emplace_back([&texts, i] { texts[i] = DataProtection::Protect(QString::number(i), "race"); });
    for (auto& w : writers) w.join();
    // Had two threads kept different keys, the texts made with the losing key would not open here.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(DataProtection::Unprotect(texts[i], "race"), QString::number(i)) << i;
}
