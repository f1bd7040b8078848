/*
 * Reads a database row into a plain value set, checks edited values and writes them back. The
 * values read at the start serve twice: their name goes to the name check as the name at load, and
 * the full set is compared with the row again just before writing. That comparison stands in for
 * an edit lock.
 */
#include "dialogs/DatabaseChanges.h"

#include "dialogs/ObjectDialogParts.h"
#include "dialogs/ObjectEditLock.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;
using namespace platform::ui;

namespace {
QString text(dao::Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).AsText(); }
void set(dao::Recordset& rs, const char* field, const QVariant& value) {
    rs.Fields(QString::fromLatin1(field)).setValue(value);
}
}  // namespace

DatabaseValues ReadDatabase(dao::Recordset& rs) {
    DatabaseValues v;
    v.type = rs.Fields(QStringLiteral("Type")).AsLong();
    v.name = text(rs, "Name");
    v.comment = GlobalRoutines::ReadMemoField(rs.Fields(QStringLiteral("Comment")));
    v.filename = text(rs, "Filename");
    v.dsn = text(rs, "DSN");
    v.password = text(rs, "Password");
    v.uid = text(rs, "UID");
    return v;
}

QString CheckDatabaseValues(const DatabaseValues& entered, const QString& nameAtLoad, dao::Recordset& scan) {
    const QString refusal = CheckObjectName(QStringLiteral("database"),
                                            QStringLiteral("A database with this name already exists in this project."),
                                            entered.name, nameAtLoad, scan);
    if (!refusal.isEmpty()) return refusal;
    // Type decides which entry is required: 1 needs a DSN, any other value a filename. A type 0
    // entry with a DSN but no filename is refused.
    if (entered.type == 1) {
        if (entered.dsn.isEmpty()) return QStringLiteral("Select the DSN.");
    } else if (entered.filename.isEmpty()) {
        return QStringLiteral("Select a database.");
    }
    return {};
}

bool ApplyDatabaseChanges(dao::Recordset& rs, dao::Recordset& scan, std::int32_t id, const DatabaseValues& asRead,
                          const DatabaseValues& entered) {
    // The checks run before WriteProperties starts, so a refusal or an exception while scanning
    // leaves the row unwritten.
    try {
        const QString refusal = CheckDatabaseValues(entered, asRead.name, scan);
        if (!refusal.isEmpty()) {
            WarnProperties(refusal);
            return false;
        }
    } catch (const std::exception&) {
        ShowSetPropertiesFailure(MIF::LockRetryFailed);
        return false;
    }
    // The false says that no edit lock is held. The callback therefore rereads the row and
    // compares all seven values with asRead; one differing comment is enough to return before the
    // first column is set. Type is stored as 1 or 0, so an entered 2 becomes 0.
    return WriteProperties(
        rs, id, false,
        [&] {
            // Another run changed the database since the dialog read it: its work stays.
            if (ReadDatabase(rs) != asRead) return int(MIF::LockRetryDeletedOrChanged);
            set(rs, "Type", entered.type == 1 ? 1 : 0);
            set(rs, "Name", entered.name);
            GlobalRoutines::WriteMemoField(entered.comment, rs.Fields(QStringLiteral("Comment")));
            set(rs, "Filename", entered.filename);
            set(rs, "DSN", entered.dsn);
            set(rs, "Password", entered.password);
            set(rs, "UID", entered.uid);
            // This result is reached only after every column has been set; the early return above
            // reports a changed row instead.
            return int(MIF::LockRetryDone);
        },
        entered.password);
}

}  // namespace dialogs
