#pragma once
// Where a run's files go: into a folder of this machine or up to an FTP server. The run has
// confined every path to the server location before it hands the path over.
#include <QByteArray>
#include <QString>
#include <functional>

namespace lvengine {

class EngineOutput {
public:
    enum class Outcome { Written, Failed, Cancelled };
    struct Result {
        Outcome outcome = Outcome::Written;
        QString error;  // Failed: the message, naming the file
    };

    EngineOutput() = default;
    virtual ~EngineOutput() = default;
    EngineOutput(const EngineOutput&) = delete;
    EngineOutput& operator=(const EngineOutput&) = delete;

    // Writes the bytes as the file at path (folders made as needed), so that a failed or
    // cancelled write leaves an older file of that name as it was.
    virtual Result write(const QString& path, const QByteArray& bytes) = 0;
    // Deletes the file at path (a link of that name itself, never what it points to).
    virtual Result remove(const QString& path) = 0;
    // The user stopped the run: a write in progress ends and returns Cancelled.
    virtual void cancel() {}
    // Receives each protocol line of an output that speaks to a server ("PASS ****" for the
    // password command); empty for none. Each run sets its own.
    using Trace = std::function<void(const QString& line)>;
    virtual void setTrace(Trace) {}
};

}  // namespace lvengine
