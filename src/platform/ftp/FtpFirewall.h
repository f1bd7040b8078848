#pragma once
// How a firewall type is realised over libcurl: a SOCKS proxy, a login through a proxy
// server's USER command, or not at all on this system.
#include <QString>
#include <QStringList>

namespace platform::ftp {

struct FtpFirewallSettings {
    int type = 0;
    QString host;
    int port = 0;
    QString user;
};

struct FtpFirewallPlan {
    bool supported = true;
    QString proxy;         // libcurl proxy address ("socks5h://host:port"), empty for none
    QString connectHost;   // the host the control connection goes to
    int connectPort = 21;
    QString loginUser;     // the FTP user name sent with USER
    bool forcePassive = false;
};

class FtpFirewall {
public:
    // The names of the eight types, as the dialogs list them (index = type number).
    static const QStringList& TypeNames();
    // The plan for a connection to host:port as user; port 0 means 21.
    static FtpFirewallPlan Plan(const FtpFirewallSettings& firewall, const QString& host, int port,
                                const QString& user);
    // 20606 "The firewall type "<text>" is not supported on this system."
    static QString NotSupportedText(int type);
};

}  // namespace platform::ftp
