/*
 * Runs one FTP operation at a time on a libcurl easy handle inside a multi handle, whose
 * connection cache lets successive operations share a login. Each operation fills a Transfer and
 * passes it to start, which configures the handle and then either loops until the end or lets the
 * timer drive perform. perform advances libcurl, sends out the trace and, through drain, calls
 * finish, which stores the result and emits Completed. The callbacks find their data through
 * m_transfer, which therefore marks the client as busy and must be set while libcurl works.
 */
#include "platform/ftp/FtpClient.h"

#include "platform/ftp/FtpErrors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Events.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace platform::ftp {

namespace {

const QString kSource = "FtpClient";

void ensureGlobalInit() {
    // The static runs curl_global_init once per process, however many clients are made, and before
    // the first handle exists.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// The groups decide more than the message: losesConnection looks at the number, and FileQuery and
// FileSize take RemoteRefused as the answer that the file is not there. Moving a code to another
// group changes these too.
int errorNumber(int curlCode) {
    switch (curlCode) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return ftperr::CannotConnect;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return ftperr::ConnectionLost;
        case CURLE_LOGIN_DENIED:
            return ftperr::LoginRefused;
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_QUOTE_ERROR:
        case CURLE_UPLOAD_FAILED:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_REMOTE_FILE_NOT_FOUND:
            return ftperr::RemoteRefused;
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_OPERATION_TIMEDOUT:
            return ftperr::TimedOut;
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return ftperr::LocalFile;
        default:
            return ftperr::Other;
    }
}

// Other errors, such as a refused command or a local file problem, leave m_connected as it was.
bool losesConnection(int number) {
    return number == ftperr::CannotConnect || number == ftperr::ConnectionLost || number == ftperr::TimedOut;
}

// A path with a line break or NUL could smuggle a command into the control connection.
void refuseControlCharacters(const QString& path) {
    if (path.contains('\r') || path.contains('\n') || path.contains(QChar(0)))
        throw Error(ftperr::RemoteRefused, kSource, "The remote path contains a line break.");
}

// Backslashes become slashes, and an absolute path ignores the base: "img\a.gif" on "/www" gives
// "/www/img/a.gif", while "/x" stays "/x".
QString joinPath(const QString& base, const QString& path) {
    QString p = path;
    p.replace('\\', '/');
    if (p.startsWith('/') || base.isEmpty()) return p;
    QString b = base;
    b.replace('\\', '/');
    if (!b.endsWith('/')) b += '/';
    return b + p;
}

}  // namespace

struct FtpClient::Transfer {
    Kind kind = Kind::Connect;
    int op = ftpop::Connect;
    QString path;          // the remote path as the server sees it, "/" separators
    bool folder = false;   // the URL names a folder (trailing "/")
    QStringList commands;  // commands sent before the transfer
    // Null for an operation in memory, which then uses received or upload instead.
    std::unique_ptr<QFile> file;
    QByteArray upload;
    qsizetype uploadPos = 0;
    QByteArray received;
    // libcurl keeps only a pointer to this list, so it has to live until the handle lets go of it
    // in finish or resetMulti.
    curl_slist* commandList = nullptr;

    Transfer() = default;
    // The destructor frees commandList; a copy would free it a second time.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { curl_slist_free_all(commandList); }
};

FtpClient::FtpClient(QObject* parent) : QObject(parent) {
    ensureGlobalInit();
    // Non-blocking, the transfer advances from the event loop in short steps.
    m_timer = new QTimer(this);
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The timer is not stopped when a transfer ends but on the next tick that finds none, so
        // an operation started from a Completed handler just goes on.
        if (m_transfer)
            perform();
        else
            m_timer->stop();
    });
    resetMulti();
}

FtpClient::~FtpClient() {
    // An easy handle has to leave the multi handle before either is cleaned up.
    if (m_transfer) curl_multi_remove_handle(m_multi, m_easy);
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
}

