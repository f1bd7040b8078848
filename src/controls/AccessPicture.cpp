/*
 * Shows one picture under a toolbar and keeps its bytes and extension. SetImage takes the picture
 * from a database field by way of a temporary file, GetImage from a file the user chooses; both
 * fill m_data, m_extension and m_dataAvailable, show the picture and enable the buttons that act
 * on it. Toolbar clicks go through the same methods and raise PictureSet after a new picture and
 * PictureDeleted before one is cleared. Late-bound callers come in by number through
 * AccessPictureObject. m_stretch and the size set by layoutControls outlast each picture.
 */
#include "controls/AccessPicture.h"

#include "controls/frmZoom.h"
#include "dialogs/addresources/frmAddResources.h"
#include "platform/automation/DispatchTable.h"
#include "platform/automation/PropertyBag.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/dao/Field.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "platform/ui/Events.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPaintEvent>

// The resource's initialiser must be named outside every namespace.
static void initPictureFieldResources() { Q_INIT_RESOURCE(picturefield); }

using platform::ui::Twips;
using vellumkit::VellumUtility;

namespace controls {

namespace {

constexpr int kSetImageError = 64534;
constexpr int kGetImageError = 64234;
constexpr int kToolBarHeight = 330;
constexpr int kAreaGap = 30;

// Throws with the routine's name in the source. SetImage and GetImage use it to turn whatever went
// wrong into one number of their own; the original number is lost and the description kept.
[[noreturn]] void fail(int number, const QString& routine, const QString& description) {
    throw platform::Error(number, QStringLiteral("AccessPicture.") + routine, description);
}

QString describe(std::exception_ptr e) { return platform::errorFromException(e).description(); }

QPixmap loadPicture(const QString& path) {
    QPixmap picture;
    if (!picture.load(path))
        throw platform::Error(platform::err::InvalidFileFormat, QStringLiteral("AccessPicture.LoadPicture"),
                              QStringLiteral("Invalid picture"));
    return picture;
}

// A database field handed to the control by late binding.
class FieldObject : public automation::IDispatchById {
public:
    explicit FieldObject(const dao::Field& field) : m_field(field) {}
    const dao::Field& field() const { return m_field; }
    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override {
        // Built on the first call and shared by later ones, which is why the handlers get the
        // object as an argument instead of capturing it.
        static const automation::DispatchTable<FieldObject> table = [] {
            automation::DispatchTable<FieldObject> t;
            t.property(1, [](FieldObject& f) { return automation::Variant(static_cast<double>(f.m_field.FieldSize())); });
            t.method(2, 2, 2, [](FieldObject& f, std::vector<automation::Variant>& a) {
                return automation::Variant(
                    f.m_field.GetChunk(static_cast<qint64>(automation::toDouble(a[0])),
                                       static_cast<qint64>(automation::toDouble(a[1])))
                        .toByteArray());
            });
            return t;
        }();
        return table.invoke(*this, id, kind, args);
    }

private:
    dao::Field m_field;
};

// Numbered members for late-bound callers, passed straight on to the control. It doesn't own the
// control: each handler goes through control(), which raises an error once the control is gone.
class AccessPictureObject : public automation::IDispatchById {
public:
    explicit AccessPictureObject(AccessPicture* control) : m_control(control) {}
    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override {
        using automation::Variant;
        using T = AccessPictureObject;
        static const automation::DispatchTable<T> table = [] {
            automation::DispatchTable<T> t;
            t.method(1, 2, 2, [](T& o, std::vector<Variant>& a) {
                // The object made by WrapField holds the dao::Field that is taken out here; an
                // object of another type gives a type mismatch.
                const auto field = std::dynamic_pointer_cast<FieldObject>(automation::toObject(a[0]));
                if (!field)
                    throw platform::Error(platform::err::TypeMismatch, QStringLiteral("AccessPicture.SetImage"),
                                          QStringLiteral("Type mismatch"));
                o.control().SetImage(field->field(), automation::toString(a[1]));
                return Variant();
            });
            t.method(2, 0, 0, [](T& o, std::vector<Variant>&) {
                o.control().ClearImage();
                return Variant();
            });
            // The three arguments carry the results back. After Cancel the data is empty, the
            // extension is the one passed in and the third argument is true.
            t.method(3, 3, 3, [](T& o, std::vector<Variant>& a) {
                QByteArray data;
                QString ext = automation::toString(a[1]);
                bool cancel = false;
                o.control().GetImage(data, ext, cancel);
                a[0] = data;
                a[1] = ext;
                a[2] = cancel;
                return Variant();
            });
            t.property(4, [](T& o) { return Variant(o.control().DataAvailable()); });
            t.method(5, 0, 0, [](T& o, std::vector<Variant>&) { return Variant(o.control().GetPictureData()); });
            t.property(6, [](T& o) { return Variant(o.control().Extension()); });
            t.property(7, [](T& o) { return Variant(o.control().Deleted()); });
            t.property(
                8, [](T& o) { return Variant(o.control().Stretch()); },
                [](T& o, const Variant& v) { o.control().setStretch(automation::toBool(v)); });
            return t;
        }();
        return table.invoke(*this, id, kind, args);
    }

private:
    AccessPicture& control() {
        if (!m_control)
            throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("AccessPicture"),
                                  QStringLiteral("Object variable or With block variable not set"));
        return *m_control;
    }
    QPointer<AccessPicture> m_control;
};

}  // namespace

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {}

