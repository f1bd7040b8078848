#pragma once
// A fresh private home for one test: settings, per-user data, logs and the machine file
// go under a temporary folder, and so does the program folder when asked for.
#include "platform/system/Paths.h"

#include <QDir>
#include <QTemporaryDir>

namespace lvtest {

class TempHome {
public:
    TempHome() { platform::Paths::SetHomeForTests(m_dir.path()); }
    ~TempHome() {
        platform::Paths::SetHomeForTests(QString());
        platform::Paths::SetProgramFolderForTests(QString());
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    // A program folder of its own (created), for tests of shipped files.
    QString useProgramFolder() {
        const QString folder = m_dir.path() + QStringLiteral("/program");
        QDir().mkpath(folder);
        platform::Paths::SetProgramFolderForTests(folder);
        return folder;
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace lvtest
