#pragma once
// Characters a text box of a dialog never takes: typed, pasted or set, they are left out.
#include <QString>

class QLineEdit;

namespace dialogs {

void RefuseCharacters(QLineEdit* edit, const QString& refused);

}  // namespace dialogs
