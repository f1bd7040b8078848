#pragma once
// The title of the program's windows and message boxes.
#include <QString>

namespace platform::ui {

inline const QString& ProductTitle() {
    static const QString title = QStringLiteral("Lumivarde 4.0");
    return title;
}

}  // namespace platform::ui