void PictureArea::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureArea::setStretch(bool on) {
    m_stretch = on;
    update();
}

// The one-pixel frame is left out: an area of 100 by 80 gives 98 by 78 at (1, 1), which a
// stretched picture fills whatever its proportions. Unstretched, a picture of 200 by 50 keeps its
// size and runs past the edge.
QRect PictureArea::pictureRect() const {
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    if (m_picture.isNull()) return QRect();
    if (m_stretch) return inside;
    return QRect(inside.topLeft(), m_picture.size());
}

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // drawRect with a one-pixel pen covers one pixel more than the width and height it is given,
    // hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_picture.isNull()) return;
    // Keeps a picture larger than the area off the frame.
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    painter.drawPixmap(pictureRect(), m_picture);
}

AccessPicture::AccessPicture(QWidget* parent) : QWidget(parent) {
    // Registers the compiled-in icons; without it the :/picturefield/ paths below may not be found
    // when the control is linked from a static library.
    initPictureFieldResources();
    setObjectName(QStringLiteral("AccessPicture"));
    ImageList1 = new commoncontrols::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    ImageList1->AddFromFile(QStringLiteral("open"), QStringLiteral(":/picturefield/open.svg"));
    ImageList1->AddFromFile(QStringLiteral("delete"), QStringLiteral(":/picturefield/remove.svg"));
    ImageList1->AddFromFile(QStringLiteral("zoom"), QStringLiteral(":/picturefield/zoom.svg"));
    ImageList1->AddFromFile(QStringLiteral("stretch"), QStringLiteral(":/picturefield/stretch.svg"));
    tlbMain = new commoncontrols::ToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setImageList(ImageList1);
    struct ButtonRow {
        const char* key;
        const char* text;
        int style;
    };
    // The key names both the button and its picture in ImageList1, so the image list has to be
    // filled first. setButtons and tlbMain_ButtonClick look the buttons up by these keys.
    for (const ButtonRow& b : {ButtonRow{"open", "Insert", commoncontrols::tbrDefault},
                               ButtonRow{"delete", "Clear", commoncontrols::tbrDefault},
                               ButtonRow{"zoom", "Zoom", commoncontrols::tbrDefault},
                               ButtonRow{"stretch", "Stretch", commoncontrols::tbrCheck}}) {
        const QString key = QString::fromLatin1(b.key);
        tlbMain->Add(key, QString(), b.style, key).setToolTipText(QString::fromLatin1(b.text));
    }
    picJPG = new PictureArea(this);
    picJPG->setObjectName(QStringLiteral("picJPG"));
    setButtons(false);
    platform::ui::connectEvent(tlbMain, &commoncontrols::ToolBar::ButtonClick, this,
                               [this](commoncontrols::Button& button) { tlbMain_ButtonClick(button); });
    // At 96 dpi, 15 twips to the pixel, this is 282 by 230 pixels. Qt holds back the resize event
    // of a hidden widget until it is shown, so the layout is done by hand.
    resize(Twips::toPxX(4230, this), Twips::toPxY(3450, this));
    layoutControls();
}

