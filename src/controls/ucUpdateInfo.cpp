/*
 * Runs a two-file FTP fetch as a chain of completions and keeps the results in public fields.
 * GetInfo only opens the connection; the client's Completed signal then drives objFTP_Completed,
 * which asks for the version file, then the news file, and closes the connection. m_fetchStep says
 * which download a completion belongs to: 1 for the version file, 2 for the news, 3 when both are
 * done. The settings are handed to the client in FTPConnect, so changes made while a connection is
 * open wait for the next one.
 */
#include "controls/ucUpdateInfo.h"

#include "controls/UpdateInfoText.h"
#include "platform/automation/PropertyBag.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/protect/DataProtection.h"
#include "platform/settings/MachineConfig.h"
#include "platform/system/AnsiText.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kSize = 480;  // twips, both ways
constexpr int kErrNoServer = 61300;
constexpr int kErrInit = 63143;
constexpr int kErrConnect = 63144;
constexpr int kErrDisconnect = 63145;
const QString kSource = QStringLiteral("ucUpdateInfo");
const QString kDefaultPrefix = QStringLiteral("\\updateinfo\\lumivarde");
const QString kUploadPlaceholder = QStringLiteral("lumivarde");
const QString kPasswordPurpose = QStringLiteral("ucUpdateInfo.FTPFirewallPassword");
}  // namespace

