// Filling the resource pane and storing a changed picture size, on a real project with
// pictures made by the test.
#include "LockingFixture.h"
#include "PeerProcess.h"

#include "panes/ResourcePaneFill.h"
#include "store/ObjectFileRows.h"

#include <QImage>

namespace {

// Each test writes a picture into the inherited project directory or adds a row, then fills the
// pane and compares three places: the stored row, the fields of the host, and the messages
// gathered by ui.
class ResourcePaneFill : public lvtest::LockingFixture {
protected:
    void picture(const QString& name, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.filePath(name), "PNG"));
    }
    // Selects the key and enters it among the nodes of the host before the click, so that the pane
    // is filled for an object the host already has.
    void fill(int id) {
        const QString key = QStringLiteral("pId=") + QString::number(id);
        host.selected = key;
        host.nodes.insert(key);
        panes::ProcessResourcesClick(host, inUse, release, key);
    }
    // The size given here is the one stored in the row and may differ from that of the file on
    // purpose. Type is left empty so that the type shown has to come from the file name.
    int imageResource(const QString& location, int w, int h) {
        return add(table("Resources"), {{"Name", "Logo"}, {"Width", w}, {"Height", h}, {"Tooltip", "tip"},
                                        {"Location", location}, {"ImageIsExternal", true}, {"Type", ""}});
    }
};

}  // namespace

// The row says 10 x 10 and the file is 64 x 32. After No, nothing is stored, so the second fill
// finds the same difference and asks again; Yes then writes 64 and 32 and leaves no lock in the
// row.
TEST_F(ResourcePaneFill, AnImageFileOfAnotherSizeAsksOnceAndYesStoresIt) {
    picture("logo.png", 64, 32);
    const int id = imageResource("logo.png", 10, 10);
    ui->answers = {platform::ui::No};
    fill(id);
    EXPECT_TRUE(ui->take().startsWith("The dimensions of the external image have been changed."));
    EXPECT_EQ(stored("Resources", id, "Width"), "10");
    EXPECT_EQ(host.section, "resource");
    EXPECT_EQ(host.title, "     Logo");
    EXPECT_EQ(host.resourceType, "png");  // the extension when the row has no type
    EXPECT_EQ(host.width, "10");
    ui->answers = {platform::ui::Yes};
    fill(id);
    EXPECT_EQ(stored("Resources", id, "Width"), "64");
    EXPECT_EQ(stored("Resources", id, "Height"), "32");
    EXPECT_EQ(stored("Resources", id, "UserProcessId"), "");
    EXPECT_EQ(host.width, "64");
    EXPECT_FALSE(bObjectInUse);
    EXPECT_TRUE(host.resourceLocked);
    // Drops the question of the second fill, so that the next take() can only hold what the third
    // fill shows.
    ui->take();
    fill(id);  // the same size now: no question
    EXPECT_TRUE(ui->take().isEmpty());
}

TEST_F(ResourcePaneFill, PicturesThatAreNotCheckedOrMissing) {
    const int held = add(table("Resources"), {{"Name", "Held"}, {"Width", 1}, {"Height", 1}, {"Type", "gif"},
                                              {"Blob", QByteArray("not a picture of that size")}});
    fill(held);
    EXPECT_TRUE(ui->take().isEmpty());  // held by the resource itself: never size-checked
    EXPECT_EQ(host.resourceType, "gif");
    const int missing = imageResource("gone.png", 1, 1);
    fill(missing);
    EXPECT_EQ(ui->take(), "The image " + dir.filePath("gone.png") + " cannot be found");
    EXPECT_FALSE(host.pictureShown);
}

TEST_F(ResourcePaneFill, AnExternalResourcesFileIsSizeCheckedAndRewritten) {
    picture("pic.png", 20, 30);
    const QString file = dir.filePath("logo.lvr");
    auto fields = resourceFields(file);
    // The reference matters: the values are changed in the list itself, before the row is made
    // from it.
    for (auto& [name, value] : fields) {
        if (name == "Location") value = "pic.png";
        if (name == "Width") value = 5;
    }
    const int id = add(table("Resources"), fields);
    vellumkit::VellumFileName written;
    // The object file has to exist before the fill. Its picture is 20 x 30, so a width of 20
    // afterwards can only come from the size check and not from the 5 put in above.
    ASSERT_TRUE(GlobalRoutines::WriteResourceFile(*table("Resources"), written, true));
    ui->answers = {platform::ui::Yes};
    fill(id);
    EXPECT_EQ(stored("Resources", id, "Width"), "20");
    EXPECT_EQ(host.labelRights, "(read/write)");
    // Reads the file again from disk, because the new size must reach the file as well as the row.
    const auto record = GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(file));
    EXPECT_EQ(record.Width, 20);
    EXPECT_EQ(record.Height, 30);
}

TEST_F(ResourcePaneFill, AFailedSizeUpdateReleasesItsLock) {
    picture("logo.png", 64, 32);
    const int id = imageResource("logo.png", 10, 10);
    lvtest::PeerProcess raw(projectFile());
    // Between the edit and the update another process changes the row.
    host.onResourceFields = [&](const QString& width) {
        // Acts only when the new width is shown and ignores the fill with the old 10. The 11 is
        // neither the old nor the new width, so the final value tells whose write stayed.
        if (width == "64") raw.sql(QStringLiteral("UPDATE Resources SET Width=11 WHERE Id=%1;").arg(id));
    };
    ui->answers = {platform::ui::Yes};
    fill(id);
    const QString shown = ui->take();
    EXPECT_TRUE(shown.contains("This object was deleted by another process.")) << shown.toStdString();
    EXPECT_EQ(stored("Resources", id, "Width"), "11");
    // After the failed update the lock must be gone in the row, in the in-use flag and in the
    // pane; one left behind would keep the resource blocked.
    EXPECT_EQ(stored("Resources", id, "UserProcessId"), "");
    EXPECT_FALSE(bObjectInUse);
    EXPECT_TRUE(host.resourceLocked);
}

TEST_F(ResourcePaneFill, ResetResourceSize) {
    picture("logo.png", 64, 32);
    const int id = imageResource("logo.png", 64, 32);
    fill(id);
    // The stored size equals that of the file, so the fill changes nothing. The 7 x 8 set here is
    // what the reset has to copy into the fields, and it takes the object into use while doing so.
    host.pictureSize = QSize(7, 8);
    panes::ResetResourceSize(host, inUse);
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(host.width, "7");
    EXPECT_EQ(host.height, "8");
    EXPECT_EQ(stored("Resources", id, "Width"), "64");  // stored only when saved
}
