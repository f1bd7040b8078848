#pragma once
// A type library as the object browser asks about it: its name, help string and file, its types
// with their search data, the members of a type, and the description of one member with its
// parameters, defaults and type references. A reader loads one library, by its registration or
// from a file, and answers from what it read.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace typelib {

// The failures a reader reports (platform::Error numbers).
inline constexpr int kErrorNotRegistered = static_cast<int>(0x80040203);  // no such registered library
inline constexpr int kErrorCannotRead = static_cast<int>(0x80029C4A);     // the file is no readable library
inline constexpr int kErrorElementNotFound = static_cast<int>(0x8002802B);

// Kinds of a type (TYPEKIND).
enum TypeKind { TKIND_ENUM = 0, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS,
                TKIND_ALIAS, TKIND_UNION };

// Variant types that matter for type references.
enum VarType {
    VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7, VT_BSTR = 8, VT_DISPATCH = 9,
    VT_ERROR = 10, VT_BOOL = 11, VT_VARIANT = 12, VT_UNKNOWN = 13, VT_DECIMAL = 14, VT_I1 = 16, VT_UI1 = 17,
    VT_UI2 = 18, VT_UI4 = 19, VT_I8 = 20, VT_UI8 = 21, VT_INT = 22, VT_UINT = 23, VT_VOID = 24, VT_HRESULT = 25,
    VT_PTR = 26, VT_SAFEARRAY = 27, VT_CARRAY = 28, VT_USERDEFINED = 29, VT_LPSTR = 30, VT_LPWSTR = 31,
    VT_VECTOR = 0x1000, VT_ARRAY = 0x2000
};

// Invoke kinds of a member as the listings report them.
enum InvokeKind { INVOKE_FUNC = 1, INVOKE_PROPERTYGET = 2, INVOKE_PROPERTYPUT = 4, INVOKE_PROPERTYPUTREF = 8,
                  INVOKE_EVENTFUNC = 16, INVOKE_CONST = 32 };

// A type as a member, parameter or alias names it: the variant type (0 for a user-defined
// type, with VT_ARRAY or VT_VECTOR added for arrays), how many pointers lead to it, and for a
// user-defined type where its description is found.
struct TypeRef {
    int varType = VT_EMPTY;
    int pointerLevel = 0;
    int typeNumber = -1;  // index of the type in its library
    int importNumber = -1;  // -1: this library; else the imported library it is declared in
    QString importedGuid;  // its GUID there, when the import names it so (else typeNumber is its index there)
};

// Search data of a type: bits 0-11 its number, 12 hidden, 13-23 the library number,
// 24-31 its search type.
inline std::int32_t MakeSearchData(int typeNumber, bool hidden, int searchType) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(searchType & 0xFF) << 24) |
                                     (hidden ? 0x1000u : 0u) | static_cast<std::uint32_t>(typeNumber & 0xFFF));
}

struct TypeEntry {  // one type as the type listing gives it
    QString name;
    std::int32_t searchData = 0;
    int searchType = 0;
};

struct MemberEntry {  // one member as the member listing gives it
    QString name;
    int invokeKinds = 0;
    bool hidden = false;
};

struct Constant {
    QString name;
    QVariant value;
};

// The description of a type.
struct TypeDescription {
    QString name;
    QString helpString;
    int kind = TKIND_ENUM;
    TypeRef aliasOf;                    // for TKIND_ALIAS
    std::vector<Constant> constants;  // for TKIND_ENUM, in their order
    QString libraryName;                // the library that declares it
    bool external = false;              // declared in another library than the one asked
};

struct ParameterDescription {
    QString name;
    bool optional = false;
    bool hasDefault = false;
    QVariant defaultValue;
    TypeRef type;
};

struct MemberDescription {
    QString name;
    QString helpString;
    QVariant value;  // a constant's value
    TypeRef returnType;
    std::vector<ParameterDescription> parameters;
    int optionalCount = 0;  // -1: the last parameter takes the rest (a parameter array)
};

class ITypeLibReader {
public:
    virtual ~ITypeLibReader() = default;

    // Loading: the registered library of that GUID, version and locale, or a library file
    // (a standalone library, or one kept in a program file). Failures raise platform::Error.
    virtual void LoadRegistered(const QString& guid, int major, int minor, std::int32_t lcid) = 0;
    virtual void LoadFile(const QString& path) = 0;

    virtual QString Name() const = 0;
    virtual QString HelpString(std::int32_t lcid) const = 0;
    virtual QString File() const = 0;

    // The types whose search type shares a bit with searchTypes, in their order; bWithBases has
    // no effect on types.
    virtual std::vector<TypeEntry> Types(int searchTypes, bool bWithBases) const = 0;
    // Members of the listings hidden from now on: 129 the restricted ones (and those of the
    // interfaces every object has), 256 the same for the base interfaces.
    virtual void SetMemberFilter(int filter1, int filter2) = 0;
    // The members of the type of the search data; bWithBases adds those of its base interfaces.
    virtual std::vector<MemberEntry> Members(std::int32_t searchData, bool bWithBases) const = 0;
    // The description of the type of that number in this library; nothing when there is none.
    virtual std::optional<TypeDescription> TypeInfo(int typeNumber) const = 0;
    // The description of a referenced user-defined type; nothing when it cannot be read.
    virtual std::optional<TypeDescription> Describe(const TypeRef& ref) const = 0;
    // One member of the type of the search data, by name (memberId -1) or id; raises when it
    // is not there.
    virtual MemberDescription Member(std::int32_t searchData, int invokeKinds, std::int32_t memberId,
                                     const QString& name) const = 0;
};

}  // namespace typelib
