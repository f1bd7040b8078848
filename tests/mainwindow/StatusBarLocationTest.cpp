/*
 * Checks two texts that are derived from a project: the server location, with identifiers replaced
 * by the current profile's values, and the folder of the template database. Both throw
 * platform::Error while the project lacks what they need, a profile or an open file.
 */
#include "mainwindow/MenuState.h"
#include "mainwindow/StatusBarLocation.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ProjectProfileList.h"
#include "platform/ui/Error.h"

#include "platform/vellumkit/VellumFileName.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using mainwindow::StatusBarLocation::LocationText;

TEST(StatusBarLocation, ServerLocationWithTheCurrentProfilesIdentifiers) {
    lvengine::EngineProject project;
    EXPECT_THROW(LocationText(project), platform::Error);  // no profile yet

    auto& profiles = project.Profiles();
    profiles.AddProfile("Default", false);
    profiles.AddIdentifier("Root", false);
    profiles.SetIdentifier("Root", "/var/www", false, false, "");
    auto live = profiles.AddProfile("Live", true);
    // Only Live's value changes, so the same location gives /var/www/hello under Default and
    // /srv/live/hello under Live. An identifier that isn't defined stays in the text as written.
    live->Identifiers()->Item("root")->setValue("/srv/live");

    const struct {
        const char* profile;
        const char* location;
        const char* shown;
    } cases[] = {
        {"Default", "", ""},
        {"Default", "c:\\sites\\hello", "c:\\sites\\hello"},
        {"Default", "%(Root)/hello", "/var/www/hello"},
        {"Live", "%(Root)/hello", "/srv/live/hello"},
        {"Live", "&(Unknown)/x", "&(Unknown)/x"},
    };
    for (const auto& c : cases) {
        profiles.setCurrentName(c.profile);
        // The location is stored in the current profile, so the profile has to be selected first.
        profiles.CurrentProfile()->setServerLocation(c.location);
        EXPECT_EQ(LocationText(project), c.shown) << c.location;
    }
}

TEST(MenuState, TemplateDatabasePathIsTheProjectsFolder) {
    QTemporaryDir dir;
    // The expected path is resolved because the temporary folder may be a symbolic link.
    const QString canonical = QDir(dir.path()).canonicalPath();
    lvengine::EngineProject project;
    EXPECT_THROW(mainwindow::MenuState::TemplateDatabasePath(project), platform::Error);  // no project open
    project.CreateProject(vellumkit::VellumFileName(dir.filePath("Site.lmd")));
    // The result is the folder with a closing slash, without the file name, so a name can be
    // appended directly.
    EXPECT_EQ(mainwindow::MenuState::TemplateDatabasePath(project), canonical + "/");
}
