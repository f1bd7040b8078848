#pragma once
// The files of external objects: from the names rows store to files, how far a file may be
// used, and its content for linked pictures.
#include "store/ExternalAccessState.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QByteArray>
#include <QString>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}

namespace MiscInterfaceFunctions {

// The file of a stored name: a name without a folder lies in the project folder (without an
// open project it stays bare). A given file-name object is used instead of the path. The
// path argument receives the full path.
vellumkit::VellumFileName ResolveProjectPath(const lvengine::EngineProject* project, const vellumkit::VellumFileName* objFile,
                                             QString& sPath);
// The reverse rule: a file directly in the project folder becomes its bare name, every
// other path (subfolders of the project folder too) stays as it is.
vellumkit::VellumFileName MakeProjectRelativePath(const lvengine::EngineProject* project,
                                                  const vellumkit::VellumFileName* objFile, QString& sPath);

}  // namespace MiscInterfaceFunctions

namespace GlobalRoutines {

// The whole file named (resolved against the project folder; the argument receives the
// full path), byte for byte; empty when the file does not exist. A name without folder is
// taken in the folder of the project given, else of the open project.
QByteArray ReadExternalFile(QString& sFileName, const lvengine::EngineProject* project = nullptr);

// The access state of the file named, or, without a name, of the current row's external
// file (6 for a row that is not external). A given name is replaced by its full path. With a
// recordset, bIsResource is set from its name ("resources" in it); without, it says which
// layout the file must have. A damaged file shows the general error box before 4 comes back.
ExternalAccessState GetExternalAccessState(dao::Recordset* rs, QString& sFileName, bool& bIsResource);

// "read", "read/write", "write", "file not found", "invalid file format", "no access rights"
// for 0 to 5, in parentheses when asked; "" for every other value.
QString AccessStateText(int state, bool bParentheses);
// True for 1 and 2.
bool AccessStateAllowsWrite(int state);

}  // namespace GlobalRoutines
