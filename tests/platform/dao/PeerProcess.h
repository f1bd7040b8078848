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
    // How many rows of table meet where ("ok N"), counted in a table of the peer's own
    // connection so the file's rows stay untouched.
    QString rows(const QString& table, const QString& where);
    // Starts a command without waiting; answer() reads its line.
    void send(const QString& line);
    QString answer();
    // The process dies at once, in whatever it was doing.
    void kill();
    // Ends the process as a user ends it; its exit code, -1 when it crashed or did not end,
    // with what it wrote to its error output.
    int quit(QString* errors = nullptr);

private:
    QProcess m_process;
};

}  // namespace lvtest
