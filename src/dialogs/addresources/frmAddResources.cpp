/*
 * Shows a folder tree, a file list and a preview, and returns the selected paths. Focusing an item
 * starts Timer1, whose handler draws the preview and enables butOpen when the item is a file.
 * butOpen_Click gathers the selection into m_result or keeps an error in m_failure, and
 * GetFileList returns the one or throws the other after the modal window ends. The button handlers
 * leave through finish and the close box through closeEvent; both meet in unloading, where
 * m_unloading makes the closing work run a single time.
 */
#include "dialogs/addresources/frmAddResources.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Events.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// The resource's initialiser must be named outside every namespace.
static void initBrowserResources() { Q_INIT_RESOURCE(browser); }

using platform::ui::Twips;
using vellumkit::VellumUtility;

namespace {
constexpr int kMargin = 60;
}

frmAddResources::frmAddResources(QWidget* parent) : Form(parent) {
    // Registers the compiled-in icons, so it must run before the image list loads them from
    // :/browser/.
    initBrowserResources();
    setObjectName(QStringLiteral("frmAddResources"));
    setWindowTitle(QStringLiteral("Add Resources"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(Twips::toPxX(9435, this), Twips::toPxY(6675, this));

    ptTree = new platform::shell::ShellTree(this);
    ptTree->setObjectName(QStringLiteral("ptTree"));
    Twips::setGeometryTwips(ptTree, 60, 75, 3420, 6540);

    ImageList1 = new commoncontrols::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    // Each key is also the file's base name, so "goup" loads :/browser/goup.svg, and the toolbar
    // buttons below name their pictures by the same keys.
    for (const char* key : {"list", "goup", "details"})
        ImageList1->AddFromFile(QString::fromLatin1(key), QStringLiteral(":/browser/%1.svg").arg(QLatin1String(key)));
    Toolbar1 = new commoncontrols::ToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(ImageList1);
    Toolbar1->Add(QStringLiteral("goup"), QString(), commoncontrols::tbrDefault, QStringLiteral("goup"))
        .setToolTipText(QStringLiteral("Up One Level"));
    Toolbar1->Add(QStringLiteral("list"), QString(), commoncontrols::tbrDefault, QStringLiteral("list"))
        .setToolTipText(QStringLiteral("List"));
    Toolbar1->Add(QStringLiteral("details"), QString(), commoncontrols::tbrDefault, QStringLiteral("details"))
        .setToolTipText(QStringLiteral("Details"));
    Twips::setGeometryTwips(Toolbar1, 3555, 60, 4785, 390);

    ptList = new platform::shell::ShellList(this);
    ptList->setObjectName(QStringLiteral("ptList"));
    Twips::setGeometryTwips(ptList, 3555, 465, 4785, 2595);

    butOpen = new QPushButton(QStringLiteral("&Add"), this);
    butOpen->setObjectName(QStringLiteral("butOpen"));
    butOpen->setDefault(true);
    // Stays disabled until Timer1_Timer finds that the focused item is a file.
    butOpen->setEnabled(false);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));

    picJpg = new QLabel(this);
    picJpg->setObjectName(QStringLiteral("picJpg"));
    picJpg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picJpg->setAutoFillBackground(true);
    Twips::setGeometryTwips(picJpg, 3555, 3165, 5820, 3450);
    // A child of picJpg, so it lies over the still picture, moves with it and is clipped to it.
    picGif = new platform::pictures::AnimatedPicture(picJpg);
    picGif->setObjectName(QStringLiteral("picGif"));
    picGif->hide();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Fires once per start; ptList_ItemFocused starts it again for the next item.
    Timer1.setSingleShot(true);
    Timer1.setInterval(100);

    connect(Toolbar1, &commoncontrols::ToolBar::ButtonClick, this,
            [this](commoncontrols::Button& button) { Toolbar1_ButtonClick(button); });
    connect(ptList, &platform::shell::ShellList::ItemFocused, this, [this](int index) { ptList_ItemFocused(index); });
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(butOpen, &QPushButton::clicked, this, [this] { butOpen_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { butCancel_Click(); });
    // Comes last because it places controls that must all have been created.
    layoutControls();
}

frmAddResources::~frmAddResources() = default;

QString frmAddResources::GetFileList(const Options& options) {
    frmAddResources window(platform::ui::activeOwner());
    window.m_options = options;
    window.showModal();
    // Thrown only after the modal loop has ended, so the exception does not have to pass through
    // Qt's event handling.
    if (window.m_failure) throw *window.m_failure;
    return window.m_result;
}

void frmAddResources::Form_Load() {
    VellumUtility::PrepareForm(this);
    if (m_options.update) {
        setWindowTitle(QStringLiteral("Update Resource"));
        butOpen->setText(QStringLiteral("&Update"));
    }
    // Comes after the update caption, so a caption given by the caller wins over both "&Add" and
    // "&Update".
    if (!m_options.acceptCaption.isEmpty()) butOpen->setText(m_options.acceptCaption);
    picGif->hide();
    picGif->move(0, 0);
    picGif->resize(picJpg->size());
    // The list is linked before the start folder is set, so it is already attached when the tree
    // moves there.
    ptTree->setLinkedList(ptList);
    ptList->setMultiSelect(m_options.multiSelect);
    if (!m_options.startFolder.isEmpty()) ptTree->setFolder(m_options.startFolder);
}

void frmAddResources::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (m_options.busyCursor) VellumUtility::HourglassOff();
}

