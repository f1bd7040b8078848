/*
 * Uploads and deletes files over one FTP connection, making a client that works by signals look
 * synchronous. The first write or remove logs in, and each command then goes through run(), which
 * waits in a local event loop until the client reports completion or cancel() ends the wait. A
 * file is sent under a temporary name and renamed once it is complete. A failed login is
 * remembered and answers all later calls, while a cancelled one may be tried again.
 */
#include "platform/engine/EngineFtpOutput.h"

#include "platform/engine/ProjectProfile.h"
#include "platform/ftp/FtpFirewall.h"
#include "platform/ui/Error.h"

#include <QEventLoop>

namespace lvengine {

using platform::ftp::FtpClient;

EngineFtpOutput::EngineFtpOutput(const ProjectProfile& profile) {
    m_client.setHost(profile.FTPServer());
    m_client.setPort(profile.FTPPort());
    m_client.setUser(profile.FTPUsername());
    m_client.setPassword(profile.FTPPassword());
    m_client.setFirewallType(profile.FTPFirewallType());
    m_client.setFirewallHost(profile.FTPFirewallHost());
    m_client.setFirewallPort(profile.FTPFirewallPort());
    m_client.setFirewallUser(profile.FTPFirewallUsername());
    m_client.setFirewallPassword(profile.FTPFirewallPassword());
    m_client.setActiveMode(!profile.PassiveConnection());
    // Commands must return before they finish, because run() does the waiting and cancel() can
    // only interrupt that wait.
    m_client.setBlocking(false);
    // Decides who makes folders: the client when a command meets a missing one, or else write()
    // before it uploads.
    m_onDemand = profile.FTPDirectoryError() != 0;
    m_client.setCreateMissingFolders(m_onDemand);
    // Empty passwords are left out, since replacing an empty text would put asterisks between all
    // characters.
    for (const QString& secret : {profile.FTPPassword(), profile.FTPFirewallPassword()})
        if (!secret.isEmpty()) m_secrets << secret;
    QObject::connect(&m_client, &FtpClient::Debug, &m_client, [this](const QString& line) {
        if (m_trace) m_trace(scrubbed(line));
    });
    // Completion may arrive while the command is still being started, when no loop exists yet; the
    // stored result then tells run() not to wait.
    QObject::connect(&m_client, &FtpClient::Completed, &m_client, [this](int, bool failed, const QString& text) {
        m_completedFailed = failed;
        m_completedText = text;
        if (m_loop) m_loop->quit();
    });
}

EngineFtpOutput::~EngineFtpOutput() {
    if (m_client.ConnectionState() == 0) return;
    try {
        m_client.Disconnect();
    } catch (const platform::Error&) {
        // The client closes its connection when it goes as well.
    }
}

void EngineFtpOutput::setTrace(Trace trace) {
    m_trace = std::move(trace);
    m_client.setProtocolTrace(static_cast<bool>(m_trace));
}

// Works from the settings alone, without connecting; an empty text means that the firewall type is
// supported.
QString EngineFtpOutput::refusal() const {
    const platform::ftp::FtpFirewallSettings firewall{m_client.FirewallType(), m_client.FirewallHost(), m_client.FirewallPort(),
                                                      m_client.FirewallUser()};
    if (platform::ftp::FtpFirewall::Plan(firewall, m_client.Host(), m_client.Port(), m_client.User()).supported) return {};
    return platform::ftp::FtpFirewall::NotSupportedText(m_client.FirewallType());
}

EngineOutput::Result EngineFtpOutput::write(const QString& path, const QByteArray& bytes) {
    const QString remote = path.mid(4);  // after "ftp:"
    // Some servers read a leading "~" as a user's home folder, which lies elsewhere.
    for (const QString& segment : remote.split(u'/', Qt::SkipEmptyParts))
        if (segment.startsWith(u'~'))
            return failed(path, QStringLiteral("a name beginning with \"~\" can stand for another folder on the server."));
    if (connected() == Step::Cancelled) return {Outcome::Cancelled, {}};
    if (!m_failure.isEmpty()) return failed(path, m_failure);
    const QString folder = remote.left(remote.lastIndexOf(u'/'));
    if (!m_onDemand && !folder.isEmpty() && !m_madeFolders.contains(folder)) {
        // The server cannot tell a missing folder: each one is made before its first file.
        const Step step = run([&] { m_client.MakeFolder(folder, true); });
        if (step == Step::Cancelled) return {Outcome::Cancelled, {}};
        if (step == Step::Failed) return failed(path, m_lastError);
        // Parent folders are remembered as well: "/site/img" enters "/site/img" and then "/site",
        // so a later file directly in "/site" causes no further command.
        for (qsizetype end = folder.size(); end > 0; end = folder.lastIndexOf(u'/', end - 1)) m_madeFolders.insert(folder.left(end));
    }
    // Until the rename, a broken upload leaves the file under its real name untouched.
    const QString temporary = remote + QStringLiteral(".lvtmp");
    Step step = run([&] { m_client.PutData(bytes, temporary); });
    if (step == Step::Done) step = run([&] { m_client.RenameFile(temporary, remote); });
    if (step == Step::Done) return {};
    // Copied first, because the clean-up runs another command that can overwrite m_lastError.
    const QString reason = m_lastError;
    discard(temporary, step);
    if (step == Step::Cancelled) return {Outcome::Cancelled, {}};
    return failed(path, reason);
}

EngineFtpOutput::Step EngineFtpOutput::connected() {
    if (!m_failure.isEmpty()) return Step::Failed;
    if (m_client.ConnectionState() != 0) return Step::Done;
    const Step step = run([&] { m_client.Connect(); });
    if (step == Step::Failed) m_failure = m_lastError;
    return step;
}

EngineOutput::Result EngineFtpOutput::remove(const QString& path) {
    const Step connect = connected();
    if (connect == Step::Cancelled) return {Outcome::Cancelled, {}};
    // Left empty after a successful login, so that the message below takes the error of the delete
    // command instead.
    const QString reason = connect == Step::Failed ? m_failure : QString();
    if (connect == Step::Done) {
        const Step step = run([&] { m_client.DeleteFile(path.mid(4)); });
        if (step == Step::Cancelled) return {Outcome::Cancelled, {}};
        if (step == Step::Done) return {};
    }
    return {Outcome::Failed, scrubbed(QStringLiteral("The file %1 cannot be deleted: %2").arg(path, reason.isEmpty() ? m_lastError : reason))};
}

// Has an effect only while run() is waiting; at other times there is no loop to end.
void EngineFtpOutput::cancel() {
    if (!m_loop) return;
    m_cancelled = true;
    m_loop->quit();
}

// Runs one command to its end and reduces it to done, failed or cancelled. Both results of the
// previous command are reset first, or an old completion would be taken for this one.
EngineFtpOutput::Step EngineFtpOutput::run(const std::function<void()>& start) {
    m_completedFailed.reset();
    m_cancelled = false;
    try {
        start();
    } catch (const platform::Error& e) {
        m_lastError = scrubbed(e.description());
        return Step::Failed;
    }
    if (!m_completedFailed) {
        QEventLoop loop;
        // Points to a local loop, so it has to be cleared as soon as the wait is over.
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    // Still no result after the wait means that cancel() ended it, so the command under way is
    // aborted.
    if (!m_completedFailed) {
        m_client.Abort();
        return Step::Cancelled;
    }
    // Completion and cancel can both come before the loop returns; the cancel then counts, even if
    // the command succeeded.
    if (m_cancelled) return Step::Cancelled;
    if (!*m_completedFailed) return Step::Done;
    QString reason = m_completedText;
    const QString reply = m_client.LastReply();
    // The server's reply is added only when the client's text does not contain it already.
    if (!reply.isEmpty() && !reason.contains(reply)) reason += QStringLiteral(" (") + reply + u')';
    m_lastError = scrubbed(reason);
    return Step::Failed;
}

void EngineFtpOutput::discard(const QString& temporary, Step how) {
    // A stopped upload lost its connection with it: one more login removes what arrived, and
    // a second stop ends that as well. A connection lost by a failure is not tried again.
    if (how == Step::Failed && m_client.ConnectionState() == 0) return;
    // The outcome is ignored: write() reports why the upload itself ended.
    run([&] { m_client.DeleteFile(temporary); });
}

EngineOutput::Result EngineFtpOutput::failed(const QString& path, const QString& reason) const {
    return {Outcome::Failed, scrubbed(QStringLiteral("The file %1 cannot be uploaded: %2").arg(path, reason))};
}

QString EngineFtpOutput::scrubbed(QString text) const {
    for (const QString& secret : m_secrets) text.replace(secret, QStringLiteral("****"));
    return text;
}

}  // namespace lvengine
