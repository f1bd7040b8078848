/*
 * Writes the publication log of a project: a run first gets its UserLog row, the returned ID then
 * ties the PublishLog rows of its documents to it, and the published template's own row is
 * stamped. Times are stored as text of one fixed width, so comparing two texts compares the times.
 * No transaction is opened here; a caller that needs several of these writes to stand or fall
 * together opens one around them.
 */
#include "platform/engine/EnginePublishLog.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"

#include <QDateTime>

namespace lvengine {
namespace {
const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A time in the kStamp form, written digit by digit: a format string is read anew at every
// call, and every published template stamps its row. (The stamped times have 4-digit years.)
QString stamp(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    // Nineteen characters and the terminator; the separators stay as they stand here and put
    // overwrites the zeros.
    char16_t text[] = u"0000-00-00 00:00:00";
    const auto put = [&](int at, int value, int digits) {
        // Fills from the right: put(5, 7, 2) writes 7 at position 6, then 0 at position 5.
        for (int i = digits - 1; i >= 0; --i, value /= 10) text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, c.hour(), 2);
    put(14, c.minute(), 2);
    put(17, c.second(), 2);
    return QString::fromUtf16(text, 19);
}
}  // namespace

int EnginePublishLog::createUserLog(const QString& user) {
    QDateTime now = QDateTime::currentDateTime();
    const auto latest = m_project.Database()->OpenRecordset(
        QStringLiteral("SELECT MAX(TimeStamp) FROM UserLog WHERE User = ?"), dao::dbOpenSnapshot, dao::dbSQLPassThrough, {user});
    if (!latest->Eof()) {
        const QDateTime last = QDateTime::fromString(latest->Fields(0).Value().toString().left(19), kStamp);
        // Moves on after an equal stamp and also after a later one, as when the clock was set
        // back, so a user's stamps keep rising.
        if (last.isValid() && stamp(now) <= stamp(last)) now = last.addSecs(1);
    }
    const auto rs = m_project.UserLogTable();
    rs->AddNew();
    rs->Fields(QStringLiteral("User")).setValue(user);
    rs->Fields(QStringLiteral("TimeStamp")).setValue(stamp(now));
    const int id = rs->Fields(QStringLiteral("ID")).Value().toInt();
    rs->Update();
    return id;
}

int EnginePublishLog::addDocument(int userLogId, const Document& d) {
    return int(m_project.Database()->AddRow(
        QStringLiteral("PublishLog"),
        {{QStringLiteral("UserLogId"), userLogId}, {QStringLiteral("TemplateType"), d.templateType},
         {QStringLiteral("Name"), d.name}, {QStringLiteral("ParamExtension"), d.paramExtension},
         {QStringLiteral("ObjectId"), d.objectId}, {QStringLiteral("FileName"), d.fileName}, {QStringLiteral("URL"), d.url},
         {QStringLiteral("Report"), d.report}, {QStringLiteral("Parameters"), d.parameters}, {QStringLiteral("Links"), d.links},
         {QStringLiteral("Resources"), d.resources}, {QStringLiteral("Files"), d.files}}));
}

void EnginePublishLog::markTemplate(int id, bool hadErrors) {
    m_project.Database()->Execute(QStringLiteral("UPDATE Templates SET LastGenerated = ?, HadErrors = ? WHERE Id = ?"),
                                  dao::dbSQLPassThrough,
                                  {stamp(QDateTime::currentDateTime()), hadErrors ? -1 : 0, id});
}

}  // namespace lvengine
