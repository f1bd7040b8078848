#pragma once
// A run's files uploaded to the FTP server of the profile, over one connection for the whole
// run (all the items of a list publication) that closes with this object. Each file goes up under a temporary name and is renamed
// over its target, so a failed or stopped upload leaves the target as it was. Operations run
// in the client's stepping mode inside a local event loop, so the interface (Pause, Stop)
// stays served. Paths are "ftp:" + the server's absolute path.
#include "platform/engine/EngineOutput.h"
#include "platform/ftp/FtpClient.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

class QEventLoop;

namespace lvengine {

class ProjectProfile;

class EngineFtpOutput : public EngineOutput {
public:
    // The profile's server, port, user, password, passive flag, firewall and directory setting.
    explicit EngineFtpOutput(const ProjectProfile& profile);
    ~EngineFtpOutput() override;

    // The FTP layer's refusal of the profile's firewall type, "" when it can realise it.
    QString refusal() const;

    Result write(const QString& path, const QByteArray& bytes) override;
    Result remove(const QString& path) override;
    void cancel() override;
    void setTrace(Trace trace) override;

private:
    enum class Step { Done, Failed, Cancelled };
    // Starts one operation of the client and serves the event loop until it completes or
    // the run is stopped (then the operation is aborted).
    Step run(const std::function<void()>& start);
    // Removes what an upload left under the temporary name, when the server can be asked.
    void discard(const QString& temporary, Step how);
    Result failed(const QString& path, const QString& reason) const;
    // Connects when no connection is open; Done when there is one.
    Step connected();
    QString scrubbed(QString text) const;

    platform::ftp::FtpClient m_client;
    Trace m_trace;
    bool m_onDemand = false;    // the server refuses missing folders: make them when refused
    QSet<QString> m_madeFolders;
    QStringList m_secrets;
    QString m_failure;          // why the server cannot be reached; later files are not tried
    QString m_lastError;
    std::optional<bool> m_completedFailed;
    QString m_completedText;
    bool m_cancelled = false;
    QEventLoop* m_loop = nullptr;
};

}  // namespace lvengine
