#pragma once
// A file system of the test's own (tmpfs of a given size) mounted on a folder for one scope: a
// real full disk, and once remounted a real read-only mount, where the system lets the test
// mount (root); mounted() says whether it could. Unmounted at the end of the scope.
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace lvtest {

class ScratchMount {
public:
    ScratchMount(const QString& folder, qint64 bytes) : m_folder(folder) {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", path(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~ScratchMount() {
        if (m_mounted) ::umount2(path(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    // From now on nothing on the mount can be written, by anyone.
    bool remountReadOnly() {
        return m_mounted && ::mount(nullptr, path(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    const char* path() {
        m_path = QFile::encodeName(m_folder);
        return m_path.constData();
    }
    QString m_folder;
    QByteArray m_path;
    bool m_mounted = false;
};

}  // namespace lvtest
