// The profiles dialog on a copy of the HelloWorld sample, offscreen: the 26 fields shown and
// written with their refusals, choosing, adding, renaming and deleting profiles, Cancel and
// the close box taking back what was not saved, the identifiers tab with its dialog, the hot
// keys and macros with the chooser, the name dialog and the tool bar's profile selector.
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include "mainwindow/MainTools.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineRunFixture.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "publishing/HotKeyTable.h"
#include "publishing/ProfileFields.h"
#include "publishing/ProfileSelector.h"
#include "publishing/frmProfileIdentifier.h"
#include "publishing/frmProfileName.h"
#include "publishing/frmProjectProfiles.h"
#include "publishing/frmSelectObject.h"
#include "store/MacroKeys.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using lvtest::EngineSample;
using publishing::ProfileFields;
using publishing::frmProjectProfiles;
namespace HotKeyTable = publishing::HotKeyTable;

namespace {

// Sets up one test: a sample engine with its project, and the two globals the dialogs work on. The
// members are built in the order declared, so the sample is open before the constructor's body
// runs, and home outlives both the script and the engine. The project and profiles come back as
// references into the sample and must not be kept beyond the fixture.
struct ProfilesFixture {
    lvtest::TempHome home;
    lvtest::ScopedInteraction ui;
    EngineSample sample{"Samples/HelloWorld.lmd", "Local"};
    ProfilesFixture() {
        // The globals are filled by hand because no main program runs here. The user name is
        // needed again by the selector test, which reads the state stored for "tester".
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sUsername = "tester";
        GlobalRoutines::objProject() = sample.engine.Project();
    }
    ~ProfilesFixture() {
        // A destructor's body runs before the members are destroyed, so the global lets go of the
        // project while the engine still exists. Without the resets the next test would start with
        // this test's project and settings.
        GlobalRoutines::objProject().reset();
        objApplicationSettings.reset();
    }
    lvengine::EngineProject& project() { return *sample.engine.Project(); }
    lvengine::ProjectProfileList& profiles() { return project().Profiles(); }
    // Runs the dialog with the script; what the dialog shows in turn is expected by nested.
    std::pair<bool, int> run(std::function<void(frmProjectProfiles&)> script, QString identifier = QString(),
                             const std::function<void()>& nested = {}) {
        // The script is queued before Start, since the dialog runs inside that call. Expectations
        // are queued in the order the windows appear: first this dialog, then whatever nested
        // adds. A window that comes up before the script can act has to be queued by the caller
        // before run. The cast is unchecked, so the name must belong to the type.
        ui->expectModal("frmProjectProfiles", [script](platform::ui::Form& f) { script(static_cast<frmProjectProfiles&>(f)); });
        if (nested) nested();
        // A start value of -1 reaches the caller unchanged if Start does not set the mode.
        int exitMode = -1;
        const bool result = frmProjectProfiles::Start(exitMode, identifier);
        // This holds for the runs that pass "HOST" or "Gone" only if Start empties the variable it
        // was given, so an identifier is used up even when it is not found.
        EXPECT_TRUE(identifier.isEmpty());
        return {result, exitMode};
    }
    // The list keys its entries by the lower-case name, so "Preview" is looked up as "preview".
    // The selection is set first and the click handler then called by hand, because the handler
    // takes the entry as its argument. A failed ASSERT leaves only this function; the calling
    // script goes on.
    static void pick(frmProjectProfiles& d, const QString& name) {
        auto* item = d.lvwProfiles->find(name.toLower());
        ASSERT_NE(item, nullptr) << name.toStdString();
        d.lvwProfiles->setSelectedItem(item);
        d.ProfileClick(*item);
    }
};

}  // namespace