// Replaces both handles, which drops a running transfer and the cached connections. The
// constructor uses it to make the first pair, hence the tests for null.
void FtpClient::resetMulti() {
    if (m_easy) {
        if (m_transfer) curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
    }
    if (m_multi) curl_multi_cleanup(m_multi);  // closes cached connections with QUIT
    // Only now, since the old handle still pointed to the command list that the transfer owns.
    m_transfer.reset();
    m_timer->stop();
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
}

void FtpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds response,
                            std::chrono::seconds lowSpeedTime) {
    m_connectTimeout = connect;
    m_responseTimeout = response;
    m_lowSpeedTime = lowSpeedTime;
}

// An FTP URL path is relative to the login folder, so an absolute path needs an encoded slash in
// front: "/www/a b.txt" gives "/%2Fwww/a%20b.txt", and "img/a.gif" gives "/img/a.gif".
QString FtpClient::UrlPath(const QString& remote, const QString& baseFolder) {
    const QString path = joinPath(baseFolder, remote);
    QString url = "/";
    QStringList segments = path.split('/');
    if (path.startsWith('/')) {
        url += "%2F";
        // Splitting at the leading slash gives an empty first segment, which "%2F" already stands
        // for.
        segments.removeFirst();
    }
    QStringList encoded;
    for (const QString& s : segments) encoded << QString::fromLatin1(QUrl::toPercentEncoding(s));
    return url + encoded.join('/');
}

void FtpClient::requireIdle() const {
    if (m_transfer) throw Error(ftperr::Busy, kSource, "The FTP client is busy with another operation.");
}

// --- operations ---------------------------------------------------------------------------

void FtpClient::Connect() {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Connect;
    t->op = ftpop::Connect;
    // With no path and no body, libcurl only logs in and reaches the login folder.
    t->folder = true;
    start(std::move(t));
}

void FtpClient::Disconnect() {
    requireIdle();
    m_connected = false;
    // Cleaning up the multi handle is what closes the control connection. No transfer is involved,
    // so Completed is emitted inside this call in both modes.
    resetMulti();
    emit Completed(ftpop::Disconnect, false, QString());
}

void FtpClient::GetFile(const QString& remote, const QString& local) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Download;
    t->op = ftpop::Download;
    t->path = joinPath(m_currentFolder, remote);
    t->file = std::make_unique<QFile>(local);
    // Opened before the start, so a bad local path throws while the client is still idle.
    if (!t->file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(ftperr::LocalFile, kSource, "Cannot write the local file " + local + ".");
    start(std::move(t));
}

void FtpClient::GetFileData(const QString& remote) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Download;
    t->op = ftpop::Download;
    t->path = joinPath(m_currentFolder, remote);
    start(std::move(t));
}

void FtpClient::FileQuery(const QString& remote) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Query;
    t->op = ftpop::Query;
    t->path = joinPath(m_currentFolder, remote);
    start(std::move(t));
}

qint64 FtpClient::FileSize(const QString& remote) {
    requireIdle();
    const bool blocking = m_blocking;
    // The size is the return value, so this call has to wait whatever the mode; the caller's mode
    // is put back on each way out through Error or return.
    m_blocking = true;
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Size;
    t->op = ftpop::Query;
    t->path = joinPath(m_currentFolder, remote);
    qint64 size = -1;
    try {
        start(std::move(t));
        curl_off_t length = -1;
        // The handle still holds the finished transfer's data, because only the next configure
        // resets it. libcurl gives -1 when the server named no size.
        curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        size = length;
    } catch (const Error& e) {
        m_blocking = blocking;
        if (e.number() != ftperr::RemoteRefused) throw;
        return -1;
    }
    m_blocking = blocking;
    return size;
}

void FtpClient::ChangeFolder(const QString& path) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::ChangeFolder;
    t->op = ftpop::ChangeFolder;
    // Only the Transfer holds the new folder for now; finish makes it current once the server has
    // accepted it, so a failure keeps the old one.
    t->path = joinPath(m_currentFolder, path);
    t->folder = true;
    start(std::move(t));
}

