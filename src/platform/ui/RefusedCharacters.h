#pragma once
// Characters a text box never takes: typed, pasted or set, they are left out.
#include <QString>

class QLineEdit;

namespace platform::ui {

void RefuseCharacters(QLineEdit* edit, const QString& refused);

}  // namespace platform::ui
