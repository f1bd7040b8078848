// Synchronising rows from their external files, and whether a change may start, for every
// file condition; a file that cannot be used never changes the row.
#include "store/MemoFields.h"
#include "store/Synchronisation.h"
#include "store/MiscInterfaceFunctions.h"
#include "support/ScriptedInteraction.h"
#include "ProjectFixture.h"

#include <QFile>
#include <unistd.h>

namespace {

using namespace MiscInterfaceFunctions;

// Gives each test a project folder with one file for each condition: usable, unreadable,
// unwritable, wrong header and cut short. The name missing.* is left without a file on purpose.
class SynchronisationTest : public lvtest::ProjectFixture {
protected:
    // The transaction depth is shared by the whole process. A test that stops halfway could leave
    // it above 0, so open transactions are rolled back while the project is still there.
    void TearDown() override {
        while (MiscInterfaceFunctions::TransactionDepth > 0) MiscInterfaceFunctions::RollbackTransaction();
        ProjectFixture::TearDown();
    }
    void SetUp() override {
        ProjectFixture::SetUp();
        const QString folder = GlobalRoutines::objProject()->ProjectFolder();
        QFile::copy(fixture("template.lmvt"), folder + "good.lmvt");
        QFile::copy(fixture("template.lmvt"), folder + "unreadable.lmvt");
        QFile::copy(fixture("template.lmvt"), folder + "unwritable.lmvt");
        QFile::copy(fixture("component.lmvc"), folder + "menu.lmvc");
        QFile::copy(fixture("resource.lmvr"), folder + "logo.lmvr");
        // Changes only the letter case of the header, so the length stays the same and the file is
        // turned down as a wrong format without a message.
        writeBytes(folder + "header.lmvt", bytesOf(fixture("template.lmvt")).replace("Lumivarde object", "Lumivarde OBJECT"));
        // The first 90 bytes keep the header, so reading starts and then breaks off in the
        // content. That is why this file, unlike the one with the wrong header, brings up an error
        // box.
        writeBytes(folder + "cut.lmvt", bytesOf(fixture("template.lmvt")).left(90));
        // Permission bits do not hold back a run as root, so the probe answers for two names
        // itself: unreadable.lmvt is refused for reading, unwritable.lmvt is granted reading only.
        // Other paths get the real answer of access().
        vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& path, int mode) {
            if (path.endsWith("unreadable.lmvt")) return mode != R_OK;
            if (path.endsWith("unwritable.lmvt")) return mode == R_OK;
            return ::access(QFile::encodeName(path).constData(), mode) == 0;
        });
    }

    // A row of the table with a cached copy that differs from every fixture file.
    std::shared_ptr<dao::Recordset> cachedRow(const QString& tableName, const QString& file, int type = 0) {
        const auto rs = table(tableName);
        Fields fields{{"Name", "Cached"}, {"Comment", "cached comment"}, {"IsExternal", true}, {"ExternalFilename", file},
                      {"UserProcessId", "this-run"}, {"UserName", "Tester"}};
        // Rows of Resources get a Width in place of Code and Type, so the type argument has no
        // effect for them.
        if (tableName != QLatin1String("Resources")) {
            fields.push_back({"Code", "cached code"});
            fields.push_back({"Type", type});
        } else {
            fields.push_back({"Width", 1});
        }
        add(rs, fields);
        return rs;
    }
    static QString comment(dao::Recordset& rs) { return GlobalRoutines::ReadMemoField(rs.Fields("Comment")); }
};

// One file condition with the result expected from it. The state is compared only when the result
// is not srDone, so its value in the srDone rows is not checked.
struct SyncCase {
    const char* table;
    const char* file;
    int type;
    SyncResult result;
    SyncState state;
    bool updated;  // with bUpdate the row takes the file's content
    bool errorBox;
};

