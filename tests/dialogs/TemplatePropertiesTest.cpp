// The template properties dialog on a real project: the name rule, the checks and the
// duplicate-file test, the write of the row and of its object file, the edit lock while it is
// open (with a second run on the same file), and the window offscreen.
#include "dialogs/PropertyDialogs.h"
#include "dialogs/TemplateChanges.h"
#include "dialogs/frmTemplateProperties.h"
#include "PeerProcess.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/grid/SpreadGrid.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFiles.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"
#include "tree/NameRule.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

namespace {

using dialogs::ExternalMode;
using dialogs::TemplateEntries;

// Tests template editing at two levels. Some tests fill a TemplateEntries and pass it straight to
// ApplyTemplateEntries, which does the checks and the write; others open the whole dialog through
// SetProperties or PropertyDialogs, with a queued handler working the widgets. Messages, file
// choices and forms must be queued on the ScopedInteraction before the call or click that raises
// them. Results are then read back from the row and, for external templates, from the object file.
// A peer process on the same project file plays the second run in the lock tests.
frmTemplateProperties& asDialog(platform::ui::Form& f) { return static_cast<frmTemplateProperties&>(f); }

class TemplateProperties : public lvtest::ProjectFixture {
protected:
    lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
    dao::Recordset& templates() { return *project().Templates(); }
    // Handed to the duplicate searches, while templates() is the recordset the tests edit and
    // delete through.
    dao::Recordset& scan() { return *project().TemplatesScan(); }

    int addTemplate(const Fields& fields) { return add(project().Templates(), fields); }
    // Seeks by Id in TemplatesLookup and not in templates(), so reading a value back does not move
    // the recordset whose position one test checks. The id must exist, as the result of the Seek
    // is not tested.
    QString stored(int id, const QString& name) {
        auto& rs = *project().TemplatesLookup();
        rs.setIndex(QStringLiteral("IndexId"));
        rs.Seek(QStringLiteral("="), {id});
        const auto& f = rs.Fields(name);
        // Memo columns need ReadMemoField; other types are compared as text, so a boolean reads
        // "True" or "False".
        return f.Type() == dao::dbMemo ? GlobalRoutines::ReadMemoField(f) : f.AsText();
    }
    // Every column of the row, read afresh.
    QStringList row(int id) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Templates where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        // Keeps the column order, so two calls compare equal only while no column's text has
        // changed. This includes the lock columns.
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i) values << rs->Fields(i).AsText();
        return values;
    }
    // Copies only the columns set here. External link, resources, custom properties and the rest
    // keep the defaults of TemplateEntries, so a test on an external row must set isExternal
    // itself or the write unlinks the file.
    TemplateEntries entriesOf(int id) {
        TemplateEntries e;
        e.id = id;
        // nameAtLoad keeps the stored name when a test later changes name, which lets the
        // duplicate check recognise the object's own row.
        e.name = e.nameAtLoad = stored(id, "Name");
        e.filename = stored(id, "Filename");
        e.path = stored(id, "Path");
        e.type = stored(id, "Type").toInt();
        e.useDefaultExtension = stored(id, "UseDefaultExtension") == "True";
        e.extension = stored(id, "Extension");
        return e;
    }
    // The values differ from those the tests put in the row, for example syntax 4 against 1, so an
    // assertion can tell whether a value came from the file or from the database.
    ObjectFileRecord fileRecord(const QString& code) {
        ObjectFileRecord r;
        r.Name = "Home";
        r.Code = code;
        r.Comment = "From the file";
        r.Description = "File description";
        r.Resources = "file.gif|%(_ServerPath)";
        r.CustomProperties = "Color=red";
        r.DefaultSyntax = 4;
        r.Type = 2;
        r.RemoveTabCrLf = true;
        r.IsSecure = true;
        return r;
    }
    void writeObjectFile(const QString& path, const ObjectFileRecord& r) {
        // ASSERT_TRUE leaves only this helper when it fails; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(path), r, false));
    }
    // The usual starting row: a normal template published to \pages as "index" with the project's
    // default extension. Returns its Id.
    int home() {
        return addTemplate({{"Name", "Home"}, {"Filename", "index"}, {"Type", 0}, {"Code", "<html>row</html>"},
                            {"UseDefaultExtension", true}, {"Path", "\\pages"}});
    }
};

