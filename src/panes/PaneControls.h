#pragma once
// The panes' captions and fields, and the look of a read-only one: Locked (read-only) and the
// button-face background; an editable one has the window background.
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace platform::richtext {
class RichTextBox;
}

namespace panes {

// Geometry in twips; a caption longer than its 900 twips keeps its whole text.
QLabel* PaneCaption(QWidget* parent, const QString& text, int left, int top);
QLineEdit* PaneField(QWidget* parent, const char* name, int left, int top, int width, bool rightAligned);

void SetBoxLocked(platform::richtext::RichTextBox* box, bool locked);

}  // namespace panes
