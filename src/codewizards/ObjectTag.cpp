/*
 * Builds the text of one object tag by appending attributes to a growing string, and wraps
 * finished code to a width. The create choice is settled first and returns without reading the
 * member. Otherwise the member's kind and the property choice select the tag name, and with it the
 * attributes that follow.
 */
#include "codewizards/ObjectTag.h"

#include "codeeditor/WordWrap.h"

namespace codewizards {

namespace {
void attribute(QString& tag, const QString& name, const QString& value) {
    tag += QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}
}  // namespace

QString BuildObjectTag(const MemberDefinition& member, const ObjectTagChoices& c) {
    const QString yes = QStringLiteral("True");
    QString tag = c.tagStart;
    if (c.createObject) {
        tag += QStringLiteral("CreateObject");
        attribute(tag, QStringLiteral("Name"), c.objectName);
        if (c.objectGlobal) attribute(tag, QStringLiteral("Global"), yes);
        attribute(tag, QStringLiteral("Class"), c.libraryName + QLatin1Char('.') + c.typeName);
        return tag + c.tagEnd;
    }
    // Kind 0 is a method and every other kind counts as a property, so setProperty has no effect
    // on a method.
    const bool method = member.lKind == 0;
    const bool set = !method && c.setProperty;
    tag += method ? QStringLiteral("CallMethod") : set ? QStringLiteral("SetProperty") : QStringLiteral("GetProperty");
    if (method) attribute(tag, QStringLiteral("_Method"), member.sName);
    attribute(tag, QStringLiteral("_Object"), c.objectName);
    if (c.objectGlobal) attribute(tag, QStringLiteral("_ObjectGlobal"), yes);
    if (!method) attribute(tag, QStringLiteral("_Property"), member.sName);
    if (set) attribute(tag, QStringLiteral("_Value"), c.propertyValue);
    // A set gives nothing back, so the return variable is written only for a call or a get whose
    // member has a return type.
    if (!set && !member.sReturnType.isEmpty()) {
        attribute(tag, QStringLiteral("_Varname"), c.returnVarname);
        if (c.returnGlobal) attribute(tag, QStringLiteral("_VarnameGlobal"), yes);
    }
    // Only the names are known here: a checked parameter p comes out as p="".
    for (const QString& p : c.checkedParameters) attribute(tag, p, QString());
    return tag + c.tagEnd;
}

QString FormatCode(const QString& sCode, int lWidth) {
    int width = lWidth;
    return codeeditor::WordWrap(sCode + QStringLiteral("\r\n"), width, true);
}

}  // namespace codewizards
