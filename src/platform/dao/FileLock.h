#pragma once
// The side lock beside a database file ("<file>-lock", flock): shared while a file is open
// normally, exclusive while it is open exclusively or being compacted. The kernel drops it
// when the process dies.
#include <QString>

namespace dao {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class Result { Taken, HeldElsewhere, Unavailable };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries the lock without waiting. Unavailable: the side file cannot be made (a read-only
    // folder, say); the caller then opens the database read-only.
    Result acquire(const QString& databasePath, Mode mode);
    void release();
    // Takes over the lock another object holds.
    void adopt(FileLock& other);
    bool held() const { return m_fd >= 0; }
    const QString& databasePath() const { return m_path; }

    static QString sideFileName(const QString& databasePath);

private:
    int m_fd = -1;
    QString m_path;
};

}  // namespace dao
