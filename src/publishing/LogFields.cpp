#include "publishing/LogFields.h"

namespace publishing::LogFields {

std::vector<QStringList> Records(const QString& text, Packing packing) {
    std::vector<QStringList> out;
    if (text.isEmpty()) return out;
    for (const QString& record : text.split(packing.records)) out.push_back(record.split(packing.fields));
    return out;
}

QStringList FieldOfRecords(const QString& text, Packing packing, int n) {
    QStringList out;
    if (text.isEmpty()) return out;
    for (const QStringView record : QStringView(text).tokenize(packing.records)) {
        qsizetype field = 1;
        QStringView value;
        for (const QStringView part : record.tokenize(packing.fields)) {
            if (field++ == n) {
                value = part;
                break;
            }
        }
        out.append(value.toString());
    }
    return out;
}

QString Field(const QStringList& record, int n) { return n >= 1 && n <= record.size() ? record[n - 1] : QString(); }

QString LogNodeTag::text() const {
    const bool withLog = kind == LogNodeKind::PublishedTemplate;
    QString out;
    out.reserve(8 + id.size() + path.size() + url.size() + (withLog ? logId.size() : 0));
    out += QString::number(static_cast<int>(kind));
    for (const QString* field : {&id, &path, &url}) {
        out += kTagSeparator;
        out += *field;
    }
    if (withLog) {
        out += kTagSeparator;
        out += logId;
    }
    return out;
}

std::optional<LogNodeTag> LogNodeTag::parse(const QString& tag) {
    const QStringList f = tag.split(kTagSeparator);
    bool ok = false;
    const int kind = f[0].toInt(&ok);
    if (!ok || f[0] != QString::number(kind)) return std::nullopt;
    switch (kind) {
        case 0: case 4: case 5: case 6: case 7: case 8: case 9: case 10: break;
        default: return std::nullopt;
    }
    LogNodeTag t;
    t.kind = static_cast<LogNodeKind>(kind);
    t.id = Field(f, 2);
    t.path = Field(f, 3);
    t.url = Field(f, 4);
    t.logId = Field(f, 5);
    return t;
}

QString TopKey(long long logId) { return QStringLiteral("root") + QString::number(logId); }

CommandStates StatesFor(const QString& tag) {
    const auto t = LogNodeTag::parse(tag);
    if (!t) return {};
    switch (t->kind) {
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
