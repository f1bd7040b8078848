#pragma once
// The object browser's tag: CreateObject for a class, CallMethod for a method, SetProperty or
// GetProperty for a property, with the object's name, the class, the return variable and the
// checked parameters, between the project's tag delimiters; and the tag wrapped for its box.
#include "codewizards/MemberDefinition.h"

#include <QString>
#include <QStringList>

namespace codewizards {

struct ObjectTagChoices {
    QString tagStart = QStringLiteral("{{");
    QString tagEnd = QStringLiteral("}}");
    bool createObject = false;  // a class's CreateObject (forced, or "Create object" chosen)
    bool setProperty = false;   // "SetProperty" chosen
    QString objectName;
    bool objectGlobal = false;
    QString libraryName;  // the library's own name
    QString typeName;     // the chosen type
    QString propertyValue;
    QString returnVarname;
    bool returnGlobal = false;
    QStringList checkedParameters;  // in the list's order
};

QString BuildObjectTag(const MemberDefinition& member, const ObjectTagChoices& choices);

// The tag wrapped at blanks to a box of lWidth characters, ending with CR LF.
QString FormatCode(const QString& sCode, int lWidth);

}  // namespace codewizards
