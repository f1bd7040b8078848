/*
 * Writes the record loop as lines of template text, collected in a list and joined with CR LF.
 * Small lambdas build the pieces from the loop's delimiters, and each layout arranges them with
 * its own tabs. No record is read here, so counting columns is left to tags in the generated text.
 */
#include "databases/RecordLoopCode.h"

#include <QStringList>

namespace databases {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

// A name with a blank or a period goes in brackets inside the quotes.
QString quotedName(const QString& name) {
    // Order Date gives "[Order Date]", while Price gives "Price".
    if (name.contains(u' ') || name.contains(u'.')) return u'"' + (u'[' + name + u']') + u'"';
    return u'"' + name + u'"';
}

}  // namespace

QString ConstructRecordLoop(const RecordLoop& loop) {
    const QString& S = loop.tagStart;
    const QString& E = loop.tagEnd;
    // Only HTML goes through htmlCase, which must hold a callable: calling an empty std::function
    // throws. The engine's tags keep their spelling.
    const auto H = [&](const char* html) { return loop.htmlCase(QString::fromLatin1(html)); };
    const auto fieldTag = [&](const LoopField& f) { return S + QStringLiteral("Field Name=") + quotedName(f.name) + E; };
    // The identifier drops blanks but the field name keeps them: Unit Price gives
    // Varname="UnitPrice" Field="[Unit Price]".
    const auto setTag = [&](const LoopField& f) {
        QString var = f.name;
        var.remove(u' ');
        return S + QStringLiteral("Set Varname=\"") + var + QStringLiteral("\" Field=") + quotedName(f.name) + E;
    };
    const QString header = S + QStringLiteral("ForEachRecord Database=\"") + loop.database + QStringLiteral("\" Table=\"") +
                           loop.table + u'"' + E;
    const QString endLoop = S + QStringLiteral("EndForEach") + E;
    QStringList lines;
    switch (loop.layout) {
    case RecordLayout::OneColumn:
        // The loop starts inside the table but outside the row, so each record yields a row of its
        // own.
        lines << H("<TABLE BORDER=0>") << kTab + header << kTab + H("<TR>");
        for (const LoopField& f : loop.fields) {
            if (f.identifier) {
                lines << kTab + kTab + setTag(f);
            } else {
                lines << kTab + kTab + H("<TD>") << kTab + kTab + kTab + fieldTag(f) << kTab + kTab + H("</TD>");
            }
        }
        lines << kTab + H("</TR>") << kTab + endLoop << H("</TABLE>");
        return lines.join(kCrLf);
    case RecordLayout::SimpleList:
        lines << header;
        for (const LoopField& f : loop.fields) lines << kTab + (f.identifier ? setTag(f) : fieldTag(f));
        lines << endLoop;
        return lines.join(kCrLf);
    case RecordLayout::MultiColumn: {
        const QString resetCount = S + QStringLiteral("Set VarName=\"ColumnCount\" Value=\"1\"") + E;
        const QString firstColumn = S + QStringLiteral("IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"") + E;
        const QString increase = S + QStringLiteral("Increase VarName=\"ColumnCount\"") + E;
        const QString lastColumn =
            S + QStringLiteral("IfEqual Value=\"&(ColumnCount)\" Value2=\"") + QString::number(loop.columns) + u'"' + E;
        const QString elseTag = S + QStringLiteral("Else") + E;
        const QString endIf = S + QStringLiteral("EndIf") + E;
        lines << H("<TABLE BORDER=0>") << resetCount << header << kTab + firstColumn << kTab + kTab + H("<TR>")
              << kTab + endIf << kTab + H("<TD>");
        for (const LoopField& f : loop.fields)
            lines << kTab + kTab + (f.identifier ? setTag(f) : fieldTag(f) + H("<BR>"));
        // With columns at 2, the first record finds the count at 1, opens the row and raises the
        // count to 2; the second opens nothing, closes the row and resets the count to 1. The
        // last-column test sits in the Else of the first-column test, so one record changes the
        // count just once.
        lines << kTab + H("</TD>") << kTab + firstColumn << kTab + kTab + increase << kTab + elseTag
              << kTab + kTab + lastColumn << kTab + kTab + kTab + H("</TR>") << kTab + kTab + kTab + resetCount
              << kTab + kTab + elseTag << kTab + kTab + kTab + increase << kTab + kTab + endIf << kTab + endIf << endLoop
              << H("</TABLE>");
        return lines.join(kCrLf) + kCrLf;
    }
    }
    return {};
}

}  // namespace databases