TEST_F(TemplateProperties, CheckNameRefusesEachCharacterAndTheDelimitersAndSuggestsTheCleanedName) {
    project().setTagStart("{{");
    project().setTagEnd("}}");
    struct Case { QString name; bool ok; QString suggested; };
    // The suggestion is the name with the refused characters removed, and an accepted name comes
    // back unchanged. Whole delimiters are dropped, so "x{{y}}z" gives "xyz", and so is a single
    // brace: "x{y" gives "xy". An empty name is refused with nothing to suggest.
    const std::vector<Case> cases{
        {"Home_1+?", true, "Home_1+?"}, {"", false, ""}, {"my page", false, "mypage"}, {"a.b-c", false, "abc"},
        {"x{{y}}z", false, "xyz"},      {"x{y", false, "xy"}, {QStringLiteral("caf\u00e9"), true, QStringLiteral("caf\u00e9")},
    };
    for (const auto& c : cases) {
        // The starting text shows that CheckName sets the suggestion for accepted names too.
        QString suggested = "untouched";
        EXPECT_EQ(tree::CheckName(c.name, suggested), c.ok) << c.name.toStdString();
        EXPECT_EQ(suggested, c.suggested) << c.name.toStdString();
    }
    // Each listed character follows a valid letter, so the refusal is due to that character and
    // not to an empty name.
    for (QChar c : tree::NameCharacterList()) EXPECT_FALSE(tree::CheckName(QStringLiteral("a") + c)) << QString(c).toStdString();
    // Pins the size of the list, so adding or removing a character has to be matched here.
    EXPECT_EQ(tree::NameCharacterList().size(), 31);
}

TEST_F(TemplateProperties, NameIsDuplicateIgnoresCaseButNotTheObjectsOwnName) {
    home();
    // The last argument is the name the object has now; an empty one excuses no row.
    EXPECT_TRUE(tree::NameIsDuplicate(scan(), "HOME", ""));
    EXPECT_FALSE(tree::NameIsDuplicate(scan(), "HOME", "Home"));  // a case-only rename of itself
    EXPECT_FALSE(tree::NameIsDuplicate(scan(), "Other", "Home"));
}

