// OK and the bulk delete of the Set Multiple Properties dialogs on real projects, with a
// second run working on the same file.
#include "dialogs/MultiObjectWalk.h"
#include "PeerProcess.h"
#include "platform/engine/EngineParameterList.h"
#include "store/ExternalFiles.h"
#include "store/ObjectFileRows.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QSet>

namespace {

using dialogs::MultiKind;
using dialogs::MultiValues;
using platform::ui::No;
using platform::ui::Yes;

// Two situations end in this one message: a row whose UserProcessId names another run, and a write
// refused because another connection holds the file's write lock. The walk returns true in the
// first case and false in the second, so the tests check the return value along with the text.
const QString kLocked = "Not all templates could be updated; some were in use by other users.";
const QString kUnreachable = "One or more external objects cannot be accessed";

// Takes the place of the dialog: a test fills ticked and a MultiValues, and run() hands both to
// the walk through the selection() callback. Rows made with object() are ticked at once, while
// rows made straight with add() stay unticked, which is how a test gets a row that the walk has to
// leave alone. Results are read back through stored() and from the files on disk.
class MultipleWalk : public lvtest::ProjectFixture {
protected:
    void SetUp() override {
        // The base goes first because dir and the project come from it. The export folder is made
        // up front, since run() goes straight to the walk and does not call CheckExportFolder,
        // which offers to create a missing folder.
        ProjectFixture::SetUp();
        exportFolder = dir.filePath("export");
        QDir().mkpath(exportFolder);
    }

