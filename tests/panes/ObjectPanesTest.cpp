// The object panes as the main window's seam.
#include "LockingFixture.h"

#include "panes/ObjectPanes.h"

namespace {

// Runs the object panes' command seam against an in-memory host and a project database, first
// without hosted panes and then with them. Both tests add a template row, open it by its "tId="
// key, drive use and release through the seam, then read the row back to see what was stored.
class ObjectPanesTest : public lvtest::LockingFixture {
protected:
    panes::InertParameterHost parameters;
    // Members are built in declaration order, so parameters must stay above seam, which receives
    // it.
    panes::ObjectPanes seam{host, parameters};
};

}  // namespace

TEST_F(ObjectPanesTest, WithoutThePanesOnlyReleaseAllIsServed) {
    EXPECT_EQ(seam.ServedKeys(), QStringList{"mnuFileReleaseAll"});
    const int id = addTemplate("Home", "code");
    host.open("tId=" + QString::number(id));
    EXPECT_FALSE(seam.UseSelectedObject(panes::UnlockCode));
    EXPECT_TRUE(seam.ReleaseCurrentObject(false, true));  // nothing in use
    // Writes another user's lock straight into the row, so the release below has something to
    // clear.
    GlobalRoutines::objProject()->Database()->Execute(
        QStringLiteral("update Templates set UserProcessId='gone', UserName='Bob' where Id=%1;").arg(id));
    ui->answers = {platform::ui::Yes};
    seam.FileReleaseAll();
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "");
    EXPECT_EQ(host.userPanel, "Not edited");
}

TEST_F(ObjectPanesTest, WithThePanesTheCommandsAreLive) {
    seam.setPanesHosted(true);
    EXPECT_TRUE(seam.Serves("mnuFileReleaseCurrent"));
    EXPECT_TRUE(seam.Serves("mnuInsertParameter"));
    EXPECT_FALSE(seam.Serves("mnuFormatBold"));
    const int id = addTemplate("Home", "code");
    host.open("tId=" + QString::number(id));
    ASSERT_TRUE(seam.UseSelectedObject(panes::UnlockCode));
    EXPECT_TRUE(seam.ObjectInUse());
    host.code = "typed";
    // The arguments mean don't keep it open, and save: "typed" must reach the row before the lock
    // goes.
    EXPECT_TRUE(seam.ReleaseCurrentObject(false, true));
    EXPECT_EQ(stored("Templates", id, "Code"), "typed");
    EXPECT_FALSE(seam.ObjectInUse());
}
