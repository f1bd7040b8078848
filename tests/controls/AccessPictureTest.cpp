/*
 * Drives the picture control through its public members and its toolbar, with a real database
 * field as the source of the pictures. The fixture builds a temporary folder, a small picture
 * database in it, and then the control. A test adds a row, which becomes the current record, and
 * hands that record's field to the control, or it scripts the file chooser and clicks the
 * toolbar's insert button. Modal windows are answered by scripts, which have to be queued before
 * the click that opens the window. Results are read back as bytes, flags, events, button states
 * and geometry.
 */
#include "controls/AccessPicture.h"

#include "dialogs/addresources/frmAddResources.h"
#include "platform/automation/PropertyBag.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/shell/ShellList.h"
#include "platform/ui/Events.h"
#include "platform/ui/Twips.h"
#include "support/ErrorOf.h"
#include "support/PictureBytes.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"
#include "wizardframe/QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using controls::AccessPicture;
using platform::ui::Twips;

namespace {

// The top row gets a blue pixel at every even x, so a width of 5 is blue at 0, 2 and 4 and red
// elsewhere. The picture is therefore not one flat colour.
QImage testImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int x = 0; x < width; x += 2) image.setPixel(x, 0, qRgb(0, 0, 255));
    return image;
}

// The smallest well-formed GIF: one white pixel. Qt reads GIF but cannot write it.
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000000000ffffff2c00000000010001000002024401003b");

// A content database with one table of pictures, read through the database layer.
class PictureTable {
public:
    // The folder has to exist already, since the database file is created directly in it. Fields
    // are appended to the table definition before the definition is appended to the database, and
    // the recordset is opened last, when the table exists. Id numbers itself, which is why add()
    // fills just the other two fields.
    explicit PictureTable(const QString& folder) : m_path(folder + "/pictures.db") {
        m_db = dao::Engine().CreateDatabase(m_path);
        auto table = m_db->CreateTableDef("Pictures");
        auto id = table->CreateField("Id", dao::dbLong);
        id->setAttributes(dao::dbAutoIncrField);
        table->AppendField(id);
        table->AppendField(table->CreateField("Picture", dao::dbLongBinary));
        table->AppendField(table->CreateField("Ext", dao::dbText, 10));
        m_db->AppendTableDef(table);
        m_rs = m_db->OpenRecordset("Pictures", dao::dbOpenTable);
    }
    // MoveLast makes the row just written the current record. Without it, picture() and rs() could
    // still stand on another row, and a test would load the wrong bytes.
    void add(const QByteArray& bytes, const QString& ext) {
        m_rs->AddNew();
        m_rs->Fields("Picture").setValue(bytes);
        m_rs->Fields("Ext").setValue(ext);
        m_rs->Update();
        m_rs->MoveLast();
    }
    dao::Recordset& rs() { return *m_rs; }
    // The field belongs to the current record of the shared recordset, so a move to another row
    // changes what it reads.
    dao::Field& picture() { return m_rs->Fields("Picture"); }

private:
    QString m_path;
    // Declared before the recordset, so that on destruction the recordset is released first and
    // the database after it.
    std::shared_ptr<dao::Database> m_db;
    std::shared_ptr<dao::Recordset> m_rs;
};

bool enabled(AccessPicture& c, const char* key) { return c.tlbMain->Buttons(QString::fromLatin1(key)).Enabled(); }

// The click goes through the button's own action inside raiseEvent, so the handler connected to
// the toolbar runs, not a direct call to the control's methods.
void click(AccessPicture& c, const char* key) {
    platform::ui::raiseEvent([&] { c.tlbMain->Buttons(QString::fromLatin1(key)).action()->trigger(); });
}

// Answers the file chooser: selects the file and presses the accepting button, or cancels.
lvtest::ScriptedInteraction::ModalScript choose(const QString& path, QString* startedIn = nullptr) {
    // The script runs later, when the dialog opens. It keeps its own copy of the path but just the
    // pointer to startedIn, so the caller's string has to live until the dialog is done.
    return [path, startedIn](platform::ui::Form& form) {
        // A cast to a reference throws if another form opens, so a wrong dialog cannot be answered
        // by mistake.
        auto& browser = dynamic_cast<frmAddResources&>(form);
        // Read before the script changes the folder below, so it is the folder the chooser opened
        // in.
        if (startedIn) *startedIn = browser.ptList->CurrentFolder();
        EXPECT_EQ(browser.butOpen->text(), "&Open");
        // An empty path stands for the user cancelling.
        if (path.isEmpty()) {
            browser.butCancel->click();
            return;
        }
        // The list has to show the file's folder first, because IndexOf searches the entries that
        // the list holds.
        browser.ptList->setCurrentFolder(QFileInfo(path).absolutePath());
        const int index = browser.ptList->IndexOf(path);
        ASSERT_GE(index, 0);
        browser.ptList->FocusItem(index);
        // Clicking a disabled button does nothing, so the script waits up to two seconds for the
        // accepting button to become enabled once the file has the focus.
        QTRY_VERIFY_WITH_TIMEOUT(browser.butOpen->isEnabled(), 2000);
        browser.ptList->setItemSelected(index, true);
        browser.butOpen->click();
    };
}

