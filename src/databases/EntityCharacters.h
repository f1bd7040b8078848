#pragma once
// Characters a web page writes as HTML entities: Windows-1252 from 0xA1 up, in code order,
// followed by the quotation marks, daggers, per mille and euro of 0x80 to 0x9F. The
// search-and-replace table wizard fills its grid from this list.
#include <QString>
#include <vector>

namespace databases {

struct EntityCharacter {
    int code = 0;          // in the Windows code page 1252
    QString character;     // the character itself
    QString name;          // what the user reads, e.g. "Cent sign"
    QString entity;        // "&name;"
    // What the grid's Target column shows: the character, a blank and its name in parentheses.
    QString Target() const { return character + QStringLiteral(" (") + name + u')'; }
};

// The list, in the grid's order.
const std::vector<EntityCharacter>& EntityCharacters();

}  // namespace databases
