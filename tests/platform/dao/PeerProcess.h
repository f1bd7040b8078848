#pragma once
// The test's handle on the other process (lv_dao_peer) working on the same file.
#include <QProcess>
#include <QString>

namespace lvtest {

class PeerProcess {
public:
    // asProgram: the peer opens the file as the program does (side lock and all), else as a
    // plain SQLite connection.
    explicit PeerProcess(const QString& databasePath, bool asProgram = false);
    ~PeerProcess();

    // Runs one statement in the other process; returns its answer line ("ok 1", "error 5 ...").
    QString sql(const QString& statement);
    // Starts a command without waiting; answer() reads its line.
    void send(const QString& line);
    QString answer();
    // The process dies at once, in whatever it was doing.
    void kill();

private:
    QProcess m_process;
};

}  // namespace lvtest
