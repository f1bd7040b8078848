#include "platform/dao/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

FileLock::~FileLock() { release(); }

QString FileLock::sideFileName(const QString& databasePath) { return databasePath + QStringLiteral("-lock"); }

FileLock::Result FileLock::acquire(const QString& databasePath, Mode mode) {
    release();
    const QByteArray db = QFile::encodeName(databasePath);
    const QByteArray side = QFile::encodeName(sideFileName(databasePath));
    struct stat st {};
    const mode_t bits = ::stat(db.constData(), &st) == 0 ? (st.st_mode & 0666) : 0644;
    for (;;) {
        const int fd = ::open(side.constData(), O_RDWR | O_CREAT | O_CLOEXEC, bits);
        if (fd < 0) return Result::Unavailable;
        // The side file takes the database's bits, so a group-writable project stays usable by the group.
        ::fchmod(fd, bits);
        int rc;
        do {
            rc = ::flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(fd);
            return Result::HeldElsewhere;
        }
        // The last run that let go of the lock may have removed the file meanwhile: a lock on
        // a removed file guards nothing, so the file is opened again.
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::stat(side.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            m_fd = fd;
            m_path = databasePath;
            return Result::Taken;
        }
        ::close(fd);
    }
}

void FileLock::adopt(FileLock& other) {
    release();
    std::swap(m_fd, other.m_fd);
    std::swap(m_path, other.m_path);
}

void FileLock::release() {
    if (m_fd >= 0) {
        // The last holder removes the side file; one that others still hold stays. Whoever
        // opened it meanwhile finds it removed once it has the lock, and makes a new one.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(QFile::encodeName(sideFileName(m_path)).constData());
        ::close(m_fd);
    }
    m_fd = -1;
    m_path.clear();
}

}  // namespace dao
