// Rewriting references after a rename or a removal: each pass byte for byte, and the walk
// over a real project with external files, a second run holding a lock and Cancel.
#include "FakeTreeLink.h"
#include "RelationsFixture.h"
#include "panes/PanesPeerProcess.h"
#include "platform/dao/Recordset.h"
#include "platform/vellumkit/VellumFileName.h"
#include "relations/IMainTreeLink.h"
#include "relations/ProjectMutations.h"
#include "relations/ScanProgress.h"
#include "relations/frmUpdateInfo.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <unistd.h>

namespace {

using namespace ProjectMutations;

// Drives ProjectMutations at three depths: RunPasses and the reference helpers on bare strings,
// UpdateReferencesInTable on the templates table, and UpdateReferencesInProject over the project
// that the fixture builds. Results are read back from the rows, the external files, the NUL-joined
// problem list and the Update Code window. The gauge double below is installed for the length of a
// test; it records the labels it is given and can raise Cancel at a chosen step. Since the
// installed pointer refers to a fixture member, teardown has to withdraw it before the fixture
// goes.
class Progress : public relations::IScanProgress {
public:
    // Steps count up from 1, so -1 never matches and the run goes to its end.
    int cancelAfter = -1;
    int steps = 0;
    QStringList labels;
    // Title and label go into the same list as the gauge labels, so the first two entries of a run
    // are its title and first label.
    void InitGauge(std::int32_t, const QString& sTitle, const QString& sLabel, bool) override { labels << sTitle << sLabel; }
    void SetGauge(std::int32_t&, const QString& sLabel) override {
        labels << sLabel;
        // The flag goes up inside the gauge call for step cancelAfter and stays up, as nothing
        // here clears it; a new run needs a new Progress value.
        if (++steps == cancelAfter) cancelled = true;
    }
    void CloseGauge() override {}
    bool Cancelled() const override { return cancelled; }
    bool cancelled = false;
};

class Mutations : public lvtest::RelationsFixture {
protected:
    // The base SetUp comes first because it makes the project and its objects; the gauge double is
    // needed once a walk starts.
    void SetUp() override {
        RelationsFixture::SetUp();
        relations::setScanProgressForTests(&progress);
    }
    void TearDown() override {
        relations::setScanProgressForTests(nullptr);
        if (frmUpdateInfo::Loaded()) frmUpdateInfo::Loaded()->close();
        // Closing the window only queues its deletion. Sending the DeferredDelete events here
        // destroys it now, so Loaded() does not hand this test's window to the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RelationsFixture::TearDown();
    }
    // Reads the Code column through a new snapshot, so it shows what is in the database. For an
    // external object that is the row's copy of the code, which can differ from the code in its
    // file.
    static QString stored(const QString& table, int id) {
        auto rs = project().Database()->OpenRecordset(
            QStringLiteral("select Code from %1 where Id=%2;").arg(table).arg(id), dao::dbOpenSnapshot);
        return GlobalRoutines::ReadMemoField(rs->Fields("Code"));
    }
    Progress progress;
};

TEST_F(Mutations, PassesKeepEveryOtherByte) {
    struct Case {
        // As the rows below use it: 0 renames a component, 1 a template, 2 a resource, 3 a
        // database; 4 and 5 rename a parameter of a component or template, 6 and 7 remove one.
        int kind;
        const char* oldName;
        const char* newName;
        // Read for kinds 4 to 7, where it names the component or template whose parameter changes;
        // the other rows leave it empty.
        const char* owner;
        const char* code;
        const char* expected;  // nullptr: the code as it was
        const char* error;
    };
    // Which values count as references depends on the parameter's sub-list type in the fixture. In
    // the row with Template='Page', Target (type 2) and Any (type 11) take the new template name,
    // while Free (type 0) keeps 'Home' although the text is equal. A removal takes the attribute
    // and leaves the blanks around it: two before item='2' and three after it make the five in the
    // expected text.
    const Case cases[] = {
        // Component renames: calls in any case, nested in other calls, attributes as written.
        {0, "Menu", "Nav", "", "a {{ menu  Level = 1 Other=\"x y\"}} b {{MENU}}", "a {{ Nav  Level = 1 Other=\"x y\"}} b {{Nav}}", ""},
        {0, "Menu", "Nav", "", "{{Footer Top=\"{{Menu A='1'}}\"}}", "{{Footer Top=\"{{Nav A='1'}}\"}}", ""},
        {0, "Footer", "Bottom", "", "{{Menu Item='footer'   Level=2}}", "{{Menu Item='Bottom'   Level=2}}", ""},
        {0, "Menu", "Nav", "", "{{Link Template='Menu'}} Menu", nullptr, ""},
        {0, "Menu", "Nav", "", "{{Menu X='unclosed}}", nullptr, "Cannot parse code due to syntax errors"},
        {0, "Menu", "Link", "", "{{Menu}}", nullptr, "The new name cannot be written into this code"},
        // Template renames: Link and Publish tags, nested ones too; values of sub-list
        // templates, scripts and both.
        {1, "Home", "Start", "", "{{Link\r\n  Template=home\tAnchor=\"top\"}}{{Publish Template=\"HOME\"}}",
         "{{Link\r\n  Template=Start\tAnchor=\"top\"}}{{Publish Template=\"Start\"}}", ""},
        {1, "Home", "Start", "", "{{If X=\"{{Link Template='Home'}}\"}}", "{{If X=\"{{Link Template='Start'}}\"}}", ""},
        {1, "Home", "Start", "", "{{Link Template='Page' Target='Home' Any=\"home\" Free='Home'}}",
         "{{Link Template='Page' Target='Start' Any=\"Start\" Free='Home'}}", ""},
        {1, "Home", "My Page", "", "{{Link Template=Home}}", nullptr, "The new name cannot be written into this code"},
        {1, "Home", "It's", "", "{{Link Template=\"Home\"}}", "{{Link Template=\"It's\"}}", ""},
        // Resources and databases.
        {2, "Logo", "Brand", "", "{{Resource  Name='logo'}}{{Link Template='Page' Pic=Logo}}",
         "{{Resource  Name='Brand'}}{{Link Template='Page' Pic=Brand}}", ""},
        {3, "Shop", "Store", "", "{{ForEachRecord Database=\"Shop\" Table='Shop'}}", "{{ForEachRecord Database=\"Store\" Table='Shop'}}", ""},
        // Parameters of the owner's calls only.
        {4, "Item", "Entry", "Menu", "{{Menu item='1' Other=\"2\"}}{{Footer Item='3'}}", "{{Menu Entry='1' Other=\"2\"}}{{Footer Item='3'}}", ""},
        {5, "Target", "Goal", "Page", "{{Link Template='page' Target=Home}}", "{{Link Template='page' Goal=Home}}", ""},
        {6, "Item", "", "Menu", "{{Menu  A=\"1\"\r\n  item='2'   C=3}}{{Menu}}", "{{Menu  A=\"1\"\r\n     C=3}}{{Menu}}", ""},
        {7, "Target", "", "Page", "{{Publish Template=Page Target B}}", "{{Publish Template=Page  B}}", ""},
        // Any other kind runs no pass.
        {9, "Home", "Start", "", "{{Link Template='Home'}}", nullptr, ""},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // Starts with text so that a row expecting no error also proves that RunPasses clears the
        // variable, even for kind 9, which runs no pass.
        QString error = QStringLiteral("stale");
        const QString got = RunPasses(code, QString::fromUtf8(c.oldName), QString::fromUtf8(c.newName), c.kind,
                                      QString::fromUtf8(c.owner), error);
        EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : code) << c.code;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.code;
    }
}