void FtpClient::MakeFolder(const QString& path, bool withParents) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::MakeFolder;
    t->op = ftpop::MakeFolder;
    t->path = joinPath(m_currentFolder, path);
    // The path goes into MKD as plain text, without the percent-encoding of a URL. Below, path may
    // be cleared, and configure would then have nothing to test.
    refuseControlCharacters(t->path);
    if (withParents) {
        const bool absolute = t->path.startsWith('/');
        const QStringList parts = t->path.split('/', Qt::SkipEmptyParts);
        QString prefix = absolute ? "/" : "";
        // Each level gets its own command, parents first: "/a/b" sends MKD /a and then MKD /a/b.
        for (const QString& part : parts) {
            prefix += part;
            t->commands << "*MKD " + prefix;  // "*": an existing folder is no failure
            prefix += '/';
        }
        t->folder = true;  // then the folder itself must be reachable
    } else {
        t->commands << "MKD " + t->path;
        // With no path left the operation ends in the login folder, so its success rests on the
        // MKD command alone.
        t->path.clear();
        t->folder = true;
    }
    start(std::move(t));
}

void FtpClient::RenameFile(const QString& from, const QString& to) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Rename;
    t->op = ftpop::Rename;
    const QString source = joinPath(m_currentFolder, from), target = joinPath(m_currentFolder, to);
    refuseControlCharacters(source);
    refuseControlCharacters(target);
    // RNTO refers to the RNFR just before it, so the two must stay together in this order.
    t->commands << "RNFR " + source << "RNTO " + target;
    t->folder = true;
    start(std::move(t));
}

void FtpClient::DeleteFile(const QString& remote) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Delete;
    t->op = ftpop::Delete;
    const QString path = joinPath(m_currentFolder, remote);
    refuseControlCharacters(path);
    t->commands << "DELE " + path;
    t->folder = true;
    start(std::move(t));
}

void FtpClient::PutFile(const QString& local, const QString& remote) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Upload;
    t->op = ftpop::Upload;
    t->path = joinPath(m_currentFolder, remote);
    t->file = std::make_unique<QFile>(local);
    if (!t->file->open(QIODevice::ReadOnly))
        throw Error(ftperr::LocalFile, kSource, "Cannot read the local file " + local + ".");
    start(std::move(t));
}

void FtpClient::PutData(const QByteArray& data, const QString& remote) {
    requireIdle();
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::Upload;
    t->op = ftpop::Upload;
    t->path = joinPath(m_currentFolder, remote);
    t->upload = data;
    start(std::move(t));
}

QStringList FtpClient::List(const QString& path) {
    requireIdle();
    const bool blocking = m_blocking;
    m_blocking = true;
    auto t = std::make_unique<Transfer>();
    t->kind = Kind::List;
    t->op = ftpop::List;
    t->path = joinPath(m_currentFolder, path);
    t->folder = true;
    try {
        start(std::move(t));
    } catch (...) {
        // A failed listing must not leave the client in blocking mode.
        m_blocking = blocking;
        throw;
    }
    m_blocking = blocking;
    // finish has put the listing in m_fileData by now, in place of the data of an earlier
    // GetFileData.
    return ListingNames(m_fileData);
}

QStringList FtpClient::ListingNames(const QByteArray& listing) {
    QStringList names;
    for (const QString& line : QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts)) {
        // Trimming takes off the carriage return of a CRLF line end: "a\r\nb\r\n" gives "a" and
        // "b".
        const QString name = line.trimmed();
        if (!name.isEmpty()) names << name;
    }
    return names;
}

void FtpClient::Abort() {
    // Does nothing when idle. A dropped transfer emits no Completed, and its waiting trace lines
    // are discarded.
    if (!m_transfer) return;
    m_pendingDebug.clear();
    m_connected = false;
    resetMulti();  // a handle removed mid-transfer takes its connection with it
}

// --- the transfer machinery ---------------------------------------------------------------