    // A table name other than "Components" and "Resources" falls through to the template folders.
    // The returned Id is what a nested folder passes as parent and an object as folderId; 0 stands
    // for the top level. Folders are not entered in ticked.
    int folder(const QString& table, const QString& name, int parent = 0, const Fields& more = {}) {
        auto& project = *GlobalRoutines::objProject();
        auto rs = table == "Components"  ? project.ComponentFolders()
                  : table == "Resources" ? project.ResourceFolders()
                                         : project.TemplateFolders();
        Fields fields{{"Name", name}, {"FolderId", parent}};
        fields.insert(fields.end(), more.begin(), more.end());
        return add(rs, fields);
    }
    // The place of an object is given twice: folderId is stored in the row, while folders is the
    // list of folder names, outermost first, that selection() hands to the walk. The two are not
    // checked against each other, and the export path follows the names: the object "Deep" further
    // down sits in one folder row but is given two names, and its file lands two folders down.
    int object(const QString& table, const QString& name, int folderId = 0, const Fields& more = {},
               const QStringList& folders = {}) {
        Fields fields{{"Name", name}, {"FolderId", folderId}};
        // The default Type goes in before more, so a caller's own Type, such as the 1 of the
        // script rows, comes later in the list and takes its place.
        if (table == "Templates") fields.push_back({"Type", 0});
        fields.insert(fields.end(), more.begin(), more.end());
        const int id = add(this->table(table), fields);
        ticked.insert(id, folders);
        return id;
    }
    // Opens a new snapshot for each call, so the answer does not depend on where the fixture's
    // shared recordsets stand or what they have cached. A missing row answers "<gone>"; as that
    // text converts to true with toBool() and to 0 with toInt(), the delete test compares Name as
    // text.
    QVariant stored(const QString& table, int id, const QString& field) {
        auto rs = GlobalRoutines::objProject()->Database()->OpenRecordset(
            QStringLiteral("select * from %1 where Id=%2;").arg(table).arg(id), dao::dbOpenSnapshot);
        if (rs->Eof()) return QStringLiteral("<gone>");
        if (rs->Fields(field).Type() == dao::dbMemo) return GlobalRoutines::ReadMemoField(rs->Fields(field));
        return rs->Fields(field).Value();
    }
    // The callback captures this and looks at ticked and onSelected when it is called, so a hook
    // can still change things in the middle of a walk. The hook runs before the tick is looked up,
    // for unticked ids too. For an unticked id the answer is false and folders is left as it came.
    dialogs::MultiSelection selection() {
        return [this](std::int32_t id, QStringList& folders) {
            // A copy runs: the hook may clear itself while it runs.
            if (auto hook = onSelected) hook(id);
            if (!ticked.contains(id)) return false;
            folders = ticked.value(id);
            return true;
        };
    }
    // The report is emptied first, so that after a second run in the same test it holds nothing
    // from the first. The return value is passed on as it is: true also covers walks that skipped
    // locked rows, false is what a walk broken off by a failed write gives.
    bool run(MultiKind kind, const MultiValues& values) {
        report.clear();
        return dialogs::ApplyMultipleProperties(kind, values, selection(), report);
    }
    // Sets just the three export values. The others keep their defaults, which leave a row's
    // fields alone, so a test of the export can compare files without other changes mixed in.
    MultiValues exporting(bool subFolders = true) {
        MultiValues values;
        values.external = true;
        values.exportFolder = exportFolder;
        values.subFolders = subFolders;
        return values;
    }
    // The file the row writes now, for a byte comparison.
    QByteArray rowFile(const QString& table, int id) {
        auto rs = this->table(table);
        rs->setIndex("IndexId");
        rs->Seek("=", {id});
        vellumkit::VellumFileName file(dir.filePath("compare.bin"));
        // The same file name serves each call. Without the removal, a write that failed could
        // leave the bytes of an earlier row behind, and the comparison would be made against
        // those.
        QFile::remove(file.FullPath());
        // The target is passed in and the last argument is false, so the bytes go to compare.bin
        // and the row's real external file is not touched. externalTemplate() passes an empty name
        // and true instead, and its file turns up in the project folder under the row's
        // ExternalFilename.
        const bool written = table == "Resources"
                                 ? GlobalRoutines::WriteResourceFile(*rs, file, false)
                                 : GlobalRoutines::WriteObjectFile(*rs, file, table == "Components", false);
        EXPECT_TRUE(written);
        return bytesOf(file.FullPath());
    }
    // An external template with a valid file in the project folder.
    int externalTemplate(const QString& name, const QString& code = "file code") {
        const QString file = name + ".lmvt";
        const int id = object("Templates", name, 0, {{"Code", code}, {"IsExternal", true}, {"ExternalFilename", file}});
        // There is no Seek here: the write takes the row the recordset stands on, which is the one
        // object() has just added. Anything that moves the recordset between the two calls would
        // write another row's file.
        auto rs = table("Templates");
        vellumkit::VellumFileName objFile;
        EXPECT_TRUE(GlobalRoutines::WriteObjectFile(*rs, objFile, false, true));
        return id;
    }
    // The name is appended without a slash, so this counts on ProjectFolder() ending in one. The
    // expected paths below do the same with "<project>Shop", while "<export>/" needs its own
    // slash.
    QString projectFile(const QString& name) { return GlobalRoutines::objProject()->ProjectFolder() + name; }
    // Paths come back relative to root and sorted, because QDirIterator promises no order.
    // Expected lists have to be in the same order by character code: capitals come before the
    // underscore and the underscore before small letters, so "__/Up.lmvt" stands before
    // "__/__/Deep.lmvt" and both before "a_b/Slash.lmvt".
    QStringList filesUnder(const QString& root) {
        QStringList files;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QString exportFolder;
    // Row Id to folder names, outermost first. The Ids carry no table name, and tests that loop
    // over cases in one project clear the map at the start of a pass; otherwise the rows of
    // earlier passes would be walked again and would add files, messages and changes of their own.
    QHash<int, QStringList> ticked;
    // Called with the Id the walk is asking about, before the answer is given. It lets a test act
    // at a chosen row, for instance take a lock between the first and the second one.
    std::function<void(int)> onSelected;
    QString report;
};

// Three templates at depth zero, one and two give three paths. Two more rows mark the limits: a
// ticked row of Type 1 is not a template for this dialog and stays internal, and so does a
// template nobody ticked.
TEST_F(MultipleWalk, ExportWithSubFoldersPutsEachFileBelowItsFoldersAndTheRowNamesIt) {
    const int shop = folder("Templates", "Shop");
    const int forms = folder("Templates", "Forms", shop);
    const int home = object("Templates", "Home", 0, {{"Code", "<h1>home</h1>"}});
    const int cart = object("Templates", "Cart", shop, {}, {"Shop"});
    const int form = object("Templates", "Form", forms, {}, {"Shop", "Forms"});
    const int script = object("Templates", "Publish", 0, {{"Type", 1}});
    const int unticked = add(table("Templates"), {{"Name", "Other"}, {"Type", 0}});
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(run(MultiKind::Templates, exporting()));
    EXPECT_EQ(filesUnder(exportFolder), QStringList({"Home.lmvt", "Shop/Cart.lmvt", "Shop/Forms/Form.lmvt"}));
    const std::pair<int, QString> exported[] = {
        {home, "Home.lmvt"}, {cart, "Shop/Cart.lmvt"}, {form, "Shop/Forms/Form.lmvt"}};
    for (const auto& [id, file] : exported) {
        EXPECT_TRUE(stored("Templates", id, "IsExternal").toBool());
        // The export folder is not the project folder, so the row has to hold the full path; a
        // bare name would be looked for in the project folder.
        EXPECT_EQ(stored("Templates", id, "ExternalFilename").toString(), exportFolder + "/" + file);
        // rowFile() writes the row as it is after the run, so equal bytes show that the exported
        // file and the stored row agree, not merely that some file was made.
        EXPECT_EQ(bytesOf(exportFolder + "/" + file), rowFile("Templates", id)) << file.toStdString();
    }
    for (int id : {script, unticked}) EXPECT_FALSE(stored("Templates", id, "IsExternal").toBool());
}

TEST_F(MultipleWalk, TheExportFolderDecidesBetweenABareNameAndAFullPath) {
    struct Case {
        QString name;
        bool subFolders;
        bool intoProject;
        QString stored;
    };
    // A bare name is stored when the file lies directly in the project folder. Cart1 goes there
    // without subfolders and is stored as "Cart1.lmvt". Cart2 goes into Shop below the project
    // folder and already gets a full path, although it is still inside the project. Cart3 goes to
    // another folder and gets a full path as well, without "Shop" because subfolders are off.
    const std::vector<Case> cases{
        {"Cart1", false, true, "Cart1.lmvt"},
        {"Cart2", true, true, "<project>Shop/Cart2.lmvt"},
        {"Cart3", false, false, "<export>/Cart3.lmvt"},
    };
    const int shop = folder("Templates", "Shop");
    for (const auto& c : cases) {
        ticked.clear();
        const int id = object("Templates", c.name, shop, {}, {"Shop"});
        MultiValues values = exporting(c.subFolders);
        if (c.intoProject) values.exportFolder = GlobalRoutines::objProject()->ProjectFolder();
        lvtest::ScopedInteraction ui;
        ASSERT_TRUE(run(MultiKind::Templates, values));
        QString expected = c.stored;
        expected.replace("<project>", GlobalRoutines::objProject()->ProjectFolder()).replace("<export>", exportFolder);
        EXPECT_EQ(stored("Templates", id, "ExternalFilename").toString(), expected);
        QString path = expected;
        // The path is read just as it is stored. For Cart1 that is a name without any folder, so
        // the read succeeds only if a bare name is resolved against the project folder.
        EXPECT_EQ(GlobalRoutines::ReadExternalFile(path), rowFile("Templates", id));
    }
}

// Folder names are free text in the project but become path parts here. The dots of ".." and both
// kinds of slash turn into underscores, one for one, so a name yields a single folder: ".." gives
// "__" and "a/b" gives "a_b", not b inside a.
TEST_F(MultipleWalk, HostileFolderNamesStayInsideTheExportFolder) {
    const int up = folder("Templates", "..");
    const int slash = folder("Templates", "a/b");
    const int back = folder("Templates", "c\\d");
    object("Templates", "Up", up, {}, {".."});
    object("Templates", "Slash", slash, {}, {"a/b"});
    object("Templates", "Back", back, {}, {"c\\d"});
    object("Templates", "Deep", up, {}, {"..", ".."});
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(run(MultiKind::Templates, exporting()));
    EXPECT_EQ(filesUnder(exportFolder),
              QStringList({"__/Up.lmvt", "__/__/Deep.lmvt", "a_b/Slash.lmvt", "c_d/Back.lmvt"}));
    // Taken literally, export/../Up.lmvt is this very path, one level above the export folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("Up.lmvt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("Deep.lmvt")));
}

// The question is put once for the run and its answer concerns just the files that exist already.
// "Free" has no file in its way and is exported after either answer; "Taken" becomes external only
// after Yes, and after No it stays internal with the other file's bytes untouched.
TEST_F(MultipleWalk, AnExistingExportFileIsReplacedOnlyWhenTheUserAgrees) {
    for (const auto answer : {No, Yes}) {
        SCOPED_TRACE(answer == Yes ? "Yes" : "No");
        ticked.clear();
        // The folder is emptied for each pass, because the first one leaves both the taken file
        // and FreeN's export behind.
        QDir(exportFolder).removeRecursively();
        QDir().mkpath(exportFolder);
        writeBytes(exportFolder + "/Taken.lmvt", "someone else's file");
        const int taken = object("Templates", answer == Yes ? "Taken" : "Taken", 0);
        const int free = object("Templates", answer == Yes ? "FreeY" : "FreeN", 0);
        lvtest::ScopedInteraction ui;
        ui->expectMessage("One or more export files already exist. Do you want to overwrite them?", answer);
        ASSERT_TRUE(run(MultiKind::Templates, exporting()));
        EXPECT_EQ(stored("Templates", taken, "IsExternal").toBool(), answer == Yes);
        EXPECT_EQ(bytesOf(exportFolder + "/Taken.lmvt") == "someone else's file", answer == No);
        EXPECT_TRUE(stored("Templates", free, "IsExternal").toBool());
        // Removes the row so that the next pass can add a template named "Taken" again. Setting
        // the index, seeking and deleting are three separate calls of table(), which works because
        // they reach the same recordset and its position carries over.
        table("Templates")->setIndex("IndexId");
        table("Templates")->Seek("=", {taken});
        table("Templates")->Delete();
    }
}

// Three external templates, one scripted question: the answer holds for all files of the run. The
// rows become internal after either answer; what the answer decides is whether the files stay on
// disk.
TEST_F(MultipleWalk, MakingInternalAsksOnceAndDeletesTheFilesOnlyWhenToldTo) {
    for (const auto answer : {No, Yes}) {
        SCOPED_TRACE(answer == Yes ? "Yes" : "No");
        ticked.clear();
        // The No pass leaves its rows and files in the project, so the second pass needs names of
        // its own.
        const QString suffix = answer == Yes ? "Y" : "N";
        const int ids[] = {externalTemplate("A" + suffix), externalTemplate("B" + suffix),
                           externalTemplate("C" + suffix)};
        MultiValues values;
        // False is a choice of its own, to make the objects internal. Leaving the optional empty
        // would keep each row's state and ask nothing.
        values.external = false;
        lvtest::ScopedInteraction ui;
        ui->expectMessage("Delete all external files?", answer);
        ASSERT_TRUE(run(MultiKind::Templates, values));
        for (int id : ids) {
            EXPECT_FALSE(stored("Templates", id, "IsExternal").toBool());
            const QString file = projectFile(stored("Templates", id, "Name").toString() + ".lmvt");
            EXPECT_EQ(QFile::exists(file), answer == No) << file.toStdString();
        }
    }
}

// Follows one external template through a rewrite: the file's content is taken into the row, the
// new values are laid over it, and the file is written again from the result. If the row were
// written without reading the file first, "stale row code" would replace the newer code on disk.
TEST_F(MultipleWalk, ARewriteKeepsWhatTheFileHoldsAndAddsTheNewFields) {
    const int id = externalTemplate("Page", "code of the file");
    {  // The row's cached copy is older than the file.
        auto rs = table("Templates");
        rs->Edit();
        GlobalRoutines::WriteMemoField("stale row code", rs->Fields("Code"));
        rs->Update();
    }
    MultiValues values;
    // RemoveTabs is also held in the file, so it has to show up in both places. The location is
    // checked in the row alone; external stays unset, so the template remains external and its
    // file is rewritten.
    values.removeTabs = true;
    values.defaultSyntax = 2;
    values.location = "\\shop";
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(run(MultiKind::Templates, values));
    EXPECT_EQ(stored("Templates", id, "Code").toString(), "code of the file");
    EXPECT_TRUE(stored("Templates", id, "RemoveTabCrLf").toBool());
    EXPECT_EQ(stored("Templates", id, "DefaultSyntax").toInt(), 2);
    EXPECT_EQ(stored("Templates", id, "Path").toString(), "\\shop");
    const auto record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(projectFile("Page.lmvt")), false);
    ASSERT_TRUE(record.bValid);
    EXPECT_EQ(record.Code, "code of the file");
    EXPECT_TRUE(record.RemoveTabCrLf);
    // Row and file have to agree as a whole, which also covers fields this test does not name.
    EXPECT_EQ(bytesOf(projectFile("Page.lmvt")), rowFile("Templates", id));
}

TEST_F(MultipleWalk, FilesThatCannotBeRewrittenKeepTheirFieldsAndOnlyUnreachableOnesAreWarned) {
    struct Case {
        const char* name;
        bool warned;
    };
    // What decides about the warning is whether the external object can be reached as a valid
    // file: a missing or invalid one is reported, while one that merely lacks read or write
    // permission is passed over in silence.
    const Case cases[] = {{"missing", true}, {"invalid", true}, {"readonly", false}, {"writeonly", false}};
    // Denies a plain read test on writeonly.lmvt and grants other modes, so that file counts as
    // writable but not readable without changing its real permissions. Other paths go to the
    // system's own access(), which is why the permissions set for the readonly case still count.
    vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& path, int mode) {
        if (path.endsWith("writeonly.lmvt")) return mode != R_OK;
        return ::access(QFile::encodeName(path).constData(), mode) == 0;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ticked.clear();
        const QString name = c.name;
        const int id = externalTemplate(name);
        const QString file = projectFile(name + ".lmvt");
        if (name == "missing") QFile::remove(file);
        if (name == "invalid") writeBytes(file, "not an object file");
        if (name == "readonly") QFile::setPermissions(file, QFileDevice::ReadOwner);
        const QByteArray before = bytesOf(file);
        MultiValues values;
        // One value of each sort: the location lives in the row alone and is stored in all four
        // cases, while the type is also held in the file. As the file cannot be updated, the row's
        // type has to stay 0 despite the 2 asked for, or row and file would disagree.
        values.location = "\\new";
        values.type = 2;
        lvtest::ScopedInteraction ui;
        if (c.warned) ui->expectMessage(kUnreachable);
        ASSERT_TRUE(run(MultiKind::Templates, values));
        EXPECT_EQ(stored("Templates", id, "Path").toString(), "\\new");
        EXPECT_EQ(stored("Templates", id, "Type").toInt(), 0);
        // The missing file is not created anew by the run, and the three others are left byte for
        // byte as they were.
        EXPECT_EQ(QFile::exists(file), name != "missing");
        EXPECT_EQ(bytesOf(file), before);
    }
}

