#pragma once
// One path and what can be learnt about the file behind it. The path comes back in the
// form it was set ("\" becomes "/"; FTP paths and URLs are kept exactly); a bare name stays bare.
#include <QByteArray>
#include <QString>
#include <functional>

namespace vellumkit {

class VellumFileName {
public:
    VellumFileName() = default;
    explicit VellumFileName(const QString& path) { setPath(path); }

    void setPath(const QString& path);
    const QString& Path() const { return m_path; }
    const QString& FullPath() const { return m_path; }

    // Up to and including the last separator ("" for a bare name).
    QString Folder() const;
    // After the last separator.
    QString FileName() const;
    // After the last "." of the file name, without the dot ("" when there is none).
    QString Extension() const;
    // The file name without the dot and the extension.
    QString BaseName() const;

    // A regular file exists at the path.
    bool Exists() const;
    // The file exists with its owner's write bit clear.
    bool IsReadOnly() const;
    bool CanRead() const;
    // The file can be written and its folder takes new files (writes go through a temporary
    // file beside it); a missing file can be written when its folder can.
    bool CanWrite() const;
    // Size in bytes; a missing file raises 61203.
    qint64 FileSize() const;
    // The whole file as text: UTF-8 (a byte-order mark dropped), else Windows-1252.
    // A missing file raises 61203, an unreadable one 61202.
    QString ReadAll() const;
    // The whole file byte for byte (pictures, resource data); the same errors as ReadAll.
    QByteArray ReadAllBytes() const;
    // The path names a file on the FTP server of a profile: it begins with "ftp:" (any case).
    bool IsFTPPath() const;
    // The server's form of an FTP path: the text after "ftp:", "\" as "/", repeated "/" as one.
    QString ServerPath() const;
    QString FTPPath() const { return ServerPath(); }
    // The path shortened to at most n characters for display.
    QString ShortenedPath(int n) const;

    // Tests replace the access test of CanRead and CanWrite (path, R_OK or W_OK) to make
    // conditions that file modes cannot make for root; an empty function restores it.
    using AccessProbe = std::function<bool(const QString& path, int mode)>;
    static void SetAccessProbeForTests(AccessProbe probe);

private:
    QString m_path;
};

}  // namespace vellumkit
