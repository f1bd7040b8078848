#pragma once
// The publication log's packed texts and the tags and keys of the log tree's nodes: which
// node stands for what, which commands it offers and what a double click does with it.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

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

// The records of a packed text, each split into its fields; an empty text has none.
std::vector<QStringList> Records(const QString& text, Packing packing);
// Field n (from 1) of each record of a packed text, "" where missing; as Field on Records.
QStringList FieldOfRecords(const QString& text, Packing packing, int n);
// Field n (from 1) of a record, "" when missing.
QString Field(const QStringList& record, int n);

// A node's tag: kind, record id, full path, URL and (top nodes only) the PublishLog id.
struct LogNodeTag {
    LogNodeKind kind = LogNodeKind::PublishedTemplate;
    QString id;
    QString path;
    QString url;
    QString logId;

    QString text() const;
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
