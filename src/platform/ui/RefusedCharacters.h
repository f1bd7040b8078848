#pragma once
// Characters a text box never takes: typed, pasted or set, they are left out.
#include <QString>

class QLineEdit;
class QWidget;

namespace platform::ui {

void RefuseCharacters(QLineEdit* edit, const QString& refused);
// Characters the user types into the box (a text box, or an editable combo box) are dropped
// when they are among these; pasted or set text keeps them.
void SwallowTypedCharacters(QWidget* box, const QString& swallowed);

}  // namespace platform::ui
