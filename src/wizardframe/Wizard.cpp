/*
 * Draws a wizard's frame (page picture, dotted box, lines and button row) and links it to
 * m_navigation, which decides about pages and gets this control as its view. Property setters
 * store a value and call Layout, which hands the settings to m_layout and applies the geometry it
 * returns. Clicks on Next and Back go to the navigation, while Finish, Cancel and Help are only
 * emitted. When the control is shown, the contained controls are fetched before the navigation
 * starts. In design mode the first paint also opens the page editor, whose operations change the
 * pages through the methods at the end.
 */
#include "wizardframe/Wizard.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "wizardframe/frmWizardControl.h"

#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <cmath>

namespace wizardframe {

using platform::ui::Twips;

namespace {

const QString kTitle = QStringLiteral("Wizard");

QFrame* makeLine(QWidget* parent, const char* name, QPalette::ColorRole role) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    // The line is nothing but its filled background, so its colour is set as the palette's Window
    // role: white for Light, the palette's dark shade for any other role.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, role == QPalette::Light ? QColor(Qt::white) : p.color(QPalette::Dark));
    line->setPalette(p);
    platform::ui::ContainedControl::markConstituent(line);
    return line;
}

void placeLine(QFrame* line, const WizardLayout::Line& l) {
    // Only the position and length are converted from twips; the thickness stays one pixel at
    // every resolution.
    line->setGeometry(Twips::toPxX(l.x1, line), Twips::toPxY(l.y, line), Twips::toPxX(l.x2 - l.x1, line), 1);
    line->setVisible(l.visible);
}

QFont designFont(const char* family) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(8.25);
    return f;
}

}  // namespace

Wizard::Wizard(QWidget* parent) : QWidget(parent), m_navigation(*this) {
    setFont(designFont("Tahoma"));
    resize(Twips::toPxX(8340, this), Twips::toPxY(4320, this));

    picPageImage = new QLabel(this);
    picPageImage->setObjectName(QStringLiteral("picPageImage"));
    picPageImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::ui::ContainedControl::markConstituent(picPageImage);

    shpBox = new QFrame(this);
    shpBox->setObjectName(QStringLiteral("shpBox"));
    // The selector matches the object name set above; if one is renamed without the other, the
    // border is lost.
    shpBox->setStyleSheet(QStringLiteral("QFrame#shpBox { border: 1px dotted palette(dark); background: transparent; }"));
    // The box lies over the page area; mouse events pass through it to the widgets beneath.
    shpBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::ui::ContainedControl::markConstituent(shpBox);

    Line4 = makeLine(this, "Line4", QPalette::Dark);
    line3 = makeLine(this, "line3", QPalette::Light);
    Line1 = makeLine(this, "Line1", QPalette::Dark);
    Line2 = makeLine(this, "Line2", QPalette::Light);

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setFont(designFont("MS Sans Serif"));
    platform::ui::ContainedControl::markConstituent(picButtons);
    const auto button = [this](const char* name, int left, const QString& caption, void (Wizard::*slot)()) {
        auto* b = new QPushButton(caption, picButtons);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, an auto-default button becomes the default as soon as it has the focus.
        // Switched off, that choice stays with MakeNextDefault, MakeFinishDefault and
        // ClearDefaultButton.
        b->setAutoDefault(false);
        Twips::setGeometryTwips(b, left, 0, 1065, 330);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    butPrevious = button("butPrevious", 870, m_backCaption, &Wizard::butPrevious_Click);
    butNext = button("butNext", 1935, m_nextCaption, &Wizard::butNext_Click);
    butFinish = button("butFinish", 3060, m_finishCaption, &Wizard::butFinish_Click);
    butCancel = button("butCancel", 4260, m_cancelCaption, &Wizard::butCancel_Click);
    butHelp = button("butHelp", 5385, m_helpCaption, &Wizard::butHelp_Click);

    // Cancel is the cancel button: Esc presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc works whichever widget of the window has the focus. It goes through click, so a disabled
    // Cancel button ignores it.
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, butCancel, &QPushButton::click);

    // Starting geometry only; the first Layout call replaces it.
    Twips::setGeometryTwips(picPageImage, 75, 60, 2070, 3720);
    picPageImage->setFrameStyle(QFrame::Box | QFrame::Plain);
    Twips::setGeometryTwips(shpBox, 2220, 0, 6105, 3765);
    placeLine(Line4, m_layout.Line4);
    placeLine(line3, m_layout.line3);
    placeLine(Line1, m_layout.Line1);
    placeLine(Line2, m_layout.Line2);
    Twips::setGeometryTwips(picButtons, 1830, 3990, WizardLayout::kButtonsWidth, WizardLayout::kButtonsHeight);

    m_editor = std::make_unique<frmWizardControl>();
    // The signal hands over a reference to be filled in, so the slot has to run before the emit
    // returns; a queued connection could not answer.
    connect(m_editor.get(), &frmWizardControl::GetWizard, this, [this](Wizard*& objWizard) { objWizard = this; });
}

