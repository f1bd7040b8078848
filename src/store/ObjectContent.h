#pragma once
// The content of an object as the program shows and processes it: from the external file
// when that file can be read, from the cached copy in the project database otherwise. Also
// the resource preview and the undo of a project-wide replace-all.
#include "store/ExternalAccessState.h"
#include "store/ObjectFileRecord.h"

#include <QByteArray>
#include <QString>

class QWidget;
namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}
namespace platform::pictures {
class AnimatedPicture;
class ScrollContainer;
}  // namespace platform::pictures

namespace GlobalRoutines {

// The code of the current row of Templates or Components. For an external object the record
// receives the file's fields and state its access state (left alone otherwise). With
// bRefreshCache the file's code is also stored as the row's cached code. Unless bQuiet a file
// that cannot be used is explained (the focus then goes back to focusControl); every failure
// ends in the cached code. An external file name without folder is taken in the folder of
// the project the row belongs to (the open project unless another is given), as are the
// names below.
QString GetObjectCode(dao::Recordset& rs, ObjectFileRecord& record, bool bRefreshCache, bool bQuiet, QWidget* focusControl,
                      int& state, const lvengine::EngineProject* project = nullptr);

// The formatted comment of the current row of any object table; bResource receives whether
// the table holds resources. Failures reach the caller.
QString GetObjectCommentRTF(dao::Recordset& rs, bool& bResource, const lvengine::EngineProject* project = nullptr);

// The data of the current row of Resources, byte for byte: from its external file, its
// linked picture file or its stored data.
QByteArray GetResourceData(dao::Recordset& rs, const lvengine::EngineProject* project = nullptr);

// Restores, from the backup the last replace-all took, the code of every template,
// publication script and component that replace-all changed and that still holds what it
// wrote, in one transaction; external objects' files are written after it. The report
// (lines "key TAB name TAB reason" joined by Chr(0)) lists the rows left out, those changed
// since among them. False when a row could not be changed: then nothing is restored.
bool UndoReplacements(QString& sReport);
bool UndoReplacementsInTable(dao::Recordset& rs, QString& sReport);

}  // namespace GlobalRoutines

namespace MiscInterfaceFunctions {

// Shows resource data in the picture, inside the scroll container when given. Empty data is
// taken from the row's stored data when a row is given (data then receives it); with no data
// at all the picture is hidden (no row) or emptied. The file name only tells where the data
// came from. Failures are reported to the user.
void ShowResource(dao::Recordset* rs, platform::pictures::AnimatedPicture& picture,
                  platform::pictures::ScrollContainer* container, QByteArray& data, const QString& sFileName);

}  // namespace MiscInterfaceFunctions
