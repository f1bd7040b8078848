/*
 * Fills the browser's options from the application settings and runs it modally; the browser calls
 * the two lambdas back before GetFileList returns the chosen paths.
 */
#include "dialogs/ResourceBrowser.h"

#include "dialogs/addresources/frmAddResources.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

namespace dialogs {

QString GetFileList(bool bMultiSelect, bool bUpdate) {
    frmAddResources::Options options;
    options.multiSelect = bMultiSelect;
    options.update = bUpdate;
    options.startFolder = objApplicationSettings->LastFileDialogDir();
    options.rememberFolder = [](const QString& folder) { objApplicationSettings->setLastFileDialogDir(folder); };
    // Having this callback set makes the browser report here instead of throwing.
    options.showError = [](const platform::Error& error) { modShared::ShowErrorBox(error.description()); };
    return frmAddResources::GetFileList(options);
}

}  // namespace dialogs
