/*
 * Builds the captions and text fields of the panes, each placed in twips at a height of 285, and
 * switches a rich text box between its editable and its read-only look.
 */
#include "panes/PaneControls.h"
#include "store/GlobalRoutines.h"

#include "panes/WidgetNames.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using platform::ui::Twips;

namespace panes {

QLabel* PaneCaption(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    Twips::setGeometryTwips(label, left, top, 900, 285);
    // Both widths are in pixels by now and the larger wins, so a long text makes the label grow to
    // the right from a fixed left edge.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    return label;
}

QLineEdit* PaneField(QWidget* parent, const char* name, int left, int top, int width, bool rightAligned) {
    auto* edit = named(new QLineEdit(parent), name);
    if (rightAligned) edit->setAlignment(Qt::AlignRight);
    Twips::setGeometryTwips(edit, left, top, width, 285);
    return edit;
}

void SetBoxLocked(platform::richtext::RichTextBox* box, bool locked) {
    box->setLocked(locked);
    box->setBackColor(QApplication::palette().color(locked ? QPalette::Button : QPalette::Base));
}

}  // namespace panes
