#pragma once
// The 26 properties of a publication profile as the profiles dialog shows and writes them:
// read from the profile into field values, checked as a whole, then written in the table's
// order. Nothing is written while any field is refused.
#include <QString>
#include <optional>

namespace lvengine {
class ProjectProfile;
}

namespace publishing {

struct ProfileFields {
    // Server location: the option, the local box and the FTP root box.
    bool publishFtp = false;
    QString serverDir;
    QString ftpRoot;
    QString urlPrefix;
    QString defaultExtension;
    QString defaultServerExtension;
    QString doubleLFReplacement;
    bool replaceDoubleLF = false;
    // -1 relative, 0 absolute, 1 full URL, 2 full local; nothing when no option is chosen.
    std::optional<int> hyperlinkMode;
    bool removeTabsLinefeeds = false;
    QString ftpServer;
    QString ftpPort;
    QString ftpUsername;
    QString ftpPassword;
    QString ftpFirewallUsername;
    QString ftpFirewallPassword;
    bool confirmPublication = false;
    int ftpFirewallType = 0;
    QString ftpFirewallHost;
    QString ftpFirewallPort;
    bool ftpDirectoryError = false;
    bool unixLinefeeds = false;
    bool passiveConnection = false;
    bool copyResources = false;
    QString defaultResourceLocation;
    bool ignoreDebugTags = false;
    bool suspendCacheWarnings = false;
    bool visibleInPublisher = false;

    static ProfileFields Read(const lvengine::ProjectProfile& profile);
    // The message naming the first field that cannot be written, nothing when all can.
    std::optional<QString> Check() const;
    // Checks first; writes properties 1 to 26 in order only when every field is sound.
    std::optional<QString> Write(lvengine::ProjectProfile& profile) const;

    // The server location as it is stored: "ftp:" + the root in the folder-path form, or
    // the local folder as typed; a text that refers to an identifier ("%(") as typed.
    QString ServerLocation() const;

    static inline const QString kServerDirRefused = QStringLiteral("<>\"|");
    static inline const QString kFirewallTypes[8] = {
        QStringLiteral("(None)"),           QStringLiteral("Socks4"),
        QStringLiteral("Socks5"),           QStringLiteral("Proxy USER command"),
        QStringLiteral("Proxy SITE command"), QStringLiteral("Proxy PROXY command"),
        QStringLiteral("Proxy OPEN command"), QStringLiteral("Simple Pipe")};
};

}  // namespace publishing