Wizard::~Wizard() {
    // The navigation ends first, while the editor and the child widgets still exist; the children
    // go later, in the QWidget destructor.
    platform::tryStep([&] { m_navigation.Terminate(); });
    platform::tryStep([&] { m_editor.reset(); });
    m_contained.reset();
}

// ---- properties

void Wizard::setBoxVisible(bool on) {
    m_boxVisible = on;
    Layout();
}

void Wizard::setImageHeightAutoSize(AutoSizeType value) {
    m_autoSize = value;
    Layout();
}

void Wizard::setImageWidth(int twips) {
    // Zero and negative widths are ignored: the last value stays and no layout runs.
    if (twips <= 0) return;
    m_imageWidth = twips;
    Layout();
}

void Wizard::setImageHeight(int twips) {
    if (twips <= 0) return;
    m_imageHeight = twips;
    Layout();
}

void Wizard::setButtonsVisible(bool on) {
    m_buttonsVisible = on;
    Layout();
}

void Wizard::setImagesVisible(bool on) {
    m_imagesVisible = on;
    Layout();
}

void Wizard::setImageBorderstyle(int value) {
    // Only 0 (no border) and 1 (a plain box) are accepted.
    if (value != 0 && value != 1) return;
    m_imageBorderstyle = value;
    Layout();
}

void Wizard::setImagePosition(ImagePositionType value) {
    m_imagePosition = value;
    Layout();
}

void Wizard::setShowImageLine(bool on) {
    m_showImageLine = on;
    Layout();
}

void Wizard::setNextCaption(const QString& caption) {
    // The field has to be set along with the button: applyCaptions rewrites every button from the
    // fields at each Layout, so a text set on the button alone would vanish at the next resize.
    m_nextCaption = caption;
    butNext->setText(caption);
}

void Wizard::setBackCaption(const QString& caption) {
    m_backCaption = caption;
    butPrevious->setText(caption);
}

void Wizard::setHelpCaption(const QString& caption) {
    m_helpCaption = caption;
    butHelp->setText(caption);
}

void Wizard::setFinishCaption(const QString& caption) {
    m_finishCaption = caption;
    butFinish->setText(caption);
}

void Wizard::setCancelCaption(const QString& caption) {
    m_cancelCaption = caption;
    butCancel->setText(caption);
}

// Looked up at each call, as the top-level window changes when the control is given another
// parent; null when that window is not a Form.
platform::ui::Form* Wizard::host() const { return qobject_cast<platform::ui::Form*>(window()); }

bool Wizard::DesignTime() const {
    const platform::ui::Form* form = host();
    // Without a Form as host the control counts as running, not as being designed.
    return form && !form->ambientUserMode();
}

bool Wizard::Alive() {
    if (host()) return true;
    // Once the host is gone, the editor is destroyed and the navigation ended. From then on
    // m_editor is null, which is why the editor operations below test it first.
    platform::tryStep([&] { m_editor.reset(); });
    platform::tryStep([&] { m_navigation.Terminate(); });
    return false;
}

// ---- the buttons

void Wizard::MakeNextDefault() {
    // The other button gives up the role first, so the two are not both default at any moment.
    butFinish->setDefault(false);
    butNext->setDefault(true);
}

void Wizard::MakeFinishDefault() {
    butNext->setDefault(false);
    butFinish->setDefault(true);
}

void Wizard::ClearDefaultButton() {
    butNext->setDefault(false);
    butFinish->setDefault(false);
}

