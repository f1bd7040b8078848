/*
 * Plugs the database wizards into the main window: one adapter object answers the window's wizard
 * interface by forwarding each request to the matching wizard form and handing back the text it
 * returns. The adapter keeps no state of its own, so each request stands alone.
 */
#include "databases/ContentDatabases.h"

#include "databases/frmWizardDatabaseLookup.h"
#include "databases/frmWizardForEachRecord.h"
#include "databases/frmWizardSQL.h"
#include "mainwindow/IDatabaseWizards.h"
#include "mainwindow/frmMain.h"

#include <QObject>

namespace databases {

namespace {

// The database wizards as the main window's code-editor commands and drops run them.
class WindowDatabaseWizards : public QObject, public mainwindow::IDatabaseWizards {
public:
    // The window becomes the QObject parent, so Qt deletes the adapter together with it.
    explicit WindowDatabaseWizards(frmMain& window) : QObject(&window) {}

    QStringList ServedKeys() const override {
        return {QStringLiteral("mnuWizardDatabaseLookup"), QStringLiteral("mnuWizardDatabaseTable"),
                QStringLiteral("mnuWizardSQLQuery")};
    }
    QString ConstructDatabaseLookup() override { return frmWizardDatabaseLookup::ConstructCode(); }
    QString StartForEachRecord(const QString& sDatabase, const QString& sTable) override {
        return frmWizardForEachRecord::Start(sDatabase, sTable);
    }
    QString StartSQLWizard() override { return frmWizardSQL::Start(); }
};

}  // namespace

void InstallDatabaseWizards(frmMain& window) { window.setDatabaseWizards(new WindowDatabaseWizards(window)); }

}  // namespace databases
