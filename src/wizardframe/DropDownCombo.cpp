/*
 * Announces the opening before the base class shows the list, so a directly connected slot can
 * fill it in time.
 */
#include "wizardframe/DropDownCombo.h"

namespace wizardframe {

DropDownCombo::DropDownCombo(QWidget* parent) : QComboBox(parent) {}

void DropDownCombo::showPopup() {
    emit DropDown();
    QComboBox::showPopup();
}

bool DropDownCombo::setText(const QString& text) {
    const int i = findText(text, Qt::MatchExactly);
    if (i < 0) return false;
    setCurrentIndex(i);
    return true;
}

}  // namespace wizardframe