// Sends each location through Read and an unedited Write. The FTP prefix is recognised in either
// letter case and is not shown.
TEST(ProfileFields, ServerLocationsShownAndWritten) {
    struct Case {
        const char* stored;
        bool ftp;
        const char* shown;
        const char* written;  // stored again without edits
    };
    // "FTP:www/site" is shown as "www/site" and comes back with a lower-case prefix, backslashes
    // and a closing backslash. An empty FTP root becomes a single backslash after the prefix. A
    // location that starts with a %(Root) placeholder is written back as it was, and so are the
    // local paths, whether absolute, relative or starting with a tilde.
    const Case cases[] = {
        {"FTP:www/site", true, "www/site", "ftp:\\www\\site\\"},
        {"ftp:", true, "", "ftp:\\"},
        {"ftp:%(Root)/x", true, "%(Root)/x", "ftp:%(Root)/x"},
        {"/srv/www/site", false, "/srv/www/site", "/srv/www/site"},
        {"site/out", false, "site/out", "site/out"},  // relative: the engine takes it in the project folder
        {"~/public_html", false, "~/public_html", "~/public_html"},
        {"%(Root)sub", false, "%(Root)sub", "%(Root)sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        lvengine::ProjectProfile p;
        p.setServerLocation(c.stored);
        const ProfileFields f = ProfileFields::Read(p);
        EXPECT_EQ(f.publishFtp, c.ftp);
        EXPECT_EQ(f.serverDir, c.shown);
        // The FTP root box is checked for FTP locations only; for local ones this test leaves its
        // content open.
        if (c.ftp) {
            EXPECT_EQ(f.ftpRoot, c.shown);
        }
        // Write returns the text of a refusal, or nothing when the fields were stored, so false
        // means success here.
        ASSERT_FALSE(f.Write(p));
        EXPECT_EQ(p.ServerLocation(), c.written);
    }
}

// Each case adds one bad field to a good change of the FTP server. Write has to check the fields
// before it stores any, so the server must still read "before" after the refusal.
TEST(ProfileFields, RefusedFieldsNameThemselvesAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(ProfileFields&)> edit;
        const char* names;
    };
    // A location of blanks counts as empty, and a lone slash of either kind is the root folder.
    // 4294967317 is 2^32 + 21, which would pass as port 21 if it were cut to 32 bits. "21a" shows
    // that a number with trailing text is not read up to the letter. A firewall port that is not a
    // number is refused with the type left as read, while a missing one is tested with a type set.
    const Case cases[] = {
        {"empty location", [](ProfileFields& f) { f.serverDir = "  "; }, "Server location"},
        {"root", [](ProfileFields& f) { f.serverDir = "/"; }, "root folder"},
        {"root backslash", [](ProfileFields& f) { f.serverDir = "\\"; }, "root folder"},
        {"reserved", [](ProfileFields& f) { f.serverDir = "/srv/a|b"; }, "Server location"},
        {"port too large", [](ProfileFields& f) { f.ftpPort = "70000"; }, "FTP Port"},
        {"port 32-bit", [](ProfileFields& f) { f.ftpPort = "4294967317"; }, "FTP Port"},
        {"port pasted", [](ProfileFields& f) { f.ftpPort = "21a"; }, "FTP Port"},
        {"firewall port text", [](ProfileFields& f) { f.ftpFirewallPort = "abc"; }, "firewall Port"},
        {"firewall port missing", [](ProfileFields& f) { f.ftpFirewallType = 2; f.ftpFirewallPort = ""; }, "firewall Port"},
        {"firewall port range", [](ProfileFields& f) { f.ftpFirewallType = 1; f.ftpFirewallPort = "0"; }, "firewall Port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lvengine::ProjectProfile p;
        p.setServerLocation("/srv/www");
        p.setFTPServer("before");
        ProfileFields f = ProfileFields::Read(p);
        // The valid change is made before the bad one, so a Write that stored field by field would
        // leave "after" in the profile.
        f.ftpServer = "after";
        c.edit(f);
        const auto refused = f.Write(p);
        // The next line dereferences the result, so the test has to stop here if nothing was
        // refused.
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->contains(c.names)) << refused->toStdString();
        EXPECT_EQ(p.FTPServer(), "before");
    }
    // Empty or 0 stands for 21; the firewall port is not needed without a firewall.
    lvengine::ProjectProfile p;
    // The location has to be set first, because an empty one would be refused before the ports
    // could show anything.
    p.setServerLocation("/srv/www");
    ProfileFields f = ProfileFields::Read(p);
    f.ftpPort = "";
    f.ftpFirewallPort = "";
    EXPECT_FALSE(f.Write(p));
    // The profile keeps 0 for an empty port; the standard port is not written into it.
    EXPECT_EQ(p.FTPPort(), 0);
}