AccessPicture::~AccessPicture() = default;

// One fixed name for each extension: jpg gives temp.jpg, and the next picture of that kind
// overwrites it. SetImage needs the file just until loadPicture has read it, as the bytes stay in
// m_data.
QString AccessPicture::TemporaryFile(const QString& sExt) {
    return platform::Paths::UserCacheFolder() + QStringLiteral("/temp.") + sExt;
}

void AccessPicture::SetImage(const dao::Field& objBLOBField, const QString& sExt) {
    try {
        m_extension = sExt;
        const QByteArray bytes = objBLOBField.GetChunk(0, objBLOBField.FieldSize()).toByteArray();
        const QString temporary = TemporaryFile(m_extension);
        QDir().mkpath(QFileInfo(temporary).absolutePath());
        VellumUtility::WriteBinaryFile(temporary, bytes);
        m_data = bytes;
        m_dataAvailable = true;
        m_deleted = false;
        picJPG->setStretch(false);
        showPicture(loadPicture(temporary));
        setButtons(true);
    } catch (...) {
        fail(kSetImageError, QStringLiteral("SetImage"), describe(std::current_exception()));
    }
}

// Besides emptying the control it sets m_deleted, so a host can see that the picture was cleared.
// GetPictureData throws until a new one arrives; the stretch setting stays.
void AccessPicture::ClearImage() {
    picJPG->setPicture(QPixmap());
    m_data.clear();
    m_extension.clear();
    m_deleted = true;
    m_dataAvailable = false;
    setButtons(false);
}

// Lets the user choose a file and hands back its bytes and extension. On Cancel bCancel is the one
// argument written and the present picture stays.
void AccessPicture::GetImage(QByteArray& aData, QString& sExt, bool& bCancel) {
    try {
        frmAddResources::Options options;
        options.startFolder = m_lastFolder;
        options.acceptCaption = QStringLiteral("&Open");
        options.animateGif = false;
        options.busyCursor = false;
        const QString chosen = frmAddResources::GetFileList(options);
        if (chosen.isEmpty()) {
            bCancel = true;
            return;
        }
        const vellumkit::VellumFileName file(chosen);
        m_lastFolder = file.Folder();
        showPicture(loadPicture(chosen));
        setButtons(true);
        // The bytes come from the file itself and not from the pixmap, so the original format is
        // kept. Loading came first, so an unreadable picture throws before aData is changed.
        QFile input(chosen);
        if (!input.open(QIODevice::ReadOnly))
            throw platform::Error(platform::err::PathFileAccess, QStringLiteral("AccessPicture.GetImage"),
                                  input.errorString());
        aData = input.readAll();
        m_data = aData;
        m_dataAvailable = true;
        sExt = file.Extension();
        m_extension = sExt;
        bCancel = false;
    } catch (...) {
        fail(kGetImageError, QStringLiteral("GetImage"), describe(std::current_exception()));
    }
}

QByteArray AccessPicture::GetPictureData() const {
    if (!m_dataAvailable) fail(kGetImageError, QStringLiteral("GetPictureData"), QStringLiteral("No picture data available"));
    return m_data;
}

// m_stretch is the lasting setting, which showPicture, layoutControls and showEvent apply to the
// area again. The toolbar button is not touched here; showStretchButton does that.
void AccessPicture::setStretch(bool on) {
    m_stretch = on;
    platform::tryStep([&] { picJPG->setStretch(on); });
}

