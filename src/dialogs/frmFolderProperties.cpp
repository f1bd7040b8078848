/*
 * Edits a template folder's name and default publishing location, with the option to force that
 * location on its templates. SetProperties finds the row, hands its values to a modal dialog and
 * reads the row again once the dialog has closed, so its answers come from the database and not
 * from the boxes. Form_Load fills the boxes from those values, and butOK_Click passes them with
 * the entries to ApplyFolderChanges. The flags m_applied and m_loadFailed tell SetProperties how
 * the dialog ended.
 */
#include "dialogs/frmFolderProperties.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

using platform::ui::Twips;

frmFolderProperties::frmFolderProperties(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmFolderProperties"));
    setWindowTitle(QStringLiteral("Folder Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPxX(6600, this), Twips::toPxY(3480, this));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabFolder"));
    Twips::setGeometryTwips(tabs, 120, 120, 6360, 2640);
    // The page has no parent yet; addTab hands it to the tab widget, which then owns it.
    auto* general = new QWidget;
    tabs->addTab(general, QStringLiteral("General"));
    auto* labName = new QLabel(QStringLiteral("Name"), general);
    Twips::setGeometryTwips(labName, 120, 180, 1200, 255);
    txtName = new QLineEdit(general);
    txtName->setObjectName(QStringLiteral("txtName"));
    Twips::setGeometryTwips(txtName, 1320, 150, 4800, 315);
    auto* labLocation = new QLabel(QStringLiteral("Default server location for (new) templates in this folder"), general);
    Twips::setGeometryTwips(labLocation, 120, 660, 6000, 255);
    cmbDefaultLocation = new QComboBox(general);
    cmbDefaultLocation->setObjectName(QStringLiteral("cmbDefaultLocation"));
    cmbDefaultLocation->setEditable(true);
    // A typed path stays in the edit line and is not added to the list of known paths.
    cmbDefaultLocation->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometryTwips(cmbDefaultLocation, 120, 960, 6000, 315);
    platform::ui::RefuseCharacters(cmbDefaultLocation->lineEdit(), QStringLiteral("<>:\"|"));
    chkForce = new QCheckBox(QStringLiteral("&Force all templates in this folder to be published at this location"), general);
    chkForce->setObjectName(QStringLiteral("chkForce"));
    chkForce->setEnabled(false);
    Twips::setGeometryTwips(chkForce, 120, 1440, 6000, 255);
    labForce = new QLabel(QStringLiteral(" All templates will be updated in this folder!"), general);
    labForce->setObjectName(QStringLiteral("labForce"));
    labForce->setEnabled(false);
    Twips::setGeometryTwips(labForce, 360, 1740, 5760, 255);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 2400, 2940, 1245, 375);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    Twips::setGeometryTwips(butCancel, 3765, 2940, 1245, 375);
    butHelp = new QPushButton(QStringLiteral("&Help"), this);
    butHelp->setObjectName(QStringLiteral("butHelp"));
    Twips::setGeometryTwips(butHelp, 5130, 2940, 1245, 375);

    connect(txtName, &QLineEdit::textChanged, this, [this](const QString& text) { butOK->setEnabled(!text.isEmpty()); });
    // Forcing needs a location to force, so the check box and its warning are enabled only while
    // the text is not empty.
    connect(cmbDefaultLocation, &QComboBox::editTextChanged, this, [this](const QString& text) {
        chkForce->setEnabled(!text.isEmpty());
        labForce->setEnabled(!text.isEmpty());
    });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { finish(QDialog::Rejected); });
    connect(butHelp, &QPushButton::clicked, this, [this] { butHelp_Click(); });
}

// Only stores the id and the values; the boxes are filled from them in Form_Load.
frmFolderProperties::frmFolderProperties(std::int32_t lFolderId, const dialogs::FolderValues& asRead, QWidget* owner)
    : frmFolderProperties(owner) {
    m_id = lFolderId;
    m_asRead = asRead;
}

