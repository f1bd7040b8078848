#pragma once
// The declaration of a type library's member as the object browser shows it ("Function
// Open(ByVal Path As String, [ByVal Mode As Long=2]) As Boolean", the type it belongs to and its
// description), and the record of the member that the browser builds its tags from.
#include "platform/typelib/ITypeLibReader.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace codewizards {

struct MemberParameter {
    QString sName;
    bool bOptional = false;
    QString sDefault;
    QString sType;
    bool bByRef = false;
};

struct MemberDefinition {
    std::int32_t lKind = 0;  // 0 method, 1 property
    QString sHelpString;
    QString sReturnType;
    QString sName;
    std::vector<MemberParameter> aParameters;  // aParameters[i - 1] is parameter i
    std::int32_t lParameterCount = 0;
    bool bConstant = false;
    bool bRecordField = false;
};

// Bits 24-31 and 0-11 of a type's search data.
int GetSearchType(std::int32_t searchData);
int GetTypeInfoNumber(std::int32_t searchData);

// The name a value of an intrinsic variant type has ("Long", "String"; "()" added for arrays).
QString IntrinsicTypeName(int varType);

// Fills the record and returns the declaration: the declaration line, CR LF, "  Member of "
// library.type, CR LF, two blanks and the help string. A member that cannot be found raises.
QString GetMemberDefinition(const typelib::ITypeLibReader& library, std::int32_t searchData, MemberDefinition& member,
                            int invokeKinds, std::int32_t memberId, const QString& name);

// A parameter's default value as the declaration shows it; with the description of the
// parameter's user-defined type, an enumeration's value shows as its constant's name.
QString FormatDefaultValue(const QVariant& value, const typelib::ITypeLibReader* library,
                           const std::optional<typelib::TypeDescription>& description);

}  // namespace codewizards
