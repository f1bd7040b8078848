#pragma once
// What the template properties dialog holds when OK is pressed, the checks on it and the
// write of the row and its external object file, apart from the window.
#include "dialogs/ObjectDialogParts.h"
#include "store/ObjectFileRecord.h"

#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace dialogs {

struct TemplateEntries {
    std::int32_t id = 0;
    QString name;
    QString nameAtLoad;
    int type = 0;  // 0 normal, 2 server script
    QString filename;
    QString path;
    bool addParameters = false;
    bool removeTabs = false;
    bool useDefaultExtension = true;
    QString extension;
    bool expose = false;
    QString customProperties;
    QString resources;
    bool isExternal = false;
    QString externalFile;
    int defaultSyntax = 0;
    bool isSecure = false;
    ExternalMode mode = ExternalMode::None;
    ObjectFileRecord fileRecord;
    // The dialog holds this run's edit lock on the row.
    bool locked = false;
};

// The extension a row is published with, and the one the entries choose.
QString EffectiveExtension(dao::Recordset& row);
QString EffectiveExtension(const TemplateEntries& entries);
// True when the row's effective extension equals the entries' (case counts).
bool ExtensionsEqual(dao::Recordset& row, const TemplateEntries& entries);
// True when another template without parameters is published to the same path, file name
// and extension. scan is walked from its first row.
bool DuplicateFilename(dao::Recordset& scan, const TemplateEntries& entries);

// The first refusal of checks 1 to 4, "" when the entries pass them.
QString CheckTemplateEntries(const TemplateEntries& entries, dao::Recordset& scan);

// Asks every question, then writes the row sought by id on rs in one short edit and the
// external file after the commit. True when the row was stored; every refusal and failure
// has been shown.
bool ApplyTemplateEntries(const TemplateEntries& entries, dao::Recordset& rs, dao::Recordset& scan);

}  // namespace dialogs