void FtpClient::configure(Transfer& t) {
    // Made once: compiling the pattern cost more than the rest of setting up an operation.
    static const QRegularExpression notInAHost(QStringLiteral("[/@?#\\s]"));
    // These characters would end the host part of the URL or shift its bounds.
    if (m_host.isEmpty() || m_host.contains(notInAHost))
        throw Error(ftperr::CannotConnect, kSource, "The host name \"" + m_host + "\" is not valid.");
    refuseControlCharacters(t.path);
    // USER and PASS go down the control connection as lines: a line break would end the
    // command there and send the rest, unmasked in the trace, as a command of its own.
    for (const QString* login : {&m_user, &m_password})
        if (login->contains('\r') || login->contains('\n') || login->contains(QChar(0)))
            throw Error(ftperr::LoginRefused, kSource, "The user name or password contains a line break.");
    const FtpFirewallPlan plan = FtpFirewall::Plan(m_firewall, m_host, m_port, m_user);
    if (!plan.supported)
        throw Error(ftperr::FirewallNotSupported, kSource, FtpFirewall::NotSupportedText(m_firewall.type));

    QString path = t.path;
    // libcurl takes what follows the last slash as a file name, so a folder needs the slash at the
    // end. t.path stays without it, and ChangeFolder stores that form.
    if (t.folder && !path.isEmpty() && !path.endsWith('/')) path += '/';
    QString urlPath = path.isEmpty() ? QString("/") : UrlPath(path, QString());
    // Needed for the root: "/" is encoded as "/%2F", which ends without a slash, and becomes
    // "/%2F/".
    if (t.folder && !urlPath.endsWith('/')) urlPath += '/';

    CURLU* url = curl_url();
    curl_url_set(url, CURLUPART_SCHEME, "ftp", 0);
    const CURLUcode hostCode = curl_url_set(url, CURLUPART_HOST, plan.connectHost.toUtf8().constData(), 0);
    curl_url_set(url, CURLUPART_PORT, QByteArray::number(plan.connectPort).constData(), 0);
    curl_url_set(url, CURLUPART_PATH, urlPath.toUtf8().constData(), 0);
    char* text = nullptr;
    const CURLUcode urlCode = curl_url_get(url, CURLUPART_URL, &text, 0);
    // Copied so that the text and the URL handle can be freed before the throw below.
    const QByteArray urlText = urlCode == CURLUE_OK ? QByteArray(text) : QByteArray();
    curl_free(text);
    curl_url_cleanup(url);
    if (hostCode != CURLUE_OK || urlCode != CURLUE_OK)
        throw Error(ftperr::CannotConnect, kSource, "The host name \"" + m_host + "\" is not valid.");

    CURL* e = m_easy;
    // Clears the options of the previous operation but keeps the connections, so each option has
    // to be set again here. QUOTE is set in start, after this call.
    curl_easy_reset(e);
    // libcurl copies string options, so temporaries will do. It does not copy the error buffer,
    // which is a member for that reason.
    curl_easy_setopt(e, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_USERNAME, plan.loginUser.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, m_password.toUtf8().constData());
    if (!plan.proxy.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_PROXY, plan.proxy.toUtf8().constData());
        if (!m_firewall.user.isEmpty()) {
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, m_firewall.user.toUtf8().constData());
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, m_firewallPassword.toUtf8().constData());
        }
    }
    if (m_activeMode && !plan.forcePassive) {
        // "-" lets libcurl choose the local address that it tells the server to connect to.
        curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
    } else {
        if (m_activeMode) m_pendingDebug << "SOCKS carries no active data connection: passive mode is used.";
        curl_easy_setopt(e, CURLOPT_FTP_USE_EPSV, 1L);
        // The address in a PASV reply is ignored in favour of the control connection's, which
        // helps with servers that report an internal one.
        curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeout.count()));
    // This option takes whole seconds, so the value is rounded up and kept at 1 or more: 1500 ms
    // gives 2, and 0 gives 1.
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>(std::max<long long>(1, (m_responseTimeout.count() + 999) / 1000)));
    curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(m_connectTimeout.count()));
    // Less than one byte per second for the whole low-speed time counts as a stall and ends as
    // TimedOut.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_lowSpeedTime.count()));
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorBuffer);
    // Stays on even without a trace, because debugCallback also records m_lastReply, which failure
    // needs.
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &FtpClient::debugCallback);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &FtpClient::writeCallback);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);

    switch (t.kind) {
        case Kind::Connect:
        case Kind::Query:
        case Kind::Size:
        case Kind::ChangeFolder:
        case Kind::MakeFolder:
        case Kind::Rename:
        case Kind::Delete:
            // These kinds work through commands, folder changes and questions about a file, so no
            // content is fetched.
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case Kind::Upload:
            curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(e, CURLOPT_READFUNCTION, &FtpClient::readCallback);
            curl_easy_setopt(e, CURLOPT_READDATA, this);
            // Only the size of data in memory is announced; a file is read until readCallback
            // returns 0.
            if (!t.file) curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t.upload.size()));
            // When a folder cannot be entered, libcurl creates it and tries again, even if
            // creating it failed because another client was quicker.
            if (m_createFolders) curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
            break;
        case Kind::List:
            curl_easy_setopt(e, CURLOPT_DIRLISTONLY, 1L);
            break;
        case Kind::Download:
            break;
    }
}

