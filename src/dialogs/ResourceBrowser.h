#pragma once
// The program's entry of the add-resources browser: the list starts in the folder last used
// by a file dialog, the folder shown is remembered at every close, and a failure while the
// selection is collected goes to the general error box with the window left open.
#include <QString>

namespace dialogs {

// The chosen file's full path, or the paths joined by NUL with bMultiSelect; "" for nothing.
// bUpdate gives the captions for replacing a resource.
QString GetFileList(bool bMultiSelect, bool bUpdate);

}  // namespace dialogs