class AccessPictureTest : public ::testing::Test {
protected:
    lvtest::TempHome home;
    // The order of these members matters: the table needs the folder's path while it is built, and
    // the control, declared last, is destroyed before the table and the folder.
    PictureTable table{home.path()};
    AccessPicture control;

    // The file is closed when f goes out of scope at the return, so its content is on disk before
    // a caller hands the path to the chooser. The subfolder keeps these files apart from the
    // picture database.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = home.path() + "/files/" + name;
        QDir().mkpath(home.path() + "/files");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// Pins the starting state that later tests compare with: no data, not deleted, and insert as the
// one toolbar command of the four that can be used.
TEST_F(AccessPictureTest, ANewControlHasNoPictureAndOnlyInsertEnabled) {
    EXPECT_FALSE(control.DataAvailable());
    EXPECT_FALSE(control.Deleted());
    // Asking for bytes that are not there raises an error and does not return an empty array.
    EXPECT_EQ(lvtest::errorOf([&] { control.GetPictureData(); }), 64234);
    EXPECT_EQ(lvtest::errorObjectOf([&] { control.GetPictureData(); })->description(), "No picture data available");
    EXPECT_TRUE(enabled(control, "open"));
    for (const char* key : {"delete", "zoom", "stretch"}) EXPECT_FALSE(enabled(control, key)) << key;
    // Sizes are compared in twips with a tolerance of 15, which is one pixel at 96 dpi (1440 /
    // 96), because a pixel size converted to twips is rarely exact. The picture area starts at 360
    // and takes the remaining height, 3450 - 360 = 3090.
    EXPECT_NEAR(Twips::width(&control), 4230, 15);
    EXPECT_NEAR(Twips::height(&control), 3450, 15);
    EXPECT_NEAR(Twips::height(control.tlbMain), 330, 15);
    EXPECT_NEAR(Twips::top(control.picJPG), 360, 15);
    EXPECT_NEAR(Twips::height(control.picJPG), 3450 - 360, 15);
}

// One control takes the three formats in turn, so each round after the first also shows that a new
// picture replaces the one before, together with its extension and bytes.
TEST_F(AccessPictureTest, SetImageShowsTheFieldsPictureAndKeepsItsBytes) {
    struct Case {
        const char* ext;
        QByteArray bytes;
        QSize size;
    };
    const std::vector<Case> cases = {{"png", lvtest::pictureBytes(testImage(40, 30), "PNG"), {40, 30}},
                                     {"jpg", lvtest::pictureBytes(testImage(64, 48), "JPEG"), {64, 48}},
                                     {"gif", kGif, {1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        table.add(c.bytes, c.ext);
        control.SetImage(table.picture(), c.ext);
        EXPECT_TRUE(control.DataAvailable());
        EXPECT_FALSE(control.Deleted());
        EXPECT_EQ(control.Extension(), c.ext);
        // The bytes have to come back as they were stored, not encoded again from the shown image.
        // For the JPEG a new encoding could change them even if the picture looked the same.
        EXPECT_EQ(control.GetPictureData(), c.bytes);
        EXPECT_EQ(control.picJPG->Picture().size(), c.size);
        for (const char* key : {"delete", "zoom", "stretch"}) EXPECT_TRUE(enabled(control, key)) << key;
        // The control also writes the bytes to a file named after the extension, and that file has
        // to be readable while the control still shows the picture.
        QFile temporary(AccessPicture::TemporaryFile(c.ext));
        ASSERT_TRUE(temporary.open(QIODevice::ReadOnly));
        EXPECT_EQ(temporary.readAll(), c.bytes);
    }
    // Each extension keeps a temporary file of its own.
    for (const Case& c : cases) EXPECT_TRUE(QFile::exists(AccessPicture::TemporaryFile(c.ext))) << c.ext;
}

// Three kinds of bad content lead to one error number: text, nothing at all, and the first third
// of a valid PNG. The last still begins with the right signature, so looking at the first bytes
// would not be enough to reject it.
TEST_F(AccessPictureTest, BadFieldDataFailsWith64534AndTheControlStaysUsable) {
    const QByteArray png = lvtest::pictureBytes(testImage(20, 20), "PNG");
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"no picture", QByteArray("this is plain text, not a picture")},
        {"empty field", QByteArray()},
        {"truncated", png.left(png.size() / 3)}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        table.add(bytes, "png");
        // The call passes "bmp" although the row says "png". The extension seen after the failure
        // can then only come from the argument, which shows that it is set before the data is
        // read.
        const auto error = lvtest::errorObjectOf([&] { control.SetImage(table.picture(), "bmp"); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number(), 64534);
        EXPECT_FALSE(error->description().isEmpty());
        // What was done before the failure stays.
        EXPECT_EQ(control.Extension(), "bmp");
    }
    // The same control then loads a good picture, which shows that the three failures left nothing
    // behind that blocks it.
    table.add(png, "png");
    control.SetImage(table.picture(), "png");
    EXPECT_EQ(control.GetPictureData(), png);
}

// The handler reads the local variable cancel by reference, so changing it between two clicks
// changes the answer without connecting again. The counter tells how often the event was raised.
TEST_F(AccessPictureTest, ClearingAndThePictureDeletedEvent) {
    table.add(lvtest::pictureBytes(testImage(10, 10), "PNG"), "png");
    bool cancel = true;
    int raised = 0;
    QObject::connect(&control, &AccessPicture::PictureDeleted, [&](controls::PictureDeletedArgs& args) {
        ++raised;
        args.bCancel = cancel;
    });
    control.SetImage(table.picture(), "png");
    // The event comes before anything is cleared, and the handler's bCancel decides whether the
    // clearing happens. With true, the data, the flag and the extension stay.
    click(control, "delete");
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(control.DataAvailable()) << "a handler that cancels keeps the picture";
    EXPECT_FALSE(control.Deleted());
    EXPECT_EQ(control.Extension(), "png");

    cancel = false;
    // Now the handler allows it, and the control returns to its empty state, with the deleted flag
    // set as the one difference from a new control.
    click(control, "delete");
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(control.DataAvailable());
    EXPECT_TRUE(control.Deleted());
    EXPECT_EQ(control.Extension(), "");
    EXPECT_TRUE(control.picJPG->Picture().isNull());
    EXPECT_TRUE(enabled(control, "open"));
    for (const char* key : {"delete", "zoom", "stretch"}) EXPECT_FALSE(enabled(control, key)) << key;

    // SetImage makes it not deleted again; ClearImage from the host raises no event.
    control.SetImage(table.picture(), "png");
    EXPECT_FALSE(control.Deleted());
    // The count stays at 2 while the deleted flag becomes true again, so a host that clears the
    // picture itself is not asked for permission.
    control.ClearImage();
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(control.Deleted());
}

// Follows an insertion from the toolbar click through the chooser to the event, and then a second
// choice that is cancelled.
TEST_F(AccessPictureTest, InsertingAPictureRaisesPictureSetAndTheChooserRemembersTheFolder) {
    const QByteArray bytes = QByteArray(lvtest::pictureBytes(testImage(30, 20), "PNG"));
    const QString file = writeFile("Logo.png", bytes);
    std::vector<controls::PictureSetArgs> events;
    QObject::connect(&control, &AccessPicture::PictureSet,
                     [&](controls::PictureSetArgs& args) { events.push_back(args); });
    // Clearing first sets the deleted flag, so that the check further down can show the insertion
    // resetting it.
    control.ClearImage();
    ASSERT_TRUE(control.Deleted());

    lvtest::ScopedInteraction ui;
    QString startedIn;
    // Queued before the click, because the click opens the chooser and does not return until the
    // chooser is closed.
    ui->expectModal("frmAddResources", choose(file, &startedIn));
    click(control, "open");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].aData, bytes);
    EXPECT_EQ(events[0].sExtension, "png");
    // The bytes as text, each widened as an 8-bit system does: a PNG starts with 0x89 "PNG".
    ASSERT_EQ(events[0].sData.size(), bytes.size());
    // Byte 0x89 becomes U+2030, as in Windows code page 1252. A Latin-1 conversion would give
    // U+0089, so this character tells the two apart.
    EXPECT_EQ(events[0].sData.at(0), QChar(0x2030));
    EXPECT_EQ(events[0].sData.mid(1, 3), "PNG");
    EXPECT_FALSE(control.Deleted());
    EXPECT_TRUE(control.DataAvailable());
    EXPECT_EQ(control.Extension(), "png");
    EXPECT_EQ(control.GetPictureData(), bytes);
    // cleanPath evens out a trailing separator, which absolutePath does not have, so the
    // comparison is about the folder and not its spelling.
    EXPECT_EQ(QDir::cleanPath(control.lastFolder()), QFileInfo(file).absolutePath());

