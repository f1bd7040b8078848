/*
 * Runs the modal choice between opening an existing file, starting a new project and reopening a
 * recent one, and gives back a result code and a path. HowToStart builds the dialog, waits for it
 * and then reads both. The radio buttons decide which way butOpen_Click goes, while a click in the
 * recent list fills m_chosenFile ahead of it. The buttons leave through finish, which sets the
 * result before unloading. Recent entries come from objApplicationSettings, and a removal is saved
 * at once.
 */
#include "mainwindow/frmNewExistingRecent.h"

#include "mainwindow/TitlePicture.h"

#include "platform/ui/Interaction.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using platform::ui::Twips;
using vellumkit::VellumUtility;

namespace {

constexpr int kHelpGettingStarted = 167;

// Creates a child at a place given in twips within its parent, which also owns and deletes it. At
// 15 twips per pixel, a button of 1215 by 375 becomes 81 by 25 px.
template <typename W>
W* make(QWidget* parent, const char* name, double l, double t, double w, double h) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    Twips::setGeometryTwips(widget, l, t, w, h);
    return widget;
}

}  // namespace

frmNewExistingRecent::frmNewExistingRecent(bool bShowNew, QWidget* parent) : Form(parent), m_showNew(bShowNew) {
    setObjectName(QStringLiteral("frmNewExistingRecent"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The size is fixed because the controls have absolute places and would not follow a resize.
    // At 15 twips per pixel it is 410 by 361 px.
    setFixedSize(Twips::toPxX(6150, this), Twips::toPxY(5415, this));

    imgTitle = make<QLabel>(this, "imgTitle", 45, 60, 6060, 1260);
    imgTitle->setFrameShape(QFrame::Box);
    imgTitle->setPixmap(mainwindow::TitlePicture(imgTitle->contentsRect().size(), QColor(250, 251, 255),
                                                 QColor(208, 220, 240), 18, 3, platform::ui::ProductTitle()));
    imgTitle->setAlignment(Qt::AlignCenter);
    optExisting = make<QRadioButton>(this, "optExisting", 225, 1515, 3000, 255);
    optExisting->setText(QStringLiteral("Existing file..."));
    optNew = make<QRadioButton>(this, "optNew", 225, 1875, 3000, 255);
    optNew->setText(QStringLiteral("&New project..."));
    fraRecent = make<QGroupBox>(this, "fraRecent", 45, 2205, 6060, 2565);
    // A child of the dialog and not of fraRecent, because Qt makes radio buttons exclusive only
    // among siblings; inside the group box it could be checked together with optExisting or
    // optNew.
    optRecent = make<QRadioButton>(this, "optRecent", 225, 2205, 1500, 255);
    optRecent->setText(QStringLiteral("&Recent files"));
    lstRecent = make<QTreeWidget>(fraRecent, "lstRecent", 120, 255, 5805, 2205);
    lstRecent->setHeaderLabels({QStringLiteral("Recently opened projects"), QStringLiteral("Folder")});
    lstRecent->setRootIsDecorated(false);
    // The focus event goes to the list itself but mouse events to its viewport, so eventFilter has
    // to watch both.
    lstRecent->installEventFilter(this);
    lstRecent->viewport()->installEventFilter(this);
    butOpen = make<QPushButton>(this, "butOpen", 3555, 4905, 1215, 375);
    butOpen->setText(QStringLiteral("&OK"));
    butOpen->setDefault(true);
    butCancel = make<QPushButton>(this, "butCancel", 4875, 4905, 1215, 375);
    butCancel->setText(QStringLiteral("Cancel"));
    butHelp = make<QPushButton>(this, "butHelp", 1740, 4905, 1695, 375);
    butHelp->setText(QStringLiteral("&Getting Started..."));
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuRemove = mnuPopup->addAction(QStringLiteral("&Remove from list"));
    mnuRemove->setObjectName(QStringLiteral("mnuRemove"));
    // The button lies on the group box's upper edge in place of a title, so it must stay above the
    // box.
    optRecent->raise();

    // The clicked signal comes from the user only. A setChecked from code, as in
    // lstRecent_ItemClick, does not emit it and so cannot run these handlers in turn.
    connect(optExisting, &QRadioButton::clicked, this, &frmNewExistingRecent::optExisting_Click);
    connect(optNew, &QRadioButton::clicked, this, &frmNewExistingRecent::optExisting_Click);
    connect(optRecent, &QRadioButton::clicked, this, &frmNewExistingRecent::optRecent_Click);
    connect(lstRecent, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lstRecent_ItemClick(item); });
    // The first click of the pair has already gone through lstRecent_ItemClick, so the row's path
    // is set when this runs.
    connect(lstRecent, &QTreeWidget::itemDoubleClicked, this, [this] { butOpen_Click(); });
    connect(butOpen, &QPushButton::clicked, this, &frmNewExistingRecent::butOpen_Click);
    connect(butCancel, &QPushButton::clicked, this, &frmNewExistingRecent::butCancel_Click);
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(kHelpGettingStarted, this); });
    connect(mnuRemove, &QAction::triggered, this, &frmNewExistingRecent::mnuRemove_Click);
}

