#pragma once
// What the template and component dialogs share: the resources grid with its location list,
// the Browse loop of the external object file, and what becomes of that file around OK.
#include "store/ObjectFileRecord.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class TransPicOCX;
class QLabel;
class QLineEdit;
class QWidget;

namespace dao {
class Recordset;
}
namespace platform::grid {
class SpreadGrid;
}

namespace dialogs {

// What Browse decided for the external file: nothing yet, take the file's code, or write it.
enum class ExternalMode { None, Import, Export };

// The full path of a stored external file name (a bare name lies in the project folder).
QString ResolvedPath(const QString& stored);

// The name rule and, for a name changed from the one at load, the duplicate test on scan:
// the refusal ("The <kind> name contains illegal characters. ..." or duplicateText), or "".
QString CheckObjectName(const QString& kind, const QString& duplicateText, const QString& name,
                        const QString& nameAtLoad, dao::Recordset& scan);

// The external-file lock: a cleared box unlocks the file-held fields and hides the label; a
// ticked one with a path known shows the file's access state and unlocks for read/write and
// file not found, locks otherwise; without a path nothing changes. Answers the state taken,
// or state when none was.
int ApplyExternalLock(QCheckBox* box, QLabel* label, const QString& fullPath, bool bResource, int state,
                      const std::function<void()>& lock, const std::function<void()>& unlock);

// "(default)" and the seven syntaxes, item data 0 to 7.
void FillSyntaxList(QComboBox* box);
// Takes the access state of the external file again and shows it on the label
// ("File access rights: " and the state's text); answers the state.
// bResource: the file must have the resource layout.
int ShowExternalAccess(QLabel* label, const QString& fullPath, bool bResource = false);

// The resources tab: the grid of "Resource" and "Location" with rows rows, gridHeight twips
// high, "&Add Resources...", "R&emove Row" and the note on %(_ServerPath) below it.
struct ResourcesPage {
    platform::grid::SpreadGrid* ssResources;
    QPushButton* butAddResources;
    QPushButton* butRemoveRow;
};
ResourcesPage CreateResourcesPage(QWidget* page, int gridHeight, int rows);

// The resources grid: every cell locked (button face, black text) or open again.
void LockResourceGrid(platform::grid::SpreadGrid* grid, bool locked);
// The location column's header names the project's server location when it has one.
void SetResourceLocationHeader(platform::grid::SpreadGrid* grid, QWidget* form);
// Enough rows for that many entries.
void FitResourceRows(platform::grid::SpreadGrid* grid, int entries);
// Sets the location cells' list to "%(_ServerPath)" and each distinct template path (slashes
// as backslashes, in table order) and answers those paths. A failure is shown.
QStringList FillResourceLocations(platform::grid::SpreadGrid* grid);
// Appends the ";"-separated files, each to "%(_ServerPath)". A failure is shown.
void AddResourcesToGrid(platform::grid::SpreadGrid* grid, const QString& sNewList);
// The common multi-select file dialog from the last file-dialog folder; the files chosen are
// appended. A failure is shown.
void PickResources(QWidget* owner, platform::grid::SpreadGrid* grid);
// Deletes the selected block of rows, or else the active row.
void RemoveResourceRows(platform::grid::SpreadGrid* grid);

// The external-object row below the tabs: the check box with its icon in the caption's
// leading blanks, the read-only file box, Browse and the hidden access label; top in twips.
struct ExternalRow {
    QCheckBox* chkIsExternal;
    TransPicOCX* picExternal;
    QLineEdit* txtExternalSource;
    QPushButton* butBrowse;
    QLabel* labAccessRights;
};
ExternalRow CreateExternalRow(QWidget* form, int topTwips);
// How a dialog shows an external file: the bare name of a file in the project folder itself,
// else its full path (a name without a folder lies in the project folder); "" stays "".
QString ExternalSourceText(const QString& sFile);
// The box shows its text as ExternalSourceText whenever it loses the focus.
void NormalizeExternalSourceOnFocusOut(QLineEdit* box);

// The state Browse works on.
struct ExternalLink {
    ExternalMode mode = ExternalMode::None;
    QString fullPath;
    ObjectFileRecord record;
};

// How Browse's loop ended.
enum class BrowseEnd { Cancelled, Export, OverwriteInvalid, Import, Other };

// Browse's loop for an external file: the file dialog (from the shown file's folder, or the
// last file-dialog folder with proposedName), then by the file's state: asked again, export,
// or import (onImport runs after readValid read the file and found it valid). source shows
// the chosen file, bare when it lies in the project folder; textAtLoad comes back when an
// invalid file is not overwritten. A failure is shown (the loop then ends as Other).
BrowseEnd BrowseExternalFile(QWidget* owner, QLineEdit* source, const QString& textAtLoad, const QString& proposedName,
                             const QString& filter, bool bResource,
                             const std::function<bool(const QString& fullPath)>& readValid, ExternalMode& mode,
                             QString& fullPath, const std::function<void()>& onImport);
// The same loop for a template or component object file, read into link.record.
void BrowseObjectFile(QWidget* owner, QLineEdit* source, const QString& textAtLoad, const QString& proposedName,
                      const QString& filter, bool bComponent, ExternalLink& link, const std::function<void()>& onImport);

// What becomes of the external file around OK: decided before the edit (the question
// "Remove external file?" included), carried into the row inside it, done after the commit.
struct ExternalFilePlan {
    bool write = false;
    bool carryFromFile = false;
    ObjectFileRecord record;
    QString path;
    bool removeOld = false;
    QString oldPath;
};
// rs stands on the row as stored.
ExternalFilePlan PlanExternalFile(dao::Recordset& rs, bool isExternal, ExternalMode mode, const QString& externalFile,
                                  bool bComponent);
// Inside the edit, after IsExternal was written: the file name, and the file's code for an
// import (an invalid import file makes the row internal) or a valid file not browsed.
void ApplyExternalFile(dao::Recordset& rs, const ExternalFilePlan& plan, bool isExternal, ExternalMode mode,
                       const QString& externalFile, const ObjectFileRecord& imported, bool bComponent);
// After the commit: the file written from the stored row (a failure told, naming it), the
// old file removed when asked and it reads as an object file of its kind.
void CompleteExternalFile(dao::Recordset& rs, const ExternalFilePlan& plan, bool bComponent);

}  // namespace dialogs
