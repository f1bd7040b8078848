/*
 * Starts lv_dao_peer and talks to it in lines: a command goes to its standard input and one answer
 * line is read back. The constructor returns only after the peer's "ready", so the file is open by
 * then. Each answer must be read before the next command's, or the two get out of step.
 */
#include "PeerProcess.h"

#include <stdexcept>

#include <signal.h>

namespace lvtest {

PeerProcess::PeerProcess(const QString& databasePath, bool asProgram) {
    m_process.setProgram(QStringLiteral(LV_TEST_BIN_DIR "/lv_dao_peer"));
    m_process.setArguments(asProgram ? QStringList{QStringLiteral("--program"), databasePath} : QStringList{databasePath});
    m_process.start();
    if (!m_process.waitForStarted(10000)) throw std::runtime_error("lv_dao_peer did not start");
    if (!m_process.waitForReadyRead(10000) || m_process.readLine().trimmed() != "ready")
        throw std::runtime_error("lv_dao_peer did not open the database");
}

PeerProcess::~PeerProcess() {
    if (m_process.state() == QProcess::Running) {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000)) kill();
    }
}

void PeerProcess::send(const QString& line) {
    m_process.write((line + QLatin1Char('\n')).toUtf8());
    m_process.waitForBytesWritten(10000);
}

QString PeerProcess::answer() {
    // A read may bring only part of a line, so this waits until a whole one is there.
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(10000)) throw std::runtime_error("lv_dao_peer gave no answer");
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

QString PeerProcess::sql(const QString& statement) {
    send(QStringLiteral("sql ") + statement);
    return answer();
}

QString PeerProcess::rows(const QString& table, const QString& where) {
    sql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS probe(x); DELETE FROM probe"));
    // The INSERT's count of changed rows is the number of rows that match.
    return sql(QStringLiteral("INSERT INTO probe SELECT 1 FROM %1 WHERE %2").arg(table, where));
}

int PeerProcess::quit(QString* errors) {
    send(QStringLiteral("quit"));
    const bool ended = m_process.waitForFinished(10000);
    if (errors) *errors = QString::fromUtf8(m_process.readAllStandardError());
    if (!ended) kill();
    return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void PeerProcess::kill() {
    ::kill(pid_t(m_process.processId()), SIGKILL);
    // Collects the ended process, so state() no longer says Running and the destructor has nothing
    // to do.
    m_process.waitForFinished(5000);
}

}  // namespace lvtest
