/*
 * Opens an FTP connection on demand, retries a connect that times out or loses its connection, and
 * can lend the client to a worker thread that tests files in advance. The client has one user at a
 * time: operations that need it first end the look-ahead, which joins the thread. FTPFileExists is
 * the exception, taking the worker's answers in list order and falling back to its own query when
 * the order breaks. Worker failures and protocol lines are stored and delivered on the caller's
 * side when their file is asked for.
 */
#include "publishing/TargetFtp.h"

#include "platform/engine/ProjectProfile.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/system/AnsiText.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumFileName.h"
#include "store/classApplicationSettings.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace publishing {

using platform::Error;
using platform::ftp::FtpClient;
namespace ftperr = platform::ftp::ftperr;

namespace {
const QString kSource = QStringLiteral("frmMain");
const QString kCrLf = QStringLiteral("\r\n");

// A port the client can reach: 1 to 65535, 0 standing for 21.
bool validPort(long long port) { return port >= 0 && port <= 65535; }
}  // namespace

FtpSettings FtpSettings::of(const lvengine::ProjectProfile& p) {
    FtpSettings s;
    s.sUsername = p.FTPUsername();
    s.sPassword = p.FTPPassword();
    s.lPort = p.FTPPort();
    s.sServer = p.FTPServer();
    s.lFirewallType = p.FTPFirewallType();
    s.sFirewallHost = p.FTPFirewallHost();
    s.lFirewallPort = p.FTPFirewallPort();
    s.sFirewallPassword = p.FTPFirewallPassword();
    s.sFirewallUsername = p.FTPFirewallUsername();
    s.bPassiveConnection = p.PassiveConnection();
    return s;
}

// The tests ahead of FTPFileExists. While the thread runs, it alone uses the client; the
// protocol lines of each test wait until its answer is taken.
struct TargetFtp::LookAhead {
    QStringList files;
    std::mutex mutex;
    std::condition_variable answered;
    // Under the mutex: the answers for files[0 .. answers.size()), the failure of the test
    // after them, the protocol lines of each test begun.
    std::vector<bool> answers;
    // Belongs to the file at index answers.size(), as a failed test adds no answer. With two
    // answers in, it is the failure of files[2].
    std::exception_ptr failure;
    std::vector<QStringList> lines;
    bool finished = false;
    bool stopping = false;
    // The GUI thread's: the next file FTPFileExists takes.
    qsizetype next = 0;
    QMetaObject::Connection trace;
    std::thread thread;

    // What FTPFileExists does for each file on an open connection; a closed one is left to it.
    void run(FtpClient& c) {
        for (const QString& file : std::as_const(files)) {
            {
                const std::lock_guard lock(mutex);
                // The flag is read between files only, so stopping waits for a query already under
                // way.
                if (stopping) break;
                // The entry is opened before the query so that the trace handler has a place for
                // the lines of this file. It also guarantees that lines has an entry for each
                // answer or failure.
                lines.emplace_back();
            }
            if (c.ConnectionState() == 0) break;
            try {
                // The query runs without the mutex; otherwise the trace handler, which locks it on
                // this same thread, would deadlock.
                c.FileQuery(file);
                const bool found = c.QueryResult() == 0;
                const std::lock_guard lock(mutex);
                answers.push_back(found);
            } catch (...) {
                const std::lock_guard lock(mutex);
                failure = std::current_exception();
                break;
            }
            answered.notify_all();
        }
        {
            const std::lock_guard lock(mutex);
            // Set on every way out of the loop, so that a caller waiting for a file that was never
            // tested wakes up. The notification below also announces a failure, whose break skips
            // the one in the loop.
            finished = true;
        }
        answered.notify_all();
    }
};

TargetFtp::TargetFtp(QObject* parent) : QObject(parent) {}

// The thread must be joined before the members go: destroying a joinable std::thread ends the
// program, and the worker uses m_client. Protocol lines not yet delivered are dropped here, unlike
// in EndLookAhead.
TargetFtp::~TargetFtp() { stopLookAhead(); }

