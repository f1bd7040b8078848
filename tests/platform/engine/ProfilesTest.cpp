/*
 * Checks how a list of project profiles keeps its members in step. Adding, renaming or removing an
 * identifier affects all profiles, while its value belongs to one profile and is read and set
 * through the current one. Names are compared without regard to case, and refused operations raise
 * numbered errors, except a refused rename, which returns false. BeginEdit starts a record of
 * renames and removals that can be read afterwards.
 */
#include "support/ErrorOf.h"
#include "platform/engine/ProjectProfileList.h"

#include <gtest/gtest.h>

using namespace lvengine;

namespace {

using lvtest::errorOf;

struct ProfilesFixture : ::testing::Test {
    ProjectProfileList list;
    void SetUp() override {
        // The first profile added becomes the current one without a call of setCurrentName, and
        // the SetIdentifier calls below write their values to it.
        auto p = list.AddProfile("Default", false);
        p->setURLPrefix("http://localhost");
        p->setDefaultExtension("htm");
        list.AddIdentifier("Root", false);
        list.AddIdentifier("Secret", true);
        // The identifier has to be added first; setting an unknown one raises 63025.
        list.SetIdentifier("Root", "/var/www", true, false, "web root");
        list.SetIdentifier("Secret", "pw", false, true, "");
    }
};

}  // namespace

TEST_F(ProfilesFixture, AddedProfileCopiesPropertiesAndOptionallyValues) {
    // The flag decides about identifier values only. Properties, the identifiers themselves and
    // their password mark are copied either way, so "Test" has Root with an empty value.
    auto withValues = list.AddProfile("Live", true);
    auto without = list.AddProfile("Test", false);
    EXPECT_EQ(withValues->URLPrefix(), "http://localhost");
    EXPECT_EQ(without->DefaultExtension(), "htm");
    EXPECT_EQ(withValues->Identifiers()->Item("root")->Value(), "/var/www");
    EXPECT_EQ(without->Identifiers()->Item("root")->Value(), "");
    EXPECT_TRUE(without->Identifiers()->Item("secret")->IsPassword());
    EXPECT_EQ(errorOf([&] { list.AddProfile("LIVE", false); }), 63022);
    EXPECT_EQ(list.CurrentName(), "Default");
}

TEST_F(ProfilesFixture, RemovingProfilesKeepsOneCurrent) {
    list.AddProfile("Live", false);
    list.RemoveProfile("default");
    // Removing the current profile hands its place to one that is left. The last profile cannot be
    // removed, so there is a current one at all times.
    EXPECT_EQ(list.CurrentName(), "Live");
    EXPECT_EQ(errorOf([&] { list.RemoveProfile("live"); }), 63023);
    EXPECT_EQ(errorOf([&] { list.setCurrentName("Gone"); }), 63016);
}

TEST_F(ProfilesFixture, RenameRefusesNamesInMemoryOrInTheTable) {
    list.AddProfile("Live", false);
    EXPECT_FALSE(list.RenameProfile("Live", "default"));
    // The third argument lists further names that are taken, here "stored", though no profile in
    // memory has it.
    EXPECT_FALSE(list.RenameProfile("Live", "Stored", {"stored"}));
    EXPECT_TRUE(list.RenameProfile("Default", "Main"));
    EXPECT_EQ(list.CurrentName(), "Main");
    EXPECT_TRUE(list.ProfileExists("main"));
    // A profile does not clash with itself, so a change of case alone is allowed.
    EXPECT_TRUE(list.RenameProfile("Main", "MAIN"));
}

TEST_F(ProfilesFixture, EditRecordsRenamesAndRemovals) {
    list.AddProfile("Live", true);
    list.BeginEdit();
    // Two renames in one edit: PreviousName must still give Root, the name before BeginEdit, and
    // not the Base in between.
    list.RenameIdentifier("Root", "Base", false);
    list.RenameIdentifier("Base", "Top", false);
    list.AddIdentifier("Fresh", false);
    // An identifier that was added and removed within the same edit leaves no record, so the count
    // below is 1 and not 2.
    list.RemoveIdentifier("Fresh");
    list.RemoveIdentifier("Secret");
    for (const auto& p : list.Items().Items()) {
        EXPECT_EQ(p->Identifiers()->Item("top")->PreviousName(), "Root");
        EXPECT_FALSE(p->Identifiers()->Exists("secret"));
    }
    ASSERT_EQ(list.RemovedIdentifierCount(), 1);
    EXPECT_EQ(list.RemovedIdentifier(1), "Secret");
    EXPECT_EQ(list.IdentifierNames(), QStringList{"Top"});
    // The index of removed identifiers starts at 1; with one removal, 2 is out of range.
    EXPECT_EQ(errorOf([&] { list.RemovedIdentifier(2); }), 9);
    EXPECT_EQ(errorOf([&] { list.AddIdentifier("TOP", false); }), 63024);
    EXPECT_EQ(errorOf([&] { list.SetIdentifier("nope", "", false, false, ""); }), 63025);
}

TEST_F(ProfilesFixture, IdentifierValuesPerProfile) {
    list.AddProfile("Live", true);
    list.setCurrentName("live");
    list.SetIdentifier("Root", "/srv", false, false, "changed");
    EXPECT_EQ(list.IdentifierValue("ROOT"), "/srv");
    list.setCurrentName("Default");
    EXPECT_EQ(list.IdentifierValue("Root"), "/var/www");
    // The description set while Live was current is also seen from Default: profiles share it,
    // unlike the value.
    EXPECT_EQ(list.IdentifierDescription("Root"), "changed");
}

TEST(ProjectProfile, DefaultsAndGenericAccess) {
    ProjectProfile p;
    EXPECT_EQ(p.HyperlinkMode(), -1);
    EXPECT_EQ(p.FTPPort(), 21);
    EXPECT_TRUE(p.ConfirmPublication());
    EXPECT_TRUE(p.CopyResources());
    EXPECT_FALSE(p.UnixLinefeeds());
    EXPECT_EQ(ProjectProfile::Properties().size(), 26u);
    // Generic access converts texts to the type of the property: "-1" counts as true and "2121"
    // becomes the number 2121.
    p.setProperty(ProjectProfile::P_UnixLinefeeds, QVariant("-1"));
    EXPECT_TRUE(p.UnixLinefeeds());
    p.setProperty(ProjectProfile::P_FTPPort, QVariant("2121"));
    EXPECT_EQ(p.FTPPort(), 2121);
    p.setExtension("html");
    EXPECT_EQ(p.DefaultExtension(), "html");
}