TEST_F(Mutations, CodeNestedDeeperThanARunGoesIsLeftAsItWas) {
    // Deeper than a run goes, where the old name stands: the code stays and says why; 200
    // levels are rewritten to the last, and deep code without the name is not parsed.
    const auto nested = [](int levels, const QString& inner) {
        return QStringLiteral("{{Footer X=\"").repeated(levels) + inner + QStringLiteral("\"}}").repeated(levels);
    };
    const QString tooDeep = QStringLiteral("The tags are nested too deeply in attribute values (more than 200 levels)");
    struct Case {
        int kind;
        const char* oldName;
        const char* newName;
        const char* owner;
        QString code;
        QString expected;
        QString error;
    };
    const QString deepHome = nested(100000, QStringLiteral("{{Link Template='Home'}}"));
    const QString deepMenu = nested(100000, QStringLiteral("{{Menu Item='1'}}"));
    // The Logo row uses the same 100000-level text as the Home row but expects no error, because
    // the depth matters only where the old name occurs.
    const Case cases[] = {
        {1, "Home", "Start", "", deepHome, deepHome, tooDeep},
        {0, "Menu", "Nav", "", deepMenu, deepMenu, tooDeep},
        {4, "Item", "Entry", "Menu", deepMenu, deepMenu, tooDeep},
        {2, "Logo", "Brand", "", deepHome, deepHome, QString()},
        {1, "Home", "Start", "", nested(199, QStringLiteral("{{Link Template='Home'}}")),
         nested(199, QStringLiteral("{{Link Template='Start'}}")), QString()},
    };
    for (const auto& c : cases) {
        QString error;
        // Compared whole, not printed: the texts run to megabytes.
        EXPECT_TRUE(RunPasses(c.code, QString::fromUtf8(c.oldName), QString::fromUtf8(c.newName), c.kind,
                              QString::fromUtf8(c.owner), error) == c.expected)
            << c.kind;
        EXPECT_EQ(error, c.error) << c.kind << " " << c.code.size();
    }
}

