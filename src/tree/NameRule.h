#pragma once
// The rule every object name obeys, and the duplicate test of a table.
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace tree {

// The characters the illegal-name messages list (the ampersand twice, as the messages
// have always shown them).
const QString& NameCharacterList();

// True when the name is not empty and holds none of the refused characters and neither tag
// delimiter of the open project. sSuggestedName always receives the name without them.
bool CheckName(const QString& sName, QString& sSuggestedName);
inline bool CheckName(const QString& sName) {
    QString unused;
    return CheckName(sName, unused);
}

// Seeks sNewName by "IndexName" (case-blind) on the cursor; true when another row holds it,
// that is a row whose Name is not exactly sMyName. The cursor stays on the match.
bool NameIsDuplicate(dao::Recordset& objMiscTable, const QString& sNewName, const QString& sMyName);

// The name a new row lId gets when sBase is taken: sBase followed by lId, and while another
// row of the table holds that too, a further "_" and number. Sought by "IndexName".
QString UniqueNameWithId(dao::Recordset& objTable, const QString& sBase, std::int32_t lId);

}  // namespace tree