std::int32_t frmNewExistingRecent::HowToStart(QString& sFileName, bool bShowNew) {
    // A modal run lets the start-up window go on painting, as the wait of a modeless show would.
    frmNewExistingRecent dialog(bShowNew, platform::ui::activeOwner());
    dialog.showModal();
    // Filled whatever the result: a row clicked before Cancel leaves its path here, so the caller
    // must look at the result first.
    sFileName = dialog.chosenFile();
    return dialog.result();
}

// Each step may fail by itself without keeping the dialog from opening.
void frmNewExistingRecent::Form_Load() {
    platform::tryStep([&] { VellumUtility::PrepareForm(this); });
    platform::tryStep([&] { FillRecent(); });
    platform::tryStep([&] {
        if (m_showNew) {
            setWindowTitle(QStringLiteral("Open/New Project"));
        } else {
            optNew->setVisible(false);
            // The group box moves up 345 twips, from 2205 to 1860, into the room of the hidden
            // option.
            Twips::setGeometryTwips(fraRecent, 45, 1860, 6060, 2565);
            Twips::setGeometryTwips(optRecent, 225, 1875, 1500, 255);
            setWindowTitle(QStringLiteral("Open Project"));
        }
    });
    // Checking from code emits no clicked signal, so the OK button is enabled separately below.
    optExisting->setChecked(true);
    butOpen->setEnabled(true);
}

void frmNewExistingRecent::FillRecent() {
    // Slots count from 1 and may have gaps; an empty one is skipped and does not end the list.
    for (int i = 1; i <= classApplicationSettings::kRecentFiles; ++i) {
        const QString entry = objApplicationSettings->Files(i);
        if (entry.isEmpty()) continue;
        // One entry that cannot be taken apart is left out, and the rest still appear.
        platform::tryStep([&] {
            const vellumkit::VellumFileName file(entry);
            auto* item = new QTreeWidgetItem(lstRecent, {file.FileName(), file.Folder()});
            item->setIcon(0, QIcon(QStringLiteral(":/icons/project.svg")));
            // The full path goes along unseen, because mnuRemove_Click needs it to name the entry
            // to the settings.
            item->setData(0, Qt::UserRole, file.FullPath());
        });
    }
}

void frmNewExistingRecent::optExisting_Click() { butOpen->setEnabled(true); }

void frmNewExistingRecent::optRecent_Click() {
    // A current row need not be selected, so both are asked. Without a selected row there is
    // nothing to open and OK is disabled.
    if (QTreeWidgetItem* item = lstRecent->currentItem(); item && item->isSelected()) {
        lstRecent_ItemClick(item);
        butOpen->setEnabled(true);
    } else {
        butOpen->setEnabled(false);
    }
}

