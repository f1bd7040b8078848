/*
 * Edits the name of a publication script and its flag for the external engine, on the project's
 * shared Templates cursor. SetProperties finds the row, takes the edit lock, runs the dialog and
 * releases the lock; Form_Load fills the fields from the row the cursor stands on, and OK writes
 * them back. Because the cursor is shared, the row is sought again before each stage in
 * SetProperties that reads it. A lock that is not obtained leads to the same window with its
 * fields disabled.
 */
#include "dialogs/frmScriptProperties.h"

#include "dialogs/ObjectEditLock.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "tree/NameRule.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace MIF = MiscInterfaceFunctions;
using platform::ui::Twips;
using namespace platform::ui;

frmScriptProperties::frmScriptProperties(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmScriptProperties"));
    setWindowTitle(QStringLiteral("Publication Script Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPxX(6000, this), Twips::toPxY(2700, this));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabScript"));
    Twips::setGeometryTwips(tabs, 120, 120, 5760, 1860);
    auto* general = new QWidget;
    tabs->addTab(general, QStringLiteral("General"));
    auto* labName = new QLabel(QStringLiteral("Name"), general);
    Twips::setGeometryTwips(labName, 120, 180, 1000, 255);
    txtName = new QLineEdit(general);
    txtName->setObjectName(QStringLiteral("txtName"));
    Twips::setGeometryTwips(txtName, 1200, 150, 4320, 315);
    platform::ui::RefuseCharacters(txtName, tree::NameCharacterList());
    chkExpose = new QCheckBox(QStringLiteral("&Visible in Lumivarde Publisher"), general);
    chkExpose->setObjectName(QStringLiteral("chkExpose"));
    Twips::setGeometryTwips(chkExpose, 120, 660, 4000, 255);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 1800, 2160, 1245, 375);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    Twips::setGeometryTwips(butCancel, 3165, 2160, 1245, 375);
    butHelp = new QPushButton(QStringLiteral("&Help"), this);
    butHelp->setObjectName(QStringLiteral("butHelp"));
    Twips::setGeometryTwips(butHelp, 4530, 2160, 1245, 375);
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { finish(QDialog::Rejected); });
    connect(butHelp, &QPushButton::clicked, this, [this] { butHelp_Click(); });
}

// Only the id and the read-only state are set here; SetProperties fills in m_locked and
// m_nameAtLoad before the window is shown.
frmScriptProperties::frmScriptProperties(std::int32_t lScriptId, bool bReadOnly, QWidget* owner)
    : frmScriptProperties(owner) {
    m_id = lScriptId;
    m_readOnly = bReadOnly;
}

QString frmScriptProperties::SetProperties(std::int32_t lScriptId, bool bReadOnly) {
    dao::Recordset& rs = *GlobalRoutines::objProject()->Templates();
    if (!MIF::SeekExistingRecord(rs, lScriptId, false)) {
        MsgBox(QStringLiteral("This publication script cannot be found in the project database."), mb::Exclamation,
               ProductTitle());
        return {};
    }
    dialogs::ObjectEditLock lock;
    // The answer replaces the caller's bReadOnly from here on, and its opposite becomes m_locked,
    // which the OK handler passes on when it begins the edit.
    const bool readOnly = lock.Acquire(rs, lScriptId, bReadOnly);
    QString result;
    {
        // The inner block destroys the dialog before the lock is released.
        frmScriptProperties dialog(lScriptId, readOnly, activeOwner());
        dialog.m_locked = !readOnly;
        // Form_Load reads the current row without seeking, so the cursor must be on this script
        // when the window opens. If the row can no longer be found, no window is shown and the
        // result stays empty.
        if (MIF::SeekExistingRecord(rs, lScriptId, false)) {
            dialog.m_nameAtLoad = rs.Fields(QStringLiteral("Name")).AsText();
            dialog.showModal();
        }
        // The name is read back from the row rather than from the text box, and only when OK has
        // stored the changes.
        if (dialog.m_applied && MIF::SeekExistingRecord(rs, lScriptId, false))
            result = rs.Fields(QStringLiteral("Name")).AsText();
    }
    lock.Release(rs);
    // Puts the cursor back on the script's row for the caller, whether or not anything was
    // applied.
    MIF::SeekExistingRecord(rs, lScriptId, false);
    return result;
}