void Wizard::press(const std::function<void()>& action) {
    // Qt does not support exceptions leaving a slot, so whatever the navigation throws ends here
    // as a message box.
    try {
        action();
    } catch (...) {
        const platform::Error e = platform::errorFromException(std::current_exception(), kTitle);
        platform::ui::MsgBox(e.description(), platform::ui::mb::Exclamation, kTitle);
    }
}

void Wizard::butNext_Click() {
    press([&] { m_navigation.Next(); });
}

void Wizard::butPrevious_Click() {
    press([&] { m_navigation.Back(); });
}

// Finish, Cancel and Help change no page themselves; they pass on the current page's key and leave
// the reaction to the receiver.
void Wizard::butFinish_Click() { emit FinishClick(CurrentPage()); }

void Wizard::butCancel_Click() { emit CancelClick(CurrentPage()); }

void Wizard::butHelp_Click() { emit HelpClick(CurrentPage()); }

// ---- pages and pictures

std::optional<std::vector<platform::ui::ContainedControl>> Wizard::ContainedControls() const { return m_contained; }

commoncontrols::ImageList* Wizard::imageListControl() const {
    const platform::ui::Form* form = host();
    // The image list is kept by name and resolved at each use, so it may be created after the name
    // is set. An empty name, a missing host or a control of another type gives null.
    if (!form || m_imageList.isEmpty()) return nullptr;
    return qobject_cast<commoncontrols::ImageList*>(form->control(m_imageList));
}

void Wizard::ShowPageImage(const QString& key) {
    const commoncontrols::ImageList* list = imageListControl();
    // An empty or unknown key clears the picture, so the previous page's image does not stay on
    // screen.
    if (list && list->contains(key) && !key.isEmpty()) picPageImage->setPixmap(list->Picture(key));
    else picPageImage->clear();
}

QStringList Wizard::hostImageLists() const {
    // A list is offered only if looking up its name on the form leads back to that same list,
    // since imageListControl finds it by name; of two lists with one name, at most one appears.
    QStringList names;
    if (const platform::ui::Form* form = host())
        for (const commoncontrols::ImageList* list : form->findChildren<commoncontrols::ImageList*>())
            if (!list->objectName().isEmpty() && form->control(list->objectName()) == list) names << list->objectName();
    return names;
}

QStringList Wizard::imageKeys() const {
    // Image positions run from 1 to Count inclusive. Images without a key are left out, because
    // pages refer to an image by its key.
    QStringList keys;
    if (const commoncontrols::ImageList* list = imageListControl())
        for (int i = 1; i <= list->Count(); ++i)
            if (!list->Key(i).isEmpty()) keys << list->Key(i);
    return keys;
}

// ---- lifecycle

void Wizard::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; starting the navigation again then would disturb the page in use.
    if (e->spontaneous()) return;
    // Must come before BecomeVisible: the navigation gets these controls through
    // ContainedControls, which is empty until now.
    m_contained = platform::ui::Form::containedControls(this);
    press([&] { m_navigation.BecomeVisible(); });
    Layout();
}

void Wizard::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void Wizard::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // Only the first paint counts; later ones must not open the editor again.
    if (m_painted) return;
    m_painted = true;
    // The editor opens after this paint: no window is shown from inside a paint.
    if (DesignTime()) QTimer::singleShot(0, this, &Wizard::openEditor);
}

void Wizard::openEditor() {
    // The call arrives through a timer, and Alive may have destroyed the editor in the meantime.
    if (!m_editor) return;
    m_editor->Init(CurrentPage(), window());
    m_editor->RefreshEditor();
}

void Wizard::applyCaptions() {
    butCancel->setText(m_cancelCaption);
    butPrevious->setText(m_backCaption);
    butFinish->setText(m_finishCaption);
    butHelp->setText(m_helpCaption);
    butNext->setText(m_nextCaption);
}