TEST_F(TemplateProperties, DuplicateFilenameFindsOnlyTemplatesPublishedToTheSameFile) {
    const int me = home();
    // Stays the same for all cases. Its own row is in the table as well, so the cases expecting
    // false also show that a template is not counted as its own duplicate.
    const auto e = entriesOf(me);
    struct Case { const char* what; Fields fields; bool duplicate; };
    const QString def = project().DefaultExtension();
    // Two templates collide when path, file name and resulting extension agree. An extension
    // written out as the default one equals the default, while "/pages" does not match "\pages"
    // because the paths are compared as stored. Rows with parameters and publication scripts do
    // not count. The server script case depends on the project: it collides only if both default
    // extensions are the same.
    const std::vector<Case> cases{
        {"same path, name and extension", {{"Type", 0}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", true}}, true},
        {"another extension", {{"Type", 0}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", false}, {"Extension", "xml"}}, false},
        {"the same extension written out", {{"Type", 0}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", false}, {"Extension", def}}, true},
        {"with parameters", {{"Type", 0}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", true}, {"Parameters", "p"}}, false},
        {"a publication script", {{"Type", 1}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", true}}, false},
        {"slashes", {{"Type", 0}, {"Path", "/pages"}, {"Filename", "index"}, {"UseDefaultExtension", true}}, false},
        {"a server script", {{"Type", 2}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", true}}, def == project().ServerScriptExtension()},
    };
    int n = 0;
    for (const auto& c : cases) {
        Fields fields = c.fields;
        // Numbers the names Other1 to Other7, so only the published file can collide and not the
        // name.
        fields.push_back({"Name", QStringLiteral("Other%1").arg(++n)});
        const int other = addTemplate(fields);
        EXPECT_EQ(dialogs::DuplicateFilename(scan(), e), c.duplicate) << c.what;
        // Removes the case's row again, since a leftover match would make later cases come out
        // true. Seek works on the current index and Delete on the record it finds.
        templates().setIndex("IndexId");
        templates().Seek("=", {other});
        templates().Delete();
    }
    // A later match is found past an earlier row that differs only in its extension.
    addTemplate({{"Name", "A"}, {"Type", 0}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", false}, {"Extension", "xml"}});
    addTemplate({{"Name", "B"}, {"Type", 0}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", true}});
    EXPECT_TRUE(dialogs::DuplicateFilename(scan(), e));
}

TEST_F(TemplateProperties, ChecksRefuseInTheirOrderAndWriteNothing) {
    const int me = home();
    // Templates and publication scripts share one set of names, so "SCRIPT" is refused for a
    // template.
    addTemplate({{"Name", "Script"}, {"Type", 1}});
    const QStringList before = row(me);
    struct Case { const char* what; std::function<void(TemplateEntries&)> change; QString message; };
    // The cases follow the order of the checks. "external without a file" also clears the
    // publishing file name and still gets the external message, so that check comes before the one
    // for the file name.
    const std::vector<Case> cases{
        {"empty name", [](auto& e) { e.name.clear(); }, "The template name contains illegal characters. Avoid these characters: " + tree::NameCharacterList()},
        {"illegal name", [](auto& e) { e.name = "a b"; }, "The template name contains illegal characters"},
        {"a script's name", [](auto& e) { e.name = "SCRIPT"; }, "A template or publication script with this name already exists in the project."},
        {"external without a file", [](auto& e) { e.isExternal = true; e.filename.clear(); }, "Specify the external filename."},
        {"no file name", [](auto& e) { e.filename.clear(); }, "Provide the filename of the template when it will be published."},
    };
    for (const auto& c : cases) {
        lvtest::ScopedInteraction ui;
        ui->expectMessage(c.message);
        // Built anew for each case so that one case's change does not carry into the next.
        TemplateEntries e = entriesOf(me);
        c.change(e);
        EXPECT_FALSE(dialogs::ApplyTemplateEntries(e, templates(), scan())) << c.what;
        EXPECT_EQ(row(me), before) << c.what;
    }
    // A case-only rename passes the duplicate test; No to the duplicate file question writes nothing.
    addTemplate({{"Name", "Twin"}, {"Type", 0}, {"Path", "\\pages"}, {"Filename", "index"}, {"UseDefaultExtension", true}});
    lvtest::ScopedInteraction ui;
    // Twin publishes to \pages with the name "index" and the default extension, just as Home does,
    // and this brings up the question. Answering No gives false, the same result as a refused
    // check.
    ui->expectMessage("There is at least one other template with the same filename", platform::ui::No);
    TemplateEntries e = entriesOf(me);
    e.name = "HOME";
    EXPECT_FALSE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
    EXPECT_EQ(row(me), before);
}

TEST_F(TemplateProperties, OkWritesEveryFieldAndTheObjectFileAfterTheCommit) {
    const int me = home();
    // Starts from the stored row and then changes each field, so a column the write forgot would
    // still show its old value.
    TemplateEntries e = entriesOf(me);
    e.name = "Start";
    e.type = 2;
    e.filename = "start";
    e.path = "\\news";
    e.addParameters = true;
    e.removeTabs = true;
    e.useDefaultExtension = false;
    e.extension = "xml";
    e.expose = true;
    e.customProperties = "Color=red";
    e.resources = "logo.gif|%(_ServerPath)";
    e.isExternal = true;
    e.externalFile = "start.lmvt";
    e.defaultSyntax = 5;
    e.isSecure = true;
    // Export writes the row's content out to the object file, so start.lmvt need not exist
    // beforehand.
    e.mode = ExternalMode::Export;
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
    // Code is not part of the entries. It must stay in the row as it was and also reach the
    // exported file, which is checked below.
    const std::vector<std::pair<QString, QString>> expected{
        {"Name", "Start"}, {"Type", "2"}, {"Filename", "start"}, {"Path", "\\news"}, {"AddParametersToFilename", "True"},
        {"RemoveTabCrLf", "True"}, {"UseDefaultExtension", "False"}, {"Extension", "xml"}, {"ExposeInExternalEngine", "True"},
        {"CustomProperties", "Color=red"}, {"Resources", "logo.gif|%(_ServerPath)"}, {"IsExternal", "True"},
        {"ExternalFilename", "start.lmvt"}, {"DefaultSyntax", "5"}, {"IsSecure", "True"}, {"Code", "<html>row</html>"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(stored(me, name), value) << name.toStdString();
    const auto file = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(dir.filePath("start.lmvt")), false);
    ASSERT_TRUE(file.bValid);
    EXPECT_EQ(file.Code, "<html>row</html>");
    EXPECT_EQ(file.CustomProperties, "Color=red");
    // A depth of 0 shows that the transaction around the write was closed again.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(TemplateProperties, WithoutBrowseAValidFileGivesTheRowItsCodeAndAnInvalidOneIsLeftAlone) {
    const QString path = dir.filePath("home.lmvt");
    writeObjectFile(path, fileRecord("<p>from the file</p>"));
    const int me = addTemplate({{"Name", "Home"}, {"Filename", "index"}, {"Type", 2}, {"Code", "stale cached code"},
                                {"IsExternal", true}, {"ExternalFilename", "home.lmvt"}, {"UseDefaultExtension", true}});
    // entriesOf does not carry the external link over, so it is set again here; without it the
    // write would treat the template as unlinked.
    TemplateEntries e = entriesOf(me);
    e.isExternal = true;
    e.externalFile = "home.lmvt";
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
    // The row's "stale cached code" gives way to the code in the file, and so does the
    // description. The file itself keeps its content.
    EXPECT_EQ(stored(me, "Code"), "<p>from the file</p>");
    EXPECT_EQ(stored(me, "Description"), "File description");
    EXPECT_EQ(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path), false).Code, "<p>from the file</p>");

    // With unreadable content the write still succeeds, but it must not replace the file.
    writeBytes(path, "not an object file");
    ASSERT_TRUE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
    EXPECT_EQ(bytesOf(path), "not an object file");
}

TEST_F(TemplateProperties, UnlinkingAsksFirstAndRemovesOnlyAnObjectFileAfterTheRowIsStored) {
    const QString path = dir.filePath("home.lmvt");
    const int me = addTemplate({{"Name", "Home"}, {"Filename", "index"}, {"Type", 0}, {"IsExternal", true},
                                {"ExternalFilename", "home.lmvt"}, {"UseDefaultExtension", true}});
    // The entries say not external while the row says external, and this difference is what makes
    // the write ask about the file.
    TemplateEntries e = entriesOf(me);
    // Each write clears the flag, so it has to be set again before the next round. The order is
    // fixed: Seek to the row, Edit, change the field, then Update to store it.
    auto makeExternal = [&] {
        auto& rs = templates();
        rs.setIndex("IndexId");
        rs.Seek("=", {me});
        rs.Edit();
        rs.Fields("IsExternal").setValue(true);
        rs.Update();
    };
    // Both answers unlink the row. Only the file's fate depends on them: it stays after No and is
    // gone after Yes.
    for (const auto answer : {platform::ui::No, platform::ui::Yes}) {
        writeObjectFile(path, fileRecord("code"));
        makeExternal();
        lvtest::ScopedInteraction ui;
        ui->expectMessage("Remove external file?", answer);
        ASSERT_TRUE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
        EXPECT_EQ(stored(me, "IsExternal"), "False");
        EXPECT_EQ(QFile::exists(path), answer == platform::ui::No);
    }
    // A file that is no object file of its kind stays.
    writeBytes(path, "someone's notes");
    makeExternal();
    lvtest::ScopedInteraction ui;
    ui->expectMessage("Remove external file?", platform::ui::Yes);
    ASSERT_TRUE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(TemplateProperties, AFailedObjectFileWriteIsReportedNamingTheFile) {
    const int me = home();
    QDir().mkpath(dir.filePath("locked"));
    const QString path = dir.filePath("locked/home.lmvt");
    // Denies access to paths containing "locked", whatever mode is asked for, and grants it to the
    // others.
    vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& p, int) { return !p.contains("locked"); });
    // The folder is made a file's place that cannot be written even for root: a folder of that name.
    QDir().mkpath(path);
    TemplateEntries e = entriesOf(me);
    e.isExternal = true;
    e.externalFile = path;
    e.mode = ExternalMode::Export;
    lvtest::ScopedInteraction ui;
    ui->expectMessage("The external object file could not be written: " + path);
    // The result is true although the file was not written: the row is already stored by then, so
    // the failure is reported and the row keeps its external link.
    EXPECT_TRUE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
    EXPECT_EQ(stored(me, "IsExternal"), "True");
}

TEST_F(TemplateProperties, ARowDeletedBeforeOkIsToldAndNothingIsWritten) {
    const int me = home();
    // Read before the row is deleted, as in a dialog that was open while another process removed
    // its template.
    TemplateEntries e = entriesOf(me);
    e.name = "Renamed";
    auto& rs = templates();
    rs.Seek("=", {me});
    rs.Delete();
    lvtest::ScopedInteraction ui;
    ui->expectMessage("This object was deleted by another process.");
    EXPECT_FALSE(dialogs::ApplyTemplateEntries(e, templates(), scan()));
    // The failing path must close its transaction too.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(TemplateProperties, SetPropertiesOnAMissingRowWarnsAndAnswersEmpty) {
    lvtest::ScopedInteraction ui;
    // Only the message is queued and no form, because a missing row ends the call before the
    // dialog opens.
    ui->expectMessage("This object cannot be found");
    EXPECT_EQ(frmTemplateProperties::SetProperties(999, templates(), false), "");
}

TEST_F(TemplateProperties, TheDialogLoadsTheRowAndOkAppliesTheNameHoldingTheLockMeanwhile) {
    project().setTagStart("{{");
    // The values are picked for the checks below. "noname" lets the file name follow the name, the
    // slashes in the path must turn into backslashes, and both resources and custom properties
    // hold two entries.
    const int me = addTemplate({{"Name", "noname"}, {"Filename", "noname"}, {"Type", 2}, {"Path", "/pages/news"},
                                {"UseDefaultExtension", true}, {"Resources", "a.gif;b.gif|%(_ServerPath)img"},
                                {"CustomProperties", "Color=red\r\nSize=2"}, {"DefaultSyntax", 3}});
    // Supplies the second entry for the list of server locations.
    addTemplate({{"Name", "Other"}, {"Path", "\\shop"}, {"Type", 0}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_EQ(d.windowTitle(), "Template Properties");
        EXPECT_EQ(stored(me, "UserProcessId"), "this-run");  // taken while open, no transaction open
        EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
        EXPECT_TRUE(d.optTypeServer->isChecked());
        EXPECT_EQ(d.optExtensionDefault->text(), "&Use Default   (." + project().ServerScriptExtension() + ")");
        EXPECT_EQ(d.picExternal->property("imageKey").toString(), "templateserverscriptexternal");
        // The stored "/pages/news" is shown with backslashes, and this form is what OK writes
        // back.
        EXPECT_EQ(d.cmbServerLocation->currentText(), "\\pages\\news");
        EXPECT_FALSE(d.labLocked->isVisible());
        EXPECT_FALSE(d.butBrowse->isEnabled());
        EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), 3);
        // Resources are split at ";" and each at "|" into file and location; cellText takes the
        // column first and then the row. Here row 1 is a.gif, which has no location and shows
        // "%(_ServerPath)", and row 2 is b.gif with "%(_ServerPath)img".
        EXPECT_EQ(d.ssResources->cellText(1, 2), "b.gif");
        EXPECT_EQ(d.ssResources->cellText(2, 2), "%(_ServerPath)img");
        EXPECT_EQ(d.ssResources->cellText(2, 1), "%(_ServerPath)");
        // Each line of the custom properties becomes one list item. The second line, "Size=2",
        // puts its "2" in the sub-item.
        EXPECT_EQ(d.lvwIdentifiers->Count(), 2);
        EXPECT_EQ(d.lvwIdentifiers->Items(2)->SubItems(1), "2");
        QStringList locations;
        for (int i = 0; i < d.cmbServerLocation->count(); ++i) locations << d.cmbServerLocation->itemText(i);
        // The template's own path appears once, in its converted form, followed by the path of the
        // other template.
        EXPECT_EQ(locations, (QStringList{"\\pages\\news", "\\shop"}));
        // Normal again: the caption and icon follow.
        d.optTypeNormal->click();
        EXPECT_EQ(d.optExtensionDefault->text(), "&Use Default   (." + project().DefaultExtension() + ")");
        EXPECT_EQ(d.picExternal->property("imageKey").toString(), "templateexternal");
        // The file name follows the name while it holds "noname", pasted text filtered, until typed in.
        d.txtName->selectAll();
        // Typed over the selected "noname" key by key. The space is swallowed, and the file name
        // takes each change.
        QTest::keyClicks(d.txtName, "My Page");
        EXPECT_EQ(d.txtName->text(), "MyPage");
        EXPECT_EQ(d.txtFilename->text(), "MyPage");
        // setText plays the part of pasted text: the dot is filtered out of the whole string at
        // once.
        d.txtName->setText("News.x");
        EXPECT_EQ(d.txtName->text(), "Newsx");
        EXPECT_EQ(d.txtFilename->text(), "Newsx");
        // Typing in the file name box ends the link, so "Newsx2" stays when the name changes to
        // "News".
        QTest::keyClicks(d.txtFilename, "2");
        d.txtName->setText("News");
        EXPECT_EQ(d.txtFilename->text(), "Newsx2");
        d.txtFilename->setText("news");
        // F1 in the name box emits the signal and also tries to open the help, so the message must
        // be queued before the key press.
        QSignalSpy help(&d, &frmTemplateProperties::helpRequested);
        ui->expectMessage("The help files cannot be found.");  // none beside the test programs
        QTest::keyClick(d.txtName, Qt::Key_F1);
        ASSERT_EQ(help.count(), 1);
        EXPECT_EQ(help.front().front().toInt(), 44);
        d.butOK->click();
    });
    dialogs::PropertyDialogs dialogs;
    // The call returns the name as stored after OK.
    EXPECT_EQ(dialogs.SetTemplateProperties(me, templates(), false), "News");
    EXPECT_EQ(stored(me, "Name"), "News");
    EXPECT_EQ(stored(me, "Filename"), "news");
    EXPECT_EQ(stored(me, "Type"), "0");
    EXPECT_EQ(stored(me, "Path"), "\\pages\\news");
    EXPECT_EQ(stored(me, "UserProcessId"), "");  // given back at close
    // The recordset passed in is left standing on the edited row. The reads above do not disturb
    // this, as stored uses another recordset.
    EXPECT_EQ(templates().Fields("Id").AsLong(), me);
}

TEST_F(TemplateProperties, CancelAndTheCloseBoxLeaveTheRowAsItWas) {
    const int me = home();
    const QStringList before = row(me);
    // One round presses Cancel, and the other leaves the handler without a button, which closes
    // the dialog.
    for (const bool closeBox : {false, true}) {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
            auto& d = asDialog(f);
            d.txtName->setText("Changed");
            if (!closeBox) d.butCancel->click();
        });
        EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "");
        // Compares all columns, so a lock left behind would fail here as well as a changed name.
        EXPECT_EQ(row(me), before);
    }
}

// The external file's box shows, when it loses the focus, the bare name of a file in the
// project folder and the full path of any other.
TEST_F(TemplateProperties, TheExternalFileBoxNormalisesItsTextWhenItLosesTheFocus) {
    const int me = home();
    const QString folder = project().ProjectFolder();
    // A folder beside the project folder. cleanPath resolves the ".." and doubled separators,
    // because the shown text is compared exactly with this string.
    const QString elsewhere = QDir::cleanPath(folder + QStringLiteral("/../other")) + QStringLiteral("/home.lmvt");
    const struct {
        QString typed, shown;
    } cases[] = {{folder + "home.lmvt", "home.lmvt"}, {"home.lmvt", "home.lmvt"}, {elsewhere, elsewhere}, {"", ""}};
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        for (const auto& c : cases) {
            d.txtExternalSource->setText(c.typed);
            // Sent straight to the box, so its handler runs at once without the window having to
            // hold the real focus offscreen.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(d.txtExternalSource, &out);
            EXPECT_EQ(d.txtExternalSource->text(), c.shown) << c.typed.toStdString();
        }
    });
    // The handler presses no button, so nothing is applied and the answer is empty.
    EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "");
}

TEST_F(TemplateProperties, AForcedFolderShowsItsPathLockedAndOkStoresIt) {
    auto folders = project().TemplateFolders();
    // ForceMembers makes the folder's DefaultPath win over each member's own path: "/news" appears
    // as "\news", and the row's "\elsewhere" is not used.
    const int folder = add(folders, {{"Name", "News"}, {"DefaultPath", "/news"}, {"ForceMembers", true}});
    const int me = addTemplate({{"Name", "Item"}, {"Filename", "item"}, {"Type", 0}, {"Path", "\\elsewhere"},
                                {"FolderId", folder}, {"UseDefaultExtension", true}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_FALSE(d.cmbServerLocation->isEnabled());
        EXPECT_EQ(d.cmbServerLocation->currentText(), "\\news");
        // isHidden tells only whether the label itself was hidden; isVisible would also depend on
        // its parent widgets.
        EXPECT_FALSE(d.labLocked->isHidden());
        // Pressed without any edit, so the new path in the row comes from the folder alone.
        d.butOK->click();
    });
    EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "Item");
    EXPECT_EQ(stored(me, "Path"), "\\news");
}

TEST_F(TemplateProperties, ExternalStatesDecideWhereTheFileHeldFieldsComeFromAndWhetherTheyAreLocked) {
    const QString path = dir.filePath("home.lmvt");
    writeObjectFile(path, fileRecord("code"));
    // The row holds syntax 1 and the file 4, so the shown syntax tells which of the two was used.
    const int me = addTemplate({{"Name", "Home"}, {"Filename", "index"}, {"Type", 0}, {"IsExternal", true},
                                {"ExternalFilename", "home.lmvt"}, {"UseDefaultExtension", true}, {"DefaultSyntax", 1}});
    struct Case { const char* what; std::function<void()> arrange; int syntax; bool locked; QString access; };
    // The order matters: the first two cases need the valid file, the third removes it and the
    // fourth puts junk in its place. A readable file supplies the fields, otherwise the row does.
    // Fields are locked when the file can only be read or is invalid, but not when it is missing,
    // since a new one can then be written. The "read" case refuses only W_OK through the access
    // probe.
    const std::vector<Case> cases{
        {"read/write", [] {}, 4, false, "read/write"},
        {"read", [] { vellumkit::VellumFileName::SetAccessProbeForTests([](const QString&, int mode) { return mode != W_OK; }); }, 4, true, "read"},
        {"missing", [&] { QFile::remove(path); }, 1, false, "file not found"},
        {"invalid", [&] { writeBytes(path, "junk"); }, 1, true, "invalid file format"},
    };
    for (const auto& c : cases) {
        c.arrange();
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
            auto& d = asDialog(f);
            EXPECT_TRUE(d.chkIsExternal->isChecked()) << c.what;
            EXPECT_TRUE(d.butBrowse->isEnabled()) << c.what;
            EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), c.syntax) << c.what;
            EXPECT_EQ(d.cmbDefaultSyntax->isEnabled(), !c.locked) << c.what;
            EXPECT_EQ(d.butAddResources->isEnabled(), !c.locked) << c.what;
            EXPECT_EQ(d.labAccessRights->text(), "File access rights: " + c.access) << c.what;
            EXPECT_EQ(d.txtExternalSource->text(), "home.lmvt");
        });
        EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "");
        // The probe is set for the whole class and not for one object, so it is cleared before the
        // next case needs real file access.
        vellumkit::VellumFileName::SetAccessProbeForTests({});
    }
}

