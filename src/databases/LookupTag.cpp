/*
 * Assembles the tag text from left to right: the tag word for the chosen kind, then the
 * attributes, then the key of the record, with the delimiters put round it last. A helper struct
 * gathers text and warnings as it goes, so an unusable value costs only its own attribute, whereas
 * a missing table or key value gives up the whole tag.
 */
#include "databases/LookupTag.h"

#include "platform/engine/EngineContentData.h"

namespace databases {

// The extern declaration in the header gives this const external linkage; without it the name
// would be private to this file.
const QString kNoPrimaryKeyWarning =
    QStringLiteral("This table does not have a primary key. Set KeyField and KeyValue manually after you are "
                   "finished with this wizard.");

namespace {

// Holds the choices by reference, so they must outlive it; it lives only inside one MakeLookupTag
// call.
struct Builder {
    const LookupChoices& c;
    LookupTag out;
    QString text;

    // name="value" and a blank; an unsafe value stays empty and the user is told.
    void attribute(const QString& name, const QString& value, bool trailingBlank = true) {
        const bool dq = value.contains(u'"'), sq = value.contains(u'\'');
        // An empty start delimiter has to be skipped: every string contains the empty string, so
        // the test would reject all values.
        const bool unsafe = (dq && sq) || (!c.tagStart.isEmpty() && value.contains(c.tagStart)) ||
                            value.contains(QLatin1String("&(")) || value.contains(QLatin1String("%("));
        QString quoted;
        if (unsafe) {
            quoted = QStringLiteral("\"\"");
            out.warnings << QStringLiteral("The value of %1 cannot stand in the tag as it is. Set %1 manually after you "
                                           "are finished with this wizard.")
                                .arg(name);
        } else if (dq) {
            // A value such as 3" pipe is written as '3" pipe'.
            quoted = u'\'' + value + u'\'';
        } else {
            quoted = u'"' + value + u'"';
        }
        text += name + u'=' + quoted;
        if (trailingBlank) text += u' ';
    }
};

}  // namespace

QString KeyValueText(const QVariant& value) { return lvengine::EngineContentData::text(value); }

LookupTag MakeLookupTag(const LookupChoices& c) {
    Builder b{c, {}, {}};
    if (c.table.isEmpty()) return {};
    switch (c.kind) {
    case LookupKind::GetField: b.text = QStringLiteral("GetField "); break;
    case LookupKind::Set: b.text = QStringLiteral("Set "); break;
    case LookupKind::SetFirst: b.text = QStringLiteral("SetFirst "); break;
    case LookupKind::SetPrevious: b.text = QStringLiteral("SetPrevious "); break;
    case LookupKind::SetNext: b.text = QStringLiteral("SetNext "); break;
    case LookupKind::SetLast: b.text = QStringLiteral("SetLast "); break;
    case LookupKind::If:
        b.text = QStringLiteral("If") + c.compare + u' ';
        if (c.compare != QLatin1String("Empty")) b.attribute(QStringLiteral("Value"), QString());
        break;
    }
    const bool set = c.kind != LookupKind::GetField && c.kind != LookupKind::If;
    if (set) b.attribute(QStringLiteral("Varname"), c.varName);
    b.attribute(QStringLiteral("Database"), c.database);
    b.attribute(QStringLiteral("Table"), c.table);
    if (c.field) b.attribute(QStringLiteral("Field"), *c.field);
    bool keyless = false;
    if (c.kind != LookupKind::SetFirst && c.kind != LookupKind::SetLast) {
        // A table with a key field but no current record gives an empty result, and the warnings
        // gathered so far are dropped with it.
        if (!c.keyField.isEmpty()) {
            // The key value of the current record is needed.
            if (!c.keyValue) return {};
            b.attribute(QStringLiteral("KeyField"), c.keyField);
            b.attribute(QStringLiteral("KeyValue"), KeyValueText(*c.keyValue));
            if (c.keyNotUnique)
                b.out.warnings << QStringLiteral("The value of %1 in the chosen record is not unique in the table, so "
                                                 "the tag may read another record. Check KeyField and KeyValue after "
                                                 "you are finished with this wizard.")
                                      .arg(c.keyField);
        } else {
            // Goes in front of warnings already gathered for the database, table or field, so the
            // user reads it first.
            b.out.warnings.prepend(kNoPrimaryKeyWarning);
            // Unlike text from attribute(), this has no closing blank, so without Global the tag
            // ends in KeyValue=""}} with the default delimiters.
            b.text += QStringLiteral("KeyField=\"\" KeyValue=\"\"");
            keyless = true;
        }
    }
    if (set && c.global) {
        // The grammar needs a blank between two attributes.
        if (keyless) b.text += u' ';
        b.text += QStringLiteral("Global=\"True\" ");
    }
    b.out.text = c.tagStart + b.text + c.tagEnd;
    return b.out;
}

}  // namespace databases
