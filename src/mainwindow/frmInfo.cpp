/*
 * Shows downloaded update details or a news item in one modal window. The constructor builds a
 * panel for both, and SetInfo stores the mode and the data before showing the window, because
 * Form_Load uses them to fill one panel and hide the other. The download button and the news link
 * both lead to openAddress, which opens an address only if IsWebAddress accepts it. The data
 * object is borrowed and must stay alive until SetInfo returns.
 */
#include "mainwindow/frmInfo.h"

#include "controls/ucUpdateInfo.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using platform::ui::Twips;

namespace {
// Returns the pointer with its own type, so a control can be created, named and stored in its
// typed member in one expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
}  // namespace

frmInfo::frmInfo(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Information from Lumivarde"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPxX(7545, this), Twips::toPxY(6300, this));

    auto* root = new QVBoxLayout(this);
    picTitle = named(new QFrame(this), "picTitle");
    picTitle->setAutoFillBackground(true);
    // Auto-filling paints the Window colour role. Giving that role the Base colour makes the title
    // strip look like the background of a text field instead of the dialog.
    QPalette strip = picTitle->palette();
    strip.setColor(QPalette::Window, strip.color(QPalette::Base));
    picTitle->setPalette(strip);
    auto* titleLayout = new QVBoxLayout(picTitle);
    labTitle = named(new QLabel(picTitle), "labTitle");
    QFont bold = labTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(12);
    labTitle->setFont(bold);
    titleLayout->addWidget(labTitle);
    root->addWidget(picTitle);

    frInfo = named(new QFrame(this), "frInfo");
    auto* info = new QVBoxLayout(frInfo);
    auto* available = new QLabel(QStringLiteral("An update of Lumivarde is available for download on the Lumivarde web site."),
                                 frInfo);
    available->setWordWrap(true);
    info->addWidget(available);
    info->addWidget(new QLabel(QStringLiteral("Release notes"), frInfo));
    txtReleaseNotes = named(new platform::richtext::RichTextBox(frInfo), "txtReleaseNotes");
    txtReleaseNotes->setLocked(true);
    info->addWidget(txtReleaseNotes);
    auto* how = new QLabel(QStringLiteral("You can download this update by clicking the Download button. After the "
                                          "download, close Lumivarde before you install the update."),
                           frInfo);
    how->setWordWrap(true);
    info->addWidget(how);
    butDownload = named(new QPushButton(frInfo), "butDownload");
    info->addWidget(butDownload, 0, Qt::AlignLeft);
    root->addWidget(frInfo);

    frNews = named(new QFrame(this), "frNews");
    auto* news = new QVBoxLayout(frNews);
    labArticleTitle = named(new QLabel(frNews), "labArticleTitle");
    QFont articleFont = labArticleTitle->font();
    articleFont.setBold(true);
    labArticleTitle->setFont(articleFont);
    labArticleTitle->setWordWrap(true);
    news->addWidget(labArticleTitle);
    txtArticleBody = named(new platform::richtext::RichTextBox(frNews), "txtArticleBody");
    txtArticleBody->setLocked(true);
    news->addWidget(txtArticleBody);
    labNewsURL = named(new QLabel(QStringLiteral("For more information click here."), frNews), "labNewsURL");
    QFont link = labNewsURL->font();
    link.setUnderline(true);
    labNewsURL->setFont(link);
    labNewsURL->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the window watches the label's mouse events and
    // eventFilter turns a left-button release into labNewsURL_Click.
    labNewsURL->installEventFilter(this);
    news->addWidget(labNewsURL);
    root->addWidget(frNews);

    butOK = named(new QPushButton(QStringLiteral("OK"), this), "butOK");
    butOK->setDefault(true);
    root->addWidget(butOK, 0, Qt::AlignRight);

    connect(butDownload, &QPushButton::clicked, this, &frmInfo::butDownload_Click);
    connect(butOK, &QPushButton::clicked, this, &frmInfo::butOK_Click);
}

frmInfo::~frmInfo() = default;

// The window lives on the stack, so nothing carries over from one call to the next. Both fields
// must be set before showModal, since Form_Load reads them.
void frmInfo::SetInfo(int Mode, ucUpdateInfo* objInformation) {
    frmInfo dlg(platform::ui::activeOwner());
    dlg.m_mode = Mode;
    dlg.objInformation = objInformation;
    dlg.showModal();
}

bool frmInfo::IsWebAddress(const QString& address) {
    // Blanks at the ends are dropped, then strict parsing refuses malformed text instead of
    // repairing it. An ftp or file address fails the scheme test, and "http:" alone fails because
    // it has no host.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void frmInfo::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    // Without data neither panel is hidden or filled, and the later clicks on the button and the
    // link do nothing.
    if (!objInformation) return;
    // Downloaded texts are shown as plain text, never read as markup.
    if (m_mode == 1) {
        frNews->hide();
        txtReleaseNotes->setText(objInformation->InfoReleaseNotes);
        // An InfoSize of "5 MB" makes the caption "Download (5 MB)".
        butDownload->setText(QStringLiteral("Download (") + objInformation->InfoSize + QStringLiteral(")"));
        labTitle->setText(QStringLiteral("Lumivarde Update Information"));
    } else {
        frInfo->hide();
        // A QLabel guesses the format by default and would render a title that looks like rich
        // text. The format is set before the text so that tags appear as typed.
        labArticleTitle->setTextFormat(Qt::PlainText);
        labArticleTitle->setText(objInformation->NewsTitle);
        txtArticleBody->setText(objInformation->NewsBody);
        labTitle->setText(QStringLiteral("Lumivarde News"));
    }
}

bool frmInfo::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the handling of the click here. Other events, and other buttons on the
    // label, go on to the base class.
    if (watched == labNewsURL && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        labNewsURL_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmInfo::openAddress(const QString& address) {
    platform::tryStep([&] {
        // A refused address is dropped without a message. IsWebAddress trims its own copy, so the
        // address is trimmed again here and the text that was checked is the text that is opened.
        if (IsWebAddress(address)) vellumkit::VellumUtility::OpenURL(address.trimmed(), this);
    });
}

void frmInfo::butDownload_Click() {
    if (objInformation) openAddress(objInformation->InfoURL);
}

void frmInfo::labNewsURL_Click() {
    if (objInformation) openAddress(objInformation->NewsURL);
}

void frmInfo::butOK_Click() { unload(QDialog::Accepted); }