TEST_F(TemplateProperties, BrowseImportsExportsOrAsksAgainByTheFilesState) {
    const int me = home();
    const QString valid = dir.filePath("valid.lmvt");
    writeObjectFile(valid, fileRecord("<p>file</p>"));
    const QString junk = dir.filePath("junk.lmvt");
    writeBytes(junk, "junk");
    const QString missing = dir.filePath("missing.lmvt");
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        // Ticking the external box enables Browse; the row is internal when the dialog opens.
        d.chkIsExternal->click();
        EXPECT_TRUE(d.butBrowse->isEnabled());
        // Cancelled: nothing changes.
        ui->expectFile(std::nullopt);
        d.butBrowse->click();
        EXPECT_EQ(d.externalMode(), ExternalMode::None);
        EXPECT_EQ(d.txtExternalSource->text(), "");
        // A missing file: export at once, fields editable.
        ui->expectFile(QStringList{missing});
        d.butBrowse->click();
        EXPECT_EQ(d.externalMode(), ExternalMode::Export);
        // A file in the project folder is shown by its bare name, although the chooser gave the
        // full path.
        EXPECT_EQ(d.txtExternalSource->text(), "missing.lmvt");
        EXPECT_EQ(d.labAccessRights->text(), "File access rights: file not found");
        EXPECT_TRUE(d.cmbDefaultSyntax->isEnabled());
        // An invalid file refused, then a valid one imported.
        ui->expectFile(QStringList{junk});
        // After No the file chooser opens again within the same click. Both file choices and both
        // questions are therefore queued before butBrowse is pressed once.
        ui->expectMessage("This file is not a valid Lumivarde object. Do you want to overwrite it?", platform::ui::No);
        ui->expectFile(QStringList{valid});
        ui->expectMessage("Do you want to use the code stored in this external object?", platform::ui::Yes);
        d.butBrowse->click();
        EXPECT_EQ(d.externalMode(), ExternalMode::Import);
        // The import fills the open dialog from the file: syntax 4, server script from Type 2, one
        // resource and one custom property. None of these came from the row.
        EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), 4);
        EXPECT_TRUE(d.optTypeServer->isChecked());
        EXPECT_EQ(d.ssResources->cellText(1, 1), "file.gif");
        EXPECT_EQ(d.lvwIdentifiers->Count(), 1);
        d.butOK->click();
    });
    EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "Home");
    // The code has no field in the dialog, so it reaches the row through the import mode when OK
    // is pressed.
    EXPECT_EQ(stored(me, "Code"), "<p>file</p>");
    EXPECT_EQ(stored(me, "Name"), "Home");  // the file's name is not taken
    EXPECT_EQ(stored(me, "ExternalFilename"), "valid.lmvt");
}

