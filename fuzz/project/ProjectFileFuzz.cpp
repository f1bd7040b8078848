// Whole project files of arbitrary bytes through the engine's project object, as the program
// opens a file the user chose: every input opens, or ends in the engine's error, never in a
// crash or a hang; what opens reads as the program reads it at opening.
#include "platform/dao/DBEngine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

struct Scratch {
    Scratch() {
        static int argc = 1;
        static char name[] = "lv_project_file_fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        dao::Engine().SetLockDelay(0);
    }
    QTemporaryDir dir;
    QCoreApplication* app;
};

void readRows(dao::Recordset& rs) {
    if (rs.RecordCount() == 0) return;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        (void)rs.Fields(QStringLiteral("Name")).AsText();
        (void)rs.Fields(QStringLiteral("FolderId")).AsLong();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    // A folder of its own each time: an upgrade leaves its copy beside the file.
    const QString folder = scratch.dir.filePath(QStringLiteral("run"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Site.lmd");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    (void)dao::Engine().QuickCheck(path, 1000);
    lvengine::EngineProject project;
    try {
        project.OpenProject(vellumkit::VellumFileName(path), nullptr, true);
        (void)project.Profiles().Items().Count();
        (void)project.TagStart();
        QString profile, key;
        project.ReadUserState(QStringLiteral("fuzz"), &profile, &key);
        readRows(*project.Templates());
        readRows(*project.Components());
        readRows(*project.Resources());
        readRows(*project.TemplateFolders());
    } catch (const platform::Error&) {
        // The engine's answer for a file it cannot use, or a damaged row.
    }
    project.CloseProject();
    return 0;
}
