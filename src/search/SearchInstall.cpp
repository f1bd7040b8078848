/*
 * Creates the SearchHub and registers it with the window it serves.
 */
#include "search/SearchInstall.h"

#include "mainwindow/frmMain.h"
#include "search/SearchHub.h"

namespace search {

void InstallSearch(frmMain& window) { window.setSearchReplace(new SearchHub(window)); }

}  // namespace search
