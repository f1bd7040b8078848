#pragma once
// What OK and the bulk delete of the Set Multiple Properties dialogs do to the ticked rows,
// apart from the windows. Every ticked row is tested and written in one short edit of its
// own: another run's edit lock, read again inside the edit, passes the row over. Questions
// come before the first edit, warnings between rows, and files are written or deleted only
// after their row's commit.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineParameterList;
}

namespace dialogs {

enum class MultiKind { Templates, Components, Resources };

struct MultiKindInfo {
    QString sectionKey;    // "templates"
    QString sectionText;   // "Templates"
    QString folderPrefix;  // "mapt"
    QString objectPrefix;  // "tId="
    QString extension;     // ".lmvt"
    QString plural;        // "templates", in the messages
    int helpContext = 0;
};
const MultiKindInfo& KindInfo(MultiKind kind);

// The values the dialog applies; no value (grey, empty) leaves each row's own.
struct MultiValues {
    std::optional<bool> external;  // the export box
    QString exportFolder;          // as typed
    bool subFolders = true;
    // Templates.
    std::optional<int> type;  // 0 normal, 2 server script
    std::optional<bool> isSecure;
    std::optional<bool> addParameters;
    std::optional<bool> expose;
    QString location;  // "<location>" stands for the row's Path
    QString filename;  // "<filename>" stands for the row's FileName
    std::optional<bool> useDefaultExtension;
    QString extension;
    const lvengine::EngineParameterList* customProperties = nullptr;
    bool removeExisting = false;
    // Templates and components.
    std::optional<bool> removeTabs;
    int defaultSyntax = 0;  // 0: the first entry, unchanged
};

// Whether the object of a row is ticked, with its folder names from the section down.
using MultiSelection = std::function<bool(std::int32_t id, QStringList& folders)>;

// The row-only fields of a template (location, file name, extension, add parameters and the
// publisher box). A forced location is left and "Name TAB Path" is added to the report
// (entries joined by Chr(0)); bUpdateLocation false means the folder forces it.
void WriteTemplateRowFields(dao::Recordset& rs, const MultiValues& values, bool bUpdateLocation, QString& report);
// The fields the object file holds as well: type, tabs, syntax, secure flag and the custom
// properties of a template; tabs and syntax of a component; nothing of a resource.
void WriteFileHeldFields(dao::Recordset& rs, MultiKind kind, const MultiValues& values);

// True unless the template's folder forces the location of its members.
bool UpdateLocation(std::int32_t lId);

// The export folder checks of OK: an empty folder is refused, a missing one is offered to be
// made. False stops OK (the refusal has been shown).
bool CheckExportFolder(const MultiValues& values);

// OK's walk over the kind's lookup cursor. True when it ran to its end (the dialog closes;
// the report holds the templates whose location their folder forces); false when a row's
// edit or save failed, which has been told: the rows before stay written, OK can be pressed
// again.
bool ApplyMultipleProperties(MultiKind kind, const MultiValues& values, const MultiSelection& selected,
                             QString& report);

// The bulk delete of every ticked row another run is not editing, for good. True when it
// ran to its end; false when it was not confirmed or a delete failed.
bool DeleteMultipleObjects(MultiKind kind, const MultiSelection& selected);

}  // namespace dialogs