void Wizard::Layout() {
    WizardLayout::Settings s;
    // Rounded to the nearest twip: 8339.6 becomes 8340, where a plain cast would give 8339.
    s.width = static_cast<int>(std::lround(Twips::width(this)));
    s.height = static_cast<int>(std::lround(Twips::height(this)));
    s.designTime = DesignTime();
    s.ImagesVisible = m_imagesVisible;
    s.ButtonsVisible = m_buttonsVisible;
    s.BoxVisible = m_boxVisible;
    s.ShowImageLine = m_showImageLine;
    s.ImageHeightAutoSize = m_autoSize;
    s.ImagePosition = m_imagePosition;
    s.ImageWidth = m_imageWidth;
    s.ImageHeight = m_imageHeight;
    s.ImageBorderstyle = m_imageBorderstyle;
    if (const commoncontrols::ImageList* list = imageListControl())
        s.imageListSize = QSize(list->ImageWidth(), list->ImageHeight());
    // All settings must be filled in before this call; everything below only applies its results.
    m_layout.run(s);

    // The rectangles hold twips, not pixels, and are converted as they are applied.
    const QRect& pic = m_layout.picture;
    Twips::setGeometryTwips(picPageImage, pic.left(), pic.top(), pic.width(), pic.height());
    picPageImage->setFrameStyle(m_layout.pictureBorder == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    picPageImage->setVisible(m_layout.pictureVisible);
    const QRect& box = m_layout.frame;
    Twips::setGeometryTwips(shpBox, box.left(), box.top(), box.width(), box.height());
    shpBox->setVisible(m_layout.frameVisible);
    placeLine(Line4, m_layout.Line4);
    placeLine(line3, m_layout.line3);
    placeLine(Line1, m_layout.Line1);
    placeLine(Line2, m_layout.Line2);
    Twips::setGeometryTwips(picButtons, m_layout.buttons.left(), m_layout.buttons.top(), m_layout.buttons.width(),
                            m_layout.buttons.height());
    picButtons->setVisible(m_layout.buttonsVisible);
    applyCaptions();
}

// ---- the stored property set

void Wizard::ReadProperties(const automation::PropertyBag& bag) {
    // Each property is read in a step of its own: a platform::Error in one shows a message, leaves
    // that field as it was and lets the next be read. Other exceptions pass through.
    const auto read = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const platform::Error& e) {
            platform::ui::MsgBox(e.description(), platform::ui::mb::Exclamation, kTitle);
        }
    };
    // The fields are set directly, not through the setters, so no layout runs on a half-read set;
    // the captions reach the buttons at the next Layout.
    read([&] { m_imageList = bag.readString(QStringLiteral("ImageList"), QString()); });
    read([&] { m_nextCaption = bag.readString(QStringLiteral("NextCaption"), QString()); });
    read([&] { m_backCaption = bag.readString(QStringLiteral("BackCaption"), QString()); });
    read([&] { m_helpCaption = bag.readString(QStringLiteral("HelpCaption"), QString()); });
    read([&] { m_finishCaption = bag.readString(QStringLiteral("FinishCaption"), QString()); });
    read([&] { m_cancelCaption = bag.readString(QStringLiteral("CancelCaption"), QString()); });
    read([&] { m_imagesVisible = bag.readBool(QStringLiteral("ImagesVisible"), false); });
    read([&] { m_imageWidth = bag.readInt32(QStringLiteral("ImageWidth"), 0); });
    read([&] { m_imageHeight = bag.readInt32(QStringLiteral("ImageHeight"), 0); });
    read([&] { m_imageBorderstyle = bag.readInt16(QStringLiteral("ImageBorderstyle"), 0); });
    read([&] { m_autoSize = static_cast<AutoSizeType>(bag.readInt32(QStringLiteral("ImageHeightAutoSize"), 0)); });
    read([&] { m_boxVisible = bag.readBool(QStringLiteral("BoxVisible"), false); });
    read([&] { m_imagePosition = static_cast<ImagePositionType>(bag.readInt32(QStringLiteral("ImagePosition"), wzLeft)); });
    read([&] { m_showImageLine = bag.readBool(QStringLiteral("ShowImageLine"), false); });
    // Cleared first, so that if reading the pages fails, no key of an earlier page set remains
    // current.
    m_navigation.setCurrentPage(QString());
    read([&] { m_navigation.setCurrentPage(m_navigation.Pages().ReadProps(bag)); });
}

