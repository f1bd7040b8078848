#pragma once
// The check of a publication's links after its last document: every linked file of the
// chosen log is tested once, on the disk or on the profile's FTP server; missing ones are
// marked in the log tree and the outcome goes to the message pane as the engine's messages
// would. Any failure ends the check with a closing message that gives the reason.
#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace dao {
class Database;
}

namespace publishing {

class LinkCheck {
public:
    static inline const QString kStartTitle = QStringLiteral("Checking hyperlinks - Starting...");
    static inline const QString kStartText = QStringLiteral(
        "Checking hyperlinks of published documents. This may take a moment. Click Stop to cancel.\r\n\tSee "
        "Application Settings for more info.");
    static inline const QString kCheckTitle = QStringLiteral("Checking hyperlinks");
    static inline const QString kEndTitle = QStringLiteral("Checking hyperlinks - Finished");
    static inline const QString kMissing = QStringLiteral("Not all links could be found");
    static inline const QString kCancelled = QStringLiteral("Checking cancelled.");
    static inline const QString kAllFound = QStringLiteral("All links in this publication are ok.");
    static inline const QString kFailed = QStringLiteral("The links could not all be checked:");
    static QString CheckingText(const QString& fullPath);

    struct Hooks {
        // Title, status (0 error, 1 warning, 2 plain text) and text of a message.
        std::function<void(const QString&, int, const QString&)> message;
        // Connects to the current profile's server (raises when it cannot).
        std::function<void()> connectFtp;
        // Whether the server has the file (its server path); raises when it cannot be asked.
        std::function<bool(const QString&)> ftpExists;
        // Once connected: the server paths ftpExists will be asked for, in order, to be
        // tested ahead while the check goes on (optional, with the three after it).
        std::function<void(const QStringList&)> ftpLookAhead;
        // Whether ftpExists would still wait for the server's answer on the file.
        std::function<bool(const QString&)> ftpWaits;
        // The answer tested ahead on the file at this place of the look-ahead, once it is in.
        std::function<std::optional<bool>(qsizetype)> ftpAnswerAhead;
        // Fills the document's node in the log tree when it has just its placeholder, as
        // markMissing would, and changes nothing else.
        std::function<void(long long)> fillDocument;
        // The missing target under the document whose PublishLog id is given.
        std::function<void(long long, const QString&)> markMissing;
        std::function<bool()> stopRequested;
        // Lets pending window events run once.
        std::function<void()> doEvents;
        // Opens the info pane on its debug view.
        std::function<void()> openPane;
    };

    explicit LinkCheck(Hooks hooks) : m_hooks(std::move(hooks)) {}

    // Checks the log of the run (its UserLog id).
    void Run(dao::Database& db, long long userLogId);

    // How many distinct targets the last check tested.
    int TestedTargets() const { return static_cast<int>(m_cache.size()); }

private:
    bool exists(const QString& fullPath);
    // The server paths of the FTP targets not tested yet, each once, in the check's order;
    // notes which documents link to each.
    QStringList untestedFtpTargets();
    // While the server has still to answer: fills the node of one document after the current
    // one that links to a target already answered missing, so that marking it later finds
    // its link nodes there. False when there is none to fill.
    bool fillAhead();

    Hooks m_hooks;
    // Exact (case-sensitive) full path -> result, starting empty at each check.
    QHash<QString, bool> m_cache;
    bool m_connected = false;
    dao::Database* m_db = nullptr;
    long long m_userLogId = 0;
    // The place of the current document in the check's order.
    int m_document = 0;
    // The targets tested ahead: per target, the places of the documents linking to it; per
    // document, its PublishLog id and whether it was filled ahead; the answers looked at, and
    // the documents waiting to be filled.
    struct Ahead {
        std::vector<std::vector<int>> documents;
        std::vector<long long> logIds;
        std::vector<bool> filled;
        qsizetype answersSeen = 0;
        std::deque<int> toFill;
    } m_ahead;
};

}  // namespace publishing
