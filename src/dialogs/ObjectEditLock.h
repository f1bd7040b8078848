#pragma once
// The edit lock a property dialog holds on its row while it is open: one this run holds is
// kept, a free one is taken and given back at close, another run's lock opens the dialog
// read-only. No transaction stays open while the window shows.
#include <QString>
#include <cstdint>
#include <functional>

namespace dao {
class Recordset;
}

namespace dialogs {

class ObjectEditLock {
public:
    // rs stands on the row. Answers whether the dialog opens read-only (asked for, or the row
    // is another run's, which is told as "This object is currently edited by " + UserName).
    bool Acquire(dao::Recordset& rs, std::int32_t id, bool bReadOnly);
    // Gives a lock this took back; the cursor is left on the row when it is still there.
    void Release(dao::Recordset& rs);
    bool Took() const { return m_took; }

private:
    std::int32_t m_id = 0;
    bool m_took = false;
};

// Opens a dialog on the row with that id under this run's edit lock (see ObjectEditLock). A
// missing row is told as "This object cannot be found" and answers "". show runs the dialog,
// read-only or not, on the row (rs stands on it) and answers its result; afterwards a lock
// taken is given back and rs is left on the row.
QString OpenUnderEditLock(dao::Recordset& rs, std::int32_t id, bool bReadOnly,
                          const std::function<QString(bool readOnly)>& show);

// A refusal of a property dialog: the warning box titled "Lumivarde 4.0".
void WarnProperties(const QString& message);
// The messages of a failed edit or update ("" for done), titled "Lumivarde 4.0".
void ShowSetPropertiesFailure(int lockRetryResult);
// Seeks the row by id, puts it into edit mode (a transaction begun, retried, the user not
// asked) and checks that no other run took its lock meanwhile. Done (-1) or the failure,
// which has been shown and left no edit open.
int BeginPropertiesEdit(dao::Recordset& rs, std::int32_t id, bool bLocked);
// Stores the edit and commits; the failure has been shown and the edit cancelled.
int EndPropertiesEdit(dao::Recordset& rs);
// The whole short edit: begins it, lets write fill the row, stores it. write answers done
// (-1) or a failure to tell, such as a row another run changed; a failure it raises is told
// with its description (secret, when given, masked in it). Either cancels the edit. True when
// stored; every failure has been shown.
bool WriteProperties(dao::Recordset& rs, std::int32_t id, bool bLocked, const std::function<int()>& write,
                     const QString& secret = QString());

}  // namespace dialogs
