/*
 * Configures a spin box for stepping without typing, and relays its value changes as Change.
 */
#include "platform/commoncontrols/UpDown.h"

namespace commoncontrols {

UpDown::UpDown(QWidget* parent, const QString& buddyName) : QSpinBox(parent) {
    setSingleStep(1);
    setAlignment(Qt::AlignRight);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    QLineEdit* box = lineEdit();
    if (!buddyName.isEmpty()) box->setObjectName(buddyName);
    // Set on the line edit alone, since a read-only spin box would stop stepping too.
    box->setReadOnly(true);
    box->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    // Setting the current value again raises nothing.
    connect(this, &QSpinBox::valueChanged, this, &UpDown::Change);
}

}  // namespace commoncontrols