    // Cancelling the next choice raises nothing and changes nothing; the chooser starts in the
    // folder of the last picture.
    ui->expectModal("frmAddResources", choose(QString(), &startedIn));
    click(control, "open");
    EXPECT_EQ(startedIn, QFileInfo(file).absolutePath());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(control.GetPictureData(), bytes);
}

// The name ends in .png but the content is text, so the failure shows that the content is checked
// and not just the extension. GetImage is called directly, so that the error reaches errorOf here.
TEST_F(AccessPictureTest, AFileThatIsNoPictureFailsGetImageWith64234) {
    const QString file = writeFile("notes.png", "not a picture at all");
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", choose(file));
    QByteArray data;
    QString ext;
    bool cancel = false;
    EXPECT_EQ(lvtest::errorOf([&] { control.GetImage(data, ext, cancel); }), 64234);
    EXPECT_FALSE(control.DataAvailable());
    EXPECT_FALSE(control.Deleted()) << "GetImage leaves the deleted flag as it was";
}

// Stretch has to be a pure change of display: a second click must restore the exact rectangle of
// the first, and the picture area itself never moves.
TEST_F(AccessPictureTest, StretchingTwiceShowsThePictureAsBeforeAndTheButtonFollows) {
    // A picture far larger than the area: stretched it fits, otherwise it is clipped.
    table.add(lvtest::pictureBytes(testImage(2000, 1500), "PNG"), "png");
    control.SetImage(table.picture(), "png");
    const QRect area = control.picJPG->geometry();
    // Unstretched, the rectangle has the picture's full 2000 by 1500 pixels, even where that goes
    // beyond the area.
    const QRect natural = control.picJPG->pictureRect();
    EXPECT_EQ(natural.size(), QSize(2000, 1500));
    EXPECT_EQ(control.tlbMain->Buttons("stretch").Value(), 0);

    click(control, "stretch");
    EXPECT_TRUE(control.Stretch());
    EXPECT_EQ(control.tlbMain->Buttons("stretch").Value(), 1);
    // Stretched, the whole picture rectangle has to lie inside the area.
    EXPECT_TRUE(control.picJPG->rect().contains(control.picJPG->pictureRect()));
    EXPECT_EQ(control.picJPG->geometry(), area);

    click(control, "stretch");
    EXPECT_FALSE(control.Stretch());
    EXPECT_EQ(control.tlbMain->Buttons("stretch").Value(), 0);
    EXPECT_EQ(control.picJPG->pictureRect(), natural);
    EXPECT_EQ(control.picJPG->geometry(), area);

    // Setting the property leaves the button alone.
    control.setStretch(true);
    EXPECT_EQ(control.tlbMain->Buttons("stretch").Value(), 0);
}

