/*
 * Turns the number Qt reports for this process into text.
 */
#include "platform/system/ProcessInfo.h"

#include <QCoreApplication>

namespace platform {

QString ProcessInfo::ProcessId() { return QString::number(QCoreApplication::applicationPid()); }

}  // namespace platform