QString frmFolderProperties::SetProperties(std::int32_t lFolderId, bool& bForceChangedToTrue, QString& sDefaultPath) {
    // Reset first so that the early returns below leave it false; sDefaultPath keeps the caller's
    // value on those returns.
    bForceChangedToTrue = false;
    dao::Recordset& rs = *GlobalRoutines::objProject()->TemplateFolders();
    if (!MiscInterfaceFunctions::SeekExistingRecord(rs, lFolderId, false)) {
        platform::ui::MsgBox(QStringLiteral("The folder cannot be found. Another process might have removed it from the "
                                            "project database."),
                             platform::ui::mb::Information, platform::ui::ProductTitle());
        return {};
    }
    frmFolderProperties dialog(lFolderId, dialogs::ReadFolder(rs), platform::ui::activeOwner());
    dialog.showModal();
    if (dialog.m_loadFailed) return {};
    // Events ran while the window was open, so the cursor may have moved or the folder may be
    // gone; it has to be sought again before the row is read.
    if (!MiscInterfaceFunctions::SeekExistingRecord(rs, lFolderId, false)) return {};
    // This is read after Cancel as well, so the caller gets the name and path now in the row, not
    // those the dialog opened with.
    const dialogs::FolderValues after = dialogs::ReadFolder(rs);
    // Only this dialog's own OK can have forced the location.
    bForceChangedToTrue = dialog.m_applied && dialogs::ForceChangedToTrue(dialog.m_asRead, after);
    sDefaultPath = after.defaultPath;
    return after.name;
}

void frmFolderProperties::Form_Load() {
    try {
        vellumkit::VellumUtility::PrepareForm(this);
        // The NUL character cannot occur in a path, which makes it a sure separator. Empty parts
        // are dropped, so two separators in a row add no blank entry to the list.
        QStringList paths = modShared::GetTemplatePaths(QString(QChar(0))).split(QChar(0), Qt::SkipEmptyParts);
        // Case is ignored so that "alpha" comes before "Zeta"; a plain comparison would put all
        // capitals first.
        std::sort(paths.begin(), paths.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        cmbDefaultLocation->addItems(paths);
        txtName->setText(m_asRead.name);
        // Setting an empty name in an empty box raises no textChanged, so OK would stay enabled
        // without this line.
        butOK->setEnabled(!m_asRead.name.isEmpty());
        // Adding items to an empty combo box selects the first of them, so the folder's own path
        // has to be set after addItems.
        cmbDefaultLocation->setEditText(m_asRead.defaultPath);
        chkForce->setEnabled(!m_asRead.defaultPath.isEmpty());
        labForce->setEnabled(!m_asRead.defaultPath.isEmpty());
        // A force flag stored without a path is shown unticked.
        chkForce->setChecked(!m_asRead.defaultPath.isEmpty() && m_asRead.forceMembers);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
        // Makes SetProperties answer an empty name instead of reading the row again.
        m_loadFailed = true;
        unload(QDialog::Rejected);
    }
}

void frmFolderProperties::keyPressEvent(QKeyEvent* event) {
    // F1 is handled here, and other keys go on to the base form so that its own key handling is
    // kept.
    if (event->key() == Qt::Key_F1) {
        butHelp_Click();
        return;
    }
    Form::keyPressEvent(event);
}

void frmFolderProperties::butHelp_Click() {
    emit helpRequested(kHelpContext);
    modShared::ShowHelp(kHelpContext, this);
}

void frmFolderProperties::butOK_Click() {
    dao::Recordset& rs = *GlobalRoutines::objProject()->TemplateFolders();
    const dialogs::FolderValues entered{txtName->text(), cmbDefaultLocation->currentText(), chkForce->isChecked()};
    // The values as read go along with the entered ones, so that changes can be told from
    // untouched fields. On false the window stays open with the entries intact and m_applied stays
    // false.
    if (!dialogs::ApplyFolderChanges(rs, m_id, m_asRead, entered)) return;
    m_applied = true;
    finish(QDialog::Accepted);
}

// Closes the window for both OK and Cancel. It is hidden first and pending events are run, so that
// the windows beneath can repaint before the unload. Other handlers may run during that step, so
// results such as m_applied must be set before this call.
void frmFolderProperties::finish(QDialog::DialogCode code) {
    hide();
    QCoreApplication::processEvents();
    unload(code);
}
