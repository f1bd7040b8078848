/*
 * Builds the readable declaration of a type library member and fills a record with the same facts
 * in the same pass. GetMemberDefinition takes flags and a type number from the search data, asks
 * the library for the member, and then appends keyword, name, parameters and finally a constant's
 * value or the return type. Intrinsic types are named from their variant type alone, while other
 * types are looked up in the library. Aliases are followed to learn what kind of type lies behind
 * them, but the declaration shows the name first found.
 */
#include "codewizards/MemberDefinition.h"

#include <QDateTime>

namespace codewizards {

using namespace typelib;

namespace {
// Masking these bits off leaves the element type. A remainder of 0 is treated throughout as "not
// intrinsic", which sends the code to the library for a named type.
constexpr int kArrayBits = VT_ARRAY | VT_VECTOR;
constexpr int kMaxAliases = 16;  // chains of aliases end here (a cycle too)

// Follows aliases from a description; a step that cannot be read ends the walk where it is.
std::optional<TypeDescription> followAliases(const ITypeLibReader& library, std::optional<TypeDescription> d) {
    for (int i = 0; d && d->kind == TKIND_ALIAS && i < kMaxAliases; ++i) {
        // Stops at an alias of an intrinsic type or of no numbered type, so the result may still
        // be an alias and callers have to check its kind.
        if ((d->aliasOf.varType & ~kArrayBits) != 0 || d->aliasOf.typeNumber < 0) break;
        std::optional<TypeDescription> next = library.Describe(d->aliasOf);
        if (!next) break;
        d = std::move(next);
    }
    return d;
}

// "Lib.Type" for a type of another library, else the type's name.
QString qualifiedName(const TypeDescription& d) { return d.external ? d.libraryName + QLatin1Char('.') + d.name : d.name; }

QString valueText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        // Fifteen significant digits hide binary rounding, so a double computed as 0.1 + 0.2 shows
        // as 0.3.
        case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
        default: return v.toString();
    }
}

// Text that is not a number fails the conversion and so does not count as zero.
bool isZero(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == 0;
}
}  // namespace

// Shifted as unsigned so that a set top bit is not smeared downwards. Search data 0x24000005 gives
// type 36, which has both bits 32 and 4 set, and type number 5.
int GetSearchType(std::int32_t searchData) { return static_cast<int>((static_cast<std::uint32_t>(searchData) >> 24) & 0xFF); }

int GetTypeInfoNumber(std::int32_t searchData) { return static_cast<int>(searchData & 0xFFF); }

// Signed and unsigned types share a name, and an unlisted type is called "Long". An array of VT_I4
// gives "Long()"; callers that need the bare element name cut off those last two characters.
QString IntrinsicTypeName(int varType) {
    QString name;
    switch (varType & ~kArrayBits) {
        case VT_I2: case VT_UI2: name = QStringLiteral("Integer"); break;
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_HRESULT: case VT_ERROR:
            name = QStringLiteral("Long"); break;
        case VT_R4: name = QStringLiteral("Single"); break;
        case VT_R8: name = QStringLiteral("Double"); break;
        case VT_CY: name = QStringLiteral("Currency"); break;
        case VT_DATE: name = QStringLiteral("Date"); break;
        case VT_BSTR: case VT_LPSTR: case VT_LPWSTR: name = QStringLiteral("String"); break;
        case VT_DISPATCH: name = QStringLiteral("Object"); break;
        case VT_BOOL: name = QStringLiteral("Boolean"); break;
        case VT_VARIANT: name = QStringLiteral("Variant"); break;
        case VT_UNKNOWN: name = QStringLiteral("Unknown"); break;
        case VT_DECIMAL: name = QStringLiteral("Decimal"); break;
        case VT_I1: case VT_UI1: name = QStringLiteral("Byte"); break;
        case VT_I8: case VT_UI8: name = QStringLiteral("LongLong"); break;
        default: name = QStringLiteral("Long"); break;
    }
    if (varType & kArrayBits) name += QStringLiteral("()");
    return name;
}

