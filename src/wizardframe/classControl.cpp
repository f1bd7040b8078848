/*
 * Stores one control's record in the property bag and reads it back, with the page number n and
 * the control number c making each entry name unique.
 */
#include "wizardframe/classControl.h"

#include "platform/automation/PropertyBag.h"
#include "platform/ui/Error.h"

#include <functional>

namespace wizardframe {

namespace {
// For example, "ControlLeft", 2 and 3 give "ControlLeft-2-3"; writing and reading must build the
// same names.
QString entry(const char* name, int n, int c) {
    return QString::fromLatin1(name) + QLatin1Char('-') + QString::number(n) + QLatin1Char('-') + QString::number(c);
}
}  // namespace

void classControl::WriteProps(automation::PropertyBag& bag, int n, int c) const {
    bag.WriteProperty(entry("ControlName", n, c), Name);
    bag.WriteProperty(entry("ControlLeft", n, c), Left);
    bag.WriteProperty(entry("ControlTabStop", n, c), TabStop);
    bag.WriteProperty(entry("ControlIndex", n, c), Index);
}

void classControl::ReadProps(const automation::PropertyBag& bag, int n, int c) {
    const auto read = [this](const std::function<void()>& step) {
        if (!platform::tryStep(step)) Index = -1;
    };
    read([&] { Name = bag.readString(entry("ControlName", n, c), QString()); });
    read([&] { Left = bag.readInt32(entry("ControlLeft", n, c), 0); });
    read([&] { TabStop = bag.readBool(entry("ControlTabStop", n, c), false); });
    // Index is read last, so a successful read here replaces the -1 that an earlier failed entry
    // set.
    read([&] { Index = bag.readInt32(entry("ControlIndex", n, c), 0); });
}

}  // namespace wizardframe
