// The settings file and the format texts on arbitrary bytes: reading ends in the values or in
// error 64001 (64006 for a format text), never in a crash or a hang.
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "store/classApplicationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

struct Home {
    Home() {
        // QCoreApplication keeps argc by reference and argv by pointer for its whole life, so all
        // three are static rather than locals of the constructor.
        static int argc = 1;
        static char name[] = "lv_settings_fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        // The home is moved before UserConfigFolder is asked for, so the folder made here and
        // every later path lie in the temporary directory.
        platform::Paths::SetHomeForTests(dir.path());
        platform::Paths::SetProgramFolderForTests(dir.path() + QStringLiteral("/program"));
        QDir().mkpath(platform::Paths::UserConfigFolder());
    }
    QTemporaryDir dir;
    QCoreApplication* app;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Home home;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile file(platform::settings::SettingsStore::FileOf(QStringLiteral("Lumivarde 4.0")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    // The section header goes first so that the arbitrary bytes are met as entries of a section,
    // unless they open another one themselves.
    file.write(QByteArrayLiteral("[Settings]\n") + bytes);
    file.close();
    classApplicationSettings settings;
    try {
        settings.ReadSettings();
    } catch (const platform::Error& e) {
        // Any other error number ends the run as a finding; an exception of another type is not
        // caught and ends it too.
        if (e.number() != 64001) __builtin_trap();
    }
    classSyntaxSetting format;
    try {
        // The same bytes go in without the header, and invalid UTF-8 turns into replacement
        // characters first.
        format.SetAll(QString::fromUtf8(bytes));
    } catch (const platform::Error& e) {
        if (e.number() != 64006) __builtin_trap();
    }
    return 0;
}
