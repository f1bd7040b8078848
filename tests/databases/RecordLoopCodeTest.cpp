// The Database Table wizard's record loop by its choices: the three layouts under each HTML
// case, fields written out or kept in identifiers, names needing brackets, the project's
// delimiters, and the worked examples line by line.
#include "databases/RecordLoopCode.h"
#include "wizardframe/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using databases::LoopField;
using databases::RecordLayout;
using databases::RecordLoop;

// The worked example's choices: Shop, Products, Name written out, Unit Price kept.
RecordLoop shop(RecordLayout layout) {
    // Only the layout, names and fields are set here. The delimiters and the HTML case keep the
    // defaults of RecordLoop, so the worked examples also pin those: "{{" and "}}" around tags,
    // and HTML in capitals.
    RecordLoop loop;
    loop.layout = layout;
    loop.database = QStringLiteral("Shop");
    loop.table = QStringLiteral("Products");
    // The flag beside each name chooses the tag. With false the value is written out through a
    // Field tag; with true it is stored through a Set tag, whose identifier drops the space
    // (UnitPrice) while the field reference keeps it inside brackets ([Unit Price]).
    loop.fields = {{QStringLiteral("Name"), false}, {QStringLiteral("Unit Price"), true}};
    return loop;
}

// Joins the parts with CR LF between them and adds one more at the end only when finalBreak is
// true. The flag matters because the comparisons are exact: the multi-column text ends with a line
// break, the other two layouts do not.
QString lines(std::initializer_list<const char*> parts, bool finalBreak) {
    QStringList list;
    for (const char* p : parts) list << QString::fromUtf8(p);
    return list.join(QStringLiteral("\r\n")) + (finalBreak ? QStringLiteral("\r\n") : QString());
}

// Expected text for three columns. At run time ColumnCount goes 1, 2, 3 and back to 1: at 1 a row
// is opened and the count raised to 2, at 2 only the cell is written and the count raised to 3, at
// 3 the row is closed and the count reset. The test for 1 appears twice because the row must open
// before the cell, while the count may change only after it.
const char* const kMultiColumn[] = {
    "<TABLE BORDER=0>",
    "{{Set VarName=\"ColumnCount\" Value=\"1\"}}",
    "{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}",
    "\t{{IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"}}",
    "\t\t<TR>",
    "\t{{EndIf}}",
    "\t<TD>",
    "\t\t{{Field Name=\"Name\"}}<BR>",
    "\t\t{{Set Varname=\"UnitPrice\" Field=\"[Unit Price]\"}}",
    "\t</TD>",
    "\t{{IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"}}",
    "\t\t{{Increase VarName=\"ColumnCount\"}}",
    "\t{{Else}}",
    "\t\t{{IfEqual Value=\"&(ColumnCount)\" Value2=\"3\"}}",
    "\t\t\t</TR>",
    "\t\t\t{{Set VarName=\"ColumnCount\" Value=\"1\"}}",
    "\t\t{{Else}}",
    "\t\t\t{{Increase VarName=\"ColumnCount\"}}",
    "\t\t{{EndIf}}",
    "\t{{EndIf}}",
    "{{EndForEach}}",
    "</TABLE>",
};

TEST(RecordLoopCode, TheWorkedExamplesLineByLine) {
    // The order of the fields is the order of the output. Name gets a cell of its own; Unit Price
    // shows nothing, so its Set tag stands in the row outside any cell.
    EXPECT_EQ(databases::ConstructRecordLoop(shop(RecordLayout::OneColumn)),
              lines({"<TABLE BORDER=0>", "\t{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}", "\t<TR>", "\t\t<TD>",
                     "\t\t\t{{Field Name=\"Name\"}}", "\t\t</TD>", "\t\t{{Set Varname=\"UnitPrice\" Field=\"[Unit Price]\"}}",
                     "\t</TR>", "\t{{EndForEach}}", "</TABLE>"},
                    false));
    RecordLoop multi = shop(RecordLayout::MultiColumn);
    // This number ends up as the Value2 of the inner IfEqual, the count at which a row is closed.
    multi.columns = 3;
    QStringList expected;
    for (const char* l : kMultiColumn) expected << QString::fromUtf8(l);
    EXPECT_EQ(databases::ConstructRecordLoop(multi), expected.join("\r\n") + "\r\n");
    // The simple list has no HTML around it: each field sits one tab inside the loop, whether
    // written out or kept.
    EXPECT_EQ(databases::ConstructRecordLoop(shop(RecordLayout::SimpleList)),
              lines({"{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}", "\t{{Field Name=\"Name\"}}",
                     "\t{{Set Varname=\"UnitPrice\" Field=\"[Unit Price]\"}}", "{{EndForEach}}"},
                    false));
}

