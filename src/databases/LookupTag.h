#pragma once
// The tag the Database Lookup wizard builds from its choices: GetField, one of the Set tags or
// an If tag, with the database, the table, the chosen field and the key of the chosen record.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace databases {

enum class LookupKind { GetField, Set, SetFirst, SetPrevious, SetNext, SetLast, If };

struct LookupChoices {
    LookupKind kind = LookupKind::GetField;
    QString compare;  // for If: "Equal", "Less", ... "Empty", "NotEmpty"
    QString varName;
    bool global = false;
    QString database;
    QString table;  // "" when no table is bound
    // The field of the grid's current column, when the grid has a current record.
    std::optional<QString> field;
    // The key field ("" when the table has none) and the current record's value of it (none
    // when there is no current record).
    QString keyField;
    std::optional<QVariant> keyValue;
    // The key field is not the primary key and the record's value of it is not unique.
    bool keyNotUnique = false;
    QString tagStart = QStringLiteral("{{");
    QString tagEnd = QStringLiteral("}}");
};

struct LookupTag {
    QString text;          // "" when the tag cannot be built
    QStringList warnings;  // shown to the user, in order, once the tag is built
};

// Attributes are name="value" and a blank. A value holding a double quote only goes in single
// quotes; one that holds the start delimiter, both quotes, "&(" or "%(" would change the tag
// (or nest one that runs at publishing): it is left empty and a warning asks to set it by hand.
LookupTag MakeLookupTag(const LookupChoices& choices);

// The words a key value of a record reads as in a tag.
QString KeyValueText(const QVariant& value);

extern const QString kNoPrimaryKeyWarning;

}  // namespace databases
