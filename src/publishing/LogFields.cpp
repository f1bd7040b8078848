/*
 * Turns packed log text into fields, and node tags into text and back. The tag is what ties these
 * functions together: text() writes kind, id, path, URL and log id in the order in which parse()
 * reads them, and the command states, the double click and the definition key are each derived
 * from a freshly parsed tag. A text that parse() refuses gives the neutral answer: all commands
 * off, Nothing, or no key.
 */
#include "publishing/LogFields.h"

#include <algorithm>

namespace publishing::LogFields {

Record::Record(QStringView text, QChar separator) {
    // Records are short: one walk over the characters is cheaper than a search per field.
    const QChar* start = text.data();
    const QChar* const end = start + text.size();
    int n = 0;
    for (const QChar* at = start; at != end; ++at) {
        if (*at != separator) continue;
        m_fields[n++] = QStringView(start, at);
        // Five separators fill the array, so the walk must end here: a sixth field is dropped and
        // n never passes the last slot. With ';' the text "a;;b" gives "a", an empty field and
        // "b", the last one stored after the loop.
        if (n == kFields) return;
        start = at + 1;
    }
    m_fields[n] = QStringView(start, end);
}

QString LogNodeTag::text() const { return text(kind, id, path, url, logId); }

QString LogNodeTag::text(LogNodeKind kind, QStringView id, QStringView path, QStringView url, QStringView logId) {
    const bool withLog = kind == LogNodeKind::PublishedTemplate;
    const int number = static_cast<int>(kind);  // 0 to 10
    const qsizetype digits = number >= 10 ? 2 : 1;
    // The buffer starts uninitialized, so this sum must equal exactly what is written below. The 3
    // is the separators before id, path and URL: kind 7 with id "12", path "/a" and no URL takes 1
    // + 3 + 2 + 2 = 8 characters.
    QString out(digits + 3 + id.size() + path.size() + url.size() + (withLog ? 1 + logId.size() : 0), Qt::Uninitialized);
    QChar* at = out.data();
    if (digits == 2) *at++ = QChar(static_cast<char16_t>(u'0' + number / 10));
    *at++ = QChar(static_cast<char16_t>(u'0' + number % 10));
    const auto put = [&at](QStringView field) {
        *at++ = kTagSeparator;
        std::copy(field.begin(), field.end(), at);
        at += field.size();
    };
    put(id);
    put(path);
    put(url);
    if (withLog) put(logId);
    return out;
}

std::optional<LogNodeTag> LogNodeTag::parse(const QString& tag) {
    const Record f(tag, kTagSeparator);
    // The kind in its own decimal form only: "07" or " 7" is no kind.
    const QStringView number = f.field(1);
    bool ok = false;
    const int kind = number.toInt(&ok);
    if (!ok || number.size() != (kind >= 10 ? 2 : 1)) return std::nullopt;
    switch (kind) {
        // The values 1 to 3 have no enumerator; refusing them here keeps the cast below on named
        // kinds.
        case 0: case 4: case 5: case 6: case 7: case 8: case 9: case 10: break;
        default: return std::nullopt;
    }
    LogNodeTag t;
    t.kind = static_cast<LogNodeKind>(kind);
    t.id = f.field(2).toString();
    t.path = f.field(3).toString();
    t.url = f.field(4).toString();
    t.logId = f.field(5).toString();
    return t;
}

QString TopKey(long long logId) { return QStringLiteral("root") + QString::number(logId); }

CommandStates StatesFor(const QString& tag) {
    const auto t = LogNodeTag::parse(tag);
    if (!t) return {};
    switch (t->kind) {
        // The values follow the member order of CommandStates: browser, Lumivarde, explore,
        // definition, launch.
        case LogNodeKind::PublishedTemplate: return {true, true, true, true, true};
        case LogNodeKind::Resource:
        case LogNodeKind::LinkedTemplate: return {false, false, true, true, true};
        case LogNodeKind::ResourceDestination:
        case LogNodeKind::CopiedFile:
        case LogNodeKind::CopiedFileDestination: return {false, false, true, false, true};
        case LogNodeKind::ResourceUrl:
        case LogNodeKind::LinkUrl: return {true, false, false, false, false};
    }
    return {};
}

DoubleClick DoubleClickFor(const QString& tag) {
    const auto t = LogNodeTag::parse(tag);
    if (!t) return DoubleClick::Nothing;
    switch (t->kind) {
        case LogNodeKind::PublishedTemplate:
        case LogNodeKind::ResourceUrl:
        case LogNodeKind::LinkUrl: return DoubleClick::ShowInBrowser;
        case LogNodeKind::CopiedFile:
        case LogNodeKind::CopiedFileDestination: return DoubleClick::Explore;
        case LogNodeKind::ResourceDestination: return DoubleClick::Launch;
        default: return DoubleClick::Nothing;
    }
}

QString DefinitionKey(const QString& tag) {
    const auto t = LogNodeTag::parse(tag);
    if (!t) return {};
    if (t->kind == LogNodeKind::PublishedTemplate || t->kind == LogNodeKind::LinkedTemplate)
        return QStringLiteral("tId=") + t->id;
    if (t->kind == LogNodeKind::Resource) return QStringLiteral("pId=") + t->id;
    return {};
}

}  // namespace publishing::LogFields
