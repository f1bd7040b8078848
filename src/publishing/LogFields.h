#pragma once
// The publication log's packed texts and the tags and keys of the log tree's nodes: which
// node stands for what, which commands it offers and what a double click does with it.
#include <QString>
#include <QStringView>
#include <optional>

namespace publishing {

// What a node of the log tree stands for.
enum class LogNodeKind {
    PublishedTemplate = 0,
    Resource = 4,
    ResourceDestination = 5,
    ResourceUrl = 6,
    LinkedTemplate = 7,
    LinkUrl = 8,
    CopiedFile = 9,
    CopiedFileDestination = 10,
};

namespace LogFields {

inline const QChar kTagSeparator = QChar(0);

// The separators of the four packed fields of a PublishLog row: records, then fields.
struct Packing {
    QChar records;
    QChar fields;
};
inline constexpr Packing kParameters{QChar(6), QChar(7)};
inline constexpr Packing kLinkParameters{QChar(7), QChar(8)};
inline constexpr Packing kLinks{QChar(0), QChar(4)};
inline constexpr Packing kResources{QChar(1), QChar(3)};
inline constexpr Packing kFiles{QChar(2), QChar(5)};

// The first fields of one record of a packed text (or of a tag), as views into the text:
// nothing is copied. The packed fields have at most five fields a record.
class Record {
public:
    static constexpr int kFields = 5;
    Record(QStringView text, QChar separator);
    // Field n (from 1), empty when missing.
    QStringView field(int n) const { return n >= 1 && n <= kFields ? m_fields[n - 1] : QStringView(); }

private:
    QStringView m_fields[kFields];
};

// Calls visit(const Record&) for each record of a packed text, in order; an empty text has
// none, and every separator starts another record, empty ones too.
template <typename Visit>
void ForEachRecord(QStringView text, Packing packing, Visit&& visit) {
    if (text.isEmpty()) return;
    for (qsizetype from = 0;;) {
        const qsizetype end = text.indexOf(packing.records, from);
        visit(Record(text.sliced(from, (end < 0 ? text.size() : end) - from), packing.fields));
        if (end < 0) return;
        from = end + 1;
    }
}

// A node's tag: kind, record id, full path, URL and (top nodes only) the PublishLog id.
struct LogNodeTag {
    LogNodeKind kind = LogNodeKind::PublishedTemplate;
    QString id;
    QString path;
    QString url;
    QString logId;

    QString text() const;
    // The same text from the fields where they stand (logId only for a top node).
    static QString text(LogNodeKind kind, QStringView id, QStringView path, QStringView url, QStringView logId = {});
    // The tag of a node that stands for something, nothing for any other text (an empty
    // one, "dummy", the rich text of "Warnings and Errors").
    static std::optional<LogNodeTag> parse(const QString& tag);
};

// Node keys.
QString TopKey(long long logId);
inline QString PlaceholderKey(const QString& topKey) { return topKey + QStringLiteral("dummy"); }
inline QString LinksKey(const QString& topKey) { return topKey + QStringLiteral("Links"); }
inline const QString kPlaceholderTag = QStringLiteral("dummy");
inline const QString kReportNode = QStringLiteral("Warnings and Errors");
inline const QString kPlaceholderEntry = QStringLiteral("(Publication Logs)");

// The five commands a selected node offers, in the order they are applied.
struct CommandStates {
    bool showInBrowser = false;
    bool showInLumivarde = false;
    bool explore = false;
    bool goToDefinition = false;
    bool launch = false;
    bool operator==(const CommandStates&) const = default;
};
CommandStates StatesFor(const QString& tag);

enum class DoubleClick { Nothing, ShowInBrowser, Explore, Launch };
DoubleClick DoubleClickFor(const QString& tag);

// The project-tree key Go To Definition selects for a tag ("" keeps the selection).
QString DefinitionKey(const QString& tag);

}  // namespace LogFields
}  // namespace publishing
