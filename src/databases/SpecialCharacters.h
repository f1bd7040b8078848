#pragma once
// The special characters the search-and-replace table wizard offers: the characters of the
// Windows code page 1252 above 0xA0 in code order, then the typographic ones of 0x80 to 0x9F
// that have a named entity, each with its common English name and its HTML entity.
#include <QString>
#include <vector>

namespace databases {

struct SpecialCharacter {
    int code = 0;          // in the Windows code page 1252
    QString character;     // the character itself
    QString name;          // its common English name
    QString entity;        // "&name;"
    // What the grid's Target column shows: the character, a blank and its name in parentheses.
    QString Target() const { return character + QStringLiteral(" (") + name + u')'; }
};

// The list, in the grid's order.
const std::vector<SpecialCharacter>& SpecialCharacters();

}  // namespace databases
