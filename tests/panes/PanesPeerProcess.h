#pragma once
// The test's handle on lv_panes_peer: a second run of the program on the same project file,
// with a session of its own.
#include <QProcess>
#include <QString>
#include <stdexcept>

#include <signal.h>

namespace lvtest {

class PanesPeerProcess {
public:
    PanesPeerProcess(const QString& projectFile, const QString& session, const QString& user) {
        m_process.setProgram(QStringLiteral(LV_TEST_BIN_DIR "/lv_panes_peer"));
        m_process.setArguments({projectFile, session, user});
        m_process.start();
        if (!m_process.waitForStarted(10000)) throw std::runtime_error("lv_panes_peer did not start");
        if (answer() != QLatin1String("ready")) throw std::runtime_error("lv_panes_peer did not open the project");
    }
    ~PanesPeerProcess() {
        if (m_process.state() != QProcess::Running) return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000)) kill();
    }
    void send(const QString& line) {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten(10000);
    }
    QString answer() {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(20000)) throw std::runtime_error("lv_panes_peer gave no answer");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Runs one command; its answer line.
    QString run(const QString& line) {
        send(line);
        return answer();
    }
    // The process dies at once, as with kill -9.
    void kill() {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

}  // namespace lvtest
