#pragma once
// Filling the resource pane from the selected resource's row, or from its resource object file
// when that can be read: size, tooltip, type, comments, the picture (held by the resource or an
// image file), title, labels and status. When the picture's size differs from the stored one
// the user may store the new size, which takes the resource into use and releases it again.
#include "panes/IPaneHost.h"

#include <QString>

namespace panes {

class ObjectInUse;
class ObjectRelease;

// "pId=" and the id.
void ProcessResourcesClick(IPaneHost& host, ObjectInUse& inUse, ObjectRelease& release, const QString& sKey);
// Reset Resource Height and Width: the picture's size into the fields of the resource in use.
void ResetResourceSize(IPaneHost& host, ObjectInUse& inUse);

}  // namespace panes
