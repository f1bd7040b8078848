#pragma once
// The comparison every text column of the layer's tables uses ("LVNOCASE": code point order
// after simple case folding, as Jet compared texts), the Jet functions SQL may call, and
// MayHoldFolded(text, needle), a quick test whether a text may hold a needle as the
// collation compares (see NoCaseCollation.cpp).
#include <QString>

struct sqlite3;

namespace dao {

class NoCaseCollation {
public:
    // Registers the collation and the functions on a connection.
    static void registerOn(sqlite3* db);

    // <0, 0 or >0 as the collation orders a and b.
    static int compare(const QString& a, const QString& b);
    static int compareUtf8(const char* a, int lengthA, const char* b, int lengthB);
    // The text as the collation compares it: two texts it finds equal fold to the same text.
    static QString fold(const QString& text);

    // The Unicode version the folding follows, recorded in each file ("~DaoInfo").
    static QString unicodeVersion();
};

}  // namespace dao