ucUpdateInfo::ucUpdateInfo(QWidget* parent) : QWidget(parent), m_label(new QLabel(QStringLiteral("i"), this)) {
    setObjectName(QStringLiteral("ucUpdateInfo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFrameShape(QFrame::Box);
    QFont font(QStringLiteral("Times New Roman"), 18);
    font.setBold(true);
    m_label->setFont(font);
    m_label->setAutoFillBackground(true);
    QPalette p = m_label->palette();
    p.setColor(QPalette::Window, platform::ui::oleToQColor(0x80000005u, palette()));
    p.setColor(QPalette::WindowText, platform::ui::oleToQColor(0x00C00000u, palette()));
    m_label->setPalette(p);
    const int px = platform::ui::Twips::toPxX(kSize, this);
    const int py = platform::ui::Twips::toPxY(kSize, this);
    setFixedSize(px, py);  // every resize keeps 480 x 480 twips
    InitProperties();
}

// FTPDisconnect throws when the client fails to close, and an exception must not leave a
// destructor, hence the tryStep.
ucUpdateInfo::~ucUpdateInfo() { platform::tryStep([&] { FTPDisconnect(); }); }

QString ucUpdateInfo::DefaultServer() {
    QString server;
    // A value that exists but is empty counts as no setting and falls through to the built-in
    // server.
    if (platform::settings::MachineConfig::QueryValue(QStringLiteral("SOFTWARE\\Lumivarde\\Lumivarde\\4.0"),
                                                      QStringLiteral("UpdateServer"), server) &&
        !server.isEmpty())
        return server;
    return QStringLiteral("ftp.lumivarde.com");
}

QString ucUpdateInfo::FTPPassword() const { return UploadData1 + "@" + UploadData2 + "." + UploadData3; }

void ucUpdateInfo::setTimeoutsForTests(int connectMs, int responseMs) {
    m_connectTimeoutMs = connectMs;
    m_responseTimeoutMs = responseMs;
}

// --- properties ---------------------------------------------------------------------------

void ucUpdateInfo::InitProperties() {
    FTPFirewallHost.clear();
    FTPFirewallPort = 0;
    FTPFirewallType = 0;
    FTPFirewallUsername.clear();
    FTPFirewallPassword.clear();
    // These starting values differ from the fallbacks in ReadProperties: a new control has the
    // local machine and port 0, while a bag without these entries gives DefaultServer() and port
    // 21.
    Server = QStringLiteral("127.0.0.1");
    FilePrefix = kDefaultPrefix;
    UploadData1 = QStringLiteral("Username");
    UploadData2 = QStringLiteral("NumSessions");
    UploadData3 = kUploadPlaceholder;
    InfoUsername = QStringLiteral("anonymous");
    Port = 0;
}

void ucUpdateInfo::ReadProperties(const automation::PropertyBag& bag) {
    // This key has no "FTP" in front, unlike the other firewall keys. WriteProperties uses the
    // same spelling, and both must stay alike or stored hosts are lost.
    FTPFirewallHost = bag.readString(QStringLiteral("FirewallHost"), QString());
    FTPFirewallPort = bag.readInt32(QStringLiteral("FTPFirewallPort"), 0);
    FTPFirewallType = bag.readInt32(QStringLiteral("FTPFirewallType"), 0);
    FTPFirewallUsername = bag.readString(QStringLiteral("FTPFirewallUsername"), QString());
    const QString stored = bag.readString(QStringLiteral("FTPFirewallPassword"), QString());
    // A protected value that cannot be unprotected becomes an empty password instead of failing
    // the load. The purpose text must be the one WriteProperties protects with.
    if (platform::protect::DataProtection::IsProtected(stored))
        FTPFirewallPassword = platform::protect::DataProtection::Unprotect(stored, kPasswordPurpose).value_or(QString());
    else
        FTPFirewallPassword = stored;  // an older plain value
    Server = bag.readString(QStringLiteral("Server"), DefaultServer());
    FilePrefix = bag.readString(QStringLiteral("FilePrefix"), kDefaultPrefix);
    UploadData1 = bag.readString(QStringLiteral("UploadData1"), QStringLiteral("Username"));
    UploadData2 = bag.readString(QStringLiteral("UploadData2"), QStringLiteral("NumSessions"));
    UploadData3 = bag.readString(QStringLiteral("UploadData3"), kUploadPlaceholder);
    InfoUsername = bag.readString(QStringLiteral("InfoUsername"), QStringLiteral("anonymous"));
    Port = bag.readInt32(QStringLiteral("Port"), 21);
}

void ucUpdateInfo::WriteProperties(automation::PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("FirewallHost"), FTPFirewallHost);
    bag.WriteProperty(QStringLiteral("FTPFirewallPort"), FTPFirewallPort);
    bag.WriteProperty(QStringLiteral("FTPFirewallType"), FTPFirewallType);
    bag.WriteProperty(QStringLiteral("FTPFirewallUsername"), FTPFirewallUsername);
    // An empty password is stored as empty text, not as a protected value, and ReadProperties
    // takes it back through its plain branch.
    bag.WriteProperty(QStringLiteral("FTPFirewallPassword"),
                      FTPFirewallPassword.isEmpty()
                          ? QString()
                          : platform::protect::DataProtection::Protect(FTPFirewallPassword, kPasswordPurpose));
    bag.WriteProperty(QStringLiteral("Server"), Server);
    bag.WriteProperty(QStringLiteral("FilePrefix"), FilePrefix);
    bag.WriteProperty(QStringLiteral("UploadData1"), UploadData1);
    bag.WriteProperty(QStringLiteral("UploadData2"), UploadData2);
    bag.WriteProperty(QStringLiteral("UploadData3"), UploadData3);
    bag.WriteProperty(QStringLiteral("InfoUsername"), InfoUsername);
    bag.WriteProperty(QStringLiteral("Port"), Port);
}

// --- the connection -----------------------------------------------------------------------

bool ucUpdateInfo::GetInfo(bool bBlocking) {
    // Kept in a member because FTPInit passes it to the client, and fetchNext later needs it to
    // decide whether to report a failure.
    m_blocking = bBlocking;
    // Thrown outside the try, so a missing server reaches the caller as an error, while a failed
    // connection comes back as false.
    if (Server.isEmpty()) throw platform::Error(kErrNoServer, kSource + ".GetInfo", QStringLiteral("No server is provided"));
    try {
        return FTPConnect();
    } catch (const platform::Error&) {
        return false;
    }
}

// Creates the client once and keeps it across connections, so the signal is connected a single
// time. The time-outs and the blocking mode are set again on each call.
bool ucUpdateInfo::FTPInit() {
    try {
        if (!objFTP) {
            objFTP = std::make_shared<platform::ftp::FtpClient>();
            // With a direct connection the handler runs inside the client's emit, so in blocking
            // mode the following downloads run nested within one another.
            QObject::connect(objFTP.get(), &platform::ftp::FtpClient::Completed, this,
                             [this](int code, bool failed, const QString& text) { objFTP_Completed(code, failed, text); },
                             Qt::DirectConnection);
        }
        objFTP->setTimeouts(std::chrono::milliseconds(m_connectTimeoutMs), std::chrono::milliseconds(m_responseTimeoutMs),
                            std::chrono::seconds(60));
        objFTP->setBlocking(m_blocking);
        m_setUp = true;
        return true;
    } catch (const platform::Error& e) {
        m_setUp = false;
        // The client is still null here if creating it is what failed, so its last reply is read
        // only when it exists.
        throw platform::Error(kErrInit, kSource + ".FTPInit",
                              e.description() + "\r\n" + (objFTP ? objFTP->LastReply() : QString()));
    }
}

bool ucUpdateInfo::FTPConnect() {
    // Called outside the try so that its error keeps number 63143 and is not wrapped again as
    // 63144.
    if (!m_setUp) FTPInit();
    try {
        // An open connection is left as it is: no settings are passed and Connect is not called.
        if (objFTP->ConnectionState() == 1) return true;
        objFTP->setPort(static_cast<std::uint16_t>(Port));
        objFTP->setHost(Server);
        objFTP->setUser(InfoUsername);
        objFTP->setPassword(FTPPassword());
        objFTP->setFirewallType(FTPFirewallType);
        // Type 0 means no firewall, and the other firewall settings are then not passed. The type
        // is read back from the client, so the value it holds decides.
        if (objFTP->FirewallType() != 0) {
            objFTP->setFirewallHost(FTPFirewallHost);
            objFTP->setFirewallUser(FTPFirewallUsername);
            objFTP->setFirewallPassword(FTPFirewallPassword);
            objFTP->setFirewallPort(static_cast<std::uint16_t>(FTPFirewallPort));
        }
        objFTP->Connect();
        return true;
    } catch (const platform::Error& e) {
        throw platform::Error(kErrConnect, kSource + ".FTPConnect", e.description() + "\r\n" + objFTP->LastReply());
    }
}

bool ucUpdateInfo::FTPDisconnect() {
    // Without a client there is nothing to close, which counts as success. The destructor relies
    // on this when no fetch was ever started.
    if (!objFTP) return true;
    try {
        if (objFTP->ConnectionState() != 0) objFTP->Disconnect();
        // Clearing this makes the next FTPConnect run FTPInit again, which is how a changed
        // blocking mode or time-out reaches the kept client.
        m_setUp = false;
        return true;
    } catch (const platform::Error& e) {
        throw platform::Error(kErrDisconnect, kSource + ".FTPDisconnect",
                              e.description() + "\r\n" + objFTP->LastReply());
    }
}

void ucUpdateInfo::FTPCheckConnection() {
    if (!objFTP || objFTP->ConnectionState() == 0) FTPConnect();
}

void ucUpdateInfo::FTPGetFile(const QString& sPostFix) {
    try {
        FTPCheckConnection();
        // The two texts are joined without a separator: the prefix "\info\app" and "News.txt" ask
        // for "\info\appNews.txt", so a prefix naming a folder must end with its own separator.
        objFTP->GetFileData(FilePrefix + sPostFix);
    } catch (const platform::Error& e) {
        throw e.rethrownFrom(kSource + ".FTPGetFile");
    }
}

// --- the fetch ----------------------------------------------------------------------------

void ucUpdateInfo::fetchNext(const QString& sPostFix) {
    try {
        // In blocking mode the completion handler runs within this call, so after a failed version
        // file the news may already be fetched and InfoReady sent when the exception arrives here.
        FTPGetFile(sPostFix);
    } catch (const platform::Error& e) {
        // Blocking, the failure has already come as the download's completion.
        if (!m_blocking) emit Error(e.description());
    }
}

void ucUpdateInfo::readVersionFile(const QString& text) {
    using namespace UpdateInfoText;
    InfoLastVersion = Line(text, 1).trimmed();
    InfoUpdate = ReadFlag(Line(text, 2));
    InfoURL = Line(text, 3);
    InfoSize = Line(text, 4);
    // Everything after the fourth line break is the notes, with their own line breaks kept. A file
    // of fewer lines leaves the missing fields empty but still counts as available.
    InfoReleaseNotes = After(text, 4);
    InfoAvailable = true;
}

void ucUpdateInfo::readNewsFile(const QString& text) {
    using namespace UpdateInfoText;
    NewsId = Line(text, 1).trimmed();
    NewsURL = Line(text, 2);
    NewsTitle = Line(text, 3);
    // The present date is passed as the fallback, so an empty line keeps the date of an earlier
    // fetch.
    NewsDate = ReadDate(Line(text, 4), NewsDate);
    NewsExpirationDate = ReadDate(Line(text, 5), NewsExpirationDate);
    NewsBody = After(text, 5);
    NewsAvailable = true;
}

void ucUpdateInfo::objFTP_Completed(int code, bool failed, const QString& text) {
    namespace ftpop = platform::ftp::ftpop;
    auto disconnect = [&] { platform::tryStep([&] { FTPDisconnect(); }); };
    if (code == ftpop::Connect && !failed) {
        // The step must be set before the request, since the download can complete inside
        // fetchNext and its handler reads m_fetchStep at once.
        m_fetchStep = 1;
        fetchNext(QStringLiteral("VersionInfo.txt"));
    } else if (code == ftpop::Download && !failed) {
        const QString content = platform::AnsiText::Decode(objFTP->FileData());
        if (m_fetchStep == 1) {
            // An empty file ends the whole fetch: an empty version file means the news is not
            // asked for, and InfoReady is not sent.
            if (content.isEmpty()) {
                emit NoInfo();
                disconnect();
                return;
            }
            readVersionFile(content);
            m_fetchStep = 2;
            fetchNext(QStringLiteral("News.txt"));
        } else if (m_fetchStep == 2) {
            if (content.isEmpty()) {
                emit NoInfo();
                disconnect();
                return;
            }
            readNewsFile(content);
            m_fetchStep = 3;
            emit InfoReady();
            disconnect();
        } else {
            // A download that completes outside steps 1 and 2 belongs to no fetch; its content is
            // dropped and the connection closed.
            disconnect();
            m_fetchStep = 0;
        }
    } else if (code == ftpop::Download && failed) {
        if (m_fetchStep == 1) {
            // A failed version file does not stop the fetch, and the news is still tried. The
            // version fields keep their earlier values, so a host must look at InfoAvailable
            // before using them.
            InfoAvailable = false;
            m_fetchStep = 2;
            fetchNext(QStringLiteral("News.txt"));
        } else if (m_fetchStep == 2) {
            NewsAvailable = false;
            m_fetchStep = 3;
            disconnect();
            // InfoReady is sent even if both downloads failed; the two Available flags tell the
            // host what it got.
            emit InfoReady();
        }
    } else if (failed) {
        // Failures other than those of a download, such as a failed connect, end here with the
        // client's text.
        emit Error(text);
    }
}
