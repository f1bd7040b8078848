/*
 * Turns server locations, file names and link targets into cleaned paths and URL texts. A location
 * goes through serverRoot first, which gives the folder with the trailing "/" that below and
 * serverRelative build on. FTP paths carry "ftp:" in front and are worked on without those four
 * characters.
 */
#include "platform/engine/EnginePaths.h"

#include <QDir>
#include <QUrl>

namespace lvengine::EnginePaths {
namespace {

QString encoded(const QString& path, bool prepareURLs) {
    if (!prepareURLs) return path;
    // "/" is left out of the encoding so folder separators survive: "a b/c.htm" becomes
    // "a%20b/c.htm".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

bool hasDriveLetter(const QString& p) { return p.size() >= 2 && p[1] == u':' && p[0].isLetter(); }

}  // namespace

QString fileNamePart(const QString& value) {
    QString out = value;
    for (QChar& c : out)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c)) c = u'_';
    return out;
}

std::optional<QString> serverRoot(const QString& location) {
    QString p = location.trimmed();
    p.replace(u'\\', u'/');
    if (isFtpPath(p)) {
        // The added "/" anchors the folder at the server's root: "ftp:pub/../www" gives
        // "ftp:/www/".
        QString folder = QDir::cleanPath(u'/' + p.mid(4));
        if (!folder.endsWith(u'/')) folder += u'/';
        return QStringLiteral("ftp:") + folder;
    }
    if (p.startsWith(u'~')) p = QDir::homePath() + p.mid(1);
    if (p.isEmpty() || hasDriveLetter(p) || !QDir::isAbsolutePath(p)) return std::nullopt;
    p = QDir::cleanPath(p);
    if (!p.endsWith(u'/')) p += u'/';
    return p;
}

bool isFtpPath(const QString& path) { return path.startsWith(QLatin1String("ftp:"), Qt::CaseInsensitive); }

bool isAbsolute(const QString& path) { return isFtpPath(path) || QDir::isAbsolutePath(path); }

std::optional<QString> below(const QString& root, const QString& relative) {
    QString r = relative;
    r.replace(u'\\', u'/');
    if (r.startsWith(u'/') || hasDriveLetter(r)) return std::nullopt;
    // Cleaning resolves ".." before the test: below "/srv/www/", "a/../b" gives "/srv/www/b",
    // while "../x" gives "/srv/x" and is refused.
    const QString joined = QDir::cleanPath(root + r);
    if (!isBelow(root, joined)) return std::nullopt;
    return joined;
}

bool isBelow(const QString& root, const QString& path) {
    const QString clean = QDir::cleanPath(path);
    const QString bare = root.endsWith(u'/') ? root.chopped(1) : root;
    // The "/" after the bare root keeps a sibling such as "/srv/www2" from counting as below
    // "/srv/www".
    return clean == bare || clean.startsWith(bare + u'/');
}

QString serverRelative(const QString& root, const QString& target, bool prepareURLs) {
    // Cuts by length alone, so target must already lie below root and root must end with "/"; the
    // root folder itself gives an empty text.
    QString rel = QDir::cleanPath(target).mid(root.size());
    return encoded(rel, prepareURLs);
}

QString fullUrl(const QString& urlPrefix, const QString& serverPath, bool secure) {
    QString prefix = urlPrefix;
    while (prefix.endsWith(u'/')) prefix.chop(1);
    if (secure && prefix.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)) prefix = QStringLiteral("https:") + prefix.mid(5);
    return prefix + u'/' + serverPath;
}

QString relativeTo(const QString& fromFolder, const QString& target, bool prepareURLs) {
    // FTP paths are worked out as the server's paths, which begin with "/".
    if (isFtpPath(fromFolder) && isFtpPath(target))
        return encoded(QDir(fromFolder.mid(4)).relativeFilePath(target.mid(4)), prepareURLs);
    return encoded(QDir(fromFolder).relativeFilePath(target), prepareURLs);
}

}  // namespace lvengine::EnginePaths
