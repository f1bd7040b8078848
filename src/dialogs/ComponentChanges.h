#pragma once
// What the component properties dialog holds when OK is pressed, the checks on it and the
// write of the row and its external object file, apart from the window.
#include "dialogs/ObjectDialogParts.h"
#include "store/ObjectFileRecord.h"

#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace dialogs {

struct ComponentEntries {
    std::int32_t id = 0;
    QString name;
    QString nameAtLoad;
    bool visibleInDebug = true;
    bool removeTabs = false;
    QString resources;
    bool isExternal = false;
    QString externalFile;
    int defaultSyntax = 0;
    ExternalMode mode = ExternalMode::None;
    ObjectFileRecord fileRecord;
    // The dialog holds this run's edit lock on the row.
    bool locked = false;
};

// The first refusal of the checks, "" when the entries pass them.
QString CheckComponentEntries(const ComponentEntries& entries, dao::Recordset& scan);

// Asks every question, then writes the row sought by id on rs in one short edit and the
// external file after the commit. True when the row was stored; every refusal and failure
// has been shown.
bool ApplyComponentEntries(const ComponentEntries& entries, dao::Recordset& rs, dao::Recordset& scan);

}  // namespace dialogs
