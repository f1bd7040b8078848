/*
 * Holds one path as text, takes it apart and asks the file system about the file behind it. The
 * methods that cut the path look only for "/", which setPath puts in place of "\" in ordinary
 * paths. Nothing learnt about the file is stored, so each question reads the disk anew. Reading or
 * sizing a missing file raises an error that names the path, while the tests simply answer false.
 */
#include "platform/vellumkit/VellumFileName.h"

#include "platform/system/AnsiText.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <unistd.h>

namespace vellumkit {

namespace {

const QString kSource = QStringLiteral("Vellumkit.VellumFileName");

bool keptExactly(const QString& path) {
    return path.startsWith(QLatin1String("ftp:"), Qt::CaseInsensitive) || path.contains(QLatin1String("://"));
}

// One probe shared by all objects; while it is empty, hasAccess asks the system.
VellumFileName::AccessProbe& accessProbe() {
    static VellumFileName::AccessProbe probe;
    return probe;
}

bool hasAccess(const QString& path, int mode) {
    if (accessProbe()) return accessProbe()(path, mode);
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

}  // namespace

void VellumFileName::setPath(const QString& path) {
    m_path = path;
    if (!keptExactly(m_path)) m_path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool VellumFileName::IsFTPPath() const { return m_path.startsWith(QLatin1String("ftp:"), Qt::CaseInsensitive); }

// Works on a copy, so Path() keeps its form: "ftp:\pub\\a.txt" gives "/pub/a.txt". The doubled
// slashes are replaced in a loop because one pass turns four into two.
QString VellumFileName::ServerPath() const {
    QString p = IsFTPPath() ? m_path.mid(4) : m_path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.contains(QLatin1String("//"))) p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

QString VellumFileName::Folder() const {
    const int slash = m_path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : m_path.left(slash + 1);
}

// Without a separator lastIndexOf gives -1, so the cut starts at 0 and takes the whole text.
QString VellumFileName::FileName() const { return m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1); }

QString VellumFileName::Extension() const {
    const QString name = FileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Only the last dot counts: "a.tar.gz" gives "a.tar" and the extension "gz"; ".profile" gives an
// empty base name.
QString VellumFileName::BaseName() const {
    const QString name = FileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool VellumFileName::Exists() const { return !m_path.isEmpty() && QFileInfo(m_path).isFile(); }

bool VellumFileName::IsReadOnly() const {
    return Exists() && !(QFileInfo(m_path).permissions() & QFileDevice::WriteOwner);
}

void VellumFileName::SetAccessProbeForTests(AccessProbe probe) { accessProbe() = std::move(probe); }

bool VellumFileName::CanRead() const { return !m_path.isEmpty() && hasAccess(m_path, R_OK); }

bool VellumFileName::CanWrite() const {
    if (m_path.isEmpty()) return false;
    // Something that exists but is no regular file, such as a folder, cannot be written.
    if (QFileInfo::exists(m_path) && !(QFileInfo(m_path).isFile() && hasAccess(m_path, W_OK))) return false;
    // Writes go through a temporary file beside the file, so its folder must take new files too.
    const QString folder = Folder().isEmpty() ? QStringLiteral(".") : Folder();
    // Creating an entry in a folder needs both its write and its search permission.
    return QFileInfo(folder).isDir() && hasAccess(folder, W_OK | X_OK);
}

qint64 VellumFileName::FileSize() const {
    if (!Exists()) throw platform::Error(err::FileNotFound, kSource, QStringLiteral("File not found: %1").arg(m_path));
    return QFileInfo(m_path).size();
}

QByteArray VellumFileName::ReadAllBytes() const {
    if (!Exists()) throw platform::Error(err::FileNotFound, kSource, QStringLiteral("File not found: %1").arg(m_path));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(err::CannotRead, kSource, QStringLiteral("Cannot read the file: %1").arg(m_path));
    return file.readAll();
}

QString VellumFileName::ReadAll() const { return platform::AnsiText::Decode(ReadAllBytes()); }

// With n = 20, "/data/work/docs/a.txt" (21 characters) becomes "/data/.../docs/a.txt"; with 18 it
// becomes "/data/.../a.txt". Starting two components after the first means the dots stand for at
// least one dropped component.
QString VellumFileName::ShortenedPath(int n) const {
    if (m_path.size() <= n) return m_path;
    const QStringList parts = m_path.split(QLatin1Char('/'));
    // The first component with its separators, then as many trailing components as fit.
    const bool absolute = m_path.startsWith(QLatin1Char('/'));
    const int first = absolute ? 1 : 0;
    if (parts.size() > first + 2) {
        const QString head = (absolute ? QStringLiteral("/") : QString()) + parts[first] + QStringLiteral("/.../");
        for (int from = first + 2; from < parts.size(); ++from) {
            const QString candidate = head + parts.mid(from).join(QLatin1Char('/'));
            if (candidate.size() <= n) return candidate;
        }
    }
    // Next comes the bare file name, then the end of the path: with n = 8, ".../a.txt" is one too
    // long and "...a.txt" fits.
    const QString name = QStringLiteral(".../") + FileName();
    if (name.size() <= n) return name;
    // No room for the dots and a character; a negative n gives an empty text.
    if (n <= 3) return m_path.right(qMax(n, 0));
    return QStringLiteral("...") + m_path.right(n - 3);
}

}  // namespace vellumkit