TEST_F(SynchronisationTest, EveryFileConditionInCheckAndUpdate) {
    // A file without write access can still be read, so the row is updated and the result merely
    // says so. A publication script, Type 1, reports srDone but keeps its row. A sound file of
    // another kind, such as logo.lmvr for a template, counts as an invalid format.
    const SyncCase cases[] = {
        {"Templates", "good.lmvt", 0, srDone, ssNotSynchronised, true, false},
        {"Templates", "unwritable.lmvt", 2, srDoneReadOnlyFile, ssNoWriteAccess, true, false},
        {"Templates", "good.lmvt", 1, srDone, ssNotSynchronised, false, false},  // a publication script
        {"Templates", "missing.lmvt", 0, srNotDone, ssFileNotFound, false, false},
        {"Templates", "unreadable.lmvt", 0, srNotDone, ssNoReadAccess, false, false},
        {"Templates", "header.lmvt", 0, srNotDone, ssInvalidFormat, false, false},
        {"Templates", "cut.lmvt", 0, srNotDone, ssInvalidFormat, false, true},
        {"Templates", "logo.lmvr", 0, srNotDone, ssInvalidFormat, false, false},
        {"Components", "menu.lmvc", 0, srDone, ssNotSynchronised, true, false},
        {"Resources", "logo.lmvr", 0, srDone, ssNotSynchronised, true, false},
        {"Resources", "good.lmvt", 0, srNotDone, ssInvalidFormat, false, false},
    };
    // All cases run first as a check and then as an update, each on a new row, so no case sees
    // what an earlier one changed.
    for (const bool bUpdate : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.table << " " << c.file << " type " << c.type << " update " << bUpdate);
            const bool resource = QString::fromLatin1(c.table) == QLatin1String("Resources");
            const auto rs = cachedRow(c.table, c.file, c.type);
            lvtest::ScopedInteraction ui;
            if (c.errorBox) ui->expectMessage("Cannot read string");
            SyncState state = ssNotSynchronised;
            // Resources have their own routine, while templates and components share one.
            const SyncResult result = resource ? SyncResourceFromFile(*rs, bUpdate, state) : SyncObjectFromFile(*rs, bUpdate, state);
            EXPECT_EQ(result, c.result);
            if (c.result != srDone) {
                EXPECT_EQ(state, c.state);
            }
            const bool changed = bUpdate && c.updated;
            EXPECT_EQ(comment(*rs), changed ? (resource ? "Company logo" : "Main page") : "cached comment");
            // Name and edit lock are never taken from the file.
            EXPECT_EQ(rs->Fields("Name").AsText(), QStringLiteral("Cached"));
            EXPECT_EQ(rs->Fields("UserProcessId").AsText(), QStringLiteral("this-run"));
            // cachedRow does not set DefaultSyntax, so the 3 can only have come from the file.
            if (changed && !resource) {
                EXPECT_EQ(rs->Fields("DefaultSyntax").AsLong(), 3);
            }
            if (changed && resource) {
                EXPECT_EQ(GlobalRoutines::ReadMemoBytes(rs->Fields("Blob")), allBytes());
            }
            // Success, refusal and a file that breaks off must all leave no transaction open, or
            // the next case would run inside it.
            EXPECT_EQ(TransactionDepth, 0);
        }
    }
}

TEST_F(SynchronisationTest, ChangesThatTouchTheFileNeedAUsableFile) {
    struct Case {
        const char* table;
        const char* file;
        int change;
        bool allowed;
        SyncState state;
    };
    // The same state can allow one change and refuse another: with no write access, a component
    // may start change 10 but not 1. For a resource whose file is missing, 11 and 15 are refused,
    // while their neighbours 10 and 16 are allowed. The state is reported in both outcomes.
    const Case cases[] = {
        {"Components", "unwritable.lmvt", 1, false, ssNoWriteAccess},
        {"Components", "unwritable.lmvt", 10, true, ssNoWriteAccess},
        {"Templates", "missing.lmvt", 9, false, ssFileNotFound},
        {"Templates", "missing.lmvt", -1, true, ssFileNotFound},
        {"Templates", "good.lmvt", 0, true, ssNotSynchronised},
        {"Resources", "missing.lmvr", 11, false, ssFileNotFound},
        {"Resources", "missing.lmvr", 10, true, ssFileNotFound},
        {"Resources", "missing.lmvr", 1, true, ssFileNotFound},
        {"Resources", "missing.lmvr", 2, false, ssFileNotFound},
        {"Resources", "missing.lmvr", 15, false, ssFileNotFound},
        {"Resources", "missing.lmvr", 16, true, ssFileNotFound},
        {"Resources", "header.lmvt", 4, true, ssInvalidFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " " << c.file << " change " << c.change);
        const auto rs = cachedRow(c.table, c.file);
        SyncState state = ssNotSynchronised;
        const bool allowed = QString::fromLatin1(c.table) == QLatin1String("Resources") ? CanUseResource(c.change, *rs, state)
                                                                                         : CanUseObject(c.change, *rs, state);
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(state, c.state);
        // Asking whether a change may start must not bring in the file's content, even when the
        // file is usable.
        EXPECT_EQ(comment(*rs), QStringLiteral("cached comment"));
    }
    // An external publication script is never synchronised: every change may start.
    const auto script = cachedRow("Templates", "missing.lmvt", 1);
    // Starts with a state that the call has to replace, so the check below shows that the routine
    // sets it even though the file is missing.
    SyncState state = ssFileNotFound;
    EXPECT_TRUE(CanUseObject(1, *script, state));
    EXPECT_EQ(state, ssNotSynchronised);
}

TEST_F(SynchronisationTest, ARowThatCannotBeUpdatedWarnsAndFails) {
    const auto rs = cachedRow("Templates", "good.lmvt");
    // The row goes away under the cursor.
    GlobalRoutines::objProject()->Database()->Execute(QStringLiteral("DELETE FROM Templates"), 0);
    // With false the same update error is expected, so a mere check also goes through the table
    // and fails when the row is gone.
    for (const bool bUpdate : {true, false}) {
        lvtest::ScopedInteraction ui;
        // The failure is told twice: first as a message to the user, then as an error to the
        // caller.
        ui->expectMessage("An error occured while storing the code.");
        SyncState state = ssNotSynchronised;
        try {
            SyncObjectFromFile(*rs, bUpdate, state);
            ADD_FAILURE() << "no failure";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Error updating the table"));
        }
        // The error leaves the routine only after its transaction has been closed.
        EXPECT_EQ(TransactionDepth, 0);
    }
    lvtest::ScopedInteraction ui;
    ui->expectMessage("An error occured while storing the code.");
    SyncState state = ssNotSynchronised;
    // CanUseObject does not pass the error on; it turns it into a refusal. Change 10 is refused
    // here although it was allowed above for a file without write access.
    EXPECT_FALSE(CanUseObject(10, *rs, state));
}

}  // namespace
