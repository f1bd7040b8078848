#pragma once
// The object panes in the main window: the template and component pane's own controls (title
// bar, external-file labels, parameter list, the comments tab's fields) and the resource pane,
// created under their design names so the window's layout places them, and the panes' host
// over them and the window. The code editor and the code tab are the code pane's own; the
// panes use them when the window has them.
class frmMain;

namespace panes {

// Creates the panes' controls in the window, makes the object panes over them and sets them
// as the window's panes seam; everything goes with the window.
void InstallObjectPanes(frmMain& window);

}  // namespace panes