TEST_F(Mutations, ReferencesToParametersAndIdentifiers) {
    // The name matches in any case but must fill the parentheses: &(items) is another name, and
    // the last %(Item has no closing parenthesis, so both stay.
    EXPECT_EQ(RenameParameterReferences(QStringLiteral("&(item) %(ITEM) &(items) %(Item"), QStringLiteral("Item"),
                                        QStringLiteral("Entry")),
              QStringLiteral("&(Entry) %(Entry) &(items) %(Item"));
    // The whole marker goes with its parentheses, and the text on both sides closes up.
    EXPECT_EQ(RemoveParameterReferences(QStringLiteral("a&(Item)b%(item)c&(It)"), QStringLiteral("item")),
              QStringLiteral("abc&(It)"));
    // Kind 8: swapped names swap; a removed name given to another identifier keeps its new
    // references.
    auto& profiles = project().Profiles();
    for (const char* name : {"A", "B", "C", "D"}) profiles.AddIdentifier(QString::fromUtf8(name), false);
    // The four names are added before the edit begins and changed after it, so the mapping runs
    // from the names at this point to those at the end.
    profiles.BeginEdit();
    // X is a stepping stone that keeps two identifiers from sharing a name during the swap. The
    // net changes are A to B, B to A, C removed and D to C.
    profiles.RenameIdentifier(QStringLiteral("A"), QStringLiteral("X"), false);
    profiles.RenameIdentifier(QStringLiteral("B"), QStringLiteral("A"), false);
    profiles.RenameIdentifier(QStringLiteral("X"), QStringLiteral("B"), false);
    profiles.RemoveIdentifier(QStringLiteral("C"));
    profiles.RenameIdentifier(QStringLiteral("D"), QStringLiteral("C"), false);
    // The changes have to apply to the text at once. Done one after another, A to B and then B to
    // A would turn both references into A, and removing C after D became C would lose the
    // reference to D. The removed &(c) leaves its two neighbouring blanks, and &(E), which names
    // no identifier, stays.
    EXPECT_EQ(ApplyIdentifierChanges(QStringLiteral("&(a) %(B) &(c) %(D) &(E)")), QStringLiteral("&(B) %(A)  %(C) &(E)"));
}