void FtpClient::start(std::unique_ptr<Transfer> transfer) {
    m_errorBuffer[0] = '\0';
    // May throw. m_transfer is not set yet, so the client stays idle and ready for the next
    // operation.
    configure(*transfer);
    for (const QString& c : transfer->commands)
        transfer->commandList = curl_slist_append(transfer->commandList, c.toUtf8().constData());
    if (transfer->commandList) curl_easy_setopt(m_easy, CURLOPT_QUOTE, transfer->commandList);
    // Set before the handle can run, as the callbacks look for their data here.
    m_transfer = std::move(transfer);
    curl_multi_add_handle(m_multi, m_easy);
    // Non-blocking, the transfer begins from the event loop, so Completed never comes
    // inside the starting call.
    if (m_blocking)
        runBlocking();
    else
        m_timer->start();
}

void FtpClient::runBlocking() {
    while (m_transfer) {
        perform();
        // Waits up to 100 ms for socket activity instead of spinning. The second test is needed
        // because perform may just have finished the transfer.
        if (m_transfer) curl_multi_poll(m_multi, nullptr, 0, 100, nullptr);
    }
}

void FtpClient::perform() {
    int running = 0;
    curl_multi_perform(m_multi, &running);
    // Trace lines go out before Completed does. A Debug handler may call Abort here; drain then
    // asks the new multi handle and finds no message.
    flushDebug();
    drain();
}

void FtpClient::drain() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy && m_transfer) {
            finish(msg->data.result);
            // finish removes the handle, which makes msg invalid, and a Completed handler may
            // already have started the next transfer.
            return;
        }
    }
}

Error FtpClient::failure(int curlCode) const {
    // The buffer holds libcurl's detailed text, often with the server's words; the general text
    // for the code is only the fallback.
    QString text = QString::fromUtf8(m_errorBuffer).trimmed();
    if (text.isEmpty()) text = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    // libcurl reports a server's 421 ("closing control connection") as a time-out.
    const int number = m_lastReply.startsWith("421") ? ftperr::ConnectionLost : errorNumber(curlCode);
    return Error(number, kSource, text);
}

