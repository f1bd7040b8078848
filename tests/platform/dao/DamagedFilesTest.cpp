// Files as a failing disk leaves them, and writes the file system refuses: what the layer
// finds and says about them.
#include "support/ErrorOf.h"
#include "DaoProjectFile.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dao;

namespace {

QByteArray digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

TEST(DamagedFiles, TheQuickCheckFindsAnOverwrittenPageAndNothingInAGoodFile) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.lmd"));
    {
        auto db = Engine().CreateDatabase(good);
        lvtest::DaoProjectFile::createProjectTables(*db);
        for (int i = 0; i < 200; ++i)
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Code) VALUES (?, ?)"), dbFailOnError,
                        {QStringLiteral("t%1").arg(i), QString(500, QLatin1Char('x'))});
        db->Close();
    }
    EXPECT_EQ(Engine().QuickCheck(good, 5000), QStringList());
    // A table's page and an index's page: the rows are there or not, the file is damaged.
    for (const char* damaged : {"Templates", "Templates.IndexName"}) {
        SCOPED_TRACE(damaged);
        const QString copy = dir.filePath(QString::fromLatin1(damaged) + QStringLiteral(".lmd"));
        ASSERT_TRUE(QFile::copy(good, copy));
        ASSERT_TRUE(lvtest::DaoProjectFile::OverwritePageOf(copy, QString::fromLatin1(damaged)));
        const QByteArray before = digest(copy);
        const QStringList found = Engine().QuickCheck(copy, 5000);
        EXPECT_FALSE(found.isEmpty());
        EXPECT_LE(found.size(), 5);
        EXPECT_EQ(digest(copy), before);  // the check writes nothing
    }
    // What is no database at all is left to the opening to name.
    const QString text = dir.filePath(QStringLiteral("text.lmd"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_EQ(Engine().QuickCheck(text, 5000), QStringList());
}

TEST(DamagedFiles, AJournalSQLiteCannotMakeIsADiskErrorAndNoMissingTable) {
    lvtest::DaoProjectFile project;
    const auto rs = project.table(QStringLiteral("Templates"));
    // A folder stands where SQLite makes the journal of the write.
    ASSERT_TRUE(QDir().mkdir(project.path() + QStringLiteral("-journal")));
    const auto error = lvtest::errorObjectOf([&] {
        rs->AddNew();
        rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("home"));
        rs->Update();
    });
    rs->CancelUpdate();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), 3043) << error->description().toStdString();
    EXPECT_EQ(error->description(), QStringLiteral("Disk or network error."));
    QDir().rmdir(project.path() + QStringLiteral("-journal"));
}

}  // namespace