TEST_F(Mutations, AskByTheSetting) {
    const QString question = QStringLiteral("Do you want to update all references in the code to this new name?");
    // Never and Always answer without a message, so no scripted answer is set up until the Ask
    // setting below.
    objApplicationSettings->eUpdateCode = classApplicationSettings::UpdateNever;
    EXPECT_FALSE(GlobalRoutines::AskUpdateReferences(question));
    objApplicationSettings->eUpdateCode = classApplicationSettings::UpdateAlways;
    EXPECT_TRUE(GlobalRoutines::AskUpdateReferences(question));
    objApplicationSettings->eUpdateCode = classApplicationSettings::UpdateAsk;
    for (const auto answer : {platform::ui::Yes, platform::ui::No}) {
        lvtest::ScopedInteraction scoped;
        scoped->expectMessage(question, answer);
        EXPECT_EQ(GlobalRoutines::AskUpdateReferences(question), answer == platform::ui::Yes);
    }
}

TEST_F(Mutations, WalkWritesChangedRowsAndListsTheRest) {
    const int plain = addTemplate("Plain", 0, "<b>{{Menu}}</b>");
    const int untouched = addTemplate("Untouched", 0, "menu without tags");
    const int broken = addTemplate("Broken", 0, "{{Menu X='}}");
    const int component = addComponent("User", "{{Footer Top=\"{{menu}}\"}}");
    // External objects: a file to rewrite, a read-only one, a missing one.
    const auto external = [&](const QString& name, const QString& file, const QString& code) {
        // The file is written from the recordset with no id passed, so the write has to follow the
        // add directly, while the new row is current.
        const int id = add(project().Templates(), {{"Name", name}, {"Type", 0}, {"Code", code}, {"Comment", "kept"},
                                                   {"IsExternal", true}, {"ExternalFilename", file}});
        vellumkit::VellumFileName written;
        EXPECT_TRUE(GlobalRoutines::WriteObjectFile(*project().Templates(), written, false, true));
        return id;
    };
    const int file = external("File", "file.lmvt", "{{Menu}} file");
    const int readOnly = external("ReadOnly", "readonly.lmvt", "{{Menu}} ro");
    const int unchangedReadOnly = external("QuietReadOnly", "quiet.lmvt", "nothing");
    // Only the row is added and no file is written, which is what makes this object missing.
    const int missing = add(project().Templates(), {{"Name", "Missing"}, {"Type", 0}, {"Code", "{{Menu}}"},
                                                    {"IsExternal", true}, {"ExternalFilename", "missing.lmvt"}});
    const QString roPath = dir.filePath("readonly.lmvt"), quietPath = dir.filePath("quiet.lmvt");
    // Refuses write access alone and for two paths, so both files can still be read. The quiet one
    // does not contain the old name and so must not appear in the list: lack of access counts only
    // when there is something to write.
    vellumkit::VellumFileName::SetAccessProbeForTests([=](const QString& path, int mode) {
        return !(mode == W_OK && (path == roPath || path == quietPath));
    });
    // Another run holds a template.
    const int held = addTemplate("Held", 0, "{{Menu}} held");
    lvtest::PanesPeerProcess peer(dir.filePath("Project.lmd"), QStringLiteral("peer-run"), QStringLiteral("Peer"));
    // The row must exist before the peer opens it, and the peer must have answered before the walk
    // starts; otherwise the template would not be held yet.
    ASSERT_EQ(peer.run(QStringLiteral("open tId=%1").arg(held)), QStringLiteral("ok 1"));
    ASSERT_EQ(peer.run(QStringLiteral("use 10")), QStringLiteral("ok 1"));

    bool cancelled = false;
    std::int32_t counter = 0;
    // Walks the templates alone, so the component User is neither rewritten nor counted here.
    const QString list = UpdateReferencesInTable(*project().TemplatesScan(), QStringLiteral("Menu"), QStringLiteral("Nav"),
                                                 counter, mkComponentRenamed, QString(), cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(stored("Templates", plain), QStringLiteral("<b>{{Nav}}</b>"));
    EXPECT_EQ(stored("Templates", untouched), QStringLiteral("menu without tags"));
    EXPECT_EQ(stored("Templates", broken), QStringLiteral("{{Menu X='}}"));
    EXPECT_EQ(stored("Templates", held), QStringLiteral("{{Menu}} held"));
    // The file is written from what it held, with only its code changed.
    EXPECT_EQ(stored("Templates", file), QStringLiteral("{{Nav}} file"));
    const ObjectFileRecord record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(dir.filePath("file.lmvt")), false);
    EXPECT_EQ(record.Code, QStringLiteral("{{Nav}} file"));
    EXPECT_EQ(record.Comment, QStringLiteral("kept"));
    EXPECT_EQ(stored("Templates", readOnly), QStringLiteral("{{Menu}} ro"));
    // An entry is tree key, name and reason, parted by tabs, and the entries come in the order the
    // rows were added.
    const QStringList expected = {
        QStringLiteral("tId=%1\tBroken\tCannot parse code due to syntax errors").arg(broken),
        QStringLiteral("tId=%1\tReadOnly\tNo write access").arg(readOnly),
        QStringLiteral("tId=%1\tMissing\tExternal object not found").arg(missing),
        QStringLiteral("tId=%1\tHeld\tIn use by another user").arg(held),
    };
    // Splitting would turn a trailing separator into an extra empty entry, so this also checks
    // that the list ends without one.
    EXPECT_EQ(list.split(QChar(0)), expected);
    (void)unchangedReadOnly;
    (void)component;
    // Four templates from the fixture and the eight added here. Unchanged and listed rows count as
    // well, so the gauge moves on with every row.
    EXPECT_EQ(counter, 4 + 8);
}