void frmNewExistingRecent::lstRecent_ItemClick(QTreeWidgetItem* item) {
    if (!item) return;
    platform::tryStep([&] {
        optRecent->setChecked(true);
        // Trailing slashes of either kind go, so that exactly one separator is put in: a folder
        // "C:\Work\" with "a.lmd" gives "C:\Work/a.lmd", and a bare "/" still gives "/a.lmd".
        QString folder = item->text(1);
        while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
        m_chosenFile = folder + QLatin1Char('/') + item->text(0);
        butOpen->setEnabled(true);
    });
}

bool frmNewExistingRecent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstRecent && event->type() == QEvent::FocusIn) {
        // Coming into the list by keyboard takes up its selected row as a click would, so the
        // option and the path agree with what is shown.
        if (QTreeWidgetItem* item = lstRecent->currentItem(); item && item->isSelected()) lstRecent_ItemClick(item);
    } else if (watched == lstRecent->viewport() && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && lstRecent->currentItem()) {
        // The menu acts on the current row, which the press of the same button has already set.
        // Returning true keeps the release from the list.
        PopupMenu(*mnuPopup);
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmNewExistingRecent::mnuRemove_Click() {
    QTreeWidgetItem* item = lstRecent->currentItem();
    if (!item) return;
    // The path is read from the item before the delete, which also takes the row out of the list.
    objApplicationSettings->RemoveFile(item->data(0, Qt::UserRole).toString());
    delete item;
    objApplicationSettings->WriteSettings();
    // Takes up the row that became current, so m_chosenFile no longer names the removed project.
    // With the list empty, butOpen_Click stops at its own test for a current row.
    if (QTreeWidgetItem* next = lstRecent->currentItem()) {
        next->setSelected(true);
        lstRecent_ItemClick(next);
    }
}

void frmNewExistingRecent::butOpen_Click() {
    try {
        if (optNew->isChecked()) {
            finish(NewProject);
        } else if (optExisting->isChecked()) {
            OpenExistingFile();
        } else if (optRecent->isChecked()) {
            if (!lstRecent->currentItem()) return;
            // Tested only now, as a project may have been moved since it was listed. If it is
            // missing, the message appears and the dialog stays open for another choice.
            if (VellumUtility::FileExists(m_chosenFile)) {
                finish(OpenFile);
            } else {
                platform::ui::MsgBox(QStringLiteral("This project cannot be found."), platform::ui::mb::Information,
                                     platform::ui::ProductTitle(), this);
            }
        }
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
}

void frmNewExistingRecent::OpenExistingFile() {
    QString chosen;
    platform::tryStep([&] {
        chosen = VellumUtility::OpenFileDialog(
            this, objApplicationSettings->LastFileDialogDir(), QString(), QStringLiteral("Select a project database"),
            QStringLiteral("Lumivarde project databases (*.lmd)|*.lmd|Lumivarde project files (*.lmv)|*.lmv"));
    });
    // Empty after a cancelled or failed file dialog alike; the start dialog then stays open.
    if (chosen.isEmpty()) return;
    const vellumkit::VellumFileName file(chosen);
    // Remembering the folder is a convenience, so a failure here does not stop the file from being
    // opened.
    platform::tryStep([&] { objApplicationSettings->setLastFileDialogDir(file.Folder()); });
    m_chosenFile = file.FullPath();
    finish(OpenFile);
}

void frmNewExistingRecent::butCancel_Click() { finish(Cancelled); }

// The result is set before the unload, since closeEvent runs without touching it. Hiding and
// processing events first takes the dialog off the screen before the caller goes on with its work.
void frmNewExistingRecent::finish(std::int32_t result) {
    m_result = result;
    m_done = true;
    hide();
    QApplication::processEvents();
    unload(result == Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void frmNewExistingRecent::closeEvent(QCloseEvent* e) {
    // The close box leaves the result at Cancelled; an unload from code keeps the result set.
    m_done = true;
    Form::closeEvent(e);
}
