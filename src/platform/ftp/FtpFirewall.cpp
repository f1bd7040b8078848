/*
 * Maps firewall settings to the host, port, user name and proxy a connection is made with,
 * computing only and opening nothing itself.
 */
#include "platform/ftp/FtpFirewall.h"

namespace platform::ftp {

namespace {
int portOrDefault(int port) { return port == 0 ? 21 : port; }
}  // namespace

const QStringList& FtpFirewall::TypeNames() {
    static const QStringList names{"(None)",
                                   "Socks4",
                                   "Socks5",
                                   "Proxy USER command",
                                   "Proxy SITE command",
                                   "Proxy PROXY command",
                                   "Proxy OPEN command",
                                   "Simple Pipe"};
    return names;
}

FtpFirewallPlan FtpFirewall::Plan(const FtpFirewallSettings& firewall, const QString& host, int port,
                                  const QString& user) {
    FtpFirewallPlan plan;
    plan.connectHost = host;
    plan.connectPort = portOrDefault(port);
    plan.loginUser = user;
    const QString proxyAddress = firewall.host + ":" + QString::number(portOrDefault(firewall.port));
    switch (firewall.type) {
        case 0:
            break;
        case 1:
            // With socks4a, as with socks5h below, the proxy resolves the host name, so the target
            // need not be resolvable locally.
            plan.proxy = "socks4a://" + proxyAddress;
            // Active mode would need the server to connect back to the client, past the proxy.
            plan.forcePassive = true;
            break;
        case 2:
            plan.proxy = "socks5h://" + proxyAddress;
            plan.forcePassive = true;
            break;
        case 3:
            // The plan has no field for a separate proxy login.
            if (!firewall.user.isEmpty()) {
                plan.supported = false;
                break;
            }
            plan.connectHost = firewall.host;
            plan.connectPort = portOrDefault(firewall.port);
            // User "ann", host "h" and port 2121 give "ann@h:2121"; port 0 or 21 gives "ann@h".
            plan.loginUser = user + "@" + host + (portOrDefault(port) != 21 ? ":" + QString::number(port) : QString());
            break;
        default:
            // The direct target stays filled in, so supported must be checked first.
            plan.supported = false;
            break;
    }
    return plan;
}

QString FtpFirewall::NotSupportedText(int type) {
    // The range test guards at(); type 9 is shown as "9".
    const QString name = type >= 0 && type < TypeNames().size() ? TypeNames().at(type) : QString::number(type);
    return QString("The firewall type \"%1\" is not supported on this system.").arg(name);
}

}  // namespace platform::ftp
