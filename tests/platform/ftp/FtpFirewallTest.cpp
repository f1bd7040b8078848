/*
 * Runs firewall settings through FtpFirewall::Plan and checks the connection that comes out: the
 * proxy, the host and port to dial, the login name and whether passive mode is forced. Nothing
 * connects; each expectation is a plain comparison on the returned plan or on the type names and
 * messages.
 */
#include "platform/ftp/FtpFirewall.h"

#include <gtest/gtest.h>

using platform::ftp::FtpFirewall;
using platform::ftp::FtpFirewallSettings;

TEST(FtpFirewall, EachTypeIsRealisedOrRefused) {
    struct Case {
        int type;
        QString user;
        bool supported;
        QString proxy;
        QString host;
        int port;
        QString login;
        bool passive;
    };
    // The target is always ftp.example.org:2121. Types 1 and 2 keep it as the host and put the
    // firewall in a proxy URL; type 3 dials the firewall itself and carries the target in the
    // login, but is refused once a firewall user is given.
    const Case cases[] = {
        {0, "", true, "", "ftp.example.org", 2121, "anonymous", false},
        {1, "fwuser", true, "socks4a://fw.local:1080", "ftp.example.org", 2121, "anonymous", true},
        {2, "", true, "socks5h://fw.local:1080", "ftp.example.org", 2121, "anonymous", true},
        {3, "", true, "", "fw.local", 1080, "anonymous@ftp.example.org:2121", false},
        {3, "fwuser", false, "", "", 0, "", false},
        {4, "", false, "", "", 0, "", false},
        {5, "", false, "", "", 0, "", false},
        {6, "", false, "", "", 0, "", false},
        {7, "", false, "", "", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto plan = FtpFirewall::Plan(FtpFirewallSettings{c.type, "fw.local", 1080, c.user}, "ftp.example.org",
                                            2121, "anonymous");
        EXPECT_EQ(plan.supported, c.supported);
        // A refused plan is judged by its flag alone, so the blanks in those rows are never
        // compared.
        if (!c.supported) continue;
        EXPECT_EQ(plan.proxy, c.proxy);
        EXPECT_EQ(plan.connectHost, c.host);
        EXPECT_EQ(plan.connectPort, c.port);
        EXPECT_EQ(plan.loginUser, c.login);
        EXPECT_EQ(plan.forcePassive, c.passive);
    }
}

TEST(FtpFirewall, PortZeroMeans21AndTheLoginNamesNoDefaultPort) {
    // Both ports are 0 here: the firewall's becomes 21, and the target's adds no ":port" to the
    // login, unlike 2121 above.
    const auto plan = FtpFirewall::Plan(FtpFirewallSettings{3, "fw.local", 0, ""}, "ftp.example.org", 0, "anonymous");
    EXPECT_EQ(plan.connectPort, 21);
    EXPECT_EQ(plan.loginUser, "anonymous@ftp.example.org");
    EXPECT_EQ(FtpFirewall::NotSupportedText(7), "The firewall type \"Simple Pipe\" is not supported on this system.");
    EXPECT_EQ(FtpFirewall::TypeNames().size(), 8);
}