void FtpClient::finish(int curlCode) {
    curl_multi_remove_handle(m_multi, m_easy);
    // The list is freed with t below, so the handle must not keep its pointer.
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, nullptr);
    // Taking the transfer out makes the client idle before Completed, so a handler may start the
    // next operation.
    std::unique_ptr<Transfer> t = std::move(m_transfer);
    // Closing writes out buffered data, so the file can be read by the time Completed is emitted.
    if (t->file) t->file->close();
    long reply = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &reply);

    std::optional<Error> error;
    if (curlCode != CURLE_OK) error = failure(curlCode);
    switch (t->kind) {
        case Kind::Connect:
            if (!error) m_connected = true;
            break;
        case Kind::Query:
            // 0 means the file was found; otherwise this is the server's reply code, or 550 when
            // there was none.
            m_queryResult = error ? static_cast<int>(reply ? reply : 550) : 0;
            if (error && error->number() == ftperr::RemoteRefused) error.reset();  // a missing file is an answer
            break;
        case Kind::Download:
        case Kind::List:
            if (!error && !t->file) m_fileData = t->received;
            break;
        case Kind::ChangeFolder:
            if (!error) m_currentFolder = t->path;
            break;
        default:
            break;
    }
    if (error && losesConnection(error->number())) m_connected = false;
    // libcurl logs in whenever it has no usable connection, so success of any kind proves a
    // connection even without Connect.
    if (!error && t->kind != Kind::Connect) m_connected = true;

    const QString text = error ? error->description() : QString();
    const int op = t->op;
    t.reset();
    if (m_blocking) {
        platform::ui::raiseEvent([&] { emit Completed(op, error.has_value(), text); });
        // Blocking, the caller gets the error as an exception after the event. Non-blocking, no
        // caller is waiting, and Completed alone carries it.
        if (error) throw *error;
    } else {
        emit Completed(op, error.has_value(), text);
    }
}

void FtpClient::flushDebug() {
    if (m_pendingDebug.isEmpty()) return;
    // The list is emptied before the signals go out, so a handler that leads back here does not
    // send lines twice. With the trace off the lines are dropped, which keeps the list from
    // growing.
    const QStringList lines = std::exchange(m_pendingDebug, {});
    if (!m_trace) return;
    for (const QString& line : lines) emit Debug(line);
}

// --- libcurl callbacks --------------------------------------------------------------------

int FtpClient::debugCallback(void*, int type, char* data, size_t size, void* selfPtr) {
    auto* self = static_cast<FtpClient*>(selfPtr);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    const QString chunk = QString::fromUtf8(data, static_cast<qsizetype>(size));
    const QStringList lines = chunk.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith('\r')) line.chop(1);
        // "220 Hi\r\n" splits into the line and an empty rest, which is not a line of its own.
        if (i == lines.size() - 1 && line.isEmpty()) break;
        if (type == CURLINFO_HEADER_OUT) {
            // The password is masked before the line is queued, so it does not reach Debug
            // handlers.
            if (line.startsWith("PASS ", Qt::CaseInsensitive)) line = "PASS ****";
        } else {
            self->m_lastReply = line;
        }
        // Queued and not emitted, because this runs inside libcurl: a handler calling Abort here
        // would destroy the handles in use.
        self->m_pendingDebug << line;
    }
    return 0;
}

size_t FtpClient::writeCallback(char* data, size_t size, size_t count, void* selfPtr) {
    auto* self = static_cast<FtpClient*>(selfPtr);
    const size_t bytes = size * count;
    Transfer* t = self->m_transfer.get();
    if (!t) return 0;
    // Any count other than the one offered, such as -1 for a failed write, makes libcurl stop with
    // a write error, which becomes LocalFile.
    if (t->file) return static_cast<size_t>(t->file->write(data, static_cast<qint64>(bytes)));
    t->received.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

size_t FtpClient::readCallback(char* data, size_t size, size_t count, void* selfPtr) {
    auto* self = static_cast<FtpClient*>(selfPtr);
    Transfer* t = self->m_transfer.get();
    if (!t) return CURL_READFUNC_ABORT;
    const qint64 room = static_cast<qint64>(size * count);
    if (t->file) {
        const qint64 n = t->file->read(data, room);
        // 0 tells libcurl that the file has ended; a read error aborts, so that a partial file
        // does not pass for a whole one.
        return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
    }
    // With room for 4 bytes, 10 bytes go out as 4, 4 and 2, and a further call would return 0 for
    // the end.
    const qint64 n = std::min<qint64>(room, t->upload.size() - t->uploadPos);
    std::memcpy(data, t->upload.constData() + t->uploadPos, static_cast<size_t>(n));
    t->uploadPos += n;
    return static_cast<size_t>(n);
}

}  // namespace platform::ftp
