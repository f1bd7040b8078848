#pragma once
// Filling the template and component pane from the selected object's row, or from its external
// object file when that can be read: code, parameters, comments, description, title, labels,
// status panels, the engine's position and the caret kept for the object. A step that fails
// leaves its fields empty rather than showing another object's values, says so, and the pane
// cannot be taken into use until it is filled again.
#include "panes/IPaneHost.h"

#include <QString>

namespace dao {
class Recordset;
}

namespace panes {

class ObjectInUse;

// "tId=" or "cId=" and the id; bSuspendMessages keeps the external-file notices quiet.
void processTemplateComponentClick(IPaneHost& host, ObjectInUse& inUse, const QString& sKey, bool bSuspendMessages);

// The pane's labels for a row of Templates, Components or Resources positioned by the caller.
void SetFileNameRightsLabel(IPaneHost& host, bool resource, dao::Recordset& rs);
// "Edited by <user> " or "Not edited".
QString UserPanelText(dao::Recordset* rs);

}  // namespace panes