// Opens on the current profile, switches it from local to FTP publishing and confirms.
TEST(frmProjectProfiles, ShowsTheCurrentProfileAndSavesOnOK) {
    ProfilesFixture f;
    auto [result, mode] = f.run([](frmProjectProfiles& d) {
        EXPECT_EQ(d.SSTab1->count(), 6);
        EXPECT_EQ(d.lvwProfiles->Count(), 2);
        EXPECT_TRUE(d.butRemoveProfile->isEnabled());
        EXPECT_TRUE(d.optPublishLocally->isChecked());
        EXPECT_EQ(d.txtServerDir->text(), GlobalRoutines::objProject()->Profiles().CurrentProfile()->ServerLocation());
        EXPECT_EQ(d.txtFTPPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.txtFTPFirewallPassword->echoMode(), QLineEdit::Password);
        // Filling the boxes while the dialog opens must not count as an edit, or leaving for the
        // general settings would ask about changes nobody made.
        EXPECT_FALSE(d.changed());
        // The choice between the two buttons decides which box supplies the location: with FTP
        // chosen, "site" from the FTP root box is stored, not the text of the local folder box.
        d.optPublishFTP->click();
        d.txtFTPRoot->setText("site");
        d.txtFTPServerAddress->setText("127.0.0.1");
        d.butOK->click();
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(mode, frmProjectProfiles::Confirmed);
    // Reading the settings again drops what is only in memory, so the checks below see what OK
    // really saved.
    f.project().ReloadSettings();
    EXPECT_EQ(f.profiles().CurrentProfile()->ServerLocation(), "ftp:\\site\\");
    EXPECT_EQ(f.profiles().CurrentProfile()->FTPServer(), "127.0.0.1");
}

// Choosing another entry first writes the boxes into the profile that is being left, then makes
// the new one current and shows it. If the write is refused, the switch does not happen.
TEST(frmProjectProfiles, ChoosingStoresThenSwitchesAndARefusalStaysPut) {
    ProfilesFixture f;
    f.run([&f](frmProjectProfiles& d) {
        d.txtURLPrefix->setText("http://local.example/");
        ProfilesFixture::pick(d, "Preview");
        EXPECT_EQ(f.project().CurrentProfile(), "Preview");
        EXPECT_EQ(d.txtServerDir->text(), "/tmp/helloworld-preview");
        // The prefix is already in Local although OK was not pressed; leaving the profile was
        // enough to store it in the project object.
        EXPECT_EQ(f.profiles().Items().Item("local")->URLPrefix(), "http://local.example/");
        // A refused field: the profile stays current and nothing of it is written.
        d.txtServerDir->setText("");
        // This prefix is valid in itself. It stands beside the empty location to show that one
        // refused field holds back the whole set.
        d.txtURLPrefix->setText("http://other/");
        ProfilesFixture::pick(d, "Local");
        EXPECT_EQ(f.project().CurrentProfile(), "Preview");
        EXPECT_NE(f.profiles().Items().Item("preview")->URLPrefix(), "http://other/");
        d.butCancel->click();
    }, {}, [&f] { f.ui->expectMessage("Server location", platform::ui::OK); });
}

// Runs the same edits twice and leaves once by Cancel and once by the close box. Both must restore
// the profile list, the current profile and the hot key, but they report differently to the
// caller.
TEST(frmProjectProfiles, CancelAndTheCloseBoxTakeBackWhatWasNotSaved) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "cancel");
        ProfilesFixture f;
        f.project().setHotKey(1, "tId=1");
        // The hot key has to be part of the saved settings, because that is the state the dialog
        // goes back to; an unsaved key would be taken back with the rest.
        f.project().SaveSettings();
        auto [result, mode] = f.run([&](frmProjectProfiles& d) {
            // Opens the name dialog queued at the end of this run. The new profile becomes current
            // at once, so leaving without saving has to undo the switch as well as the entry.
            d.butAddProfile->click();
            EXPECT_EQ(f.project().CurrentProfile(), "Staging");
            EXPECT_NE(d.lvwProfiles->find("staging"), nullptr);
            // Rows count from 0 and keys from 1, so row 0 is hot key 1. Column 1 holds the
            // object's text.
            d.ssHotKeys->setCurrentCell(0, 1);
            d.butClearHotkey->click();  // written to the project object at once
            EXPECT_EQ(f.project().HotKey(1), "");
            // In the other pass the script ends with the dialog still open, and it is then closed
            // as if by its box.
            if (!closeBox) d.butCancel->click();
        }, {}, [&f] {
            f.ui->expectModal("frmProfileName", [](platform::ui::Form& form) {
                auto& n = static_cast<publishing::frmProfileName&>(form);
                EXPECT_FALSE(n.butOK->isEnabled());
                n.txtProfileName->setText("Staging");
                n.butOK->click();
            });
        });
        // Cancel returns true and the close box false, although both discard the edits. A caller
        // that has to know whether anything was saved must look at the mode, not at the result.
        EXPECT_EQ(result, !closeBox);
        EXPECT_EQ(mode, closeBox ? frmProjectProfiles::ClosedByBox : frmProjectProfiles::Cancelled);
        EXPECT_FALSE(f.profiles().ProfileExists("Staging"));
        EXPECT_EQ(f.project().CurrentProfile(), "Local");
        EXPECT_EQ(f.project().HotKey(1), "tId=1");
    }
}

