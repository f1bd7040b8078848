/*
 * Builds the about window from painted pictures with text labels above them, and reacts to
 * modifier keys and the mouse. The constructor lays everything out, and Form_Load later fills in
 * the version. eventFilter does the interactive part: it records the modifiers from the key events
 * of the OK button, underlines the address under the mouse and opens it on a click. butOK_Click
 * then reads the recorded modifiers to choose between swapping the picture and closing.
 */
#include "mainwindow/frmAbout.h"


#include "mainwindow/TitlePicture.h"
#include "platform/settings/MachineConfig.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

using platform::ui::Twips;

namespace {

// These are OLE colours, with blue in the high byte and red in the low one: 0x00CE0000 is blue
// 206, the same as the title pen QColor(0, 0, 0xCE) in TitlePicture.
constexpr std::uint32_t kBackColor = 0x00A9D3DEu;
constexpr std::uint32_t kTextColor = 0x00CE0000u;
constexpr std::uint32_t kNoticeColor = 0x00003163u;

// A divisor of 8 puts the title near the top: a picture 277 pixels tall gets a band that starts at
// 277 / 8 = 34 and is 277 / 4 = 69 tall.
QPixmap picture(QSize size, QColor top, QColor bottom, const QString& caption) {
    return mainwindow::TitlePicture(size, top, bottom, 24, 8, caption);
}

QLabel* imageLabel(QWidget* parent, const char* name, double heightTwips) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // The size must be set here, because the constructor paints each picture to the size of its
    // label.
    Twips::setGeometryTwips(label, 0, 0, 6000, heightTwips);
    return label;
}

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, std::uint32_t color) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(6.75);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ui::oleToQColor(color));
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Lumivarde"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, platform::ui::oleToQColor(kBackColor));
    setPalette(back);
    setFixedSize(Twips::toPxX(5985, this), Twips::toPxY(4155, this));
    // Without tracking, Qt sends move events only while a button is held, and the underline of the
    // address would not follow the mouse.
    setMouseTracking(true);

    // Later siblings are stacked above earlier ones, so the pictures are created before the texts
    // and the button that must stay visible over them.
    imgAbout = imageLabel(this, "imgAbout", 4800);
    imgAbout->setPixmap(picture(imgAbout->size(), QColor(250, 251, 255), QColor(208, 220, 240), platform::ui::ProductTitle()));
    imgAbout->setMouseTracking(true);
    imgHidden1 = imageLabel(this, "imgHidden1", 4155);
    imgHidden1->setPixmap(picture(imgHidden1->size(), QColor(255, 244, 214), QColor(222, 180, 120), "Lumivarde"));
    imgHidden1->hide();
    imgHidden2 = imageLabel(this, "imgHidden2", 4155);
    imgHidden2->setPixmap(picture(imgHidden2->size(), QColor(226, 246, 226), QColor(150, 200, 150), "4.0"));
    imgHidden2->hide();

    Label3 = textLabel(this, "Label3", QStringLiteral("Development environment for database-driven web sites"), kTextColor);
    Label3->setWordWrap(true);
    Twips::setGeometryTwips(Label3, 75, 1650, 2865, 450);
    Label1 = textLabel(this, "Label1", WebSite(), kTextColor);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setMouseTracking(true);
    // The label needs its final height now, since the place of labVersion is worked out from its
    // lower edge.
    Label1->adjustSize();
    // The description may take more room in this system's font than its box allows: the
    // address and the version then move down so that nothing touches.
    Label3->setFixedHeight(std::max(Label3->height(), Label3->heightForWidth(Label3->width())));
    const int gap = Twips::toPxY(45, this);
    // At 96 dpi Label3 starts at pixel 110 and is at least 30 tall, so its bottom() is 139 or
    // more. With the gap of 3 the address goes to 142 or lower, not to the 133 that 1995 twips
    // would give.
    Label1->move(Twips::toPxX(75, this), std::max(Twips::toPxY(1995, this), Label3->geometry().bottom() + gap));
    labVersion = textLabel(this, "labVersion", QString(), kTextColor);
    labVersion->move(Twips::toPxX(75, this), std::max(Twips::toPxY(2310, this), Label1->geometry().bottom() + gap));
    Label2 = textLabel(this, "Label2",
                       QStringLiteral("This program is protected by copyright law and international treaties. "
                                      "Unauthorized reproduction or distribution of this program, or any portion of it, "
                                      "may result in severe civil and criminal penalties."),
                       kNoticeColor);
    Label2->setWordWrap(true);
    Twips::setGeometryTwips(Label2, 75, 3210, 4035, 900);

    butOK = new QPushButton(QStringLiteral("&OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    Twips::setGeometryTwips(butOK, 4875, 3645, 975, 375);
    QPalette button = butOK->palette();
    button.setColor(QPalette::Button, platform::ui::oleToQColor(kBackColor));
    butOK->setPalette(button);
    butOK->setDefault(true);
    butOK->setFocus();

    // The window and imgAbout are watched for the mouse leaving the address, Label1 for hover and
    // click, and butOK for the modifier keys.
    for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(imgAbout), static_cast<QObject*>(Label1),
                       static_cast<QObject*>(butOK)})
        o->installEventFilter(this);
    connect(butOK, &QPushButton::clicked, this, &frmAbout::butOK_Click);
}

