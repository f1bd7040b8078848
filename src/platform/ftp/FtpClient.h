#pragma once
// An FTP client on the GUI thread over libcurl: one easy handle in a multi handle whose
// connection cache keeps the login between operations. Blocking, an operation completes
// inside the call; otherwise it starts and Completed follows from the event loop.
// Passwords never reach Debug, LastReply or an error description.
#include "platform/ftp/FtpFirewall.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace platform {
class Error;
}

namespace platform::ftp {

class FtpClient : public QObject {
    Q_OBJECT
public:
    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    QString Host() const { return m_host; }
    void setHost(const QString& host) { m_host = host; }
    int Port() const { return m_port; }
    void setPort(int port) { m_port = port; }
    QString User() const { return m_user; }
    void setUser(const QString& user) { m_user = user; }
    QString Password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    int FirewallType() const { return m_firewall.type; }
    void setFirewallType(int type) { m_firewall.type = type; }
    QString FirewallHost() const { return m_firewall.host; }
    void setFirewallHost(const QString& host) { m_firewall.host = host; }
    int FirewallPort() const { return m_firewall.port; }
    void setFirewallPort(int port) { m_firewall.port = port; }
    QString FirewallUser() const { return m_firewall.user; }
    void setFirewallUser(const QString& user) { m_firewall.user = user; }
    QString FirewallPassword() const { return m_firewallPassword; }
    void setFirewallPassword(const QString& password) { m_firewallPassword = password; }

    bool ActiveMode() const { return m_activeMode; }
    void setActiveMode(bool active) { m_activeMode = active; }
    bool Blocking() const { return m_blocking; }
    void setBlocking(bool blocking) { m_blocking = blocking; }
    bool ProtocolTrace() const { return m_trace; }
    void setProtocolTrace(bool trace) { m_trace = trace; }
    // Uploads make the folders of their path that are missing: a folder the server refuses
    // to change into is made (MKD) and entered, so this relies on servers that refuse it.
    bool CreateMissingFolders() const { return m_createFolders; }
    void setCreateMissingFolders(bool create) { m_createFolders = create; }

    int ConnectionState() const { return m_connected ? 1 : 0; }
    QString LastReply() const { return m_lastReply; }
    int QueryResult() const { return m_queryResult; }
    QString CurrentFolder() const { return m_currentFolder; }
    // What the last download into memory received.
    QByteArray FileData() const { return m_fileData; }

    // Time-outs in milliseconds (tests lower them).
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds response,
                     std::chrono::seconds lowSpeedTime);

    void Connect();
    void Disconnect();
    void GetFile(const QString& remote, const QString& local);
    void GetFileData(const QString& remote);
    void FileQuery(const QString& remote);
    // The size in bytes, -1 when the file is not there; always completes inside the call.
    qint64 FileSize(const QString& remote);
    void ChangeFolder(const QString& path);
    void MakeFolder(const QString& path, bool withParents);
    void PutFile(const QString& local, const QString& remote);
    void PutData(const QByteArray& data, const QString& remote);
    // RNFR and RNTO; most servers replace an existing file of the new name.
    void RenameFile(const QString& from, const QString& to);
    void DeleteFile(const QString& remote);
    // The names in a folder (NLST); always completes inside the call.
    QStringList List(const QString& path);
    // The names of a server's NLST answer: one per line, without surrounding blanks and
    // line ends; empty lines give none.
    static QStringList ListingNames(const QByteArray& listing);
    // Ends the operation in progress at once, without Completed; its connection is closed
    // (an upload ended so leaves what the server received so far).
    void Abort();

    // The URL path of a remote path: "\" as "/", each segment percent-encoded, a leading
    // separator making it absolute ("/%2F..."), otherwise relative to the base folder.
    static QString UrlPath(const QString& remote, const QString& baseFolder);

signals:
    void Debug(QString line);
    void Completed(int code, bool failed, QString text);

private:
    struct Transfer;
    enum class Kind { Connect, Download, Query, Size, ChangeFolder, MakeFolder, Rename, Delete, Upload, List };

    void start(std::unique_ptr<Transfer> transfer);
    void configure(Transfer& t);
    void runBlocking();
    void perform();
    void drain();
    void finish(int curlCode);
    void flushDebug();
    void requireIdle() const;
    void resetMulti();
    Error failure(int curlCode) const;

    static int debugCallback(void* easy, int type, char* data, size_t size, void* self);
    static size_t writeCallback(char* data, size_t size, size_t count, void* self);
    static size_t readCallback(char* data, size_t size, size_t count, void* self);

    QString m_host;
    int m_port = 0;
    QString m_user;
    QString m_password;
    FtpFirewallSettings m_firewall;
    QString m_firewallPassword;
    bool m_activeMode = false;
    bool m_blocking = true;
    bool m_trace = false;
    bool m_createFolders = false;

    bool m_connected = false;
    QString m_lastReply;
    int m_queryResult = 0;
    QString m_currentFolder;
    QByteArray m_fileData;

    std::chrono::milliseconds m_connectTimeout{20000};
    std::chrono::milliseconds m_responseTimeout{30000};
    std::chrono::seconds m_lowSpeedTime{60};

    void* m_multi = nullptr;
    void* m_easy = nullptr;
    std::unique_ptr<Transfer> m_transfer;
    QTimer* m_timer = nullptr;
    QStringList m_pendingDebug;
    char m_errorBuffer[256] = {};
};

}  // namespace platform::ftp