// The values are read inside the script, while the window exists, and compared after the click
// returns. If the script never ran, both sizes would stay invalid and the comparisons would fail.
TEST_F(AccessPictureTest, TheZoomWindowFitsThePictureAnd400TwipsMore) {
    table.add(lvtest::pictureBytes(testImage(120, 90), "PNG"), "png");
    control.SetImage(table.picture(), "png");
    lvtest::ScopedInteraction ui;
    QSize seen, picture;
    ui->expectModal("frmZoom", [&](platform::ui::Form& form) {
        auto* box = form.findChild<QLabel*>("picZoomJPG");
        ASSERT_NE(box, nullptr);
        picture = box->size();
        EXPECT_EQ(box->pos(), QPoint(0, 0));
        EXPECT_EQ(form.windowTitle(), "Zoom");
        EXPECT_EQ(form.parentWidget(), &control);
        seen = form.frameGeometry().size();
    });
    click(control, "zoom");
    EXPECT_EQ(picture, QSize(120, 90));
    // The window is as wide as the picture and 400 twips higher. At 96 dpi that is 400 / 15, or
    // about 26.7 pixels, added to the 90; toPxY does the rounding, so the test uses the same
    // conversion.
    EXPECT_EQ(seen, QSize(120, 90 + Twips::toPxY(400, &control)));
}