// The list entry, its key and the project's profile must stay in step through a rename, so that
// later commands find the profile under its new name.
TEST(frmProjectProfiles, RenamingAndDeletingProfiles) {
    ProfilesFixture f;
    f.run([&f](frmProjectProfiles& d) {
        auto* preview = d.lvwProfiles->find("preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(d.RenameProfile(*preview, "PREVIEW"));  // letter case only: nothing
        EXPECT_TRUE(f.profiles().ProfileExists("Preview"));
        // The blank is refused with the first of the two queued messages; the case-only rename
        // before it fails without one.
        EXPECT_FALSE(d.RenameProfile(*preview, "Pre view"));
        // The steps below look for "Draft", so there is no point in going on if this rename fails.
        ASSERT_TRUE(d.RenameProfile(*preview, "Draft"));
        EXPECT_TRUE(f.profiles().ProfileExists("Draft"));
        // Choosing and deleting the entry act on the profile under its new name.
        ProfilesFixture::pick(d, "Draft");
        EXPECT_EQ(f.project().CurrentProfile(), "Draft");
        d.butRemoveProfile->click();
        EXPECT_FALSE(f.profiles().ProfileExists("Draft"));
        EXPECT_EQ(d.lvwProfiles->Count(), 1);
        EXPECT_FALSE(d.butRemoveProfile->isEnabled());  // the last profile stays
        d.butCancel->click();
    }, {}, [&f] {
        f.ui->expectMessage("The name contains illegal characters", platform::ui::OK);
        f.ui->expectMessage("Are you sure you want to delete this profile?", platform::ui::Yes);
    });
}

// Leaves for the general settings twice. Without edits there is no question and the result is
// false; with one edit the question comes, and Yes saves and gives true. The mode is the same both
// times, so it tells only where the user wants to go.
TEST(frmProjectProfiles, GeneralSettingsAsksOnlyAfterAChange) {
    ProfilesFixture f;
    auto [r1, m1] = f.run([](frmProjectProfiles& d) { d.butGeneralSettings->click(); });
    EXPECT_FALSE(r1);
    EXPECT_EQ(m1, frmProjectProfiles::OtherDialog);
    auto [r2, m2] = f.run([](frmProjectProfiles& d) {
        d.txtDefaultExtension->setText("shtml");
        d.butGeneralSettings->click();
    }, {}, [&f] { f.ui->expectMessage("Do you want to save the changes you made?", platform::ui::Yes); });
    EXPECT_TRUE(r2);
    EXPECT_EQ(m2, frmProjectProfiles::OtherDialog);
    f.project().ReloadSettings();
    EXPECT_EQ(f.profiles().CurrentProfile()->DefaultExtension(), "shtml");
}

// Takes one identifier through adding, a refused duplicate, editing and a deletion answered with
// No. The dialogs and messages are queued below in the order in which the buttons in the script
// call them up.
TEST(frmProjectProfiles, Identifiers) {
    ProfilesFixture f;
    auto [result, mode] = f.run([&f](frmProjectProfiles& d) {
        const int before = d.lvwIdentifiers->Count();
        d.butAddIdentifier->click();
        // Keys in this list are a "t" and the lower-case name, so "DbKey" is found as "tdbkey".
        auto* item = d.lvwIdentifiers->find("tdbkey");
        ASSERT_NE(item, nullptr);
        // Only the list masks a password; the profile and the edit dialog still give the plain
        // value.
        EXPECT_EQ(item->SubItems(1), "******");
        ProfilesFixture::pick(d, "Preview");  // given to all profiles
        EXPECT_EQ(f.profiles().IdentifierValue("DbKey"), "s3cr3t");
        EXPECT_EQ(d.lvwIdentifiers->find("tdbkey")->SubItems(1), "******");
        d.butAddIdentifier->click();
        // Both add dialogs together leave one more entry than at the start, so the refused
        // duplicate added nothing.
        EXPECT_EQ(d.lvwIdentifiers->Count(), before + 1);
        auto* again = d.lvwIdentifiers->find("tdbkey");
        d.lvwIdentifiers->setSelectedItem(again);
        again->setSelected(true);
        d.butEditIdentifier->click();
        // The edit changes the existing entry in place, so the pointer taken before it shows the
        // new name. The value is readable now because the edit took the password mark away.
        EXPECT_EQ(again->Text(), "DbKey2");
        EXPECT_EQ(again->SubItems(1), "plain");
        d.butRemoveIdentifier->click();
        EXPECT_TRUE(f.profiles().IdentifierExists("DbKey2"));
        d.butOK->click();
    }, {}, [&f] {
        // Add a password identifier for all profiles; a duplicate name is refused.
        f.ui->expectModal("frmProfileIdentifier", [](platform::ui::Form& form) {
            auto& d = static_cast<publishing::frmProfileIdentifier&>(form);
            EXPECT_EQ(d.windowTitle(), "Add identifier");
            EXPECT_FALSE(d.butOK->isEnabled());
            d.txtIdentifier->setText("Db Key=%");  // the box takes none of the blank, "=" and "%"
            EXPECT_EQ(d.txtIdentifier->text(), "DbKey");
            d.txtValue->setText("s3cr3t");
            // Ticking the box after typing keeps the value and only hides it. Unticking it, as the
            // edit below does, clears the value so that a hidden password is not revealed.
            d.chkPassword->click();
            EXPECT_EQ(d.txtValue->echoMode(), QLineEdit::Password);
            d.chkAlleSets->click();
            d.butOK->click();
        });
        f.ui->expectModal("frmProfileIdentifier", [](platform::ui::Form& form) {
            auto& d = static_cast<publishing::frmProfileIdentifier&>(form);
            // Differs from "DbKey" in letter case only, so the comparison must ignore case. The
            // refusal leaves the dialog open, which is why the script has to cancel it.
            d.txtIdentifier->setText("dbkey");
            d.butOK->click();  // refused: the name exists
            d.butCancel->click();
        });
        f.ui->expectMessage("An identifier with this name already exists in the profile.", platform::ui::OK);
        // Edit it: unticking the password empties the value.
        f.ui->expectModal("frmProfileIdentifier", [](platform::ui::Form& form) {
            auto& d = static_cast<publishing::frmProfileIdentifier&>(form);
            EXPECT_EQ(d.windowTitle(), "Edit identifier");
            EXPECT_EQ(d.txtValue->text(), "s3cr3t");
            d.chkPassword->click();
            EXPECT_EQ(d.txtValue->text(), "");
            // The new value must be typed after the box is unticked, since unticking would wipe
            // it.
            d.txtValue->setText("plain");
            d.txtIdentifier->setText("DbKey2");
            d.butOK->click();
        });
        f.ui->expectMessage("Are you sure you want to delete this identifier?", platform::ui::No);
    });
    EXPECT_TRUE(result);
    f.project().ReloadSettings();
    EXPECT_TRUE(f.profiles().IdentifierExists("DbKey2"));
}

// Start with an identifier's name opens the identifiers tab and, if the list has that name, its
// edit dialog. "HOST" finds "Host", so the case of the name does not matter.
TEST(frmProjectProfiles, OpensTheIdentifierToEditOrNothing) {
    ProfilesFixture f;
    f.profiles().AddIdentifier("Host", false);
    f.profiles().SetIdentifier("Host", "h1", false, false, "the host");
    // The edit opens while the dialog comes up, before the user can act in it.
    f.ui->expectModal("frmProfileIdentifier", [](platform::ui::Form& form) {
        auto& d = static_cast<publishing::frmProfileIdentifier&>(form);
        EXPECT_EQ(d.txtIdentifier->text(), "Host");
        EXPECT_EQ(d.txtDescription->text(), "the host");
        d.butCancel->click();
    });
    f.run([](frmProjectProfiles& d) {
        EXPECT_EQ(d.SSTab1->currentIndex(), frmProjectProfiles::IdentifiersTab);
        d.butCancel->click();
    }, "HOST");
    // An identifier the list does not hold: the tab shows, nothing opens.
    f.run([](frmProjectProfiles& d) {
        EXPECT_EQ(d.SSTab1->currentIndex(), frmProjectProfiles::IdentifiersTab);
        d.butCancel->click();
    }, "Gone");
}

// A stored key is a prefix and a number: tId= for a template, mapt for a template folder and cId=
// for a component. Filling turns each into the text shown, and a key that leads to nothing becomes
// an empty row without disturbing its neighbours.
TEST(HotKeyTable, ShownTextsAndStaleOrMalformedRows) {
    ProfilesFixture f;
    auto& p = f.project();
    p.setHotKey(1, "tId=4");
    p.setHotKey(2, "mapt1");
    p.setHotKey(3, "tId=");       // malformed: this row only stays empty
    p.setHotKey(4, "mapt999");    // a folder that is gone
    p.setHotKey(5, "tId=2");
    p.setMacro(10, "cId=2");
    p.setMacro(1, "tId=1");       // not a component
    const auto hot = HotKeyTable::FillHotKeys(p);
    // Row 0 belongs to key 1. A template shows its bare name, while a folder is marked as one in
    // front of its name.
    EXPECT_EQ(hot[0].shown, "PublishSite");
    EXPECT_EQ(hot[1].shown, "Template folder: Pages");
    EXPECT_EQ(hot[2].shown, "");
    EXPECT_EQ(hot[3].shown, "");
    EXPECT_EQ(hot[4].shown, "About");
    const auto macros = HotKeyTable::FillMacroHotKeys(p);
    EXPECT_EQ(macros[9].shown, "PageFooter");
    // Macro 1 holds a template that does exist, but macros accept components only, so the row
    // stays empty.
    EXPECT_EQ(macros[0].shown, "");
    // Storing the filled rows also cleans the project: keys 3 and 4 could not be shown and are
    // written back empty, while key 5 keeps its value.
    HotKeyTable::StoreHotKeys(p, hot);
    EXPECT_EQ(p.HotKey(3), "");
    EXPECT_EQ(p.HotKey(4), "");
    EXPECT_EQ(p.HotKey(5), "tId=2");
    // The tenth key is the digit 0, so number 10 gets the caption with 0 and the others their own
    // digit.
    EXPECT_EQ(HotKeyTable::KeyCaption(10, false), "Ctrl-0");
    EXPECT_EQ(HotKeyTable::KeyCaption(3, true), "Shift-Ctrl-3");
}

// Looking up a macro's component must not disturb whoever is using the components' main cursor, so
// the lookup has to move a cursor of its own.
TEST(MacroKeys, TheMacrosComponentOnTheScanCursor) {
    ProfilesFixture f;
    auto& p = f.project();
    p.setMacro(10, "cId=2");
    p.setMacro(2, "cId=");
    p.setMacro(3, "cId=77");
    const auto main = p.Components();
    main->setIndex("IndexId");
    // Puts the main cursor on component 1, while the macro leads to component 2. A lookup on the
    // same cursor would show as a changed Id below. The index has to be chosen before Seek can
    // search by it.
    main->Seek("=", {1});
    // Digit 0 stands for macro 10, the one set to component 2 above.
    auto* rs = GlobalRoutines::SeekMacroComponent(p, GlobalRoutines::MacroIndexOfDigit(0));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Fields("Name").Value().toString(), "PageFooter");
    EXPECT_EQ(main->Fields("Id").Value().toInt(), 1);  // the main cursor did not move
    // Macro 1 was not set, 2 has a prefix without a number, and 3 names a component the project
    // lacks. Each gives null, so callers must check before reading fields.
    for (int i : {1, 2, 3}) EXPECT_EQ(GlobalRoutines::SeekMacroComponent(p, i), nullptr) << i;
}

