#pragma once
// The title of the publishing subsystem's message boxes.
#include "platform/ui/ProductTitle.h"

#include <QString>

namespace publishing {
inline const QString& kTitle = platform::ui::ProductTitle();
}
