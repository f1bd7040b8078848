// Replace All and its undo over a real project file and real object files, with another
// program run holding edit locks, the write lock or deleting rows.
#include "PeerProcess.h"
#include "platform/vellumkit/VellumFileName.h"
#include "search/classSearchReplace.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFiles.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QDir>
#include <unistd.h>

namespace {

using platform::ui::No;
using platform::ui::Yes;

// Turns each end of a run into one line of text, so a test can compare the outcome and the whole
// report at once. The report separates its entries with NUL characters, which become " | " here:
// two entries A and B of an undoable run read "finished undoable [A | B]".
struct Finished : search::ISearchEvents {
    QStringList events;
    void ReplaceAllFinished(bool bUndoable, const QString& sReport) override {
        QString report = sReport;
        report.replace(QChar(0), QLatin1String(" | "));
        events << QStringLiteral("finished %1 [%2]").arg(bUndoable ? "undoable" : "not undoable", report);
    }
};

class ReplaceAll : public lvtest::ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // The helpers join this folder and a file name with nothing between them, so it has to end
        // in a separator.
        folder = GlobalRoutines::objProject()->ProjectFolder();
        engine.addListener(&finished);
        // Files named "readonly", "writeonly" and "noaccess" answer the access tests as their names say.
        vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& path, int mode) {
            // The words are looked for in the whole path and the mode is tested bit by bit:
            // "readonly.lmvc" is refused for W_OK, also when R_OK is asked with it, but for R_OK
            // alone it goes on to the real access call. A file without these words gets the real
            // answer, so a missing one still fails.
            if (path.contains("noaccess")) return false;
            if (path.contains("readonly") && (mode & W_OK)) return false;
            if (path.contains("writeonly") && (mode & R_OK)) return false;
            return ::access(QFile::encodeName(path).constData(), mode) == 0;
        });
    }
    void TearDown() override {
        // The engine lets go of the project's databases while the fixture's project is still
        // there.
        engine.CloseDatabases();
        ProjectFixture::TearDown();
    }
    QString projectPath() const { return dir.filePath("Project.lmd"); }

    // An object file like the committed fixture, with its code.
    QString objectFile(const QString& name, const QString& code, bool component = false) {
        // Starting from a full record gives the file its other fields, such as Resources, so a
        // test can tell whether a replacement kept them.
        ObjectFileRecord record =
            GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(fixture(component ? "component.lmvc" : "template.lmvt")),
                                           component);
        record.Code = code;
        EXPECT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(folder + name), record, component));
        return folder + name;
    }
    // The bytes the file has when only its code is what is given.
    QByteArray withCode(const QString& path, const QString& code, bool component = false) {
        // The record comes from the file as it stands at the call, so this settles the code and
        // the way the file is written, but not whether another field had changed before. The file
        // itself is only read: the result goes through expected.bin, which the next call
        // overwrites.
        ObjectFileRecord record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path), component);
        record.Code = code;
        const QString other = dir.filePath("expected.bin");
        EXPECT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(other), record, component));
        return bytesOf(other);
    }
    int templ(const QString& name, const QString& code, Fields more = {}) {
        more.push_back({"Name", name});
        more.push_back({"Code", code});
        more.push_back({"Type", 0});
        return add(table("Templates"), more);
    }
    int component(const QString& name, const QString& code, Fields more = {}) {
        more.push_back({"Name", name});
        more.push_back({"Code", code});
        return add(table("Components"), more);
    }
    // Opens the table anew and seeks by Id at each call, so it gives what is stored now, including
    // what the other run wrote. The row has to exist, as the result of the seek is not looked at.
    QString code(const char* tableName, int id, const char* field = "Code") {
        const auto rs = table(tableName);
        rs->setIndex("IndexId");
        rs->Seek("=", {id});
        return GlobalRoutines::ReadMemoField(rs->Fields(field));
    }
    // Prepares a search through the whole project but does not start it: SearchCurrent is off and
    // the object id given to SetStart is 0. The rows are opened here, so a test can let the other
    // run change something between this call and ReplaceAll.
    void project(const QString& find, const QString& replacement, bool matchCase = true) {
        engine.InitDatabases(*GlobalRoutines::objProject());
        engine.SearchCurrent = false;
        engine.SearchText = find;
        engine.ReplaceText = replacement;
        engine.CaseSensitive = matchCase;
        qsizetype location = 0;
        engine.SetStart(1, location, 0, false);
    }
    QString count(int n) { return QStringLiteral("The specified region has been searched. %1 replacements").arg(n); }

    search::classSearchReplace engine;
    Finished finished;
    QString folder;
};

