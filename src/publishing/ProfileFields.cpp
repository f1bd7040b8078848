/*
 * Carries a publication profile's properties into editable field values and back. Read() splits
 * the stored server location into an FTP flag and a folder and turns numbers into text; Write()
 * runs Check() first, then rebuilds the location and converts the texts back. The conversions in
 * Write() rely on that check, so a rule loosened in Check() has to be matched there.
 */
#include "publishing/ProfileFields.h"

#include "platform/engine/ProjectProfile.h"
#include "store/FolderPaths.h"

namespace publishing {

namespace {

const QString kFtp = QStringLiteral("ftp:");

// A whole number of the text, nothing when the text holds anything else.
std::optional<long long> wholeNumber(const QString& text) {
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// True for an empty text too, which is why Check() tests for emptiness first and gives that case
// its own message.
bool onlySeparators(const QString& text) {
    for (QChar c : text)
        if (c != u'/' && c != u'\\') return false;
    return true;
}

}  // namespace

ProfileFields ProfileFields::Read(const lvengine::ProjectProfile& p) {
    ProfileFields f;
    const QString location = p.ServerLocation();
    f.publishFtp = location.startsWith(kFtp, Qt::CaseInsensitive);
    // The prefix is four characters in any letter case: "FTP:/www" leaves "/www" in both the local
    // and the FTP box, while a local profile leaves the FTP root empty.
    f.serverDir = f.publishFtp ? location.mid(4) : location;
    if (f.publishFtp) f.ftpRoot = location.mid(4);
    f.urlPrefix = p.URLPrefix();
    f.defaultExtension = p.DefaultExtension();
    f.defaultServerExtension = p.DefaultServerExtension();
    f.doubleLFReplacement = p.DoubleLFReplacement();
    f.replaceDoubleLF = p.ReplaceDoubleLF();
    // A stored mode outside -1 to 2 leaves the option unset, and Write() then leaves the profile's
    // own value alone.
    if (p.HyperlinkMode() >= -1 && p.HyperlinkMode() <= 2) f.hyperlinkMode = p.HyperlinkMode();
    f.removeTabsLinefeeds = p.RemoveTabsLinefeeds();
    f.ftpServer = p.FTPServer();
    f.ftpPort = QString::number(p.FTPPort());
    f.ftpUsername = p.FTPUsername();
    f.ftpPassword = p.FTPPassword();
    f.ftpFirewallUsername = p.FTPFirewallUsername();
    f.ftpFirewallPassword = p.FTPFirewallPassword();
    f.confirmPublication = p.ConfirmPublication();
    // The range is that of the eight entries of kFirewallTypes. Any other stored type is read as 0
    // and is written back as 0.
    f.ftpFirewallType = p.FTPFirewallType() >= 0 && p.FTPFirewallType() <= 7 ? p.FTPFirewallType() : 0;
    f.ftpFirewallHost = p.FTPFirewallHost();
    f.ftpFirewallPort = QString::number(p.FTPFirewallPort());
    f.ftpDirectoryError = p.FTPDirectoryError() != 0;
    f.unixLinefeeds = p.UnixLinefeeds();
    f.passiveConnection = p.PassiveConnection();
    f.copyResources = p.CopyResources();
    f.defaultResourceLocation = p.DefaultResourceLocation();
    f.ignoreDebugTags = p.IgnoreDebugTags();
    f.suspendCacheWarnings = p.SuspendCacheWarnings();
    f.visibleInPublisher = p.VisibleInPublisher();
    return f;
}

QString ProfileFields::ServerLocation() const {
    if (publishFtp) {
        if (ftpRoot.contains(QLatin1String("%("))) return kFtp + ftpRoot;
        return kFtp + GlobalRoutines::NormalizeFolderPath(ftpRoot);
    }
    // A local folder is kept as typed: a relative one lies in the project folder, a leading
    // "~" in the home folder, as the engine reads them.
    return serverDir;
}

std::optional<QString> ProfileFields::Check() const {
    if (!publishFtp) {
        if (serverDir.trimmed().isEmpty())
            return QStringLiteral("The Server location is empty. Give the folder the profile publishes to.");
        if (onlySeparators(serverDir.trimmed()))
            return QStringLiteral("The Server location cannot be the root folder of the file system.");
        for (QChar c : serverDir)
            if (kServerDirRefused.contains(c))
                return QStringLiteral("The Server location contains the character %1, which a folder name cannot hold.").arg(c);
    }
    if (!ftpPort.trimmed().isEmpty()) {
        const auto port = wholeNumber(ftpPort);
        // The digit test refuses what the number conversion alone would accept, such as "-5" or
        // "+21", and digits outside ASCII. A plain 0 passes.
        for (QChar c : ftpPort.trimmed())
            if (!c.isDigit() || c.unicode() > 127) return QStringLiteral("The FTP Port must be a number from 1 to 65535 (empty or 0 for 21).");
        // No value here means a row of digits too long for a long long; it is refused like 65536.
        if (!port || *port > 65535) return QStringLiteral("The FTP Port must be a number from 1 to 65535 (empty or 0 for 21).");
    }
    const bool firewall = ftpFirewallType != 0;
    // The port is required only with a firewall. Without one it may be empty or any whole number
    // that fits 32 bits, such as -1, so that the cast in Write() keeps its value.
    if (ftpFirewallPort.trimmed().isEmpty()) {
        if (firewall) return QStringLiteral("The firewall Port must be a number from 1 to 65535.");
    } else {
        const auto port = wholeNumber(ftpFirewallPort);
        if (!port || *port < -2147483648LL || *port > 2147483647LL) return QStringLiteral("The firewall Port must be a whole number.");
        if (firewall && (*port < 1 || *port > 65535)) return QStringLiteral("The firewall Port must be a number from 1 to 65535.");
    }
    return std::nullopt;
}

std::optional<QString> ProfileFields::Write(lvengine::ProjectProfile& p) const {
    if (auto refused = Check()) return refused;
    p.setServerLocation(ServerLocation());
    p.setURLPrefix(urlPrefix);
    p.setDefaultExtension(defaultExtension);
    p.setDefaultServerExtension(defaultServerExtension);
    p.setDoubleLFReplacement(doubleLFReplacement);
    p.setReplaceDoubleLF(replaceDoubleLF);
    if (hyperlinkMode) p.setHyperlinkMode(*hyperlinkMode);
    p.setRemoveTabsLinefeeds(removeTabsLinefeeds);
    p.setFTPServer(ftpServer);
    // wholeNumber() is dereferenced without a test because Check() has refused every non-empty
    // text it cannot read. An empty box is stored as 0.
    p.setFTPPort(ftpPort.trimmed().isEmpty() ? 0 : static_cast<int>(*wholeNumber(ftpPort)));
    p.setFTPUsername(ftpUsername);
    p.setFTPPassword(ftpPassword);
    p.setFTPFirewallUsername(ftpFirewallUsername);
    p.setFTPFirewallPassword(ftpFirewallPassword);
    p.setConfirmPublication(confirmPublication);
    p.setFTPFirewallType(ftpFirewallType);
    p.setFTPFirewallHost(ftpFirewallHost);
    p.setFTPFirewallPort(ftpFirewallPort.trimmed().isEmpty() ? 0 : static_cast<int>(*wholeNumber(ftpFirewallPort)));
    // Read() takes any non-zero value as set, so a stored 1 comes back as -1.
    p.setFTPDirectoryError(ftpDirectoryError ? -1 : 0);
    p.setUnixLinefeeds(unixLinefeeds);
    p.setPassiveConnection(passiveConnection);
    p.setCopyResources(copyResources);
    p.setDefaultResourceLocation(defaultResourceLocation);
    p.setIgnoreDebugTags(ignoreDebugTags);
    p.setSuspendCacheWarnings(suspendCacheWarnings);
    p.setVisibleInPublisher(visibleInPublisher);
    return std::nullopt;
}

}  // namespace publishing