void frmAddResources::Toolbar1_ButtonClick(commoncontrols::Button& button) {
    platform::tryStep([&] {
        // The keys are those given to the buttons in the constructor; a changed key must be
        // changed in both places.
        if (button.Key() == QLatin1String("goup"))
            ptTree->GoUp();
        else if (button.Key() == QLatin1String("list"))
            ptList->setView(platform::shell::ShellList::ListView::List);
        else if (button.Key() == QLatin1String("details"))
            ptList->setView(platform::shell::ShellList::ListView::Details);
    });
}

void frmAddResources::ptList_ItemFocused(int index) {
    platform::tryStep([&] {
        m_focusedPath = ptList->ItemPath(index);
        m_hasFocusedItem = true;
    });
    // Restarting puts the preview off until the focus rests for 100 ms: items focused at 0, 40 and
    // 80 ms give one preview, at about 180 ms, for the last of them.
    Timer1.stop();
    Timer1.start();
}

void frmAddResources::Timer1_Timer() {
    platform::tryStep([&] { Timer1.stop(); });
    if (!m_hasFocusedItem) return;
    bool isFile = false;
    platform::tryStep([&] { isFile = VellumUtility::FileExists(m_focusedPath); });
    // A focused folder cannot be added, so the button goes off and the preview is left alone.
    if (!isFile) {
        platform::tryStep([&] { butOpen->setEnabled(false); });
        return;
    }
    bool gif = false;
    platform::tryStep([&] {
        // Upper case makes "gif" and "GIF" equal. With animateGif off, a GIF goes down the other
        // branch and is drawn as a still picture.
        gif = m_options.animateGif && vellumkit::VellumFileName(m_focusedPath).Extension().toUpper() == QLatin1String("GIF");
    });
    if (gif) {
        // Takes away the former still picture, which would otherwise show around or through the
        // animation lying on it.
        platform::tryStep([&] { picJpg->clear(); });
        platform::tryStep([&] {
            QFile file(m_focusedPath);
            if (!file.open(QIODevice::ReadOnly))
                throw platform::Error(platform::err::FileNotFound, QStringLiteral("frmAddResources.Timer1"),
                                      file.errorString());
            // The whole file is read into memory, so it is not held open while the animation
            // plays.
            picGif->SetData(file.readAll());
            picGif->Play();
        });
        platform::tryStep([&] { picGif->show(); });
    } else {
        // The animation covers picJpg, so it must be hidden before a still picture can be seen.
        platform::tryStep([&] { picGif->hide(); });
        platform::tryStep([&] { picGif->Clear(); });
        platform::tryStep([&] {
            QPixmap picture;
            if (picture.load(m_focusedPath)) picJpg->setPixmap(picture);
        });
    }
    // Reached for every file, with or without a preview, so one that is not a picture can still be
    // chosen.
    platform::tryStep([&] { butOpen->setEnabled(true); });
}