TEST_F(ReplaceAll, ReplacesWhatItMayListsTheRestAndItsUndoTakesItBack) {
    const int plain = templ("Plain", "old old\r\nold");
    const int without = templ("Without", "nothing here");
    const int locked = templ("Locked", "old");
    const QString rw = objectFile("page.lmvt", "file old");
    // The row's own code differs from the file's, so the checks below can tell which of the two
    // the run worked on.
    const int external = templ("External", "stale cache", {{"IsExternal", true}, {"ExternalFilename", "page.lmvt"}});
    const QString quiet = objectFile("quiet.lmvt", "no hit");
    templ("Quiet", "no hit", {{"IsExternal", true}, {"ExternalFilename", "quiet.lmvt"}});
    struct Refused {
        const char* name;
        const char* file;
        bool make;
        const char* reason;
    };
    // One component for each reason to refuse an external file. Their rows all hold "old", so they
    // would count as hits if the run took the row's code in place of the file. The order matters:
    // the report is compared as a whole and lists them in the order they were added.
    const Refused refused[] = {{"ReadOnly", "readonly.lmvc", true, "No write access"},
                               {"WriteOnly", "writeonly.lmvc", true, "No read accesss"},
                               {"Missing", "missing.lmvc", false, "External object not found"},
                               {"Invalid", "invalid.lmvc", true, "Invalid file format"},
                               {"NoAccess", "noaccess.lmvc", true, "No read/write access"}};
    std::map<QString, QByteArray> before;
    QStringList expectedLines = {QStringLiteral("tId=%1\tLocked\tIn use by another user").arg(locked)};
    for (const Refused& r : refused) {
        if (r.make) {
            // A resource file under a component's name can be read, but it is not in a component's
            // format.
            if (QLatin1String(r.name) == QLatin1String("Invalid"))
                QFile::copy(fixture("resource.lmvr"), folder + r.file);
            else
                objectFile(r.file, "old", true);
        }
        const int id = component(r.name, "old", {{"IsExternal", true}, {"ExternalFilename", r.file}});
        before[r.file] = bytesOf(folder + r.file);
        expectedLines << QStringLiteral("cId=%1\t%2\t%3").arg(id).arg(r.name, r.reason);
    }
    const QByteArray quietBytes = bytesOf(quiet);
    lvtest::PeerProcess peer(projectPath(), true);
    // The edit lock is just these two columns in the row. It has to be there before the run
    // starts, and it keeps only this object out, not the rest of the project.
    ASSERT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET UserProcessId='other-run', UserName='Jane' WHERE Id=%1").arg(locked)),
              "ok 1");

    lvtest::ScopedInteraction seam;
    // Three hits in Plain and one in the file of External. Locked and the five refused components
    // add nothing to the count.
    seam->expectMessage(count(4));
    project("old", "new");
    engine.ReplaceAll();
    ASSERT_EQ(finished.events.size(), 1);
    EXPECT_EQ(finished.events[0], "finished undoable [" + expectedLines.join(" | ") + "]");
    EXPECT_EQ(code("Templates", plain), "new new\r\nnew");
    EXPECT_EQ(code("Templates", without), "nothing here");
    EXPECT_EQ(code("Templates", locked), "old");
    // The external template: its row takes the file's code, replaced; the file keeps all but its code.
    EXPECT_EQ(code("Templates", external), "file new");
    const QByteArray replacedFile = bytesOf(rw);
    EXPECT_EQ(replacedFile, withCode(rw, "file new"));
    // Compared with the fixture's own value, since withCode above began from the file already
    // replaced.
    EXPECT_EQ(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(rw), false).Resources, "logo.gif");
    EXPECT_EQ(bytesOf(quiet), quietBytes);
    for (const Refused& r : refused) EXPECT_EQ(bytesOf(folder + r.file), before[r.file]) << r.name;

    // Jane edits the plain template after the run: the undo keeps her code and says so.
    ASSERT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET Code='Jane''s' WHERE Id=%1").arg(plain)), "ok 1");
    QString report;
    ASSERT_TRUE(GlobalRoutines::UndoReplacements(report));
    QStringList lines = report.split(QChar(0));
    EXPECT_TRUE(lines.contains(QStringLiteral("tId=%1\tPlain\tChanged since Replace All").arg(plain))) << report.toStdString();
    // The tabs tie the match to the name column; the word also begins the reason "External object
    // not found".
    EXPECT_FALSE(report.contains("\tExternal\t"));
    EXPECT_EQ(code("Templates", plain), "Jane's");
    // The undo gives back the code that was replaced, which was the file's, and not the "stale
    // cache" the row held before the run.
    EXPECT_EQ(code("Templates", external), "file old");
    EXPECT_EQ(bytesOf(rw), withCode(rw, "file old"));
    EXPECT_EQ(code("Templates", locked), "old");
    EXPECT_EQ(bytesOf(quiet), quietBytes);
    for (const Refused& r : refused) EXPECT_EQ(bytesOf(folder + r.file), before[r.file]) << r.name;
}

