/*
 * Walks the rows of one log, tests their link targets on disk or over FTP, and reports missing
 * ones through the hooks. Run takes the rows in order and passes each link to exists, which
 * answers repeated paths from m_cache. The first FTP target opens the connection and starts a
 * second pass over the same rows that lists the FTP targets and records in m_ahead which documents
 * use them. From then on, time spent waiting for the server goes into filling log tree nodes of
 * later documents, with m_document telling fillAhead how far Run has come.
 */
#include "publishing/LinkCheck.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumFileName.h"
#include "publishing/LogFields.h"

namespace publishing {

namespace {
// Both passes use this one query because a row's place in it is the document number that
// m_document and m_ahead share.
const QString kRows = QStringLiteral("select ID, Links from PublishLog where UserLogId = ?");
constexpr int kWarning = 1;
constexpr int kPlain = 2;
constexpr int kError = 0;
}  // namespace

QString LinkCheck::CheckingText(const QString& fullPath) {
    return QStringLiteral("Checking hyperlink: \r\n\t") + fullPath +
           QStringLiteral("\r\n\tThis may take a moment. Click Stop to cancel.\r\n\tSee Application Settings for more info.");
}

bool LinkCheck::exists(const QString& fullPath) {
    if (const auto hit = m_cache.constFind(fullPath); hit != m_cache.constEnd()) return *hit;
    const vellumkit::VellumFileName target(fullPath);
    bool found = false;
    if (target.IsFTPPath()) {
        m_hooks.message(kCheckTitle, kPlain, CheckingText(target.FullPath()));
        // The connection stays open between tests; it is made once per check.
        if (!m_connected) {
            m_hooks.connectFtp();
            m_connected = true;
            if (m_hooks.ftpLookAhead) m_hooks.ftpLookAhead(untestedFtpTargets());
        }
        const QString serverPath = target.ServerPath();
        // Each round fills at most one document and then asks again, so the wait ends soon after
        // the answer arrives or when nothing is left to fill.
        if (m_hooks.ftpWaits)
            while (m_hooks.ftpWaits(serverPath) && fillAhead()) {
            }
        found = m_hooks.ftpExists(serverPath);
    } else {
        found = target.Exists();
    }
    // An exception from the test skips this, so m_cache holds only targets that got an answer.
    m_cache.insert(fullPath, found);
    return found;
}

QStringList LinkCheck::untestedFtpTargets() {
    QStringList paths;
    QHash<QString, int> places;
    m_ahead = Ahead();
    const auto rs = m_db->OpenRecordset(kRows, dao::dbOpenForwardOnly, 0, {m_userLogId});
    for (int document = 0; !rs->Eof(); rs->MoveNext(), ++document) {
        m_ahead.logIds.push_back(rs->Fields("ID").AsLong());
        LogFields::ForEachRecord(rs->Fields("Links").AsText(), LogFields::kLinks, [&](const LogFields::Record& link) {
            // The path is built exactly as in Run, so it matches the keys of m_cache.
            const QString fullPath = vellumkit::VellumFileName(link.field(5).toString()).FullPath();
            const vellumkit::VellumFileName target(fullPath);
            if (!target.IsFTPPath() || m_cache.contains(fullPath)) return;
            auto place = places.constFind(fullPath);
            if (place == places.constEnd()) {
                place = places.insert(fullPath, static_cast<int>(paths.size()));
                paths << target.ServerPath();
                m_ahead.documents.emplace_back();
            }
            auto& documents = m_ahead.documents[static_cast<size_t>(*place)];
            // Rows come in ascending order, so comparing with the last entry is enough: document 3
            // linking twice to one target is stored as {3}, not {3, 3}.
            if (documents.empty() || documents.back() != document) documents.push_back(document);
        });
    }
    m_ahead.filled.assign(m_ahead.logIds.size(), false);
    return paths;
}

bool LinkCheck::fillAhead() {
    if (!m_hooks.ftpAnswerAhead || !m_hooks.fillDocument) return false;
    // Answers are taken strictly in look-ahead order and answersSeen survives between calls. If
    // target 0 is found, 1 is missing and 2 is pending, the documents of 1 are queued and the next
    // call resumes at 2.
    for (auto& a = m_ahead; a.answersSeen < static_cast<qsizetype>(a.documents.size()); ++a.answersSeen) {
        const std::optional<bool> found = m_hooks.ftpAnswerAhead(a.answersSeen);
        if (!found) break;
        if (!*found) a.toFill.insert(a.toFill.end(), a.documents[static_cast<size_t>(a.answersSeen)].begin(),
                                     a.documents[static_cast<size_t>(a.answersSeen)].end());
    }
    while (!m_ahead.toFill.empty()) {
        const int document = m_ahead.toFill.front();
        m_ahead.toFill.pop_front();
        // Run has already reached these documents, or an earlier missing target had them filled; a
        // document with two missing targets is queued twice.
        if (document <= m_document || m_ahead.filled[static_cast<size_t>(document)]) continue;
        m_ahead.filled[static_cast<size_t>(document)] = true;
        const long long logId = m_ahead.logIds[static_cast<size_t>(document)];
        try {
            m_hooks.fillDocument(logId);
        } catch (const std::exception&) {
            // The check meets the failure itself when it marks the document, in its turn.
            m_ahead.toFill.clear();
            // Without the hook, later calls return false at once and exists simply waits in
            // ftpExists.
            m_hooks.fillDocument = nullptr;
            return false;
        }
        return true;
    }
    return false;
}

void LinkCheck::Run(dao::Database& db, long long userLogId) {
    m_cache.clear();
    m_connected = false;
    m_db = &db;
    m_userLogId = userLogId;
    m_document = 0;
    m_ahead = Ahead();
    const auto rs = db.OpenRecordset(kRows, dao::dbOpenDynaset, 0, {userLogId});
    // A log without rows ends here with no message at all.
    if (rs->Eof()) return;
    m_hooks.message(kStartTitle, kPlain, kStartText);
    bool missing = false;
    try {
        for (; !rs->Eof(); rs->MoveNext(), ++m_document) {
            const long long logId = rs->Fields("ID").AsLong();
            LogFields::ForEachRecord(rs->Fields("Links").AsText(), LogFields::kLinks, [&](const LogFields::Record& link) {
                const QString fullPath = vellumkit::VellumFileName(link.field(5).toString()).FullPath();
                // A missing target shared by several documents is tested once but marked under
                // each of them.
                if (exists(fullPath)) return;
                m_hooks.markMissing(logId, fullPath);
                missing = true;
            });
            if (m_hooks.doEvents) m_hooks.doEvents();
            // Stop takes effect between documents, so the links of the current one are all handled
            // first.
            if (m_hooks.stopRequested && m_hooks.stopRequested()) break;
        }
    } catch (const std::exception&) {
        // The reason closes the check; what was marked and reported so far stays.
        const QString reason = platform::errorFromException(std::current_exception()).description();
        if (missing && m_hooks.openPane) m_hooks.openPane();
        m_hooks.message(kEndTitle, kError, kFailed + QStringLiteral("\r\n\t") + reason);
        return;
    }
    // Missing links outrank a stop: a cancelled check that found some ends with the warning, not
    // the cancelled text.
    if (missing) {
        if (m_hooks.openPane) m_hooks.openPane();
        m_hooks.message(kEndTitle, kWarning, kMissing);
    } else if (m_hooks.stopRequested && m_hooks.stopRequested()) {
        m_hooks.message(kEndTitle, kPlain, kCancelled);
    } else {
        m_hooks.message(kEndTitle, kPlain, kAllFound);
    }
}

}  // namespace publishing