void frmScriptProperties::Form_Load() {
    try {
        vellumkit::VellumUtility::PrepareForm(this);
        dao::Recordset& rs = *GlobalRoutines::objProject()->Templates();
        chkExpose->setEnabled(true);
        txtName->setText(rs.Fields(QStringLiteral("Name")).AsText());
        chkExpose->setChecked(rs.Fields(QStringLiteral("ExposeInExternalEngine")).AsBool());
        chkExpose->setVisible(true);
        // Locking comes last, after the check box was enabled and both values filled in, so a
        // read-only window still shows the current data.
        if (m_readOnly) LockAll();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
        finish(QDialog::Rejected);
    }
}

// The whole name is selected, so the first character typed replaces it.
void frmScriptProperties::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    platform::tryStep([this] {
        txtName->setFocus();
        txtName->selectAll();
    });
}

// F1 opens the same help as the button and goes no further; other keys pass on to the base form.
void frmScriptProperties::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        butHelp_Click();
        return;
    }
    Form::keyPressEvent(event);
}

// With OK disabled the store step cannot be reached from the window, while Cancel and Help keep
// working.
void frmScriptProperties::LockAll() {
    txtName->setEnabled(false);
    chkExpose->setEnabled(false);
    butOK->setEnabled(false);
}

void frmScriptProperties::butHelp_Click() {
    emit helpRequested(kHelpContext);
    modShared::ShowHelp(kHelpContext, this);
}

// Checks the name, begins the edit, sets both fields and ends the edit, in that order. A failure
// at any step returns with the window open and m_applied still false, so the user can try again or
// cancel.
void frmScriptProperties::butOK_Click() {
    const QString name = txtName->text();
    if (!tree::CheckName(name)) {
        MsgBox(QStringLiteral("The name of the publication script is not valid."), mb::Exclamation, ProductTitle());
        return;
    }
    // An unchanged name skips the scan. The comparison is case-sensitive, so going from "Export"
    // to "export" does scan, with the old name passed along. Templates and scripts share one
    // recordset, so a template's name counts as taken too.
    if (name != m_nameAtLoad && tree::NameIsDuplicate(*GlobalRoutines::objProject()->TemplatesScan(), name, m_nameAtLoad)) {
        MsgBox(QStringLiteral("A template or publication script with that name already exists."), mb::Exclamation,
               ProductTitle());
        return;
    }
    dao::Recordset& rs = *GlobalRoutines::objProject()->Templates();
    if (dialogs::BeginPropertiesEdit(rs, m_id, m_locked) != MIF::LockRetryDone) return;
    try {
        rs.Fields(QStringLiteral("Name")).setValue(name);
        rs.Fields(QStringLiteral("ExposeInExternalEngine")).setValue(chkExpose->isChecked());
    } catch (const std::exception&) {
        // The edit has already begun, so it is cancelled before the message box; otherwise the
        // record would stay in edit mode while the user reads it.
        MIF::CancelRecordEdit(rs);
        MsgBox(QStringLiteral("An error occured while setting the properties.\r\n") +
                   platform::errorFromException(std::current_exception()).description(),
               mb::Exclamation, ProductTitle());
        return;
    }
    if (dialogs::EndPropertiesEdit(rs) != MIF::LockRetryDone) return;
    // Set only once the edit has ended successfully, because SetProperties returns a name on the
    // strength of this flag.
    m_applied = true;
    finish(QDialog::Accepted);
}

void frmScriptProperties::finish(QDialog::DialogCode code) {
    hide();
    QCoreApplication::processEvents();
    unload(code);
}
