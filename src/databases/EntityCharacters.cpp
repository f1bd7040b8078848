/*
 * Turns a compiled-in table of Windows-1252 codes, names and HTML entities into the list that
 * callers read. The raw rows hold plain C strings; the first call to the accessor decodes them
 * into Qt strings, and later calls return the same vector by reference. The order of the rows is
 * the order of the list, so moving a row here moves it for every reader.
 */
#include "databases/EntityCharacters.h"

#include "platform/system/AnsiText.h"

namespace databases {

namespace {

// One table row in plain C types, so the table needs no Qt strings before the list is first asked
// for. The character is not stored but derived from the code, which leaves one value to keep right
// instead of two.
struct Row {
    int code;
    const char* name;
    const char* entity;
};

// The first 95 rows run from 0xA1 to 0xFF without a gap; the 19 after them do not follow code
// order, e.g. 0x8C is followed by 0x9C, the capital and small form of one ligature. A search by
// code therefore has to scan the rows, not index or bisect them. Name and entity must stay within
// Latin-1, since that is how they are decoded. Case matters in an entity: &Agrave; and &agrave;
// are different characters, as are &dagger; and &Dagger;.
const Row kRows[] = {
    {0xA1, "Inverted exclamation mark", "&iexcl;"},
    {0xA2, "Cent sign", "&cent;"},
    {0xA3, "Pound sterling sign", "&pound;"},
    {0xA4, "General currency sign", "&curren;"},
    {0xA5, "Yen sign", "&yen;"},
    {0xA6, "Broken vertical bar", "&brvbar;"},
    {0xA7, "Section sign", "&sect;"},
    {0xA8, "Umlaut (dieresis)", "&uml;"},
    {0xA9, "Copyright sign", "&copy;"},
    {0xAA, "Feminine ordinal", "&ordf;"},
    {0xAB, "Left angle quote, guillemot left", "&laquo;"},
    {0xAC, "Not sign", "&not;"},
    {0xAD, "Soft hyphen", "&shy;"},
    {0xAE, "Registered trademark sign", "&reg;"},
    {0xAF, "Macron accent", "&macr;"},
    {0xB0, "Degree sign", "&deg;"},
    {0xB1, "Plus or minus", "&plusmn;"},
    {0xB2, "Superscript two", "&sup2;"},
    {0xB3, "Superscript three", "&sup3;"},
    {0xB4, "Acute accent", "&acute;"},
    {0xB5, "Micro sign", "&micro;"},
    {0xB6, "Paragraph sign", "&para;"},
    {0xB7, "Middle dot", "&middot;"},
    {0xB8, "Cedilla", "&cedil;"},
    {0xB9, "Superscript one", "&sup1;"},
    {0xBA, "Masculine ordinal", "&ordm;"},
    {0xBB, "Right angle quote, guillemot right", "&raquo;"},
    {0xBC, "Fraction (one quarter)", "&frac14;"},
    {0xBD, "Fraction (one half)", "&frac12;"},
    {0xBE, "Fraction (three quarters)", "&frac34;"},
    {0xBF, "Inverted question mark", "&iquest;"},
    {0xC0, "Capital A, grave accent", "&Agrave;"},
    {0xC1, "Capital A, acute accent", "&Aacute;"},
    {0xC2, "Capital A, circumflex accent", "&Acirc;"},
    {0xC3, "Capital A, tilde", "&Atilde;"},
    {0xC4, "Capital A, dieresis or umlaut mark", "&Auml;"},
    {0xC5, "Capital A, ring", "&Aring;"},
    {0xC6, "Capital AE diphthong (ligature)", "&AElig;"},
    {0xC7, "Capital C, cedilla", "&Ccedil;"},
    {0xC8, "Capital E, grave accent", "&Egrave;"},
    {0xC9, "Capital E, acute accent", "&Eacute;"},
    {0xCA, "Capital E, circumflex accent", "&Ecirc;"},
    {0xCB, "Capital E, dieresis or umlaut mark", "&Euml;"},
    {0xCC, "Capital I, grave accent", "&Igrave;"},
    {0xCD, "Capital I, acute accent", "&Iacute;"},
    {0xCE, "Capital I, circumflex accent", "&Icirc;"},
    {0xCF, "Capital I, dieresis or umlaut mark", "&Iuml;"},
    {0xD0, "Capital Eth, Icelandic", "&ETH;"},
    {0xD1, "Capital N, tilde", "&Ntilde;"},
    {0xD2, "Capital O, grave accent", "&Ograve;"},
    {0xD3, "Capital O, acute accent", "&Oacute;"},
    {0xD4, "Capital O, circumflex accent", "&Ocirc;"},
    {0xD5, "Capital O, tilde", "&Otilde;"},
    {0xD6, "Capital O, dieresis or umlaut mark", "&Ouml;"},
    {0xD7, "Multiply sign", "&times;"},
    {0xD8, "Capital O, slash", "&Oslash;"},
    {0xD9, "Capital U, grave accent", "&Ugrave;"},
    {0xDA, "Capital U, acute accent", "&Uacute;"},
    {0xDB, "Capital U, circumflex accent", "&Ucirc;"},
    {0xDC, "Capital U, dieresis or umlaut mark", "&Uuml;"},
    {0xDD, "Capital Y, acute accent", "&Yacute;"},
    {0xDE, "Capital THORN, Icelandic", "&THORN;"},
    {0xDF, "Small sharp s, German (sz ligature)", "&szlig;"},
    {0xE0, "Small a, grave accent", "&agrave;"},
    {0xE1, "Small a, acute accent", "&aacute;"},
    {0xE2, "Small a, circumflex accent", "&acirc;"},
    {0xE3, "Small a, tilde", "&atilde;"},
    {0xE4, "Small a, dieresis or umlaut mark", "&auml;"},
    {0xE5, "Small a, ring", "&aring;"},
    {0xE6, "Small ae diphthong (ligature)", "&aelig;"},
    {0xE7, "Small c, cedilla", "&ccedil;"},
    {0xE8, "Small e, grave accent", "&egrave;"},
    {0xE9, "Small e, acute accent", "&eacute;"},
    {0xEA, "Small e, circumflex accent", "&ecirc;"},
    {0xEB, "Small e, dieresis or umlaut mark", "&euml;"},
    {0xEC, "Small i, grave accent", "&igrave;"},
    {0xED, "Small i, acute accent", "&iacute;"},
    {0xEE, "Small i, circumflex accent", "&icirc;"},
    {0xEF, "Small i, dieresis or umlaut mark", "&iuml;"},
    {0xF0, "Small eth, Icelandic", "&eth;"},
    {0xF1, "Small n, tilde", "&ntilde;"},
    {0xF2, "Small o, grave accent", "&ograve;"},
    {0xF3, "Small o, acute accent", "&oacute;"},
    {0xF4, "Small o, circumflex accent", "&ocirc;"},
    {0xF5, "Small o, tilde", "&otilde;"},
    {0xF6, "Small o, dieresis or umlaut mark", "&ouml;"},
    {0xF7, "Division sign", "&divide;"},
    {0xF8, "Small o, slash", "&oslash;"},
    {0xF9, "Small u, grave accent", "&ugrave;"},
    {0xFA, "Small u, acute accent", "&uacute;"},
    {0xFB, "Small u, circumflex accent", "&ucirc;"},
    {0xFC, "Small u, dieresis or umlaut mark", "&uuml;"},
    {0xFD, "Small y, acute accent", "&yacute;"},
    {0xFE, "Small thorn, Icelandic", "&thorn;"},
    {0xFF, "Small y, dieresis or umlaut mark", "&yuml;"},
    {0x8C, "Capital OE ligature", "&OElig;"},
    {0x9C, "Small oe ligature", "&oelig;"},
    {0x8A, "Capital S, caron", "&Scaron;"},
    {0x9A, "Small s, caron", "&scaron;"},
    {0x9F, "Capital Y, dieresis or umlaut mark", "&Yuml;"},
    {0x88, "Circumflex accent (modifier)", "&circ;"},
    {0x98, "Small tilde", "&tilde;"},
    {0x96, "En dash", "&ndash;"},
    {0x97, "Em dash", "&mdash;"},
    {0x91, "Left single quotation mark", "&lsquo;"},
    {0x92, "Right single quotation mark", "&rsquo;"},
    {0x82, "Single low-9 quotation mark", "&sbquo;"},
    {0x93, "Left double quotation mark", "&ldquo;"},
    {0x94, "Right double quotation mark", "&rdquo;"},
    {0x84, "Double low-9 quotation mark", "&bdquo;"},
    {0x86, "Dagger", "&dagger;"},
    {0x87, "Double dagger", "&Dagger;"},
    {0x89, "Per mille sign", "&permil;"},
    {0x80, "Euro sign", "&euro;"},
};

}  // namespace

// The reference stays valid until static objects are destroyed at exit. The vector is const, so a
// caller that wants another order or a subset has to copy it.
const std::vector<EntityCharacter>& EntityCharacters() {
    // A function-local static is built on first use, once, even when several threads arrive
    // together. If building it throws, the next call tries again.
    static const std::vector<EntityCharacter> list = [] {
        std::vector<EntityCharacter> out;
        // Each code becomes a one-byte array decoded as Windows-1252, not Latin-1: the two agree
        // from 0xA1 up but differ in the rows from 0x80 to 0x9F. Code 0x80 gives the euro sign,
        // U+20AC, where Latin-1 would give a control character. A code above 0x7F may turn
        // negative in a signed char, but the byte keeps its bits.
        for (const Row& r : kRows)
            out.push_back({r.code, platform::AnsiText::FromWindows1252(QByteArray(1, static_cast<char>(r.code))),
                           QString::fromLatin1(r.name), QString::fromLatin1(r.entity)});
        return out;
    }();
    return list;
}

}  // namespace databases
