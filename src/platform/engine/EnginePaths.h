#pragma once
// Where a publication writes: file names with their parameter suffix, folders kept below the
// profile's server location, and the link and URL texts of published files.
#include <QString>
#include <optional>

namespace lvengine::EnginePaths {

// A parameter value as part of a file name: "/", "\", ":", "*", "?", '"', "<", ">", "|" and
// control characters become "_".
QString fileNamePart(const QString& value);

// A server location as written in a profile, identifiers already resolved: "\" as "/", a
// leading "~" expanded to the home folder; the absolute cleaned folder with a trailing "/",
// nothing when the location is empty or relative. An FTP location ("ftp:" + the folder on
// the server) gives "ftp:" + that folder, cleaned, from "/" and with a trailing "/".
std::optional<QString> serverRoot(const QString& location);

// Whether the path names a file on the FTP server ("ftp:" + the server's path).
bool isFtpPath(const QString& path);

// Whether the path is absolute: a local one, or an FTP path.
bool isAbsolute(const QString& path);

// The folder or file `relative` names below root (which ends with "/"), "\" read as "/";
// nothing when it is absolute, carries a drive letter or leaves root by "..".
std::optional<QString> below(const QString& root, const QString& relative);

// Whether path (absolute, cleaned) is root itself or lies below it.
bool isBelow(const QString& root, const QString& path);

// The path of target below root with "/" separators; with prepareURLs, characters outside
// the URL set percent-encoded (UTF-8).
QString serverRelative(const QString& root, const QString& target, bool prepareURLs);

// The full URL of a server-relative path: the prefix without its trailing "/", "/", the path;
// "https" as the scheme for a secure target.
QString fullUrl(const QString& urlPrefix, const QString& serverPath, bool secure);

// The path of target relative to the folder fromFolder (ends with "/"), as "../x/doc.html".
QString relativeTo(const QString& fromFolder, const QString& target, bool prepareURLs);

}  // namespace lvengine::EnginePaths
