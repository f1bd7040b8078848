// The declaration of a member and the record the browser builds its tags from, on a library
// held as data: prefixes, parameters by value or reference, defaults, return types, constants.
#include "FakeTypeLib.h"
#include "codewizards/MemberDefinition.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace typelib;
using codewizards::GetMemberDefinition;
using codewizards::MemberDefinition;
using lvtest::intrinsic;
using lvtest::userType;

namespace {

// The values are positions in the types list that docsModel fills at its end. userType and
// searchData take them as type numbers, so the enum and that list must stay in the same order.
enum { kDocument, kOpenMode, kLimits, kPoint, kModeAlias, kLoop };

ModelParameter param(const char* name, TypeRef type, int flags = 0, QVariant def = {}) {
    return {QString::fromLatin1(name), flags, std::move(def), type};
}
// optionalCount is 0 for an ordinary function. Format passes -1, which is how its last parameter
// comes to be declared as a ParamArray.
ModelFunction func(const char* name, int invoke, TypeRef ret, std::vector<ModelParameter> params = {},
                   int optionalCount = 0) {
    ModelFunction f;
    f.name = QString::fromLatin1(name);
    f.invokeKind = invoke;
    f.returnType = ret;
    f.parameters = std::move(params);
    f.optionalCount = optionalCount;
    return f;
}
// The default kind suits the field of a record; constants have to pass VAR_CONST and a value.
ModelVariable var(const char* name, TypeRef type, QVariant value = {}, int kind = VAR_PERINSTANCE) {
    ModelVariable v;
    v.name = QString::fromLatin1(name);
    v.type = type;
    v.value = std::move(value);
    v.varKind = kind;
    return v;
}

TypeLibModel docsModel() {
    // A parameter flagged retval supplies the return type and vanishes from the parameter list.
    // opt joins the optional flag with the one for a default, so parameters using it must bring a
    // value too.
    const int retval = PARAMFLAG_FRETVAL, opt = PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;
    const TypeRef hr = intrinsic(VT_HRESULT);
    TypeLibModel m;
    m.name = "Docs";
    ModelType doc;
    doc.name = "Document";
    doc.kind = TKIND_INTERFACE;
    ModelFunction open = func("Open", INVOKE_FUNC, hr,
                              {param("Path", intrinsic(VT_BSTR)), param("Mode", intrinsic(VT_I4), opt, 2),
                               param("Result", intrinsic(VT_BOOL, 1), retval)});
    open.helpString = "Opens the document";
    // An HRESULT is not shown as a return type, so Close becomes a Sub. Name is entered twice,
    // once for reading and once for writing, and still yields one Property line. In Attach, type
    // 99 does not exist in this library and Far leads into the imported one.
    doc.functions = {
        open,
        func("Close", INVOKE_FUNC, hr),
        func("Name", INVOKE_PROPERTYGET, hr, {param("Value", intrinsic(VT_BSTR, 1), retval)}),
        func("Name", INVOKE_PROPERTYPUT, hr, {param("Value", intrinsic(VT_BSTR))}),
        func("Item", INVOKE_FUNC, hr, {param("Index", intrinsic(VT_VARIANT)), param("V", intrinsic(VT_VARIANT, 1), retval)}),
        func("List", INVOKE_FUNC, hr, {param("V", intrinsic(VT_BSTR | VT_ARRAY, 1), retval)}),
        func("Reopen", INVOKE_FUNC, hr, {param("How", userType(kOpenMode), opt, 0)}),
        func("Retry", INVOKE_FUNC, hr, {param("How", userType(kModeAlias), opt, 2), param("Count", intrinsic(VT_I2, 1))}),
        func("Guess", INVOKE_FUNC, hr, {param("How", userType(kOpenMode), opt, 7)}),
        func("Attach", INVOKE_FUNC, userType(kDocument, 1),
             {param("Doc", userType(kDocument, 1)), param("Slot", userType(kDocument, 2)),
              param("Lost", userType(99)), param("Far", TypeRef{0, 1, 0, 0, {}})}),
        func("Paint", INVOKE_FUNC, intrinsic(VT_I4 | VT_ARRAY),
             {param("At", userType(kPoint, 1)), param("Points", userType(kPoint, 0, VT_ARRAY)),
              param("When", intrinsic(VT_DATE), opt, QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
              param("Label", intrinsic(VT_BSTR), opt, QString("x")), param("Flag", intrinsic(VT_BOOL), opt, false)}),
        func("Format", INVOKE_FUNC, intrinsic(VT_BSTR),
             {param("Text", intrinsic(VT_BSTR)), param("Args", intrinsic(VT_VARIANT | VT_ARRAY, 1), PARAMFLAG_FOPT)}, -1),
        func("Cycle", INVOKE_FUNC, hr, {param("C", userType(kLoop))}),
    };
    ModelType mode;
    mode.name = "OpenMode";
    mode.kind = TKIND_ENUM;
    // The values 0 and 2 are named here and 7 is not, which is why the default of Reopen shows as
    // ReadOnly and that of Guess does not show.
    mode.variables = {var("ReadOnly", intrinsic(VT_I4), 0, VAR_CONST), var("ReadWrite", intrinsic(VT_I4), 2, VAR_CONST)};
    ModelType limits;
    limits.name = "Limits";
    limits.kind = TKIND_MODULE;
    // The width of the stored value matters for the hexadecimal part: -1 as a 16-bit value gives
    // &HFFFF, as a 32-bit value &HFFFFFFFF. The small value 10 is shown without one.
    limits.variables = {var("Max", intrinsic(VT_I4), 255, VAR_CONST), var("Ten", intrinsic(VT_I2), QVariant::fromValue<qint16>(10), VAR_CONST),
                        var("Small", intrinsic(VT_I2), QVariant::fromValue<qint16>(-1), VAR_CONST),
                        var("Big", intrinsic(VT_I4), -1, VAR_CONST), var("Title", intrinsic(VT_BSTR), QString("Docs"), VAR_CONST)};
    ModelType point;
    point.name = "Point";
    point.kind = TKIND_RECORD;
    point.variables = {var("X", intrinsic(VT_I4))};
    ModelType alias;
    alias.name = "ModeAlias";
    alias.kind = TKIND_ALIAS;
    alias.aliasOf = userType(kOpenMode);
    ModelType loop;  // an alias of itself
    loop.name = "Loop";
    loop.kind = TKIND_ALIAS;
    // Following this alias leads back to itself, so a search for the underlying type has to stop
    // by itself. The declaration of Cycle then shows the name Loop.
    loop.aliasOf = userType(kLoop);
    // This order gives the types their numbers and has to match the enum at the top.
    m.types = {doc, mode, limits, point, alias, loop};
    m.imports = {ModelImport{"{0}", "other.tlb", 1, 0, 0}};
    return m;
}

class Declarations : public ::testing::Test {
protected:
    // The reader holds Docs and is given a second library, Other, whose single type Thing is what
    // the parameter Far refers to. It is set up by hand, so no type library file has to exist.
    Declarations() : reader(nullptr, docsModel()) {
        TypeLibModel other;
        other.name = "Other";
        ModelType thing;
        thing.name = "Thing";
        thing.kind = TKIND_DISPATCH;
        other.types = {thing};
        reader.imported = std::make_shared<lvtest::FakeTypeLibReader>(nullptr, other);
    }
    // Packs the type number and the search type into the one number GetMemberDefinition expects.
    // The search type is asked from the reader, so it fits the kind of the type.
    std::int32_t searchData(int type) const { return MakeSearchData(type, false, reader.SearchType(type)); }
    // The declaration comes back as text, while m receives the same member as a record. The member
    // is found by its name among those of the given invoke kinds.
    QString declare(int type, int invokeKinds, const char* name, MemberDefinition& m) const {
        return GetMemberDefinition(reader, searchData(type), m, invokeKinds, -1, QString::fromLatin1(name));
    }
    lvtest::FakeTypeLibReader reader;
};

// Open has three parameters in the model, but Result is the return value: it turns into As Boolean
// and the record counts two. The optional Mode stands in brackets with its default, and the help
// string makes the third line.
TEST_F(Declarations, TheWorkedExampleGivesThreeLinesAndItsRecord) {
    MemberDefinition m;
    EXPECT_EQ(declare(kDocument, INVOKE_FUNC, "Open", m),
              "Function Open(ByVal Path As String, [ByVal Mode As Long=2]) As Boolean\r\n"
              "  Member of Docs.Document\r\n  Opens the document");
    EXPECT_EQ(m.lKind, 0);
    EXPECT_EQ(m.sReturnType, "Boolean");
    EXPECT_EQ(m.sName, "Open");
    // Asserted, because the lines below read the first two parameters.
    ASSERT_EQ(m.lParameterCount, 2);
    const auto& p = m.aParameters;
    EXPECT_EQ(p[0].sName, "Path");
    EXPECT_FALSE(p[0].bOptional);
    EXPECT_EQ(p[0].sDefault, "");
    EXPECT_EQ(p[0].sType, "String");
    EXPECT_FALSE(p[0].bByRef);
    EXPECT_EQ(p[1].sName, "Mode");
    EXPECT_TRUE(p[1].bOptional);
    // Defaults are kept as text, so the number 2 of the model is compared as "2"; a parameter
    // without a default has an empty text.
    EXPECT_EQ(p[1].sDefault, "2");
    EXPECT_EQ(p[1].sType, "Long");
    EXPECT_FALSE(p[1].bByRef);
}

TEST_F(Declarations, LinesRecordsAndKinds) {
    // The line and the record can differ. A returned array shows in the line, as in List() As
    // String, but leaves returnType empty, and a returned Variant shows in neither. kind is 1 for
    // properties and 0 for the rest, so constants and record fields are told apart by the two
    // flags.
    const struct {
        int type, invoke;
        const char* name;
        const char* line;
        const char* returnType;
        int kind;
        bool constant, field;
    } cases[] = {
        {kDocument, INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, "Name", "Property Name As String", "String", 1, false, false},
        {kDocument, INVOKE_FUNC, "Close", "Sub Close", "", 0, false, false},
        {kDocument, INVOKE_FUNC, "Item", "Function Item(ByVal Index)", "", 0, false, false},
        {kDocument, INVOKE_FUNC, "List", "Function List() As String", "", 0, false, false},
        // An enumeration's default shows as its constant; one it lacks shows nothing; aliases lead there.
        {kDocument, INVOKE_FUNC, "Reopen", "Sub Reopen([ByVal How As OpenMode=ReadOnly])", "", 0, false, false},
        {kDocument, INVOKE_FUNC, "Guess", "Sub Guess([ByVal How As OpenMode])", "", 0, false, false},
        {kDocument, INVOKE_FUNC, "Retry", "Sub Retry([ByVal How As ModeAlias=ReadWrite], Count As Integer)", "", 0, false, false},
        // Interfaces: one pointer is by value, two by reference; unreadable types; another library's.
        {kDocument, INVOKE_FUNC, "Attach",
         "Function Attach(ByVal Doc As Document, Slot As Document, ByVal Lost As ?, ByVal Far As Other.Thing) As Document",
         "Document", 0, false, false},
        // Records always by reference; zero dates and empty texts are no defaults.
        {kDocument, INVOKE_FUNC, "Paint",
         "Function Paint(At As Point, Points() As Point, [ByVal When As Date], [ByVal Label As String=\"x\"], "
         "[ByVal Flag As Boolean=False])() As Long", "", 0, false, false},
        {kDocument, INVOKE_FUNC, "Format", "Function Format(ByVal Text As String, [ParamArray Args() As Variant]) As String",
         "String", 0, false, false},
        {kDocument, INVOKE_FUNC, "Cycle", "Sub Cycle(ByVal C As Loop)", "", 0, false, false},
        {kLimits, INVOKE_CONST, "Max", "Const Max = 255 (&HFF)", "", 0, true, false},
        {kLimits, INVOKE_CONST, "Ten", "Const Ten = 10", "", 0, true, false},
        {kLimits, INVOKE_CONST, "Small", "Const Small = -1 (&HFFFF)", "", 0, true, false},
        {kLimits, INVOKE_CONST, "Big", "Const Big = -1 (&HFFFFFFFF)", "", 0, true, false},
        {kLimits, INVOKE_CONST, "Title", "Const Title = Docs", "", 0, true, false},
        {kOpenMode, INVOKE_CONST, "ReadWrite", "Const ReadWrite = 2", "", 0, true, false},
        {kPoint, INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, "X", "X As Long", "Long", 0, false, true},
    };
    for (const auto& c : cases) {
        // A fresh record for each case, so that a flag or return type set by one member cannot
        // pass for the result of the next.
        MemberDefinition m;
        const QString d = declare(c.type, c.invoke, c.name, m);
        // Just the first line is compared; the Member of line that follows is covered by the
        // worked example.
        EXPECT_EQ(d.section(QStringLiteral("\r\n"), 0, 0), QString::fromLatin1(c.line)) << c.name;
        EXPECT_EQ(m.sReturnType, QString::fromLatin1(c.returnType)) << c.name;
        EXPECT_EQ(m.lKind, c.kind) << c.name;
        EXPECT_EQ(m.bConstant, c.constant) << c.name;
        EXPECT_EQ(m.bRecordField, c.field) << c.name;
    }
}

TEST_F(Declarations, ParametersByReferenceAndAMissingMember) {
    MemberDefinition m;
    declare(kDocument, INVOKE_FUNC, "Attach", m);
    ASSERT_EQ(m.lParameterCount, 4);
    // Doc is one pointer to an interface and counts as by value, Slot is a pointer to a pointer
    // and counts as by reference.
    EXPECT_EQ(m.aParameters[0].bByRef, false);
    EXPECT_EQ(m.aParameters[1].bByRef, true);
    // A type that cannot be read shows as a question mark in the declaration but stays empty in
    // the record.
    EXPECT_EQ(m.aParameters[2].sType, "");
    EXPECT_EQ(m.aParameters[3].sType, "Other.Thing");
    MemberDefinition none;
    // A name the type does not have ends in an exception, so callers have to be ready for it and
    // cannot test for an empty text.
    EXPECT_THROW(declare(kDocument, INVOKE_FUNC, "Nothing", none), platform::Error);
}

TEST(SearchData, TypeNumberAndSearchTypeComeFromTheirBits) {
    // The three parts must not disturb each other. The true flag lands in the sign bit, which
    // makes the number negative, yet the type number still comes back as 0xABC. 0x81 has the top
    // bit of its byte set and must come back as 0x81, not as a negative value.
    const std::int32_t data = MakeSearchData(0xABC, true, 0x81);
    EXPECT_EQ(codewizards::GetTypeInfoNumber(data), 0xABC);
    EXPECT_EQ(codewizards::GetSearchType(data), 0x81);
    EXPECT_LT(data, 0);
}

}  // namespace
