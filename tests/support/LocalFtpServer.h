#pragma once
// An FTP server on 127.0.0.1 for one test, on a port the system chooses: a real one serving
// a temporary folder (user "lvuser", password "s3cret-pw", and anonymous), the same receiving
// uploads slowly ("slow"), or a broken one that greets with 421 and hangs up ("drop") or
// never answers ("silent").
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace lvtest {

class LocalFtpServer {
public:
    static constexpr const char* kUser = "lvuser";
    static constexpr const char* kPassword = "s3cret-pw";

    explicit LocalFtpServer(const QString& mode = QStringLiteral("ftp")) {
        QStringList args{QStringLiteral(LV_SOURCE_DIR "/tests/support/ftpserver.py"), mode};
        if (mode == QLatin1String("ftp") || mode == QLatin1String("slow")) args << m_root.path() << kUser << kPassword;
        m_process.start(QStringLiteral("/usr/bin/python3"), args);  // Debian's, with python3-pyftpdlib
        if (!m_process.waitForStarted(10000)) throw std::runtime_error("python3 did not start");
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                throw std::runtime_error("the FTP server did not start: " +
                                         m_process.readAllStandardError().toStdString());
        }
        m_port = m_process.readLine().trimmed().toInt();
        m_pid = m_process.processId();
    }
    ~LocalFtpServer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    int port() const { return m_port; }
    // Ends the server at once; safe from any thread (a client's callback, say).
    void kill() const { ::kill(static_cast<pid_t>(m_pid), SIGKILL); }
    QString root() const { return m_root.path(); }

    // Writes a file under the served folder (folders made as needed).
    void put(const QString& relative, const QByteArray& content) const {
        const QString path = m_root.path() + '/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the served file");
        f.write(content);
    }
    QByteArray read(const QString& relative) const {
        QFile f(m_root.path() + '/' + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
    qint64 m_pid = 0;
};

// A local port nobody listens on: bound once by the system, then released.
inline int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace lvtest