// Picks a folder for hot key 10 and a component for macro 1. The chosen text appears in the table
// at once, but the project gets the key only when the dialog stores its tables.
TEST(frmProjectProfiles, SelectStoresAtTheNextStoreAndTheChooserOffersOnlyItsKind) {
    ProfilesFixture f;
    f.run([&f](frmProjectProfiles& d) {
        d.ssHotKeys->setCurrentCell(9, 1);
        d.butSelectObject->click();
        EXPECT_EQ(d.ssHotKeys->item(9, 1)->text(), "Template folder: News");
        EXPECT_EQ(f.project().HotKey(10), "");  // not yet: at the next store
        d.ssMacros->setCurrentCell(0, 1);
        d.butSelectComponent->click();
        EXPECT_EQ(d.ssMacros->item(0, 1)->text(), "PageHeader");
        d.butOK->click();
    }, {}, [&f] {
        f.ui->expectModal("frmSelectObject", [](platform::ui::Form& form) {
            auto& d = static_cast<publishing::frmSelectObject&>(form);
            // Nodes of the wrong kind may be missing from the tree or be there without being
            // selectable. The loop accepts both: a missing key is skipped, and one that is found
            // must leave OK disabled.
            for (const char* key : {"project", "templates", "cId=1"})
                if (auto* n = d.tvwProjectTree->find(key)) {
                    d.NodeChosen(*n);
                    EXPECT_FALSE(d.butOK->isEnabled()) << key;
                }
            auto* folder = d.tvwProjectTree->find("mapt2");
            ASSERT_NE(folder, nullptr);
            d.NodeChosen(*folder);
            EXPECT_TRUE(d.butOK->isEnabled());
            d.butOK->click();
        });
        f.ui->expectModal("frmSelectObject", [](platform::ui::Form& form) {
            auto& d = static_cast<publishing::frmSelectObject&>(form);
            auto* template1 = d.tvwProjectTree->find("tId=1");
            EXPECT_EQ(template1, nullptr);  // components only
            auto* component = d.tvwProjectTree->find("cId=1");
            ASSERT_NE(component, nullptr);
            d.NodeChosen(*component);
            EXPECT_TRUE(d.butOK->isEnabled());
            d.butOK->click();
        });
    });
    // Row 9 became hot key 10 and row 0 macro 1, each stored as the chosen node's key and not as
    // the text shown.
    EXPECT_EQ(f.project().HotKey(10), "mapt2");
    EXPECT_EQ(f.project().Macro(1), "cId=1");
}

