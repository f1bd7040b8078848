#pragma once
// What the main window asks of the database wizards, each modal: the Database Lookup wizard
// (a tag that reads one field), the Database Table wizard (a block that runs over the records
// of a table) and the SQL wizard (a statement). The content-databases subsystem implements
// it; until it is there, or while it does not serve a wizard's key, that command is disabled.
#include "mainwindow/ISeam.h"

#include <QString>

namespace mainwindow {

class IDatabaseWizards : public ISeam {
public:
    static const QStringList& CommandKeys() {
        static const QStringList keys = {"mnuWizardDatabaseLookup", "mnuWizardDatabaseTable", "mnuWizardSQLQuery"};
        return keys;
    }

    // The generated text, "" when cancelled. The Database Table wizard starts on the
    // database and table when both names are given.
    virtual QString ConstructDatabaseLookup() = 0;
    virtual QString StartForEachRecord(const QString& /*sDatabase*/, const QString& /*sTable*/) { return {}; }
    virtual QString StartSQLWizard() { return {}; }
};

}  // namespace mainwindow
