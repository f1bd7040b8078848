/*
 * Writes the HTML of form elements by growing one string per element: the opening text, then
 * attributes, then bare flag words, then the closing bracket. The order of the helper calls is the
 * order of the attributes in the output. The helpers differ in whose case wins, the user's typing
 * or the keyword setting, so choosing between them decides how a value is written. ButtonValueFor
 * stands apart and only suggests a caption for a button type.
 */
#include "codewizards/FormElementCode.h"

#include "codeeditor/syntax/HtmlKeywordCase.h"

namespace codewizards::FormElementCode {

using GlobalRoutines::AppendHTMLAttribute;
using GlobalRoutines::ApplyHTMLKeywordCase;

namespace {

// Puts the whole literal through the case setting, including a quoted TYPE word, so only fixed
// text belongs here and not what the user typed.
QString K(const char* literal) { return ApplyHTMLKeywordCase(QString::fromLatin1(literal)); }

// An attribute whose value keeps the case it was typed in; the name follows the HTML case.
void typed(QString& tag, const char* name, const QString& value) {
    // The last argument keeps the value out of the case change, so the name is converted before
    // the call; keyword() passes its name unconverted and true instead.
    AppendHTMLAttribute(tag, ApplyHTMLKeywordCase(QString::fromLatin1(name)), value, false);
}
// An attribute whose value is a keyword of HTML (an alignment, a number), in the HTML case.
void keyword(QString& tag, const char* name, const QString& value) {
    AppendHTMLAttribute(tag, QString::fromLatin1(name), value, true);
}
void flag(QString& tag, bool on, const char* word) {
    // The word is appended as it is, so each caller's literal has to bring its own leading blank.
    if (on) tag += K(word);
}

}  // namespace

QString MakeTBCode(const TextBox& e) {
    QString tag = e.password ? K("<INPUT TYPE=\"password\"") : K("<INPUT TYPE=\"text\"");
    typed(tag, "NAME", e.name);
    typed(tag, "VALUE", e.value);
    keyword(tag, "ALIGN", e.align);
    keyword(tag, "MAXLENGTH", e.maxLength);
    typed(tag, "TITLE", e.title);
    typed(tag, "ID", e.id);
    // The width field is written as SIZE, which for a text input counts characters.
    keyword(tag, "SIZE", e.width);
    typed(tag, "ACCESSKEY", e.accessKey);
    keyword(tag, "TABINDEX", e.tabIndex);
    flag(tag, e.noTab, " NOTAB");
    flag(tag, e.readOnly, " READONLY");
    flag(tag, e.disabled, " DISABLED");
    return tag + QStringLiteral(">");
}

QString MakeTACode(const TextArea& e) {
    QString tag = K("<TEXTAREA");
    typed(tag, "NAME", e.name);
    keyword(tag, "ALIGN", e.align);
    keyword(tag, "COLS", e.cols);
    keyword(tag, "ROWS", e.rows);
    typed(tag, "TITLE", e.title);
    typed(tag, "ID", e.id);
    typed(tag, "ACCESSKEY", e.accessKey);
    keyword(tag, "TABINDEX", e.tabIndex);
    flag(tag, e.wrap, " WRAP");
    flag(tag, e.readOnly, " READONLY");
    flag(tag, e.disabled, " DISABLED");
    // HTML parsers drop a line break that directly follows the opening tag, so the text area still
    // starts empty.
    return tag + QStringLiteral(">\r\n") + K("</TEXTAREA>");
}

QString MakeCBCode(const CheckBox& e) {
    // The label stands before the tag as plain text and bypasses K, so it keeps its case. The
    // attributes are then appended to the same string, behind the unfinished tag.
    QString tag = e.label + (e.radio ? K("<INPUT TYPE=\"radio\"") : K("<INPUT TYPE=\"checkbox\""));
    typed(tag, "NAME", e.name);
    typed(tag, "VALUE", e.value);
    keyword(tag, "ALIGN", e.align);
    typed(tag, "TITLE", e.title);
    typed(tag, "ID", e.id);
    typed(tag, "ACCESSKEY", e.accessKey);
    keyword(tag, "TABINDEX", e.tabIndex);
    flag(tag, e.noTab, " NOTAB");
    flag(tag, e.checked, " CHECKED");
    flag(tag, e.disabled, " DISABLED");
    return tag + QStringLiteral(">");
}

QString MakeBCode(const Button& e) {
    // Any type other than 0 and 1 gives a reset button.
    QString tag = e.type == 0   ? K("<INPUT TYPE=\"button\"")
                  : e.type == 1 ? K("<INPUT TYPE=\"submit\"")
                                : K("<INPUT TYPE=\"reset\"");
    typed(tag, "NAME", e.name);
    typed(tag, "VALUE", e.value);
    keyword(tag, "ALIGN", e.align);
    typed(tag, "TITLE", e.title);
    typed(tag, "ID", e.id);
    typed(tag, "ACCESSKEY", e.accessKey);
    keyword(tag, "TABINDEX", e.tabIndex);
    flag(tag, e.noTab, " NOTAB");
    flag(tag, e.disabled, " DISABLED");
    return tag + QStringLiteral(">");
}

QString MakeHCode(const Hidden& e) {
    QString tag = K("<INPUT TYPE=\"hidden\"");
    typed(tag, "NAME", e.name);
    typed(tag, "VALUE", e.value);
    typed(tag, "TITLE", e.title);
    typed(tag, "ID", e.id);
    return tag + QStringLiteral(">");
}

QString MakeSCode(const Selection& e) {
    QString tag = K("<SELECT");
    typed(tag, "NAME", e.name);
    keyword(tag, "ALIGN", e.align);
    typed(tag, "TITLE", e.title);
    typed(tag, "ID", e.id);
    keyword(tag, "SIZE", e.size);
    typed(tag, "ACCESSKEY", e.accessKey);
    keyword(tag, "TABINDEX", e.tabIndex);
    flag(tag, e.multiple, " MULTIPLE");
    // The opening tag has to be closed before the loop, because the options are content and not
    // attributes.
    tag += QStringLiteral(">\r\n");
    for (const Option& o : e.options) {
        // An option without list text is left out even when its value, name or ID is filled in.
        if (o.listValue.isEmpty()) continue;
        // Each option gets its own line with a leading tab. No closing tag is written, since HTML
        // lets OPTION end at the next option or at the end of the list.
        QString line = QStringLiteral("\t") + K("<OPTION");
        typed(line, "NAME", o.name);
        typed(line, "VALUE", o.value);
        typed(line, "ID", o.id);
        typed(line, "TITLE", o.title);
        tag += line + QStringLiteral(">") + o.listValue + QStringLiteral("\r\n");
    }
    return tag + K("</SELECT>");
}

// Switching to type 2 turns "Submit" into "Reset", while "Send" stays. The comparison is exact, so
// "submit" in small letters counts as the user's own text and stays too.
QString ButtonValueFor(int type, const QString& value) {
    switch (type) {
    case 1: return value.isEmpty() || value == QLatin1String("Reset") ? QStringLiteral("Submit") : value;
    case 2: return value.isEmpty() || value == QLatin1String("Submit") ? QStringLiteral("Reset") : value;
    default: return value.isEmpty() ? QStringLiteral("Button") : value;
    }
}

}  // namespace codewizards::FormElementCode