// An empty result means that no default is shown. Without a description the value's own type
// decides the format; with one, only an enumeration's constant can supply a text.
QString FormatDefaultValue(const QVariant& value, const ITypeLibReader* library,
                           const std::optional<TypeDescription>& description) {
    if (!description) {
        switch (value.typeId()) {
            case QMetaType::QDateTime: {
                const QDateTime d = value.toDateTime();
                // Day zero of the date type.
                if (!d.isValid() || d == QDateTime(QDate(1899, 12, 30), QTime(0, 0))) return {};
                return QLatin1Char('#') + valueText(value) + QLatin1Char('#');
            }
            case QMetaType::QString: {
                const QString s = value.toString();
                return s.isEmpty() ? QString() : QLatin1Char('"') + s + QLatin1Char('"');
            }
            // Booleans need their own case: False converts to 0, so the default branch would drop
            // it, whereas here it shows as "False".
            case QMetaType::Bool: return valueText(value);
            default:
                if (!value.isValid() || isZero(value)) return {};
                return valueText(value);
        }
    }
    // Without a library the description is used as it stands, so an alias is not followed and
    // gives an empty text.
    const std::optional<TypeDescription> d = library ? followAliases(*library, description) : description;
    if (!d || d->kind != TKIND_ENUM) return {};
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok) return {};
    // Narrowing to 32 bits lets an unsigned 4294967295 match a constant stored as -1. When several
    // constants share a value, the first one listed gives the name.
    const auto wanted = static_cast<std::int32_t>(n);
    for (const Constant& c : d->constants)
        if (c.value.toLongLong() == wanted) return c.name;
    return {};
}