// Loads the picture into the area and gives the area its remembered size, stretched as set.
void AccessPicture::showPicture(const QPixmap& picture) {
    picJPG->setPicture(picture);
    picJPG->setStretch(m_stretch);
    Twips::setGeometryTwips(picJPG, 0, Twips::top(picJPG), m_areaWidth, m_areaHeight);
}

// The open button is left out, being the way to put a picture in.
void AccessPicture::setButtons(bool enabled) {
    for (const char* key : {"delete", "zoom", "stretch"}) tlbMain->Buttons(QString::fromLatin1(key)).setEnabled(enabled);
}

void AccessPicture::showStretchButton() { tlbMain->Buttons(QStringLiteral("stretch")).setValue(m_stretch ? 1 : 0); }

void AccessPicture::tlbMain_ButtonClick(commoncontrols::Button& button) {
    const QString key = button.Key();
    if (key == QLatin1String("delete")) {
        PictureDeletedArgs args;
        // Raised while the picture is still there, so a handler can read it or set bCancel to keep
        // it.
        platform::ui::raiseEvent([&] { emit PictureDeleted(args); });
        if (!args.bCancel) ClearImage();
    } else if (key == QLatin1String("open")) {
        PictureSetArgs args;
        QString ext = m_extension;
        bool cancel = false;
        GetImage(args.aData, ext, cancel);
        if (cancel) return;
        args.sExtension = m_extension;
        args.sData = platform::AnsiText::FromWindows1252(args.aData);
        platform::ui::raiseEvent([&] { emit PictureSet(args); });
        // GetImage leaves m_deleted alone, so an earlier clearing is undone here, once the event
        // has been raised.
        m_deleted = false;
    } else if (key == QLatin1String("zoom")) {
        frmZoom::ShowPicture(this, picJPG->Picture());
    } else if (key == QLatin1String("stretch")) {
        // m_stretch decides, not the button's own state; showStretchButton then sets the button to
        // match.
        m_stretch = !m_stretch;
        picJPG->setStretch(m_stretch);
        Twips::setGeometryTwips(picJPG, 0, Twips::top(picJPG), m_areaWidth, m_areaHeight);
        showStretchButton();
    }
}

void AccessPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

// Gives the toolbar the full width and the picture area what is left below it. A height of 3450
// twips leaves 3450 - 330 - 30 = 3090, and a control lower than 360 leaves 0 and not a negative
// height. m_areaWidth and m_areaHeight are kept for showPicture.
void AccessPicture::layoutControls() {
    const double inner = Twips::fromPxY(height(), this);
    Twips::setGeometryTwips(tlbMain, 0, 0, Twips::fromPxX(width(), this), kToolBarHeight);
    picJPG->setStretch(m_stretch);
    m_areaHeight = static_cast<int>(std::max(0.0, inner - kToolBarHeight - kAreaGap));
    m_areaWidth = static_cast<int>(Twips::fromPxX(width(), this));
    Twips::setGeometryTwips(picJPG, 0, kToolBarHeight + kAreaGap, m_areaWidth, m_areaHeight);
    picJPG->setStretch(m_stretch);
    showStretchButton();
}

void AccessPicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    picJPG->setStretch(m_stretch);
}

void AccessPicture::InitProperties() { m_stretch = false; }

void AccessPicture::ReadProperties(const automation::PropertyBag& bag) {
    setStretch(bag.readBool(QStringLiteral("Stretch"), false));
    showStretchButton();
}

// Stretch is the one thing saved; the picture and its extension are not.
void AccessPicture::WriteProperties(automation::PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Stretch"), m_stretch);
}

std::shared_ptr<automation::IDispatchById> AccessPicture::dispatch() {
    return std::make_shared<AccessPictureObject>(this);
}

// Wraps a field for SetImage called by number, whose handler looks for this very type.
std::shared_ptr<automation::IDispatchById> AccessPicture::WrapField(const dao::Field& field) {
    return std::make_shared<FieldObject>(field);
}

}  // namespace controls