frmAbout::~frmAbout() = default;

void frmAbout::ShowAbout() {
    // The window lives on the stack for one showing, so swapped pictures and recorded modifiers
    // are gone the next time.
    frmAbout dlg(platform::ui::activeOwner());
    dlg.showModal();
}

QString frmAbout::WebSite() {
    QString site;
    if (platform::settings::MachineConfig::QueryValue(QStringLiteral("SOFTWARE\\Lumivarde\\Lumivarde\\4.0"),
                                                      QStringLiteral("WebSite"), site) &&
        !site.isEmpty())
        return site;
    return QStringLiteral("https://www.lumivarde.com");
}

void frmAbout::Form_Load() {
    labVersion->setText(
        QStringLiteral("Version: %1.%2.%3").arg(LV_VERSION_MAJOR).arg(LV_VERSION_MINOR).arg(LV_VERSION_REVISION));
    labVersion->adjustSize();
}

void frmAbout::setLinkUnderline(bool on) {
    QFont f = Label1->font();
    f.setUnderline(on);
    Label1->setFont(f);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == butOK && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // The modifier mask as the key event reports it: Shift 1, Ctrl 2, Alt 4.
        const Qt::KeyboardModifiers m = static_cast<QKeyEvent*>(event)->modifiers();
        // The clicked signal carries no modifiers, so they are kept here for butOK_Click. Key
        // releases are read too, which lets a modifier be forgotten once it is let go.
        m_shift = m.testFlag(Qt::ShiftModifier);
        m_ctrl = m.testFlag(Qt::ControlModifier);
        m_alt = m.testFlag(Qt::AltModifier);
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == Label1)
            setLinkUnderline(true);
        else if (watched == this || watched == imgAbout)
            setLinkUnderline(false);
    } else if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label1_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmAbout::butOK_Click() {
    // The three blocks run in order and a later one overrules an earlier one. Shift with Alt ends
    // with imgHidden2, and Ctrl without Alt hides all three pictures and leaves the plain back
    // colour.
    if (m_shift) {
        imgAbout->hide();
        imgHidden2->hide();
        imgHidden1->show();
    }
    if (m_ctrl) {
        imgAbout->hide();
        imgHidden1->hide();
        imgHidden2->hide();
    }
    if (m_alt) {
        imgAbout->hide();
        imgHidden1->hide();
        imgHidden2->show();
    }
    // With a modifier the window stays open and loses its texts; the next OK without one reaches
    // unload.
    if (m_shift || m_ctrl || m_alt) {
        for (QLabel* label : {Label3, Label1, labVersion, Label2}) label->hide();
        return;
    }
    unload(QDialog::Accepted);
}

void frmAbout::Label1_Click() {
    platform::tryStep([&] { vellumkit::VellumUtility::OpenURL(Label1->text(), this); });
}