TEST_F(TemplateProperties, AnotherRunsLockOpensReadOnlyWithOnlyCancelAndHelp) {
    const int me = home();
    lvtest::PeerProcess peer(project().ProjectFile().FullPath(), true);
    ASSERT_EQ(peer.sql(QStringLiteral("update Templates set UserProcessId='other-run', UserName='Mia' where Id=%1").arg(me)),
              "ok 1");
    // Taken after the peer's update, so the comparison at the end also proves that the other run's
    // lock marks are still there.
    const QStringList before = row(me);
    lvtest::ScopedInteraction ui;
    ui->expectMessage("This object is currently edited by Mia");
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        // A selection across the pages of the form; the object name in the failure text tells
        // which widget was left enabled.
        for (QWidget* w : std::initializer_list<QWidget*>{d.butOK, d.chkIsExternal, d.picExternal, d.cmbServerLocation,
                                                          d.butAddResources, d.butAdd, d.optTypeNormal, d.chkExpose})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // The name box is read-only and not disabled, so its text can still be selected and
        // copied.
        EXPECT_TRUE(d.txtName->isReadOnly());
        EXPECT_TRUE(d.butCancel->isEnabled());
        EXPECT_TRUE(d.butHelp->isEnabled());
        d.butCancel->click();
    });
    EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "");
    EXPECT_EQ(row(me), before);
}

