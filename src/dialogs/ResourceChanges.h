#pragma once
// What the resource properties dialog holds when OK is pressed, the checks on it and the write
// of the row and its external resource file, apart from the window.
#include "dialogs/ObjectDialogParts.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace dialogs {

struct ResourceEntries {
    std::int32_t id = 0;
    QString name;
    QString nameAtLoad;
    QString type;
    // The preview's size; stored only when the chosen mode shows a picture.
    bool hasPicture = false;
    int width = 0;
    int height = 0;
    QString tooltip;
    QString location;
    QString comment;
    QString commentRTF;
    bool linked = false;
    // The picture file's bytes of the stored mode.
    QByteArray stored;
    bool isExternal = false;
    QString externalFile;
    // What Browse decided; None when the dialog was not browsed.
    ExternalMode mode = ExternalMode::None;
    // The dialog holds this run's edit lock on the row.
    bool locked = false;
};

// The first refusal of the checks, "" when the entries pass them.
QString CheckResourceEntries(const ResourceEntries& entries, dao::Recordset& scan);

// Asks every question, then writes the row sought by id on rs in one short edit and the
// resource file after the commit: when Browse chose it, or when it is missing, or when it is a
// writable resource file (any other file is left alone). True when the row was stored; every
// refusal and failure has been shown.
bool ApplyResourceEntries(const ResourceEntries& entries, dao::Recordset& rs, dao::Recordset& scan);

}  // namespace dialogs
