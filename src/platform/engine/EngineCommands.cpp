/*
 * Translates script keywords into command numbers and sorts those numbers into groups. One
 * constant list feeds both the lookup table, which is built once with case-folded keys, and the
 * listing of keywords as written. A keyword the table lacks comes back as a component call, so the
 * lookup itself never fails.
 */
#include "platform/engine/EngineCommands.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

namespace lvengine::commands {

namespace {

struct Keyword {
    const char16_t* text;
    int command;
};

// Make shares the number of Publish, so the two cannot be told apart after the lookup. 34 is left
// out because it is the answer for unknown keywords. The group tests below repeat these numbers as
// literals, so renumbering an entry means changing them too.
constexpr Keyword keywords[] = {
    {u"Set", 1}, {u"GetField", 2}, {u"SetFirst", 3}, {u"SetNext", 4}, {u"SetPrevious", 5}, {u"SetLast", 6},
    {u"IfEqual", 7}, {u"IfLess", 8}, {u"IfGreater", 9}, {u"IfLessEqual", 10}, {u"IfGreaterEqual", 11},
    {u"IfDifferent", 12}, {u"IfEmpty", 13}, {u"IfNotEmpty", 14}, {u"IfTrue", 15}, {u"IfFalse", 16},
    {u"Else", 17}, {u"EndIf", 18}, {u"ForEachRecord", 19}, {u"EndForEach", 20}, {u"Field", 21},
    {u"For", 22}, {u"EndFor", 23}, {u"Publish", Publish}, {u"Make", Publish}, {u"Link", Link},
    {u"Resource", 26}, {u"ResourceWidth", 27}, {u"ResourceHeight", 28}, {u"ResourceTooltip", 29},
    {u"Print", 30}, {u"Debug", 31}, {u"Increase", 32}, {u"Return", 33}, {u"SearchReplace", 35},
    {u"FileCopy", 36}, {u"Resolve", 37}, {u"StringLeft", 38}, {u"StringRight", 39}, {u"StringMid", 40},
    {u"StringChr", 41}, {u"StringFormat", 42}, {u"StringLength", 43}, {u"StringSearch", 44},
    {u"StringReplace", 45}, {u"LTrim", 46}, {u"RTrim", 47}, {u"Trim", 48}, {u"Multiply", 49},
    {u"Divide", 50}, {u"NumRecords", 51}, {u"SaveData", 52}, {u"RunFile", 53}, {u"FileDelete", 54},
    {u"GetFile", 55}, {u"FileExists", 56}, {u"ForEachFile", 57}, {u"File", 58}, {u"ProcessXML", 59},
    {u"Select", 60}, {u"Case", 61}, {u"CaseElse", 62}, {u"EndSelect", 63}, {u"WhileEqual", 64},
    {u"WhileDifferent", 65}, {u"WhileIsNothing", 66}, {u"WhileNotIsNothing", 67}, {u"Loop", 68},
    {u"ExitLoop", 69}, {u"IfIsNothing", 70}, {u"IfNotIsNothing", 71}, {u"SQLExecute", 72}, {u"Rnd", 73},
    {u"GetWordDoc", 74}, {u"TransformStyle", 75}, {u"TransformTable", 76}, {u"TransformDefaultStyle", 77},
    {u"CreateObject", 78}, {u"CallMethod", 79}, {u"SetProperty", 80}, {u"GetProperty", 81},
    {u"CallByName", 82}, {u"SetObject", 83}, {u"DestroyObject", 84},
};

// Filled on the first call and then only read; C++ runs the initializer of a local static once
// even when threads meet here.
const QHash<QString, int>& keywordTable() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (const auto& k : keywords) t.insert(QString::fromUtf16(k.text).toCaseFolded(), k.command);
        return t;
    }();
    return table;
}

}  // namespace

int commandOf(QStringView keyword) {
    if (keyword.isEmpty()) return Empty;
    // Keywords are mostly plain ASCII, whose case folding is its lower case; it is folded on
    // the stack and looked up through a key that does not copy it.
    QVarLengthArray<QChar, 32> folded(keyword.size());
    // Adding 32 turns S (0x53) into s (0x73). The first character outside ASCII gives up this loop
    // for full Unicode folding, which the table's keys went through as well; the Kelvin sign, for
    // one, folds to a plain k.
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        const QChar c = keyword[i];
        if (c.unicode() >= 0x80) return keywordTable().value(keyword.toString().toCaseFolded(), ComponentCall);
        folded[i] = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    }
    // The key only points into the local buffer, which is enough because the lookup ends before
    // the buffer goes.
    return keywordTable().value(QString::fromRawData(folded.constData(), folded.size()), ComponentCall);
}

QStringList Keywords() {
    QStringList out;
    for (const auto& k : keywords) out << QString::fromUtf16(k.text);
    return out;
}

// Select (60) and Case (61) belong here, while CaseElse (62) and EndSelect (63) do not.
bool isDatabaseCommand(int command) {
    switch (command) {
    case 1: case 2: case 3: case 4: case 5: case 6:
    case 7: case 8: case 9: case 10: case 11: case 12:
    case 13: case 14: case 15: case 16:
    case 19: case 35: case 51: case 52: case 60: case 61: case 72:
        return true;
    default:
        return false;
    }
}

// Relies on the four resource commands keeping adjacent numbers.
bool isResourceCommand(int command) {
    return command >= 26 && command <= 29;
}

}  // namespace lvengine::commands
