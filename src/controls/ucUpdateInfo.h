#pragma once
// The update notice control: fetches "VersionInfo.txt" and "News.txt" from the update
// server over FTP, fills its result fields from them and tells the host by events.
#include <QDate>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;

namespace automation {
class PropertyBag;
}
namespace platform::ftp {
class FtpClient;
}

class ucUpdateInfo : public QWidget {
    Q_OBJECT
public:
    explicit ucUpdateInfo(QWidget* parent = nullptr);
    ~ucUpdateInfo() override;

    // Results, set by a fetch (each keeps its value until the next fetch sets it).
    bool InfoAvailable = false;
    QString InfoLastVersion;
    bool InfoUpdate = false;
    QString InfoURL;
    QString InfoSize;
    QString InfoReleaseNotes;
    bool NewsAvailable = false;
    QString NewsId;
    QString NewsTitle;
    QString NewsBody;
    QString NewsURL;
    QDate NewsDate;
    QDate NewsExpirationDate;

    // Settings, used by the next connection.
    std::int32_t Port = 0;
    QString InfoUsername;
    QString UploadData1;
    QString UploadData2;
    QString UploadData3;
    QString FTPFirewallHost;
    std::int32_t FTPFirewallPort = 0;
    std::int32_t FTPFirewallType = 0;
    QString FTPFirewallUsername;
    QString FTPFirewallPassword;
    QString Server;
    QString FilePrefix;

    // True when the connection was started or was open already; false when connecting
    // failed (no event follows then). 61300 when no server is set.
    bool GetInfo(bool bBlocking);
    bool FTPInit();
    bool FTPConnect();
    bool FTPDisconnect();
    void FTPCheckConnection();
    void FTPGetFile(const QString& sPostFix);

    // The FTP password made of the three upload texts.
    QString FTPPassword() const;
    // The update server used when stored data names none: the machine-wide setting
    // "UpdateServer", else the product's server.
    static QString DefaultServer();

    void InitProperties();
    void ReadProperties(const automation::PropertyBag& bag);
    void WriteProperties(automation::PropertyBag& bag) const;

    // Lowers the FTP time-outs (tests).
    void setTimeoutsForTests(int connectMs, int responseMs);

signals:
    void InfoReady();
    void Error(QString sError);
    void NoInfo();

private:
    void objFTP_Completed(int code, bool failed, const QString& text);
    void fetchNext(const QString& sPostFix);
    void readVersionFile(const QString& text);
    void readNewsFile(const QString& text);

    QLabel* m_label;
    std::shared_ptr<platform::ftp::FtpClient> objFTP;
    bool m_blocking = false;
    bool m_setUp = false;
    int m_fetchStep = 0;
    int m_connectTimeoutMs = 20000;
    int m_responseTimeoutMs = 30000;
};