// Each row replaces all the choices of shop() except the database and the table, so the
// ForEachRecord tag differs between rows only in its delimiters.
TEST(RecordLoopCode, LayoutsUnderEachHtmlCase) {
    const struct Case {
        const char* what;
        RecordLayout layout;
        // Applied to the HTML alone. In the lower-case rows TABLE, TR, TD and BR change, but
        // ForEachRecord, Set and the field names keep their capitals.
        std::function<QString(const QString&)> htmlCase;
        const char* tagStart;
        const char* tagEnd;
        // The lists cover a name with a dot, which needs brackets just as one with a space does
        // ("a.b" gives [a.b]); one field both kept and written out, where the Set tag comes before
        // the cell because it is listed first; and no field at all, which leaves an empty row.
        std::vector<LoopField> fields;
        // Shows up only in the multi-column texts, as 100 and as 2. The other layouts carry a 2
        // that must leave no trace in their output.
        int columns;
        QString expected;
    } cases[] = {
        {"one column, upper case", RecordLayout::OneColumn, [](const QString& s) { return s.toUpper(); }, "{{", "}}",
         {{"a.b", false}},
         2,
         lines({"<TABLE BORDER=0>", "\t{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}", "\t<TR>", "\t\t<TD>",
                "\t\t\t{{Field Name=\"[a.b]\"}}", "\t\t</TD>", "\t</TR>", "\t{{EndForEach}}", "</TABLE>"},
               false)},
        {"one column, lower case", RecordLayout::OneColumn, [](const QString& s) { return s.toLower(); }, "[[", "]]",
         {{"Price", true}, {"Price", false}},
         2,
         lines({"<table border=0>", "\t[[ForEachRecord Database=\"Shop\" Table=\"Products\"]]", "\t<tr>",
                "\t\t[[Set Varname=\"Price\" Field=\"Price\"]]", "\t\t<td>", "\t\t\t[[Field Name=\"Price\"]]", "\t\t</td>",
                "\t</tr>", "\t[[EndForEach]]", "</table>"},
               false)},
        {"one column, no field", RecordLayout::OneColumn, [](const QString& s) { return s; }, "{{", "}}",
         {},
         2,
         lines({"<TABLE BORDER=0>", "\t{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}", "\t<TR>", "\t</TR>",
                "\t{{EndForEach}}", "</TABLE>"},
               false)},
        {"simple list, lower case: no HTML to change", RecordLayout::SimpleList,
         [](const QString& s) { return s.toLower(); }, "[[", "]]",
         {{"First Name", true}},
         2,
         lines({"[[ForEachRecord Database=\"Shop\" Table=\"Products\"]]",
                "\t[[Set Varname=\"FirstName\" Field=\"[First Name]\"]]", "[[EndForEach]]"},
               false)},
        {"simple list, upper case", RecordLayout::SimpleList, [](const QString& s) { return s.toUpper(); }, "{{", "}}",
         {{"Name", false}},
         2,
         lines({"{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}", "\t{{Field Name=\"Name\"}}", "{{EndForEach}}"},
               false)},
        {"multi-column, lower case, 100 columns", RecordLayout::MultiColumn,
         [](const QString& s) { return s.toLower(); }, "{{", "}}",
         {{"Name", false}},
         100,
         lines({"<table border=0>", "{{Set VarName=\"ColumnCount\" Value=\"1\"}}",
                "{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}",
                "\t{{IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"}}", "\t\t<tr>", "\t{{EndIf}}", "\t<td>",
                "\t\t{{Field Name=\"Name\"}}<br>", "\t</td>", "\t{{IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"}}",
                "\t\t{{Increase VarName=\"ColumnCount\"}}", "\t{{Else}}",
                "\t\t{{IfEqual Value=\"&(ColumnCount)\" Value2=\"100\"}}", "\t\t\t</tr>",
                "\t\t\t{{Set VarName=\"ColumnCount\" Value=\"1\"}}", "\t\t{{Else}}",
                "\t\t\t{{Increase VarName=\"ColumnCount\"}}", "\t\t{{EndIf}}", "\t{{EndIf}}", "{{EndForEach}}",
                "</table>"},
               true)},
        {"multi-column, upper case, square delimiters", RecordLayout::MultiColumn,
         [](const QString& s) { return s.toUpper(); }, "[[", "]]",
         {{"Unit Price", true}},
         2,
         lines({"<TABLE BORDER=0>", "[[Set VarName=\"ColumnCount\" Value=\"1\"]]",
                "[[ForEachRecord Database=\"Shop\" Table=\"Products\"]]",
                "\t[[IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"]]", "\t\t<TR>", "\t[[EndIf]]", "\t<TD>",
                "\t\t[[Set Varname=\"UnitPrice\" Field=\"[Unit Price]\"]]", "\t</TD>",
                "\t[[IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"]]", "\t\t[[Increase VarName=\"ColumnCount\"]]",
                "\t[[Else]]", "\t\t[[IfEqual Value=\"&(ColumnCount)\" Value2=\"2\"]]", "\t\t\t</TR>",
                "\t\t\t[[Set VarName=\"ColumnCount\" Value=\"1\"]]", "\t\t[[Else]]",
                "\t\t\t[[Increase VarName=\"ColumnCount\"]]", "\t\t[[EndIf]]", "\t[[EndIf]]", "[[EndForEach]]",
                "</TABLE>"},
               true)},
    };
    for (const Case& c : cases) {
        RecordLoop loop = shop(c.layout);
        // A plain function of one string, so a row can also pass the text through unchanged, as
        // the row without fields does.
        loop.htmlCase = c.htmlCase;
        loop.tagStart = QString::fromLatin1(c.tagStart);
        loop.tagEnd = QString::fromLatin1(c.tagEnd);
        loop.fields = c.fields;
        loop.columns = c.columns;
        // The description is printed on failure, since the loop runs every row through this same
        // line.
        EXPECT_EQ(databases::ConstructRecordLoop(loop), c.expected) << c.what;
    }
}

}  // namespace