TEST_F(ReplaceAll, ACaseOnlyReplacementIsUndoneToTheLetter) {
    const int id = templ("Mixed", QStringLiteral("Word word WORD w\u00f6rd"));
    lvtest::ScopedInteraction seam;
    // The first "Word" counts as a hit although its replacement is the same text; the word with
    // the umlaut does not match.
    seam->expectMessage(count(3));
    project("word", "Word", false);
    engine.ReplaceAll();
    EXPECT_EQ(code("Templates", id), QStringLiteral("Word Word Word w\u00f6rd"));
    QString report;
    ASSERT_TRUE(GlobalRoutines::UndoReplacements(report));
    EXPECT_EQ(report, "");
    // After the run all three words look alike, so replacing backwards could not tell them apart:
    // the undo needs the text kept from before.
    EXPECT_EQ(code("Templates", id), QStringLiteral("Word word WORD w\u00f6rd"));
    // The kept text is gone once it has been put back.
    EXPECT_EQ(code("Templates", id, "CodeBackup"), "");
}

TEST_F(ReplaceAll, AFailureMidRunChangesNothingAndTheLastUndoStillWorks) {
    const int first = templ("First", "alpha");
    const QString file = objectFile("first.lmvc", "alpha beta", true);
    const int comp = component("External", "alpha beta", {{"IsExternal", true}, {"ExternalFilename", "first.lmvc"}});
    const int gone = component("Gone", "alpha");
    {
        lvtest::ScopedInteraction seam;
        // One hit each in First, in the file of External and in Gone.
        seam->expectMessage(count(3));
        project("alpha", "beta");
        engine.ReplaceAll();
    }
    const QByteArray afterFirst = bytesOf(file);
    finished.events.clear();
    lvtest::PeerProcess peer(projectPath(), true);
    {
        // The second run meets a component the other run deleted after the search opened its rows.
        lvtest::ScopedInteraction seam;
        seam->expectMessage("The replace operation was cancelled due to database errors/locks");
        project("beta", "gamma");
        // The delete stands between project and ReplaceAll on purpose: done earlier, the search
        // would not have Gone among its rows and the run would not fail.
        ASSERT_EQ(peer.sql(QStringLiteral("DELETE FROM Components WHERE Id=%1").arg(gone)), "ok 1");
        engine.ReplaceAll();
    }
    // A cancelled run reports no end to its listeners. The checks after this one show that First,
    // External and its file stand as the first run left them, and that no transaction stays open.
    EXPECT_TRUE(finished.events.isEmpty());
    EXPECT_EQ(code("Templates", first), "beta");
    EXPECT_EQ(code("Components", comp), "beta beta");
    EXPECT_EQ(bytesOf(file), afterFirst);
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);

    // The other run holds the write lock: no undo buffer; going on fails and changes nothing.
    peer.send("sql BEGIN IMMEDIATE");
    ASSERT_TRUE(peer.answer().startsWith("ok"));
    {
        lvtest::ScopedInteraction seam;
        seam->expectMessage("an undo buffer cannot be created due to lockings", Yes);
        seam->expectMessage("The replace operation was cancelled due to database errors/locks");
        project("beta", "gamma");
        engine.ReplaceAll();
    }
    {
        lvtest::ScopedInteraction seam;
        seam->expectMessage("an undo buffer cannot be created due to lockings", No);
        engine.ReplaceAll();
    }
    // The two runs under the lock leave one event between them, with no undo on offer and nothing
    // in the report.
    EXPECT_EQ(finished.events, QStringList{"finished not undoable []"});
    ASSERT_TRUE(peer.sql("ROLLBACK").startsWith("ok"));
    EXPECT_EQ(code("Templates", first), "beta");

    QString report;
    // This undoes the first run: neither the failed runs nor the refused one may have touched its
    // kept texts. Gone, deleted meanwhile, adds no line to the report.
    ASSERT_TRUE(GlobalRoutines::UndoReplacements(report));
    EXPECT_EQ(report, "");
    EXPECT_EQ(code("Templates", first), "alpha");
    // The stored code was "beta beta", and only its first word came from the run; turning every
    // "beta" back would give "alpha alpha".
    EXPECT_EQ(code("Components", comp), "alpha beta");
    EXPECT_EQ(bytesOf(file), withCode(file, "alpha beta", true));
}