FtpClient& TargetFtp::client() const {
    if (!m_client) throw Error(platform::err::ObjectNotSet, kSource + ".FTPConnect", QStringLiteral("The FTP client is not set up."));
    return *m_client;
}

int TargetFtp::ConnectionState() {
    // The worker may be using the client, so even this question ends the look-ahead.
    EndLookAhead();
    return m_client ? m_client->ConnectionState() : 0;
}

void TargetFtp::forwardTrace() { connect(m_client.get(), &FtpClient::Debug, this, &TargetFtp::Debug); }

void TargetFtp::FTPFileExistsAhead(const QStringList& sFiles) {
    EndLookAhead();
    if (sFiles.isEmpty() || !m_client || m_client->ConnectionState() == 0) return;
    m_ahead = std::make_unique<LookAhead>();
    LookAhead* ahead = m_ahead.get();
    ahead->files = sFiles;
    // The client's lines are kept with the test they belong to, on its thread.
    disconnect(m_client.get(), &FtpClient::Debug, this, &TargetFtp::Debug);
    // The direct connection runs the handler on the thread that emits the line. A queued one would
    // deliver it later on this object's thread, when lines.back() may already belong to another
    // file.
    ahead->trace = connect(
        m_client.get(), &FtpClient::Debug, this,
        [ahead](const QString& line) {
            const std::lock_guard lock(ahead->mutex);
            if (!ahead->lines.empty()) ahead->lines.back() << line;
        },
        Qt::DirectConnection);
    try {
        // The worker holds plain pointers to the client and the LookAhead. Both outlive it because
        // FTPInit and the destructor join the thread before either object is released.
        ahead->thread = std::thread([ahead, client = m_client.get()] { ahead->run(*client); });
    } catch (const std::system_error&) {
        EndLookAhead();  // no thread to be had: FTPFileExists asks for each file itself
    }
}

std::unique_ptr<TargetFtp::LookAhead> TargetFtp::stopLookAhead() {
    // Moving the pointer out first makes a repeated call a no-op. After the join the returned
    // object has no second user, so its fields can be read without the mutex.
    std::unique_ptr<LookAhead> ahead = std::move(m_ahead);
    if (!ahead) return ahead;
    {
        const std::lock_guard lock(ahead->mutex);
        ahead->stopping = true;
    }
    if (ahead->thread.joinable()) ahead->thread.join();
    // Disconnected only after the join, so the last test's lines are still collected.
    disconnect(ahead->trace);
    return ahead;
}

void TargetFtp::EndLookAhead() {
    const std::unique_ptr<LookAhead> ahead = stopLookAhead();
    if (!ahead) return;
    forwardTrace();
    // Tests made ahead and then not asked for were still sent: their lines come last.
    for (auto i = ahead->next; i < static_cast<qsizetype>(ahead->lines.size()); ++i)
        for (const QString& line : std::as_const(ahead->lines[i])) emit Debug(line);
}

bool TargetFtp::FTPAnswerWaits(const QString& sFile) {
    if (!m_ahead) return false;
    LookAhead& ahead = *m_ahead;
    // Needs no lock: files is fixed before the thread starts, and next is not touched by the
    // worker.
    if (ahead.next >= ahead.files.size() || ahead.files.at(ahead.next) != sFile) return false;
    const std::lock_guard lock(ahead.mutex);
    // The opposite of the condition takeAhead waits for; true means that takeAhead would block
    // now.
    return static_cast<qsizetype>(ahead.answers.size()) <= ahead.next && !ahead.failure && !ahead.finished;
}

// Only looks: next does not move, so FTPFileExists still delivers the same answer and its protocol
// lines later. The index counts from the start of the list, not from next.
std::optional<bool> TargetFtp::FTPAnswerAhead(qsizetype index) {
    if (!m_ahead) return std::nullopt;
    const std::lock_guard lock(m_ahead->mutex);
    if (index < 0 || index >= static_cast<qsizetype>(m_ahead->answers.size())) return std::nullopt;
    return m_ahead->answers[static_cast<size_t>(index)];
}

