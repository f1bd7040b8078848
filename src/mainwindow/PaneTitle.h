#pragma once
// The title bar of a right-hand pane of the main window: Tahoma 12 points bold,
// window-background text on the button shadow, at the pane's top left.
class QLabel;
class QWidget;

namespace mainwindow {

QLabel* MakePaneTitle(QWidget* parent, const char* name);

}  // namespace mainwindow
