#include "platform/engine/EngineContentData.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace lvengine {
namespace {

const QString kSource = QStringLiteral("EngineTemplates.ContentDatabase");

QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

bool isSelect(const QString& table) { return table.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive); }

}  // namespace

int EngineContentData::Rows::column(const QString& field) const { return columns.value(bare(field).toLower(), -1); }

const QString& EngineContentData::Rows::text(std::size_t row, int column) const {
    if (m_texts.size() < std::size_t(names.size())) m_texts.resize(std::size_t(names.size()));
    QStringList& texts = m_texts[std::size_t(column)];
    if (texts.isEmpty() && !values.empty()) {
        texts.reserve(qsizetype(values.size()));
        for (const QVariantList& r : values) texts << EngineContentData::text(r[column]);
    }
    return texts[qsizetype(row)];
}

EngineContentData::EngineContentData(EngineProject& project) : m_project(project) {}

EngineContentData::~EngineContentData() {
    for (auto& [name, c] : m_connections) platform::tryStep([&] { c.db->Close(); });
}

QString EngineContentData::bare(const QString& field) {
    const QString f = field.trimmed();
    if (f.startsWith(u'[') && f.endsWith(u']')) return f.mid(1, f.size() - 2);
    return f;
}

QString EngineContentData::text(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
        case QMetaType::QDateTime: {
            const QDateTime d = value.toDateTime();
            return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                           : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
        default: return value.toString();
    }
}

EngineContentData::Connection& EngineContentData::open(const QString& database) {
    const QString key = database.toLower();
    if (auto it = m_connections.find(key); it != m_connections.end()) return it->second;
    const auto rs = m_project.DatabasesLookup();
    rs->setIndex(QStringLiteral("IndexName"));
    rs->Seek(QStringLiteral("="), {database});
    if (rs->NoMatch())
        throw platform::Error(platform::err::ElementNotFound, kSource, QStringLiteral("There is no database called %1").arg(database));
    Connection c;
    c.password = rs->Fields(QStringLiteral("Password")).Value().toString();
    if (rs->Fields(QStringLiteral("Type")).Value().toInt() != 0)
        throw platform::Error(platform::err::NotSupported, kSource,
                              QStringLiteral("The database %1 is an ODBC data source, which this version of the engine cannot read yet.")
                                  .arg(database));
    QString file = rs->Fields(QStringLiteral("Filename")).Value().toString();
    file.replace(u'\\', u'/');
    if (!QDir::isAbsolutePath(file)) file = m_project.ProjectFolder() + file;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::FileNotFound, kSource, QStringLiteral("The file of the database %1 cannot be read.").arg(database));
    const QByteArray head = f.read(16);
    if (!head.startsWith("SQLite format 3")) {
        if (head.startsWith(QByteArray("\0\x01\0\0Standard", 12)))
            throw platform::Error(platform::err::InvalidFileFormat, kSource,
                                  QStringLiteral("The database %1 is an Access file; convert it to SQLite or reach it through an ODBC data source.").arg(database));
        throw platform::Error(platform::err::InvalidFileFormat, kSource, QStringLiteral("The file of the database %1 is not an SQLite database.").arg(database));
    }
    try {
        c.db = dao::DBEngine::instance().OpenDatabase(file, false, true);
    } catch (...) {
        fail(c, database, std::current_exception());
    }
    return m_connections.emplace(key, std::move(c)).first->second;
}

void EngineContentData::fail(const Connection& c, const QString& database, const std::exception_ptr& e) const {
    platform::Error error = platform::errorFromException(e, kSource);
    QString text = error.description();
    if (!c.password.isEmpty()) text.replace(c.password, QStringLiteral("****"));
    throw platform::Error(error.number(), kSource, QStringLiteral("The database %1: %2").arg(database, text));
}

QString EngineContentData::source(const QString& table) const {
    return isSelect(table) ? u'(' + table + u')' : quoted(bare(table));
}

std::shared_ptr<const EngineContentData::Rows> EngineContentData::select(Connection& c, const QString& sql,
                                                                         const QVariantList& params) {
    auto out = std::make_shared<Rows>();
    const auto rs = c.db->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbSQLPassThrough, params);
    const int n = rs->FieldCount();
    for (int i = 0; i < n; ++i) {
        out->names << rs->Fields(i).Name();
        out->columns.insert(out->names.back().toLower(), i);
    }
    while (!rs->Eof()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << rs->Fields(i).Value();
        out->values.push_back(std::move(row));
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

std::shared_ptr<const EngineContentData::Rows> EngineContentData::rows(const QString& database, const QString& table) {
    const std::pair<QString, QString> key{database.toLower(), table};
    if (auto it = m_rows.find(key); it != m_rows.end()) return it->second;
    Connection& c = open(database);
    try {
        return m_rows[key] = select(c, isSelect(table) ? table : QStringLiteral("SELECT * FROM ") + source(table), {});
    } catch (...) {
        fail(c, database, std::current_exception());
    }
}

QString EngineContentData::keyOf(Connection& c, const QString& table, const QString& keyField) {
    if (!keyField.trimmed().isEmpty()) return bare(keyField);
    if (!isSelect(table)) {
        const auto pk = select(c, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {bare(table)});
        if (!pk->values.empty()) return pk->values.front().front().toString();
    }
    const auto first = select(c, QStringLiteral("SELECT * FROM ") + source(table) + QStringLiteral(" LIMIT 0"), {});
    return first->names.value(0);
}

std::optional<QVariant> EngineContentData::lookup(const QString& database, const QString& table, const QString& field,
                                                  const QString& keyField, const QString& keyValue) {
    Connection& c = open(database);
    try {
        const QString key = keyOf(c, table, keyField);
        const auto r = select(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(quoted(bare(field)), source(table), quoted(key)),
                              {keyValue});
        if (r->values.empty()) return std::nullopt;
        return r->values.front().front();
    } catch (...) {
        fail(c, database, std::current_exception());
    }
}

std::optional<QVariant> EngineContentData::ordered(const QString& database, const QString& table, const QString& field,
                                                   const QString& keyField, const QString& keyValue, Order order) {
    Connection& c = open(database);
    try {
        const QString key = quoted(keyOf(c, table, keyField));
        QString where;
        QVariantList params;
        bool descending = order == Order::Last || order == Order::Previous;
        if (order == Order::Next || order == Order::Previous) {
            where = QStringLiteral(" WHERE %1 %2 ?").arg(key, order == Order::Next ? QStringLiteral(">") : QStringLiteral("<"));
            params << keyValue;
        }
        const auto r = select(c, QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4%5 LIMIT 1")
                                     .arg(quoted(bare(field)), source(table), where, key,
                                          descending ? QStringLiteral(" DESC") : QString()),
                              params);
        if (r->values.empty()) return std::nullopt;
        return r->values.front().front();
    } catch (...) {
        fail(c, database, std::current_exception());
    }
}

}  // namespace lvengine
