#pragma once
// The title of the publishing subsystem's message boxes.
#include <QString>

namespace publishing {
inline const QString kTitle = QStringLiteral("Lumivarde 4.0");
}