std::optional<bool> TargetFtp::takeAhead(const QString& sFile) {
    LookAhead& ahead = *m_ahead;
    if (ahead.next >= ahead.files.size() || ahead.files.at(ahead.next) != sFile) return std::nullopt;
    const auto i = ahead.next;
    std::unique_lock lock(ahead.mutex);
    ahead.answered.wait(lock, [&] { return static_cast<qsizetype>(ahead.answers.size()) > i || ahead.failure || ahead.finished; });
    // An answer takes precedence over a failure further on. If files[2] failed while files[1] is
    // being taken, the answer for files[1] is returned and the failure waits for its turn.
    const bool answered = static_cast<qsizetype>(ahead.answers.size()) > i;
    // A file the thread left (the connection had closed) is asked for here.
    if (!answered && !ahead.failure) return std::nullopt;
    // Lines, answer and failure are copied so that nothing below needs the LookAhead. A slot on
    // Debug may call back into this object and end it.
    const QStringList lines = ahead.lines.at(static_cast<size_t>(i));
    const std::optional<bool> answer = answered ? std::optional<bool>(ahead.answers[static_cast<size_t>(i)]) : std::nullopt;
    const std::exception_ptr failure = answered ? nullptr : ahead.failure;
    // Advanced before the lines go out, so that EndLookAhead does not emit them a second time.
    ++ahead.next;
    // Released before emitting, as a slot that asks about the look-ahead would lock the same mutex
    // again.
    lock.unlock();
    for (const QString& line : lines) emit Debug(line);
    if (failure) std::rethrow_exception(failure);
    return answer;
}

void TargetFtp::setTimeoutsForTests(std::chrono::milliseconds connect, std::chrono::milliseconds response) {
    m_connectTimeout = connect;
    m_responseTimeout = response;
}

bool TargetFtp::FTPInit() {
    EndLookAhead();
    // Stays false until every step has succeeded, so a failed set-up is repeated by the next
    // FTPConnect.
    m_initialized = false;
    try {
        m_client.reset();
        m_client = std::make_unique<FtpClient>();
        forwardTrace();
        // The client's set-up values of the control it stands for have no meaning here.
        m_client->setProtocolTrace(traceSetting ? traceSetting() : objApplicationSettings->bShowFTPMessages);
        // setTimeoutsForTests sets both values together, so testing the first covers the second.
        if (m_connectTimeout) m_client->setTimeouts(*m_connectTimeout, *m_responseTimeout, std::chrono::seconds(60));
        if (onNewClient) onNewClient(*m_client);
    } catch (const Error& e) {
        throw Error(kErrSetup, kSource + ".FTPInit", e.description() + kCrLf + (m_client ? m_client->LastReply() : QString()));
    } catch (const std::exception& e) {
        throw Error(kErrSetup, kSource + ".FTPInit", QString::fromUtf8(e.what()) + kCrLf);
    }
    m_initialized = true;
    return true;
}