// One dialog is used for a refused name and then a good one, because a refusal does not close it.
// A second dialog is cancelled.
TEST(frmProfileName, NamesANewProfile) {
    ProfilesFixture f;
    f.ui->expectModal("frmProfileName", [](platform::ui::Form& form) {
        auto& d = static_cast<publishing::frmProfileName&>(form);
        EXPECT_EQ(d.windowTitle(), "Add Profile");
        // The project has "Local", so names are compared without regard to case.
        d.txtProfileName->setText("local");
        d.chkCopy->click();
        d.chkCopy->click();  // ticked and unticked: no copy
        d.butOK->click();    // a name the project has
        d.txtProfileName->setText("Stage.1 (new)");
        // The box drops the blank and the parentheses as the text is set and keeps the dot.
        EXPECT_EQ(d.txtProfileName->text(), "Stage.1new");
        d.butOK->click();
    });
    f.ui->expectMessage("A profile with this name already exists in the project.", platform::ui::OK);
    bool copy = false;
    EXPECT_EQ(publishing::frmProfileName::AddProfileName(copy), "Stage.1new");
    EXPECT_FALSE(copy);
    f.ui->expectModal("frmProfileName", [](platform::ui::Form& form) {
        static_cast<publishing::frmProfileName&>(form).butCancel->click();
    });
    // An empty name is how the caller learns that the dialog was cancelled.
    EXPECT_EQ(publishing::frmProfileName::AddProfileName(copy), "");
}

