/*
 * Lets the user pick a data source and login, and tests the choice by connecting with it.
 * GetConnect stores the preset, runs the dialog and returns m_result. Form_Load fills the controls
 * from m_preset, and butOK_Click lays the entries over a copy of it and opens a connection.
 * m_result gets a value just when that succeeds, so Cancel returns nothing, even after failed
 * attempts.
 */
#include "platform/odbc/OdbcConnectDialog.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcEnvironment.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace odbc {

namespace {

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// The controls are children of the dialog, so Qt deletes them with it; the pointers in the class
// own nothing.
OdbcConnectDialog::OdbcConnectDialog(QWidget* owner) : Form(owner) {
    using platform::ui::Twips;
    setObjectName(QStringLiteral("OdbcConnectDialog"));
    setWindowTitle(QStringLiteral("Select Data Source"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    lvwDataSources = named(new QTreeWidget(this), "lvwDataSources");
    lvwDataSources->setHeaderLabels({QStringLiteral("Data Source Name"), QStringLiteral("Driver")});
    lvwDataSources->setRootIsDecorated(false);
    auto* labUID = named(new QLabel(QStringLiteral("Login name"), this), "labUID");
    txtUID = named(new QLineEdit(this), "txtUID");
    auto* labPWD = named(new QLabel(QStringLiteral("Password"), this), "labPWD");
    txtPWD = named(new QLineEdit(this), "txtPWD");
    txtPWD->setEchoMode(QLineEdit::Password);
    labMessage = named(new QLabel(this), "labMessage");
    labMessage->setWordWrap(true);
    butOK = named(new QPushButton(QStringLiteral("OK"), this), "butOK");
    butOK->setDefault(true);
    butCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "butCancel");

    Twips::setGeometryTwips(lvwDataSources, 120, 120, 4800, 2400);
    Twips::setGeometryTwips(labUID, 120, 2640, 1200, 300);
    Twips::setGeometryTwips(txtUID, 1380, 2610, 3540, 315);
    Twips::setGeometryTwips(labPWD, 120, 3030, 1200, 300);
    Twips::setGeometryTwips(txtPWD, 1380, 3000, 3540, 315);
    Twips::setGeometryTwips(labMessage, 120, 3420, 4800, 630);
    Twips::setGeometryTwips(butOK, 5040, 120, 1215, 375);
    Twips::setGeometryTwips(butCancel, 5040, 600, 1215, 375);
    // The size is the outermost control edge plus a margin of 120 twips: 5040 + 1215 + 120 = 6375
    // wide and 3420 + 630 + 120 = 4170 high. Moving the buttons or the message label means
    // changing these too.
    setFixedSize(Twips::toPxX(6375, this), Twips::toPxY(4170, this));

    connect(butOK, &QPushButton::clicked, this, &OdbcConnectDialog::butOK_Click);
    connect(butCancel, &QPushButton::clicked, this, &OdbcConnectDialog::butCancel_Click);
}

std::optional<ConnectString> OdbcConnectDialog::GetConnect(QWidget* owner, const ConnectString& preset) {
    OdbcConnectDialog dlg(owner);
    // Form_Load reads the preset, so it has to be in place before the dialog is shown.
    dlg.m_preset = preset;
    dlg.showModal();
    return dlg.m_result;
}

void OdbcConnectDialog::Form_Load() {
    const QString dsn = m_preset.Value(QStringLiteral("DSN"));
    for (const DataSource& source : OdbcEnvironment::DataSources()) {
        auto* item = new QTreeWidgetItem(lvwDataSources, {source.name, source.description});
        // Each match moves the selection, so of two rows with the same name the later one stays
        // selected.
        if (source.name.compare(dsn, Qt::CaseInsensitive) == 0) lvwDataSources->setCurrentItem(item);
    }
    // Without a match the first row is chosen; an empty list leaves no current item, which
    // butOK_Click checks for.
    if (!lvwDataSources->currentItem() && lvwDataSources->topLevelItemCount() > 0)
        lvwDataSources->setCurrentItem(lvwDataSources->topLevelItem(0));
    txtUID->setText(m_preset.Value(QStringLiteral("UID")));
    txtPWD->setText(m_preset.Value(QStringLiteral("PWD")));
}

void OdbcConnectDialog::butOK_Click() {
    const QTreeWidgetItem* item = lvwDataSources->currentItem();
    if (!item) {
        labMessage->setText(QStringLiteral("Select a data source."));
        return;
    }
    // Starting from the preset keeps its other keys, such as a database name, in the string that
    // is opened and returned.
    ConnectString connect = m_preset;
    connect.Set(QStringLiteral("DSN"), item->text(0));
    connect.Set(QStringLiteral("UID"), txtUID->text());
    connect.Set(QStringLiteral("PWD"), txtPWD->text());
    try {
        // The connection lives only inside this block and closes at its end; the caller gets the
        // string, not an open connection.
        OdbcConnection connection;
        m_result = connection.Open(connect);
    } catch (const platform::Error& e) {
        // The entries stay as typed, so the user can correct them and press OK again.
        labMessage->setText(e.description());
        return;
    }
    unload(QDialog::Accepted);
}

void OdbcConnectDialog::butCancel_Click() { unload(QDialog::Rejected); }

}  // namespace odbc
