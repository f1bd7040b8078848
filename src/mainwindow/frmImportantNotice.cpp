/*
 * Shows a text with a check box and writes the user's answer straight into a flag of the
 * application settings. The base class holds the window and the logic, while frmConvert and
 * frmAccessODBC supply an object name, a text and the flag to bind. The flag changes in memory
 * when done() runs, and storing the settings is up to the caller.
 */
#include "mainwindow/frmImportantNotice.h"

#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/classApplicationSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using platform::ui::Twips;

// The flag is kept as a reference, not a copy, so the settings object that owns it must live at
// least as long as this window.
frmImportantNotice::frmImportantNotice(const char* name, const QString& text, bool& setting, QWidget* parent)
    : Form(parent), m_setting(setting) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Important!"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(5400, this), Twips::toPxY(2700, this));
    labText = new QLabel(text, this);
    labText->setObjectName(QStringLiteral("labText"));
    labText->setWordWrap(true);
    Twips::setGeometryTwips(labText, 120, 120, 5160, 1680);
    chkDontShow = new QCheckBox(QStringLiteral("Don't show this message in the future"), this);
    chkDontShow->setObjectName(QStringLiteral("chkDontShow"));
    Twips::setGeometryTwips(chkDontShow, 120, 2040, 3600, 255);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 3960, 1980, 1215, 375);
    connect(butOK, &QPushButton::clicked, this, [this] { unload(QDialog::Accepted); });
}

void frmImportantNotice::Form_Load() { vellumkit::VellumUtility::PrepareForm(this); }

void frmImportantNotice::done(int result) {
    // A ticked box stores false and an unticked one true, whatever the flag held before. The
    // result is not looked at, so the answer counts however the dialog ends.
    m_setting = !chkDontShow->isChecked();
    Form::done(result);
}

// The flag is bound here, so objApplicationSettings must already point to an object.
// frmMain::Form_Load creates it several steps before it shows this notice.
frmConvert::frmConvert(QWidget* parent)
    : frmImportantNotice(
          "frmConvert",
          QStringLiteral("This version of Lumivarde (2.0.64 or higher) uses a new database format. Projects created "
                         "with previous versions of Lumivarde are converted automatically to the new format. After "
                         "this conversion, the project cannot be opened in previous versions. Make sure that when "
                         "opening an older project, no other users are currently using this project."),
          objApplicationSettings->bShowConvertMessage, parent) {}

frmAccessODBC::frmAccessODBC(QWidget* parent)
    : frmImportantNotice(
          "frmAccessODBC",
          QStringLiteral("Be very sure that you do not connect to an ODBC database that uses a Microsoft Access "
                         "database. Use the Microsoft Access type in these situations. Lumivarde will lock up when "
                         "you connect to such a database using ODBC."),
          objApplicationSettings->bShowODBCMessage, parent) {}