// The selector fills a combo box on the tool bar and carries out a switch of profile through its
// hooks. The steps list records which hooks ran and in what order.
TEST(ProfileSelector, FillsWithTheCurrentProfileLastAndSwitches) {
    ProfilesFixture f;
    // The user must exist in the project, because the switch stores the profile and the selected
    // node under the name set in the fixture.
    f.project().AddUser("tester", QString());
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    platform::toolbars::ToolBarManager tools(window);
    // The tools have to be installed before the combo box can be looked up below.
    tools.Install(mainwindow::MainTools::Definitions());
    publishing::ProfileSelector selector(tools);
    QStringList steps;
    selector.hooks.setLocationInStatusbar = [&] { steps << "location"; };
    selector.hooks.selectedKey = [] { return QStringLiteral("tId=2"); };
    selector.hooks.ftpDisconnect = [&] { steps << "disconnect"; };
    selector.hooks.clearDebugInfo = [&](bool all) { steps << (all ? "clear all" : "clear"); };
    bool fillingSeen = false;
    auto& tool = tools.Tools("mnuPublishProfiles");
    // Filling the box changes its text just as a user's choice does. This slot records whether the
    // filling flag was up at the last such change, which is what lets a handler tell the two
    // apart.
    QObject::connect(tool.comboBox(), &QComboBox::currentTextChanged, [&] { fillingSeen = selector.bFillingProfiles(); });

    selector.FillProfiles();
    QStringList entries;
    for (int i = 0; i < tool.comboBox()->count(); ++i) entries << tool.comboBox()->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Preview", "Local"}));
    EXPECT_EQ(tool.ComboText(), "Local");
    EXPECT_TRUE(fillingSeen);
    EXPECT_FALSE(selector.bFillingProfiles());
    // Only the status bar was refreshed; a disconnect or a clear here would mean that filling had
    // been taken for a choice.
    EXPECT_EQ(steps, QStringList{"location"});  // refilling switches nothing

    steps.clear();
    selector.PublishProfiles("Preview");
    EXPECT_EQ(f.project().CurrentProfile(), "Preview");
    // The order is part of the check. The clearing is the partial one, since the hook was called
    // with false.
    EXPECT_EQ(steps, (QStringList{"location", "disconnect", "clear"}));
    QString profile, key;
    // The switch stores the state for the user by itself, with the key taken from the selectedKey
    // hook; nothing in this test saves it.
    ASSERT_TRUE(f.project().ReadUserState("tester", &profile, &key));
    EXPECT_EQ(profile, "Preview");
    EXPECT_EQ(key, "tId=2");
}