void Wizard::WriteProperties(automation::PropertyBag& bag) {
    // The current page's controls are stored before WriteProps writes the pages at the end. This
    // needs design mode, controls already fetched and a current page that exists.
    if (DesignTime() && m_contained && m_navigation.Pages().find(CurrentPage()))
        platform::tryStep([&] { m_navigation.Pages().StorePageControls(CurrentPage()); });
    bag.WriteProperty(QStringLiteral("ImageList"), m_imageList);
    bag.WriteProperty(QStringLiteral("ImagesVisible"), m_imagesVisible);
    bag.WriteProperty(QStringLiteral("ImageWidth"), m_imageWidth);
    bag.WriteProperty(QStringLiteral("ImageHeight"), m_imageHeight);
    bag.WriteProperty(QStringLiteral("NextCaption"), m_nextCaption);
    bag.WriteProperty(QStringLiteral("BackCaption"), m_backCaption);
    bag.WriteProperty(QStringLiteral("HelpCaption"), m_helpCaption);
    bag.WriteProperty(QStringLiteral("CancelCaption"), m_cancelCaption);
    bag.WriteProperty(QStringLiteral("FinishCaption"), m_finishCaption);
    bag.WriteProperty(QStringLiteral("ImageBorderstyle"), m_imageBorderstyle);
    bag.WriteProperty(QStringLiteral("ImageHeightAutoSize"), static_cast<int>(m_autoSize));
    bag.WriteProperty(QStringLiteral("BoxVisible"), m_boxVisible);
    // The default given here equals the fallback in ReadProperties; change both together. The same
    // holds for ShowImageLine.
    bag.WriteProperty(QStringLiteral("ImagePosition"), static_cast<int>(m_imagePosition), static_cast<int>(wzLeft));
    bag.WriteProperty(QStringLiteral("ShowImageLine"), m_showImageLine, false);
    m_navigation.Pages().WriteProps(bag);
}

// ---- the page editor's operations

QString Wizard::MovePageUp() {
    // 0 moves the page up and 1, in MovePageDown, moves it down; the editor's list is refilled
    // afterwards to show the new order.
    const QString key = m_navigation.MovePage(0);
    if (m_editor) m_editor->FillPageList();
    Notify();
    return key;
}

QString Wizard::MovePageDown() {
    const QString key = m_navigation.MovePage(1);
    if (m_editor) m_editor->FillPageList();
    Notify();
    return key;
}

QString Wizard::DeleteCurrentPage() {
    // Taken before the deletion, as comparing the two keys is how a refused deletion is
    // recognized.
    const QString previous = CurrentPage();
    const QString key = m_navigation.DeleteCurrentPage();
    // A page that still has controls stays the current page: nothing changed.
    if (key == previous) return key;
    if (m_editor) m_editor->FillPageList();
    Notify();
    return key;
}

QString Wizard::AddNewPage() { return m_navigation.AddNewPage(); }

void Wizard::SetImageList(const QString& name) {
    m_imageList = name;
    Notify();
}

bool Wizard::GetPageEnableFinish(const QString& key) const {
    return m_navigation.Pages().GetPageEnableFinishButton(key);
}

bool Wizard::GetPageDisableNext(const QString& key) const { return m_navigation.Pages().GetDisableNextButton(key); }

QString Wizard::GetPageImageChoice(const QString& key) const {
    const QString image = m_navigation.Pages().GetImage(key);
    // The editor sees kNoImage in place of an empty name, and EditPageImage likewise stores
    // kNoImage for an empty text.
    return image.isEmpty() ? classPage::kNoImage : image;
}

void Wizard::EditPageEnableFinish(const QString& key, bool value) {
    // The edit goes straight to the page collection and is then announced through Notify; no
    // Layout is run here.
    m_navigation.Pages().SetEnableFinishButton(key, value);
    Notify();
}

void Wizard::EditPageDisableNext(const QString& key, bool value) {
    m_navigation.Pages().SetDisableNextButton(key, value);
    Notify();
}

void Wizard::EditPageImage(const QString& key, const QString& text) {
    m_navigation.Pages().SetImage(key, text.isEmpty() ? classPage::kNoImage : text);
    Notify();
}

void Wizard::EditPageName(const QString& key, const QString& text) {
    m_navigation.Pages().SetPageName(key, text);
    Notify();
}

}  // namespace wizardframe