TEST_F(Mutations, AFailedFileWriteIsListedAndChangesNothing) {
    // An external object whose file the system refuses to write in full (as on a full disk):
    // its row and its file keep the old code, the Update Code window lists it, and the rename
    // is not reported as done; a row beside it is still rewritten.
    const int plain = addTemplate("Plain", 0, "{{Menu}}");
    // The row's code differs from what the file will hold, so the checks below can tell which of
    // the two was touched.
    const int big = add(project().Templates(), {{"Name", "Big"}, {"Type", 0}, {"Code", "{{Menu}} cached"},
                                                {"IsExternal", true}, {"ExternalFilename", "big.lmvt"}});
    vellumkit::VellumFileName path;
    // Writes a complete file from the row first; its record is then read back and only the code is
    // replaced, so the other fields stay valid.
    ASSERT_TRUE(GlobalRoutines::WriteObjectFile(*project().Templates(), path, false, true));
    const vellumkit::VellumFileName file(dir.filePath("big.lmvt"));
    ObjectFileRecord record = GlobalRoutines::ReadObjectFile(file, false);
    ASSERT_TRUE(record.bValid);
    // 8 characters of tag and 1048576 of filler, well above the 524288-byte limit set further
    // down.
    const QString code = QStringLiteral("{{Menu}}") + QString(1 << 20, u'x');
    record.Code = code;
    ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(file, record, false));
    // Compared again after the run, so a partly written or temporary file left in the folder would
    // fail the test.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // The Update Code window lists the objects the tree shows.
    struct Linked {
        lvtest::FakeTreeLink tree;
        Linked() { relations::installMainTreeLink(&tree); }
        ~Linked() { relations::installMainTreeLink(nullptr); }
    } linked;
    // The window drops entries whose key has no node. Plain is given one too, so its absence from
    // the window shows that it was not listed.
    linked.tree.nodes = {QStringLiteral("tId=%1").arg(plain), QStringLiteral("tId=%1").arg(big)};

    bool result = true;
    {
        // Larger than the project file and its journal, smaller than the rewritten object.
        const lvtest::FileSizeLimit full(512 * 1024);
        ASSERT_TRUE(full.set());
        result = UpdateReferencesInProject(QStringLiteral("Menu"), QStringLiteral("Nav"), mkComponentRenamed, QString());
    }
    // One listed object is enough for false, although Plain was rewritten.
    EXPECT_FALSE(result);
    EXPECT_EQ(stored("Templates", plain), QStringLiteral("{{Nav}}"));
    EXPECT_EQ(stored("Templates", big), QStringLiteral("{{Menu}} cached"));
    EXPECT_EQ(GlobalRoutines::ReadObjectFile(file, false).Code, code);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    frmUpdateInfo* window = frmUpdateInfo::Loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->lvwObjects->topLevelItemCount(), 1);
    EXPECT_EQ(window->lvwObjects->topLevelItem(0)->text(0), QStringLiteral("Big"));
    EXPECT_EQ(window->lvwObjects->topLevelItem(0)->text(1), QStringLiteral("The external object file could not be written."));
}

