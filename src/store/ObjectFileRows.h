#pragma once
// Between the current row of Templates, Components or Resources and its external file.
// Memo fields pass through the memo routines, so files hold the plain texts.
#include "store/ObjectFiles.h"

namespace dao {
class Recordset;
}

namespace GlobalRoutines {

// Writes the current row as an object file (bComponent for Components: no custom properties,
// no IsSecure field). With bFromRecord the file is the row's ExternalFilename (a bare name
// lies in the project folder), handed back through objFile. False without a current row or
// when the file cannot be written.
bool WriteObjectFile(dao::Recordset& rs, vellumkit::VellumFileName& objFile, bool bComponent, bool bFromRecord);
bool WriteResourceFile(dao::Recordset& rs, vellumkit::VellumFileName& objFile, bool bFromRecord);

// Copies a record into the current row, which the caller has put into edit mode. The code,
// comments, parameters and description always; with bAllFields the other fields the file
// carries. Name is never copied.
void ApplyObjectFileToRecord(dao::Recordset& rs, const ObjectFileRecord& record, bool bComponent, bool bAllFields);
void ApplyResourceFileToRecord(dao::Recordset& rs, const ResourceFileRecord& record, bool bAllFields);

}  // namespace GlobalRoutines