bool TargetFtp::FTPConnect(const FtpSettings& s) {
    EndLookAhead();
    const QString source = kSource + ".FTPConnect";
    // A profile's 32-bit port cut to 16 bits would reach another port: refused.
    if (!validPort(s.lPort))
        throw Error(kErrConnect, source,
                    QStringLiteral("The FTP port %1 lies outside 1 to 65535.").arg(s.lPort) + kCrLf);
    int restarts = 0;
    // Declared outside both loops: one retry after a time-out is allowed per call, even across
    // restarts. Lost connections are counted separately, giving at most six rounds with
    // kMaxRestarts at 5.
    bool retried = false;
    for (;;) {
        try {
            if (!m_initialized) FTPInit();
            FtpClient& c = client();
            // An open connection is kept as it is; the settings in s are not compared with it and
            // apply only after a disconnect.
            if (c.ConnectionState() == 1) return true;
            c.setHost(s.sServer);
            c.setPort(static_cast<int>(s.lPort));
            c.setUser(s.sUsername);
            c.setPassword(s.sPassword);
            c.setFirewallType(static_cast<int>(s.lFirewallType));
            // The firewall port is checked only when a firewall is in use, so a leftover value in
            // an unused field does not block the connection.
            if (c.FirewallType() != 0) {
                if (!validPort(s.lFirewallPort))
                    throw Error(kErrConnect, source,
                                QStringLiteral("The firewall port %1 lies outside 1 to 65535.").arg(s.lFirewallPort) + kCrLf);
                c.setFirewallHost(s.sFirewallHost);
                c.setFirewallUser(s.sFirewallUsername);
                c.setFirewallPassword(s.sFirewallPassword);
                c.setFirewallPort(static_cast<int>(s.lFirewallPort));
            }
            c.setActiveMode(!s.bPassiveConnection);
            for (;;) {
                try {
                    c.Connect();
                    break;
                } catch (const Error& e) {
                    // A time-out is tried once more in one call.
                    if (e.number() != ftperr::TimedOut || retried) throw;
                    retried = true;
                }
            }
            if (c.ConnectionState() == 1) return true;
            throw Error(kErrConnect, source, kCrLf + c.LastReply());
        } catch (const Error& e) {
            // The errors thrown inside this try already carry their final number and text, so they
            // pass through without being wrapped again.
            if (e.number() == kErrConnect || e.number() == kErrSetup) throw;
            if (e.number() == ftperr::ConnectionLost && restarts < kMaxRestarts) {
                ++restarts;
                // Clearing the flag makes the next round replace the client through FTPInit
                // instead of reusing the one that lost its connection.
                m_initialized = false;
                continue;
            }
            if (m_initialized) throw Error(kErrConnect, source, e.description() + kCrLf + (m_client ? m_client->LastReply() : QString()));
            throw;
        }
    }
}

bool TargetFtp::Disconnect() {
    EndLookAhead();
    if (!m_client) return true;
    try {
        if (m_client->ConnectionState() != 0) m_client->Disconnect();
        // The client object stays, with its host and login, so FTPCheckConnection can still read
        // them. The cleared flag makes the next FTPConnect build a new one.
        m_initialized = false;
    } catch (const Error& e) {
        throw Error(kErrDisconnect, kSource + ".FTPDisconnect", e.description() + kCrLf + m_client->LastReply());
    }
    return true;
}

void TargetFtp::FTPDisconnect() { Disconnect(); }

void TargetFtp::FTPCheckConnection() {
    if (ConnectionState() != 0) return;
    // The settings are copied out before reconnecting because FTPConnect may destroy this client,
    // leaving the reference dangling.
    const FtpClient& c = client();
    FtpSettings s;
    s.sUsername = c.User();
    s.sPassword = c.Password();
    s.lPort = c.Port();
    s.sServer = c.Host();
    s.lFirewallType = c.FirewallType();
    s.sFirewallHost = c.FirewallHost();
    s.lFirewallPort = c.FirewallPort();
    s.sFirewallPassword = c.FirewallPassword();
    s.sFirewallUsername = c.FirewallUser();
    s.bPassiveConnection = !c.ActiveMode();
    FTPConnect(s);
}

QString TargetFtp::FTPGetFile(const QString& sTarget) {
    FTPCheckConnection();
    client().GetFileData(vellumkit::VellumFileName(sTarget).FTPPath());
    return platform::AnsiText::Decode(client().FileData());
}

bool TargetFtp::FTPFileExists(const QString& sFile) {
    if (m_ahead) {
        std::optional<bool> answer;
        try {
            answer = takeAhead(sFile);
        } catch (...) {
            // After a failure the remaining files are no longer answered from the look-ahead;
            // later calls query the server themselves.
            EndLookAhead();
            throw;
        }
        // Without an answer the file was not the next in the list or the worker had stopped before
        // it, so the look-ahead ends and the query below runs.
        if (answer) return *answer;
        EndLookAhead();
    }
    FTPCheckConnection();
    client().FileQuery(sFile);
    // The same test as the worker's, so both routes give the same result for a file.
    return client().QueryResult() == 0;
}

std::optional<qint64> TargetFtp::FTPFileSize(const QString& sTarget) {
    FTPCheckConnection();
    const qint64 size = client().FileSize(vellumkit::VellumFileName(sTarget).FTPPath());
    if (size < 0) return std::nullopt;
    return size;
}

}  // namespace publishing