TEST_F(ReplaceAll, TheUndoUnderTheWriteLockChangesNothingAndCanBeTriedAgain) {
    const int a = templ("A", "one");
    const int b = component("B", "one");
    {
        lvtest::ScopedInteraction seam;
        seam->expectMessage(count(2));
        project("one", "two");
        engine.ReplaceAll();
    }
    lvtest::PeerProcess peer(projectPath(), true);
    peer.send("sql BEGIN IMMEDIATE");
    ASSERT_TRUE(peer.answer().startsWith("ok"));
    QString report;
    // The failed undo has to leave the kept texts as well as the code, or the second try after the
    // ROLLBACK would have nothing to put back.
    EXPECT_FALSE(GlobalRoutines::UndoReplacements(report));
    EXPECT_EQ(code("Templates", a), "two");
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
    ASSERT_TRUE(peer.sql("ROLLBACK").startsWith("ok"));
    ASSERT_TRUE(GlobalRoutines::UndoReplacements(report));
    EXPECT_EQ(code("Templates", a), "one");
    EXPECT_EQ(code("Components", b), "one");
}

TEST_F(ReplaceAll, InTheCurrentObject) {
    const int id = templ("Current", "a\nab ab ab");
    const QString rofile = objectFile("readonly.lmvt", "ab");
    const int ro = templ("ReadOnly", "ab", {{"IsExternal", true}, {"ExternalFilename", "readonly.lmvt"}});
    const int other = templ("Other", "ab");
    struct Case {
        const char* what;
        int id;
        bool selection;
        qsizetype first, last;
        QStringList messages;
        QString code;
    };
    // The cases build on each other: the second starts from the code the first one left, "a\nX X
    // ab", and so finds a single hit.
    const Case cases[] = {
        // The selection counts in the editor's text, where the stored LF is CR LF: "ab ab a".
        {"a selection that ends one before the end keeps the last character", id, true, 4, 10,
         {count(2)}, "a\nX X ab"},
        {"the whole code", id, false, 0, 0, {count(1)}, "a\nX X X"},
        {"a read-only file", ro, false, 0, 0, {"The text cannot be replaced.\r\nNo write access"}, "ab"},
    };
    for (const Case& c : cases) {
        // A seam of its own for each case keeps one case's messages from answering for another's.
        lvtest::ScopedInteraction seam;
        for (const QString& m : c.messages) seam->expectMessage(m);
        engine.InitDatabases(*GlobalRoutines::objProject());
        engine.SearchCurrent = true;
        engine.SearchSelection = c.selection;
        engine.setSelectionStartLocation(c.first);
        engine.setSelectionEndLocation(c.last);
        engine.SearchText = "ab";
        engine.ReplaceText = "X";
        qsizetype location = 0;
        engine.SetStart(1, location, c.id, false);
        engine.ReplaceAll();
        EXPECT_EQ(code("Templates", c.id), c.code) << c.what;
    }
    EXPECT_EQ(bytesOf(rofile), withCode(rofile, "ab"));

    lvtest::PeerProcess peer(projectPath(), true);
    ASSERT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET UserProcessId='other-run', UserName='Jane' WHERE Id=%1").arg(other)),
              "ok 1");
    lvtest::ScopedInteraction seam;
    // With a single object the lock is told in a message, where a run through the project puts it
    // in the report. The search text and the current-object setting are still those of the last
    // case.
    seam->expectMessage("The text cannot be replaced because it is in use by another user.");
    engine.InitDatabases(*GlobalRoutines::objProject());
    qsizetype location = 0;
    engine.SetStart(1, location, other, false);
    engine.ReplaceAll();
    EXPECT_EQ(code("Templates", other), "ab");
}

}  // namespace