void frmAddResources::butOpen_Click() {
    try {
        m_result.clear();
        std::optional<platform::ui::BusyCursor> busy;
        // Lives only inside the try block, so the busy cursor is gone before an error is shown or
        // the window closes.
        if (m_options.busyCursor) busy.emplace();
        QString result;
        for (int i = 0; i < ptList->Count(); ++i) {
            if (!ptList->ItemSelected(i)) continue;
            // NUL goes only between paths: one selected file gives its plain path, two give the
            // first, a NUL and the second.
            if (!result.isEmpty()) result += QChar(0);
            result += ptList->ItemPath(i);
        }
        // Set only after the whole list was walked, so a failure halfway hands back no partial
        // selection.
        m_result = result;
    } catch (...) {
        const platform::Error error = platform::errorFromException(std::current_exception(),
                                                                   QStringLiteral("frmAddResources.butOpen_Click"));
        m_result.clear();
        // With a callback the user is told and the window stays open for another try; without one
        // the error is kept for GetFileList to throw and the window closes.
        if (m_options.showError) {
            m_options.showError(error);
            return;
        }
        m_failure = error;
    }
    finish();
}

void frmAddResources::butCancel_Click() {
    m_result.clear();
    finish();
}

void frmAddResources::finish() {
    hide();
    QApplication::processEvents();
    picGif->Clear();
    // Must come before unload: it sets m_unloading, which tells closeEvent to leave m_result
    // alone.
    unloading();
    unload(m_result.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

// Every way out: the folder shown is remembered and the animation dropped, once.
void frmAddResources::unloading() {
    // finish and a close event after it can both arrive here, and the second must not report the
    // folder again.
    if (m_unloading) return;
    m_unloading = true;
    platform::tryStep([&] {
        // The folder is remembered on Cancel and on the close box too, not only when files were
        // chosen.
        if (m_options.rememberFolder) m_options.rememberFolder(ptList->CurrentFolder());
    });
    platform::tryStep([&] { picGif->Clear(); });
}

void frmAddResources::closeEvent(QCloseEvent* event) {
    // The close box hands back nothing.
    if (!m_unloading) m_result.clear();
    // Follows the test of m_unloading above, because it sets that flag and would hide that the
    // close box was used.
    unloading();
    Form::closeEvent(event);
}

void frmAddResources::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    layoutControls();
}

// Works in twips from the current window size, keeping each control's top and changing only what
// must follow the edges. At the starting size of 9435 by 6675 the preview gets 9435 - 60 - 3555 =
// 5820 by 6675 - 60 - 3165 = 3450.
void frmAddResources::layoutControls() {
    const double scaleWidth = Twips::fromPxX(width(), this);
    const double scaleHeight = Twips::fromPxY(height(), this);
    // In a window too small for a control the difference goes negative; it then gets size 0.
    const auto fit = [](double v) { return v < 0 ? 0.0 : v; };
    platform::tryStep([&] {
        Twips::setGeometryTwips(picJpg, Twips::left(picJpg), Twips::top(picJpg),
                                fit(scaleWidth - kMargin - Twips::left(picJpg)),
                                fit(scaleHeight - kMargin - Twips::top(picJpg)));
    });
    // picGif has no layout of its own, so it is resized after picJpg has its new size.
    platform::tryStep([&] { picGif->resize(picJpg->size()); });
    platform::tryStep([&] {
        Twips::setGeometryTwips(ptTree, Twips::left(ptTree), Twips::top(ptTree), Twips::width(ptTree),
                                fit(scaleHeight - kMargin - Twips::top(ptTree)));
    });
    constexpr double kButtonWidth = 1215;
    platform::tryStep([&] {
        Twips::setGeometryTwips(butOpen, scaleWidth - kMargin - kButtonWidth, 465, kButtonWidth, 375);
        Twips::setGeometryTwips(butCancel, scaleWidth - kMargin - kButtonWidth, 945, kButtonWidth, 375);
    });
    platform::tryStep([&] {
        // The buttons begin at width - 60 - 1215, so 160 leaves a gap of 100 twips beside them: at
        // width 9435 the list ends at 8060 and the buttons begin at 8160.
        const double listRight = scaleWidth - 160 - kButtonWidth;
        Twips::setGeometryTwips(ptList, Twips::left(ptList), Twips::top(ptList), fit(listRight - Twips::left(ptList)),
                                Twips::height(ptList));
        Twips::setGeometryTwips(Toolbar1, Twips::left(Toolbar1), Twips::top(Toolbar1),
                                fit(listRight - Twips::left(Toolbar1)), Twips::height(Toolbar1));
    });
}
