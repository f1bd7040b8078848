#pragma once
// The window's one FTP connection to the current profile's server, for previews and link
// checks of what was published there. It stays open between uses; a client that went bad
// is replaced by a new one. Downloads go into memory, never through a file. A link check
// may have its files tested ahead on a thread of its own (FTPFileExistsAhead).
#include "publishing/IPublicationLogs.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace lvengine {
class ProjectProfile;
}
namespace platform::ftp {
class FtpClient;
}

namespace publishing {

// The ten connection settings of a profile, in FTPConnect's order.
struct FtpSettings {
    QString sUsername;
    QString sPassword;
    long long lPort = 21;
    QString sServer;
    long long lFirewallType = 0;
    QString sFirewallHost;
    long long lFirewallPort = 0;
    QString sFirewallPassword;
    QString sFirewallUsername;
    bool bPassiveConnection = false;

    static FtpSettings of(const lvengine::ProjectProfile& profile);
};

class TargetFtp : public QObject, public IPublishTarget {
    Q_OBJECT
public:
    static constexpr int kErrSetup = 63143;
    static constexpr int kErrConnect = 63144;
    static constexpr int kErrDisconnect = 63145;
    static constexpr int kMaxRestarts = 5;

    explicit TargetFtp(QObject* parent = nullptr);
    ~TargetFtp() override;

    bool FTPInit();
    // True when connected; 63144 (or FTPInit's failure) otherwise.
    bool FTPConnect(const FtpSettings& s);
    void FTPDisconnect() override;
    // Raises 63145 when closing fails; True otherwise.
    bool Disconnect();
    void FTPCheckConnection();
    // The published file ("ftp:" + the server's path) as text.
    QString FTPGetFile(const QString& sTarget);
    // Whether the server has the file (its server form): True or False as the server
    // answers; a server that cannot be asked raises its failure.
    bool FTPFileExists(const QString& sFile);
    // The size of the published file in bytes, nothing when the server has no such file.
    std::optional<qint64> FTPFileSize(const QString& sTarget);

    // Tests the files (their server form) in this order on a thread of its own, over the open
    // connection, while the caller goes on: FTPFileExists asked for them in the same order
    // answers from there, with what the server answered and the protocol lines where they
    // would come without it. Asking for another file, any other use of the connection and
    // EndLookAhead end it; a file not tested ahead is then tested by FTPFileExists itself.
    // Nothing is tested ahead without an open connection.
    void FTPFileExistsAhead(const QStringList& sFiles);
    void EndLookAhead();
    // Whether FTPFileExists would wait for the file's test ahead, still under way.
    bool FTPAnswerWaits(const QString& sFile);
    // The answer on the file at this place of the files tested ahead, once it is in.
    std::optional<bool> FTPAnswerAhead(qsizetype index);

    bool FTPInitialized() const { return m_initialized; }
    bool HasClient() const { return m_client != nullptr; }
    int ConnectionState();
    // Tests: shorter waits for broken servers, and a look at each new client.
    void setTimeoutsForTests(std::chrono::milliseconds connect, std::chrono::milliseconds response);
    std::function<void(platform::ftp::FtpClient&)> onNewClient;
    // Where the protocol trace setting comes from (the application settings by default).
    std::function<bool()> traceSetting;

signals:
    // A protocol line of the connection (passwords already hidden by the client).
    void Debug(QString line);

private:
    struct LookAhead;
    platform::ftp::FtpClient& client() const;
    // Stops the tests ahead and waits for the one under way; the connection is the caller's again.
    std::unique_ptr<LookAhead> stopLookAhead();
    // The answer tested ahead for the file when it is the next one; nothing otherwise.
    std::optional<bool> takeAhead(const QString& sFile);
    void forwardTrace();
    std::unique_ptr<platform::ftp::FtpClient> m_client;
    std::unique_ptr<LookAhead> m_ahead;
    bool m_initialized = false;
    std::optional<std::chrono::milliseconds> m_connectTimeout;
    std::optional<std::chrono::milliseconds> m_responseTimeout;
};

}  // namespace publishing
