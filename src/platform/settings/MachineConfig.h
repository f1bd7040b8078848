#pragma once
// The machine-wide settings (the default user name): a read-only INI file whose groups and
// keys follow the registry path, found ignoring case as in the registry.
#include <QString>

namespace platform::settings {

class MachineConfig {
public:
    // key as in the registry ("SOFTWARE\Lumivarde\Lumivarde\2.0"), then the value name.
    // True and the value filled when it is there; a missing file or value answers False.
    static bool QueryValue(const QString& key, const QString& name, QString& value);
};

}  // namespace platform::settings