TEST_F(MultipleWalk, FileHeldFieldsFollowTheAccessStateOfEachKind) {
    // Whether the row's own file-held field changes, by kind, access state and export box.
    struct Case {
        MultiKind kind;
        const char* state;
        // Three states: empty leaves the export state alone, true exports, false makes the object
        // internal.
        std::optional<bool> external;
        bool written;
    };
    // An internal or writable object takes the new flag, a read-only one does not. The kinds part
    // ways when a read-only object is made internal in the same run: a template then takes the
    // flag, as if it had been internal from the start, but a component keeps its old one.
    const std::vector<Case> cases{
        {MultiKind::Templates, "internal", std::nullopt, true},
        {MultiKind::Templates, "readwrite", std::nullopt, true},
        {MultiKind::Templates, "readonly", std::nullopt, false},
        {MultiKind::Templates, "readonly", false, true},
        {MultiKind::Components, "internal", std::nullopt, true},
        {MultiKind::Components, "readwrite", std::nullopt, true},
        {MultiKind::Components, "readonly", std::nullopt, false},
        {MultiKind::Components, "readonly", false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString tableName = c.kind == MultiKind::Templates ? "Templates" : "Components";
        SCOPED_TRACE(tableName.toStdString() + " " + c.state);
        ticked.clear();
        const QString name = QStringLiteral("N%1").arg(++n);
        const QString ext = c.kind == MultiKind::Templates ? ".lmvt" : ".lmvc";
        const bool external = QString(c.state) != "internal";
        const int id = object(tableName, name, 0,
                              {{"RemoveTabCrLf", false}, {"IsExternal", external}, {"ExternalFilename", name + ext}});
        if (external) {
            // The recordset still stands on the row just added, which is the one written. The
            // permission is taken away after the write, since the file has to exist and be valid
            // first.
            auto rs = table(tableName);
            vellumkit::VellumFileName objFile;
            ASSERT_TRUE(GlobalRoutines::WriteObjectFile(*rs, objFile, c.kind == MultiKind::Components, true));
            if (QString(c.state) == "readonly") QFile::setPermissions(projectFile(name + ext), QFileDevice::ReadOwner);
        }
        MultiValues values;
        values.external = c.external;
        values.removeTabs = true;
        lvtest::ScopedInteraction ui;
        // Comparing an optional with false is true only if it holds false; an empty one is not
        // equal. So the question is expected just in the two cases that turn an external object
        // into an internal one.
        if (c.external == false && external) ui->expectMessage("Delete all external files?", No);
        ASSERT_TRUE(run(c.kind, values));
        EXPECT_EQ(stored(tableName, id, "RemoveTabCrLf").toBool(), c.written);
        // By the same comparison an empty choice counts as "not false", and the row stays as
        // external as it was. A read-only component made internal does become internal, even
        // though its flag was not written.
        EXPECT_EQ(stored(tableName, id, "IsExternal").toBool(), external && c.external != false);
    }
}

// ForceMembers decides, not the mere presence of a DefaultPath: "Free" has a path too and its
// member still moves. A forced row keeps what it has, even an empty path; the folder's path is not
// filled in for it.
TEST_F(MultipleWalk, AForcedLocationIsKeptAndReported) {
    const int forced = folder("Templates", "Forced", 0, {{"DefaultPath", "\\forced"}, {"ForceMembers", true}});
    const int free = folder("Templates", "Free", 0, {{"DefaultPath", "\\free"}, {"ForceMembers", false}});
    const int kept = object("Templates", "Kept", forced, {{"Path", "\\forced"}}, {"Forced"});
    const int moved = object("Templates", "Moved", free, {{"Path", "\\a"}}, {"Free"});
    const int top = object("Templates", "Top", 0, {});
    const int alsoKept = object("Templates", "Empty", forced, {}, {"Forced"});
    MultiValues values;
    // "<location>" stands for the row's old path. "\a" becomes "\new\a", and the top row, whose
    // path is empty, gets just "\new".
    values.location = "\\new<location>";
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(run(MultiKind::Templates, values));
    EXPECT_EQ(stored("Templates", kept, "Path").toString(), "\\forced");
    EXPECT_EQ(stored("Templates", moved, "Path").toString(), "\\new\\a");
    EXPECT_EQ(stored("Templates", top, "Path").toString(), "\\new");
    EXPECT_EQ(stored("Templates", alsoKept, "Path").toString(), "");
    // Each kept row gives its name, a tab and its path, with a null character between rows and
    // none at the end. The null is joined in as a QChar because inside a plain literal it would
    // end the string. The last entry ends with its tab, as that row has no path.
    EXPECT_EQ(report, QString("Kept\t\\forced") + QChar(0) + "Empty\t");
}

TEST_F(MultipleWalk, TheRowOnlyFieldsAreWrittenAsTyped) {
    const int id = object("Templates", "T", 0,
                          {{"Filename", "index"},
                           {"Extension", "htm"},
                           {"UseDefaultExtension", true},
                           {"AddParametersToFilename", true},
                           {"ExposeInExternalEngine", false}});
    MultiValues values;
    // "<filename>" stands for the row's old name, so "index" becomes "index_en".
    values.filename = "<filename>_en";
    values.useDefaultExtension = false;
    values.extension = "php";
    values.addParameters = false;
    values.expose = true;
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(run(MultiKind::Templates, values));
    EXPECT_EQ(stored("Templates", id, "Filename").toString(), "index_en");
    EXPECT_FALSE(stored("Templates", id, "UseDefaultExtension").toBool());
    EXPECT_EQ(stored("Templates", id, "Extension").toString(), "php");
    EXPECT_FALSE(stored("Templates", id, "AddParametersToFilename").toBool());
    EXPECT_TRUE(stored("Templates", id, "ExposeInExternalEngine").toBool());
    // Grey and empty values leave every field as it is.
    ASSERT_TRUE(run(MultiKind::Templates, MultiValues{}));
    EXPECT_EQ(stored("Templates", id, "Filename").toString(), "index_en");
    EXPECT_TRUE(stored("Templates", id, "ExposeInExternalEngine").toBool());
}

// Starts with a list in the row and a list from the dialog and compares the stored text with the
// merged one. Expected texts are built by the same list class as the inputs, so the test does not
// depend on how the list is written out.
TEST_F(MultipleWalk, CustomPropertiesAreMergedIntoEachTemplatesOwn) {
    auto listText = [](std::initializer_list<std::pair<QString, QString>> entries) {
        lvengine::EngineParameterList list;
        for (const auto& [name, value] : entries) list.Add(name, value, 2);
        return list.Text();
    };
    struct Case {
        QString row;
        QString dialog;
        bool removeExisting;
        QString result;
    };
    // Names match without regard to case and the row's spelling stays: "A" = 9 changes "a" from 1
    // to 9. An empty dialog value leaves an existing entry as it is, but a name the row lacks is
    // added even when empty. With removeExisting the dialog's list replaces the row's completely,
    // so an empty one clears it.
    const std::vector<Case> cases{
        {listText({{"a", "1"}, {"b", "2"}}), listText({{"A", "9"}}), false, listText({{"a", "9"}, {"b", "2"}})},
        {listText({{"a", "1"}}), listText({{"a", ""}}), false, listText({{"a", "1"}})},
        {listText({{"a", "1"}}), listText({{"c", ""}}), false, listText({{"a", "1"}, {"c", ""}})},
        {listText({{"a", "1"}, {"b", "2"}}), listText({{"x", "1"}}), true, listText({{"x", "1"}})},
        {listText({{"a", "1"}}), listText({}), true, listText({})},
        {listText({{"a", "1"}}), listText({}), false, listText({{"a", "1"}})},
    };
    int n = 0;
    for (const auto& c : cases) {
        ticked.clear();
        const int id = object("Templates", QStringLiteral("T%1").arg(++n), 0, {{"CustomProperties", c.row}});
        lvengine::EngineParameterList dialogList;
        dialogList.setText(c.dialog);
        MultiValues values;
        // Only the address is passed, so the list has to outlive run(); it is declared in the same
        // pass for that reason.
        values.customProperties = &dialogList;
        values.removeExisting = c.removeExisting;
        lvtest::ScopedInteraction ui;
        ASSERT_TRUE(run(MultiKind::Templates, values));
        EXPECT_EQ(stored("Templates", id, "CustomProperties").toString(), c.result) << c.dialog.toStdString();
    }
}

// The locked row stands between two free ones, so the test shows both that the walk goes on after
// it and that an export just before does not carry over to it.
TEST_F(MultipleWalk, ARowAnotherRunEditsIsPassedOverEvenAfterAnExportedOne) {
    const int before = object("Templates", "Before");
    const int locked = object("Templates", "Locked");
    const int after = object("Templates", "After");
    lvtest::PeerProcess peer(GlobalRoutines::objProject()->ProjectFile().FullPath(), true);
    // A UserProcessId that is not this run's own marks the row as being edited elsewhere. "ok 1"
    // confirms that one row was changed, without which the test would prove nothing.
    ASSERT_EQ(
        peer.sql(QStringLiteral("update Templates set UserProcessId='other', UserName='Them' where Id=%1").arg(locked)),
        "ok 1");
    lvtest::ScopedInteraction ui;
    ui->expectMessage(kLocked);
    ASSERT_TRUE(run(MultiKind::Templates, exporting()));
    EXPECT_TRUE(stored("Templates", before, "IsExternal").toBool());
    EXPECT_TRUE(stored("Templates", after, "IsExternal").toBool());
    EXPECT_FALSE(stored("Templates", locked, "IsExternal").toBool());
    // The other run's mark has to survive the walk; clearing it would release a lock that this run
    // does not hold.
    EXPECT_EQ(stored("Templates", locked, "UserProcessId").toString(), "other");
    EXPECT_EQ(filesUnder(exportFolder), QStringList({"After.lmvt", "Before.lmvt"}));
}

// A box shown between the lock test and the edit lets a hook act, as another user would.
class HookedInteraction : public lvtest::ScriptedInteraction {
public:
    std::function<void()> hook;
    platform::ui::MsgResult message(const platform::ui::MessageRequest& request) override {
        // The hook is taken out of the member before it is called, so it runs once at the most and
        // a later box does not fire it again. It finishes before the scripted answer is given,
        // which puts its change ahead of whatever the program does next.
        if (hook) std::exchange(hook, nullptr)();
        return ScriptedInteraction::message(request);
    }
};

TEST_F(MultipleWalk, ALockTakenAfterTheFirstLookIsFoundInsideTheEdit) {
    const int id = externalTemplate("Gone");
    // The missing file is what brings up the first box. That box appears after the row was found
    // free and before it is edited, and the hook uses the gap to let the peer take the row.
    QFile::remove(projectFile("Gone.lmvt"));
    lvtest::PeerProcess peer(GlobalRoutines::objProject()->ProjectFile().FullPath(), true);
    auto ui = std::make_shared<HookedInteraction>();
    auto previous = platform::ui::installInteraction(ui);
    ui->hook = [&] {
        EXPECT_EQ(peer.sql(QStringLiteral("update Templates set UserProcessId='other' where Id=%1").arg(id)), "ok 1");
    };
    // The order tells the story: first the unreachable file, during which the lock is taken, then
    // the notice about rows in use, which shows that the row was tested a second time.
    ui->expectMessage(kUnreachable).expectMessage(kLocked);
    MultiValues values;
    values.location = "\\mine";
    // An EXPECT and not an ASSERT, because an early return would skip the next line and leave this
    // test's interaction installed for the tests that follow.
    EXPECT_TRUE(run(MultiKind::Templates, values));
    platform::ui::installInteraction(previous);
    EXPECT_EQ(ui->pending(), "");
    EXPECT_EQ(stored("Templates", id, "Path").toString(), "");
    EXPECT_EQ(stored("Templates", id, "UserProcessId").toString(), "other");
}

TEST_F(MultipleWalk, AFailureMidWalkKeepsTheRowsBeforeAndOkCanBePressedAgain) {
    const int first = object("Templates", "First");
    const int second = object("Templates", "Second");
    const int third = object("Templates", "Third");
    // The other run holds the file's write lock from the second row on.
    lvtest::PeerProcess peer(GlobalRoutines::objProject()->ProjectFile().FullPath());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. When
    // the walk asks about the second row the first is already stored, so it survives, while the
    // write of the second fails and ends the walk before the third. The hook removes itself, or
    // the repeat further down would be blocked too.
    onSelected = [&](int id) {
        if (id == second) {
            onSelected = nullptr;
            EXPECT_EQ(peer.sql("BEGIN IMMEDIATE"), "ok 0");
        }
    };
    MultiValues values;
    values.location = "\\done";
    {
        lvtest::ScopedInteraction ui;
        ui->expectMessage(kLocked);
        EXPECT_FALSE(run(MultiKind::Templates, values));
    }
    EXPECT_EQ(stored("Templates", first, "Path").toString(), "\\done");
    EXPECT_EQ(stored("Templates", second, "Path").toString(), "");
    EXPECT_EQ(stored("Templates", third, "Path").toString(), "");
    // Ends the peer's transaction and with it the lock. The repeated run then goes over the first
    // row again, which does no harm: "\done" contains no "<location>", so writing it twice gives
    // the same path.
    EXPECT_EQ(peer.sql("COMMIT"), "ok 0");
    lvtest::ScopedInteraction ui;
    EXPECT_TRUE(run(MultiKind::Templates, values));
    for (int id : {first, second, third}) EXPECT_EQ(stored("Templates", id, "Path").toString(), "\\done");
}

// Both answers are tried on the same rows. No returns false and removes nothing; Yes returns true
// even though one row had to be skipped. Left standing are the row held by the other run, the
// ticked row of Type 1 and the unticked template.
TEST_F(MultipleWalk, TheBulkDeleteRemovesTheTickedRowsForGoodAndLeavesOthersEdits) {
    const int gone1 = object("Templates", "Gone1");
    const int locked = object("Templates", "Locked");
    const int gone2 = object("Templates", "Gone2");
    const int script = object("Templates", "Script", 0, {{"Type", 1}});
    const int unticked = add(table("Templates"), {{"Name", "Kept"}, {"Type", 0}});
    lvtest::PeerProcess peer(GlobalRoutines::objProject()->ProjectFile().FullPath(), true);
    ASSERT_EQ(peer.sql(QStringLiteral("update Templates set UserProcessId='other' where Id=%1").arg(locked)), "ok 1");
    {
        lvtest::ScopedInteraction ui;
        ui->expectMessage("Are you sure you want to delete the selected objects?", No);
        EXPECT_FALSE(dialogs::DeleteMultipleObjects(MultiKind::Templates, selection()));
    }
    EXPECT_EQ(stored("Templates", gone1, "Name").toString(), "Gone1");
    lvtest::ScopedInteraction ui;
    ui->expectMessage("Are you sure you want to delete the selected objects?", Yes)
        .expectMessage("Not all templates could be delete; some were in use by other users.");
    EXPECT_TRUE(dialogs::DeleteMultipleObjects(MultiKind::Templates, selection()));
    EXPECT_EQ(stored("Templates", gone1, "Name").toString(), "<gone>");
    EXPECT_EQ(stored("Templates", gone2, "Name").toString(), "<gone>");
    for (int id : {locked, script, unticked}) EXPECT_NE(stored("Templates", id, "Name").toString(), "<gone>");
    // Deleted rows could also have been moved to this table; a count of zero shows that they were
    // not.
    auto bin = GlobalRoutines::objProject()->Database()->OpenRecordset("select count(*) as n from DeletedTemplates;",
                                                                       dao::dbOpenSnapshot);
    EXPECT_EQ(bin->Fields("n").AsLong(), 0);
}

TEST_F(MultipleWalk, ComponentsTakeTheChosenSyntaxAndTabsFlag) {
    struct Case {
        int syntax;
        int stored;
    };
    // A syntax other than 0 is stored as chosen. 0 means no choice, so the row keeps the 3 it was
    // created with.
    const std::vector<Case> cases{{1, 1}, {7, 7}, {0, 3}};
    for (const auto& c : cases) {
        ticked.clear();
        const int id = object("Components", QStringLiteral("C%1").arg(c.syntax), 0, {{"DefaultSyntax", 3}});
        MultiValues values;
        values.defaultSyntax = c.syntax;
        lvtest::ScopedInteraction ui;
        ASSERT_TRUE(run(MultiKind::Components, values));
        EXPECT_EQ(stored("Components", id, "DefaultSyntax").toInt(), c.stored);
    }
}

// One round trip for each of the two kinds: export with subfolders, then back to internal with the
// files deleted. The exported bytes are compared in between, as the second run takes the files
// away.
TEST_F(MultipleWalk, ComponentsAndResourcesAreExportedAndMadeInternalAgain) {
    struct Case {
        MultiKind kind;
        QString table, extension;
    };
    const Case cases[] = {{MultiKind::Components, "Components", ".lmvc"}, {MultiKind::Resources, "Resources", ".lmvr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        ticked.clear();
        const int pics = folder(c.table, "Pics");
        const int top = object(c.table, "Top");
        const int inner = object(c.table, "Inner", pics, {}, {"Pics"});
        {
            lvtest::ScopedInteraction ui;
            ASSERT_TRUE(run(c.kind, exporting()));
        }
        EXPECT_EQ(bytesOf(exportFolder + "/Top" + c.extension), rowFile(c.table, top));
        EXPECT_EQ(bytesOf(exportFolder + "/Pics/Inner" + c.extension), rowFile(c.table, inner));
        MultiValues values;
        values.external = false;
        lvtest::ScopedInteraction ui;
        ui->expectMessage("Delete all external files?", Yes);
        ASSERT_TRUE(run(c.kind, values));
        for (int id : {top, inner}) EXPECT_FALSE(stored(c.table, id, "IsExternal").toBool());
        // The files lie outside the project folder, so the delete has to follow the full path
        // stored in the row.
        EXPECT_FALSE(QFile::exists(exportFolder + "/Top" + c.extension));
        EXPECT_FALSE(QFile::exists(exportFolder + "/Pics/Inner" + c.extension));
    }
}

TEST_F(MultipleWalk, TheExportFolderIsCheckedBeforeAnythingIsWritten) {
    const int id = object("Templates", "T");
    struct Case {
        QString folder;
        QString message;
        platform::ui::MsgResult answer;
        bool passes;
        bool made;
    };
    const QString missing = dir.filePath("new/deeper");
    const QString blocked = dir.filePath("file/inside");
    writeBytes(dir.filePath("file"), "a file, not a folder");
    // The order matters: No has to come before Yes for the missing folder, because Yes creates it,
    // both levels at once. The blocked path runs through an ordinary file, so creating it fails
    // even after Yes, and a second message follows.
    const std::vector<Case> cases{
        {"", "Enter an export folder where external objects can be stored.", platform::ui::OK, false, false},
        {missing, "The export folder does not exist, do you want to create it?", No, false, false},
        {missing, "The export folder does not exist, do you want to create it?", Yes, true, true},
        {blocked, "The export folder does not exist, do you want to create it?", Yes, false, false},
    };
    for (const auto& c : cases) {
        MultiValues values = exporting();
        values.exportFolder = c.folder;
        lvtest::ScopedInteraction ui;
        ui->expectMessage(c.message, c.answer);
        if (c.folder == blocked) ui->expectMessage("Cannot make this directory, please specify another.");
        EXPECT_EQ(dialogs::CheckExportFolder(values), c.passes) << c.folder.toStdString();
        // The empty path is left out because QDir takes it for the current directory, which
        // exists.
        if (!c.folder.isEmpty()) {
            EXPECT_EQ(QDir(c.folder).exists(), c.made);
        }
    }
    // The check may create a folder but does not start the walk, so the ticked template is still
    // internal after all four cases.
    EXPECT_FALSE(stored("Templates", id, "IsExternal").toBool());
}

}  // namespace