TEST_F(TemplateProperties, WhileTheDialogIsOpenThePeerCannotTakeTheObjectButItsOtherWritesCommit) {
    const int me = home();
    const int other = addTemplate({{"Name", "Other"}, {"Type", 0}});
    lvtest::PeerProcess peer(project().ProjectFile().FullPath(), true);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        // The peer takes a lock as the program does: only a free row.
        EXPECT_EQ(peer.sql(QStringLiteral("update Templates set UserProcessId='other-run' where Id=%1 and "
                                          "(UserProcessId is null or UserProcessId='')")
                               .arg(me)),
                  "ok 0");
        // Succeeds because the dialog holds a mark in one row and no open transaction, so the rest
        // of the table stays writable for others.
        EXPECT_EQ(peer.sql(QStringLiteral("update Templates set Description='peer' where Id=%1").arg(other)), "ok 1");
        asDialog(f).txtName->setText("Mine");
        asDialog(f).butOK->click();
    });
    EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "Mine");
    // The peer's value must survive the OK that followed it.
    EXPECT_EQ(stored(other, "Description"), "peer");
}

TEST_F(TemplateProperties, ALockTakenAwayMeanwhileRefusesOkAndKeepsTheOtherRunsWork) {
    const int me = home();
    lvtest::PeerProcess peer(project().ProjectFile().FullPath(), true);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        // Another run releases every lock and takes this one.
        ASSERT_EQ(peer.sql(QStringLiteral("update Templates set UserProcessId='other-run', UserName='Mia', Code='theirs' "
                                          "where Id=%1").arg(me)),
                  "ok 1");
        // OK tests the lock again before it writes. The refusal keeps the dialog open, so Cancel
        // is needed to end it.
        ui->expectMessage("locked by another process");
        asDialog(f).txtName->setText("Mine");
        asDialog(f).butOK->click();
        asDialog(f).butCancel->click();
    });
    EXPECT_EQ(frmTemplateProperties::SetProperties(me, templates(), false), "");
    // The typed name was not written, and the code stored by the other run is kept.
    EXPECT_EQ(stored(me, "Name"), "Home");
    EXPECT_EQ(stored(me, "Code"), "theirs");
    EXPECT_EQ(stored(me, "UserProcessId"), "other-run");  // not freed: it is not this run's
}

}  // namespace