// Expects a fresh record: the flags bConstant and bRecordField are only ever set here, not
// cleared, and aParameters is left alone when the member has no parameters.
QString GetMemberDefinition(const ITypeLibReader& library, std::int32_t searchData, MemberDefinition& member,
                            int invokeKinds, std::int32_t memberId, const QString& name) {
    const int searchType = GetSearchType(searchData);
    if (searchType & 32) member.bRecordField = true;
    const MemberDescription m = library.Member(searchData, invokeKinds, memberId, name);

    QString d;
    // Tested before the invoke kind, so a constant is declared as "Const" however it was asked
    // for. A record field that is neither constant nor function gets no keyword at all.
    if (searchType & 4) {
        d = QStringLiteral("Const ");
        member.bConstant = true;
    } else if (invokeKinds == INVOKE_FUNC || invokeKinds == INVOKE_EVENTFUNC) {
        const int r = m.returnType.varType;
        // An HRESULT return counts as no value, just like void, so such a method reads as a Sub.
        if (r == VT_VOID || r == VT_HRESULT) {
            d = QStringLiteral("Sub ");
            member.sReturnType.clear();
        } else {
            d = QStringLiteral("Function ");
        }
        member.lKind = 0;
    } else if (!member.bRecordField) {
        d = QStringLiteral("Property ");
        member.lKind = 1;
    }
    d += m.name;
    member.sName = m.name;

    member.lParameterCount = static_cast<std::int32_t>(m.parameters.size());
    if (!m.parameters.empty()) {
        member.aParameters.assign(m.parameters.size(), {});
        d += QLatin1Char('(');
        // A count of -1 marks a member with a variable argument list, whose optional parameters
        // are then written with "[ParamArray ".
        const bool paramArray = m.optionalCount == -1;
        for (std::size_t i = 0; i < m.parameters.size(); ++i) {
            const ParameterDescription& p = m.parameters[i];
            MemberParameter& out = member.aParameters[i];
            if (i > 0) d += QStringLiteral(", ");
            // A default value makes a parameter optional even when it is not flagged so.
            const bool optional = p.optional || p.hasDefault;
            out.bOptional = optional;
            if (optional) d += paramArray ? QStringLiteral("[ParamArray ") : QStringLiteral("[");
            const int v = p.type.varType;
            // Stays empty for intrinsic types, which makes FormatDefaultValue format the plain
            // value; for a named type it carries the description that can turn a number into a
            // constant's name.
            std::optional<TypeDescription> followed;
            if ((v & ~kArrayBits) != 0) {
                if (p.type.pointerLevel == 0) {
                    d += QStringLiteral("ByVal ");
                    out.bByRef = false;
                } else {
                    out.bByRef = true;
                }
                d += p.name;
                out.sName = p.name;
                // A plain Variant is the implied type, so no "As" is written and sType stays
                // empty.
                if (v != VT_VARIANT) {
                    const QString t = IntrinsicTypeName(v);
                    if (v & kArrayBits) {
                        // The parentheses belong behind the parameter's name, so they are cut from
                        // the type: an array of strings reads "Items() As String" with sType
                        // "String".
                        out.sType = t.left(t.size() - 2);
                        d += QStringLiteral("() As ") + out.sType;
                    } else {
                        out.sType = t;
                        d += QStringLiteral(" As ") + t;
                    }
                }
            } else {
                const std::optional<TypeDescription> named = library.Describe(p.type);
                followed = named ? followAliases(library, named) : std::nullopt;
                const int kind = followed ? followed->kind : -1;
                const bool resolved = !followed || followed->kind != TKIND_ALIAS;
                // Objects are reached through a pointer anyway, so one pointer level is still
                // ByVal for them and a second makes it ByRef. Records are ByRef at any level.
                // Everything else, including enumerations and aliases that could not be resolved,
                // is ByVal only without a pointer.
                bool byVal;
                if (followed && resolved && kind == TKIND_RECORD)
                    byVal = false;
                else if (followed && resolved && (kind == TKIND_INTERFACE || kind == TKIND_DISPATCH || kind == TKIND_COCLASS))
                    byVal = p.type.pointerLevel == 1;
                else
                    byVal = p.type.pointerLevel == 0;
                if (byVal) d += QStringLiteral("ByVal ");
                out.bByRef = !byVal;
                d += p.name;
                out.sName = p.name;
                if (v & kArrayBits) d += QStringLiteral("()");
                // A type that the library cannot describe shows as "?", and sType stays empty in
                // the record.
                if (!named) {
                    d += QStringLiteral(" As ?");
                } else {
                    // Uses the description before aliases were followed, so the reader sees the
                    // type name the member was declared with.
                    out.sType = qualifiedName(*named);
                    d += QStringLiteral(" As ") + out.sType;
                }
            }
            if (optional) {
                if (p.hasDefault) {
                    out.sDefault = FormatDefaultValue(p.defaultValue, &library, followed);
                    // When the default has no text, as with a plain number 0, the brackets alone
                    // show that the parameter is optional.
                    if (!out.sDefault.isEmpty()) d += QLatin1Char('=') + out.sDefault;
                }
                d += QLatin1Char(']');
            }
        }
        d += QLatin1Char(')');
    }

    if (member.bConstant) {
        d += QStringLiteral(" = ") + valueText(m.value);
        const int t = m.value.typeId();
        const bool is16 = t == QMetaType::Short || t == QMetaType::UShort;
        const bool is32 = t == QMetaType::Int || t == QMetaType::UInt;
        if (is16 || is32) {
            const qlonglong n = m.value.toLongLong();
            // Values from 0 to 15 get no hexadecimal form here, while 16 reads "16 (&H10)".
            if (n > 15 || n < 0) {
                // The cast keeps a negative number to its own width: -1 gives FFFF for a 16-bit
                // value and FFFFFFFF for a 32-bit one.
                const quint32 bits = is16 ? static_cast<quint16>(n) : static_cast<quint32>(n);
                d += QStringLiteral(" (&H") + QString::number(bits, 16).toUpper() + QLatin1Char(')');
            }
        }
    } else {
        const int r = m.returnType.varType;
        const int base = r & ~kArrayBits;
        if (base != 0) {
            // Variant, void and HRESULT add no "As" text: the first is implied, and the other two
            // were already written as a Sub for methods.
            if (base != VT_VARIANT && base != VT_VOID && base != VT_HRESULT) {
                const QString t = IntrinsicTypeName(r);
                if (r & kArrayBits) {
                    d += QStringLiteral("() As ") + t.left(t.size() - 2);
                } else {
                    d += QStringLiteral(" As ") + t;
                    member.sReturnType = t;
                }
            }
        } else {
            // If the return type cannot be described, the declaration simply ends without a type.
            if (const std::optional<TypeDescription> named = library.Describe(m.returnType)) {
                member.sReturnType = qualifiedName(*named);
                d += QStringLiteral(" As ") + member.sReturnType;
            }
            if (r & kArrayBits) d += QStringLiteral("()");
        }
    }
    member.sHelpString = m.helpString;

    QString typeName;
    // If the type cannot be read, its name stays empty and the text ends at the dot behind the
    // library's name.
    if (const std::optional<TypeDescription> t = library.TypeInfo(GetTypeInfoNumber(searchData))) typeName = t->name;
    return d + QStringLiteral("\r\n  Member of ") + library.Name() + QLatin1Char('.') + typeName +
           QStringLiteral("\r\n  ") + member.sHelpString;
}

}  // namespace codewizards
