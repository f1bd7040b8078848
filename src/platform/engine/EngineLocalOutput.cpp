/*
 * Writes and deletes files through directory descriptors, so each file lands in the folder that
 * was checked even if its path is relinked afterwards. Both write and remove ask folder for the
 * parent's descriptor, which comes from m_folders or from openFolder, where links are resolved and
 * compared with the real server location. File names are then used only relative to that
 * descriptor. When a cached folder has vanished, write has forget drop it and tries once more. The
 * descriptors belong to this object and are closed on eviction, by forget or by the destructor.
 */
#include "platform/engine/EngineLocalOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lvengine {
namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Both paths must already be canonical. The added slash keeps siblings out: with root /srv/site,
// /srv/site/a passes but /srv/site2 does not. A root of / already ends in the slash, and a doubled
// one would match nothing below it.
bool inside(const QString& realRoot, const QString& realPath) {
    return realPath == realRoot || realPath.startsWith(realRoot == u"/" ? realRoot : realRoot + u'/');
}

// Whether a path names something, a dangling link included.
bool present(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

EngineLocalOutput::EngineLocalOutput(QString root) : m_root(std::move(root)) {}

EngineLocalOutput::~EngineLocalOutput() {
    for (const int fd : std::as_const(m_folders)) ::close(fd);
}

// The key is the cleaned path, so a/b/ and a/b share one descriptor. The caller borrows it and
// must not close it; a later call to folder or forget may.
int EngineLocalOutput::folder(const QString& path, bool make, QString& reason) {
    const QString key = QDir::cleanPath(path);
    if (const auto it = m_folders.constFind(key); it != m_folders.constEnd()) return *it;
    const int fd = openFolder(key, make, reason);
    if (fd < 0) return fd;
    // Bounds the open descriptors at 256 by closing them all when full. The new one is inserted
    // afterwards, so the one returned stays open.
    if (m_folders.size() >= 256) {
        for (const int open : std::as_const(m_folders)) ::close(open);
        m_folders.clear();
    }
    m_folders.insert(key, fd);
    return fd;
}

void EngineLocalOutput::forget(const QString& path) {
    const auto it = m_folders.find(QDir::cleanPath(path));
    if (it == m_folders.end()) return;
    ::close(*it);
    m_folders.erase(it);
}

int EngineLocalOutput::openFolder(const QString& folder, bool make, QString& reason) {
    // The location may have gone since it was first made: it is made and resolved again.
    if (!m_realRoot.isEmpty() && !present(m_root)) m_realRoot.clear();
    if (m_realRoot.isEmpty()) {
        if (make && !present(m_root) && !QDir().mkpath(m_root)) {
            reason = QStringLiteral("the server location cannot be made.");
            return -1;
        }
        m_realRoot = QFileInfo(m_root).canonicalFilePath();
        if (m_realRoot.isEmpty()) {
            reason = QStringLiteral("the server location does not exist.");
            return -1;
        }
    }
    const QString& realRoot = m_realRoot;
    const QString clean = QDir::cleanPath(folder);
    // The deepest folder that is there already decides where the new ones would go.
    QString existing = clean;
    while (!present(existing) && existing.size() > 1) existing = QFileInfo(existing).path();
    const QString realExisting = QFileInfo(existing).canonicalFilePath();
    // The real path is empty for a dangling link, which present counts as there. The check comes
    // before mkpath: for site/out/new with out linking elsewhere, existing stops at out and
    // nothing is made outside.
    if (realExisting.isEmpty() || !inside(realRoot, realExisting)) {
        reason = QStringLiteral("its folder leads out of the server location through a link.");
        return -1;
    }
    if (existing != clean) {
        if (!make) {
            reason = QStringLiteral("its folder does not exist.");
            return -1;
        }
        if (!QDir().mkpath(clean)) {
            reason = QStringLiteral("its folder cannot be made.");
            return -1;
        }
    }
    const QString real = QFileInfo(clean).canonicalFilePath();
    if (real.isEmpty() || !inside(realRoot, real)) {
        reason = QStringLiteral("its folder leads out of the server location through a link.");
        return -1;
    }
    // Opens the resolved path; O_NOFOLLOW makes this fail if its last component has become a link
    // since.
    const int fd = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) reason = systemError(errno);
    return fd;
}

EngineOutput::Result EngineLocalOutput::write(const QString& path, const QByteArray& bytes) {
    const auto failed = [&](const QString& why) {
        return Result{Outcome::Failed, QStringLiteral("The file %1 cannot be written: %2").arg(path, why)};
    };
    const QFileInfo target(path);
    const QByteArray name = QFile::encodeName(target.fileName());
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    QString reason;
    int dir = -1, fd = -1;
    bool replacing = false;
    QByteArray temporary;
    // A second round runs only after ENOENT; every other outcome leaves the loop or the method.
    for (int round = 0; round < 2 && fd < 0; ++round) {
        dir = folder(target.path(), true, reason);
        if (dir < 0) return failed(reason);
        // A new file is made under its own name; nothing older needs keeping.
        fd = ::openat(dir, name.constData(), flags, 0666);
        if (fd >= 0) break;
        if (errno == ENOENT) {
            // The folder went since it was checked: it is checked and made again.
            forget(target.path());
            continue;
        }
        if (errno != EEXIST) return failed(systemError(errno));
        // Created here and now, so a file or link planted under the temporary name is never used.
        replacing = true;
        // The plain .lvtmp name is tried first, then up to 15 random ones while the name is taken.
        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
            temporary = attempt == 0 ? name + ".lvtmp"
                                     : name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".lvtmp";
            fd = ::openat(dir, temporary.constData(), flags, 0666);
            if (fd < 0 && errno != EEXIST) return failed(systemError(errno));
        }
        if (fd < 0) return failed(systemError(EEXIST));
    }
    if (fd < 0) return failed(systemError(ENOENT));
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    int code = 0;
    // One call may take fewer bytes than asked, so the rest is sent until none is left. A zero
    // return counts as an error, or the loop might not end.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= n;
    }
    // Some write errors surface only at close, so it comes before the rename; an earlier error
    // keeps precedence.
    if (::close(fd) != 0 && code == 0) code = errno;
    // The rename replaces a link of the target's name itself, never what it points to.
    if (replacing && code == 0 && ::renameat(dir, temporary.constData(), dir, name.constData()) != 0) code = errno;
    // Clears away only what this call created: the temporary file, or the new file under its own
    // name.
    if (code != 0) ::unlinkat(dir, replacing ? temporary.constData() : name.constData(), 0);
    if (code != 0) return failed(systemError(code));
    return {};
}

EngineOutput::Result EngineLocalOutput::remove(const QString& path) {
    const QFileInfo target(path);
    QString reason;
    const int dir = folder(target.path(), false, reason);
    // Removes a link itself, never what it points to.
    if (dir >= 0 && ::unlinkat(dir, QFile::encodeName(target.fileName()).constData(), 0) != 0) reason = systemError(errno);
    if (dir < 0 || !reason.isEmpty())
        return {Outcome::Failed, QStringLiteral("The file %1 cannot be deleted: %2").arg(path, reason)};
    return {};
}

}  // namespace lvengine