TEST_F(Mutations, CancelKeepsWhatWasListedAndWritten) {
    const int first = addTemplate("First", 0, "{{Menu}}");
    const int broken = addTemplate("Broken", 0, "{{Menu X='}}");
    const int late = addTemplate("Late", 0, "{{Menu}}");
    const int user = addComponent("User", "{{Menu}}");
    struct Case {
        int cancelAfter;
        const char* first;
        const char* late;
        const char* user;
        bool listed;
    };
    // The templates' rows are the fixture's four, then First, Broken, Late.
    for (const Case& c : {Case{1, "{{Menu}}", "{{Menu}}", "{{Menu}}", false}, Case{7, "{{Nav}}", "{{Menu}}", "{{Menu}}", true},
                          Case{-1, "{{Nav}}", "{{Nav}}", "{{Nav}}", true}}) {
        // The previous round may have rewritten these rows, so they get the old code back; Broken
        // never changes and needs no reset.
        for (const int id : {first, late})
            project().Database()->Execute(QStringLiteral("UPDATE Templates SET Code='{{Menu}}' WHERE Id=%1;").arg(id));
        project().Database()->Execute(QStringLiteral("UPDATE Components SET Code='{{Menu}}' WHERE Id=%1;").arg(user));
        // Assigning in place clears the steps, labels and Cancel flag and keeps the address, so
        // the pointer installed in SetUp stays good.
        progress = Progress();
        progress.cancelAfter = c.cancelAfter;
        const bool result = UpdateReferencesInProject(QStringLiteral("Menu"), QStringLiteral("Nav"), mkComponentRenamed, QString());
        // False in all three rounds: the first two are cancelled, and the last one completes but
        // has Broken on its list.
        EXPECT_FALSE(result) << c.cancelAfter;
        EXPECT_EQ(stored("Templates", first), QString::fromUtf8(c.first)) << c.cancelAfter;
        EXPECT_EQ(stored("Templates", late), QString::fromUtf8(c.late)) << c.cancelAfter;
        EXPECT_EQ(stored("Components", user), QString::fromUtf8(c.user)) << c.cancelAfter;
        EXPECT_EQ(progress.labels.mid(0, 2), QStringList({"Updating Code", "Preparing..."}));
        EXPECT_EQ(frmUpdateInfo::Loaded() != nullptr, c.listed) << c.cancelAfter;
        if (frmUpdateInfo::Loaded()) frmUpdateInfo::Loaded()->close();
    }
    (void)broken;
}

TEST_F(Mutations, NothingToChangeIsTrue) {
    addTemplate("Other", 0, "{{Footer}}");
    // True means that nothing was listed and nobody cancelled, not that some code was rewritten.
    EXPECT_TRUE(UpdateReferencesInProject(QStringLiteral("Menu"), QStringLiteral("Nav"), mkComponentRenamed, QString()));
    EXPECT_EQ(frmUpdateInfo::Loaded(), nullptr);
}

}  // namespace