TEST_F(AccessPictureTest, ThePropertyBagKeepsStretch) {
    automation::PropertyBag fresh;
    control.InitProperties();
    control.WriteProperties(fresh);
    EXPECT_EQ(fresh.names(), std::vector<QString>{"Stretch"});
    // The second argument is the value for a missing entry. It is chosen opposite to the expected
    // one, so a property that was not written would fail the check.
    EXPECT_FALSE(fresh.readBool("Stretch", true));

    automation::PropertyBag stored;
    // Name and value are deliberately not in the form that WriteProperties uses: the name is in
    // lower case and the value is text. Loading has to accept both.
    stored.WriteProperty("stretch", QStringLiteral("True"));
    AccessPicture loaded;
    loaded.ReadProperties(stored);
    EXPECT_TRUE(loaded.Stretch());
    // Loading sets the button along with the property, unlike a plain setStretch call.
    EXPECT_EQ(loaded.tlbMain->Buttons("stretch").Value(), 1);
    automation::PropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_TRUE(again.readBool("Stretch", false));
}

// Calls members by number, as a late-bound host does, so renumbering them would break such hosts.
// Id 1 takes a field and an extension, 5 returns the bytes, 6 the extension, 8 sets Stretch, and 7
// changes from false to true once 2 has cleared the picture.
TEST_F(AccessPictureTest, MembersByDispatchIdInTheInterfacesOrder) {
    const QByteArray png = lvtest::pictureBytes(testImage(8, 8), "PNG");
    table.add(png, "png");
    auto object = control.dispatch();
    // A field cannot travel as a plain value, so it is wrapped in a variant before it is passed as
    // an argument.
    std::vector<automation::Variant> args{AccessPicture::WrapField(table.picture()), QStringLiteral("png")};
    object->invoke(1, automation::Invoke::Method, args);
    std::vector<automation::Variant> none;
    EXPECT_TRUE(automation::toBool(object->invoke(4, automation::Invoke::Get, none)));
    EXPECT_EQ(automation::toBytes(object->invoke(5, automation::Invoke::Method, none)), png);
    EXPECT_EQ(automation::toString(object->invoke(6, automation::Invoke::Get, none)), "png");
    EXPECT_FALSE(automation::toBool(object->invoke(7, automation::Invoke::Get, none)));
    std::vector<automation::Variant> on{true};
    object->invoke(8, automation::Invoke::Put, on);
    EXPECT_TRUE(control.Stretch());
    object->invoke(2, automation::Invoke::Method, none);
    EXPECT_TRUE(automation::toBool(object->invoke(7, automation::Invoke::Get, none)));
    // A string in place of the field gives 13, the type mismatch error, and an id past the last
    // member gives 438, the error for a member that the object does not support.
    std::vector<automation::Variant> notAField{QStringLiteral("x"), QStringLiteral("png")};
    EXPECT_EQ(lvtest::errorOf([&] { object->invoke(1, automation::Invoke::Method, notAField); }), 13);
    EXPECT_EQ(lvtest::errorOf([&] { object->invoke(9, automation::Invoke::Method, none); }), 438);
}

// A host form binds the control to a record: shows the stored picture, lets the user insert
// another and stores it back byte for byte.
TEST_F(AccessPictureTest, AHostStoresAnInsertedPictureBackIntoTheField) {
    const QByteArray first = lvtest::pictureBytes(testImage(16, 16), "PNG");
    // Another format than the first picture, so both the bytes and the Ext column have to change
    // for the test to pass.
    const QByteArray second = lvtest::pictureBytes(testImage(24, 12), "JPEG");
    const QString file = writeFile("photo.jpg", second);
    table.add(first, "png");
    QObject::connect(&control, &AccessPicture::PictureSet, [&](controls::PictureSetArgs& args) {
        // The row added above is still the current record, so Edit opens that one. Edit has to
        // come before the values are set, and Update writes both columns together.
        table.rs().Edit();
        table.picture().setValue(args.aData);
        table.rs().Fields("Ext").setValue(args.sExtension);
        table.rs().Update();
    });
    control.SetImage(table.picture(), table.rs().Fields("Ext").AsText());
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", choose(file));
    click(control, "open");
    // Moving to the first record, the only one in the table, reads the values from the row again
    // before they are compared.
    table.rs().MoveFirst();
    EXPECT_EQ(table.picture().Value().toByteArray(), second);
    EXPECT_EQ(table.rs().Fields("Ext").AsText(), "jpg");
    control.SetImage(table.picture(), "jpg");
    EXPECT_EQ(control.GetPictureData(), second);
}

}  // namespace
