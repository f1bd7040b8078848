/*
 * Reads type libraries in the MSFT format, standalone or kept as a resource of a program file,
 * into a model of types, members and imports. A load finds the library's bytes, parses only the
 * header and keeps the bytes; ensureModel later parses the rest once and lets the bytes go. Reads
 * go through a bounds-checked view that throws Damaged. During a load this becomes the "cannot
 * read" error, while in the later parse it leaves a library without types. Imported libraries are
 * opened by a further reader, through the registry or from a file beside this one.
 */
#include "platform/typelib/MsftTypeLibReader.h"

#include "platform/typelib/TypeLibRegistry.h"
#include "platform/ui/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <utility>

namespace typelib {

namespace {

constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;  // larger files are no library we read
// Bytes of one type record. References to this library's own types are multiples of it, so 0xC8 is
// type 2.
constexpr int kTypeInfoSize = 0x64;
constexpr int kMaxTypeDepth = 16;  // pointers and arrays nested deeper: damaged

struct Damaged {};  // thrown inside the parse; the load reports it as unreadable

// A view of bytes owned elsewhere, which must outlive it. Numbers are put together from single
// little-endian bytes, so neither alignment nor the byte order of the machine matters, and reads
// outside the view throw Damaged.
class Bytes {
public:
    Bytes(const char* data, qint64 size) : m_data(data), m_size(size) {}
    qint64 size() const { return m_size; }
    // Subtracting instead of adding keeps huge values from overflowing: with size 10, offset 8 and
    // n 4, it compares 4 with 2 and fails.
    bool has(qint64 offset, qint64 n) const { return offset >= 0 && n >= 0 && offset <= m_size && n <= m_size - offset; }
    std::uint32_t u32(qint64 o) const {
        need(o, 4);
        const auto* p = reinterpret_cast<const unsigned char*>(m_data + o);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    std::int32_t i32(qint64 o) const { return static_cast<std::int32_t>(u32(o)); }
    std::uint16_t u16(qint64 o) const {
        need(o, 2);
        const auto* p = reinterpret_cast<const unsigned char*>(m_data + o);
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::int16_t i16(qint64 o) const { return static_cast<std::int16_t>(u16(o)); }
    std::uint64_t u64(qint64 o) const { return std::uint64_t(u32(o)) | std::uint64_t(u32(o + 4)) << 32; }
    QByteArray bytes(qint64 o, qint64 n) const {
        need(o, n);
        return QByteArray(m_data + o, static_cast<qsizetype>(n));
    }
    void need(qint64 o, qint64 n) const {
        if (!has(o, n)) throw Damaged{};
    }

private:
    const char* m_data;
    qint64 m_size;
};

// The place of one table in the library. Positions given to contains() count from the table's
// start; a table that is absent keeps offset -1 and contains nothing.
struct Segment {
    qint64 offset = -1;
    qint64 length = 0;
    bool contains(qint64 at, qint64 n) const { return offset >= 0 && at >= 0 && n >= 0 && at <= length && n <= length - at; }
};

// The order is that of the table directory in the library: parseHeader uses these values as
// indexes into it, so they must not be rearranged.
enum Seg { TypeInfoTab, ImpInfo, ImpFiles, RefTab, GuidHashTab, GuidTab, NameHashTab, NameTab, StringTab,
           TypdescTab, ArrayDescriptions, CustData, CDGuids, Res0e, Res0f, SegCount };

// Parses one library. parseHeader must run first, since the lookups depend on the segments and the
// type count it sets. An instance serves for one parse, because readImports appends to the offsets
// already there.
class MsftParser {
public:
    MsftParser(const Bytes& b) : b(b) {}

    // The library's name, help string, identity and tables.
    TypeLibModel parseHeader() {
        if (b.u32(0) != 0x5446534D) throw Damaged{};  // "MSFT"
        TypeLibModel m;
        const std::int32_t posGuid = b.i32(0x08);
        m.lcid = b.i32(0x0C);
        const std::int32_t varFlags = b.i32(0x14);
        const std::uint32_t version = b.u32(0x18);
        // The low half is the major version and the high half the minor one: 0x00010002 is version
        // 2.1.
        m.major = static_cast<int>(version & 0xFFFF);
        m.minor = static_cast<int>(version >> 16);
        const std::int32_t typeCount = b.i32(0x20);
        const std::int32_t helpString = b.i32(0x24);
        const std::int32_t nameOffset = b.i32(0x38);
        qint64 pos = 0x54;
        if (varFlags & 0x100) pos += 4;  // the help DLL's name
        if (typeCount < 0 || typeCount > 0xFFFF || !b.has(pos, qint64(typeCount) * 4)) throw Damaged{};
        // Skips a table of one four-byte entry per type, which is not needed because the type
        // records are read by index.
        pos += qint64(typeCount) * 4;
        for (int i = 0; i < SegCount; ++i) {
            const std::int32_t offset = b.i32(pos + i * 16);
            const std::int32_t length = b.i32(pos + i * 16 + 4);
            // Such a table counts as absent and keeps the default segment, so that later lookups
            // in it find nothing.
            if (offset < 0 || length <= 0) continue;
            if (!b.has(offset, length)) throw Damaged{};
            seg[i] = {offset, length};
        }
        // Makes sure that each index below the type count has a whole record, because readType
        // computes record addresses without asking the segment again.
        if (qint64(typeCount) * kTypeInfoSize > seg[TypeInfoTab].length) throw Damaged{};
        m_typeCount = typeCount;

        m.guid = guid(posGuid);
        m.name = name(nameOffset);
        m.helpString = string(helpString);
        return m;
    }
    // Everything: the header, the imports and the types with their members.
    TypeLibModel parse() {
        TypeLibModel m = parseHeader();
        // Imports come before the types, because reference() looks up imported libraries in the
        // offsets recorded here.
        readImports(m);
        m.types.reserve(static_cast<std::size_t>(m_typeCount));
        for (int i = 0; i < m_typeCount; ++i) m.types.push_back(readType(i));
        return m;
    }

private:
    QString guid(std::int32_t offset) const {
        // An offset outside the table means no GUID and gives an empty text; it is not treated as
        // damage.
        if (offset < 0 || !seg[GuidTab].contains(offset, 16)) return {};
        const qint64 at = seg[GuidTab].offset + offset;
        QString text = QStringLiteral("{%1-%2-%3-").arg(b.u32(at), 8, 16, QLatin1Char('0'))
                           .arg(b.u16(at + 4), 4, 16, QLatin1Char('0'))
                           .arg(b.u16(at + 6), 4, 16, QLatin1Char('0'));
        // The first three groups are little-endian numbers, but the last eight bytes are written
        // in their stored order.
        const QByteArray tail = b.bytes(at + 8, 8);
        text += QString::fromLatin1(tail.left(2).toHex()) + QLatin1Char('-') + QString::fromLatin1(tail.mid(2).toHex()) +
                QLatin1Char('}');
        return text.toUpper();
    }
    QString name(std::int32_t offset) const {
        if (offset < 0 || !seg[NameTab].contains(offset, 12)) return {};
        const qint64 at = seg[NameTab].offset + offset;
        // Only the low byte of this field is the length. The text follows the 12-byte entry head,
        // and a text running past the table is damage, unlike an offset outside it, which gives an
        // empty name.
        const int length = b.i32(at + 8) & 0xFF;
        if (!seg[NameTab].contains(offset + 12, length)) throw Damaged{};
        return QString::fromLatin1(b.bytes(at + 12, length));
    }
    QString string(std::int32_t offset) const {
        if (offset < 0 || !seg[StringTab].contains(offset, 2)) return {};
        const qint64 at = seg[StringTab].offset + offset;
        // The text follows a signed 16-bit length; zero or a negative length gives an empty
        // string.
        const int length = b.i16(at);
        if (length <= 0) return {};
        if (!seg[StringTab].contains(offset + 2, length)) throw Damaged{};
        return QString::fromLatin1(b.bytes(at + 2, length));
    }

    QVariant value(std::int32_t offset) const {
        if (offset < 0) {
            // Small values are kept in the offset itself.
            const int vt = (offset & 0x7C000000) >> 26;
            // The sign bit marks this form, the next five bits hold the variant type and the low
            // 26 the value: 0x88000005 is type 2 (VT_I2) with value 5.
            const std::int32_t v = offset & 0x3FFFFFF;
            return typed(vt, v);
        }
        if (!seg[CustData].contains(offset, 2)) throw Damaged{};
        const qint64 at = seg[CustData].offset + offset;
        const int vt = b.u16(at);
        const qint64 data = at + 2;
        // Tests against the table rather than the whole library, so a value cannot run on into
        // whatever follows the table. Each case calls it before reading its data.
        const auto fits = [&](qint64 n) {
            if (!seg[CustData].contains(offset + 2, n)) throw Damaged{};
        };
        switch (vt) {
            case VT_R8: fits(8); { double d; const std::uint64_t u = b.u64(data); std::memcpy(&d, &u, 8); return d; }
            case VT_DATE: {
                fits(8);
                double d;
                const std::uint64_t u = b.u64(data);
                std::memcpy(&d, &u, 8);
                return oleDate(d);
            }
            // Currency is a 64-bit integer counting ten-thousandths: 12500 becomes 1.25.
            case VT_CY: fits(8); return static_cast<double>(static_cast<std::int64_t>(b.u64(data))) / 10000.0;
            case VT_I8: fits(8); return static_cast<qlonglong>(b.u64(data));
            case VT_UI8: fits(8); return static_cast<qulonglong>(b.u64(data));
            case VT_R4: {
                fits(4);
                float f;
                const std::uint32_t u = b.u32(data);
                std::memcpy(&f, &u, 4);
                return static_cast<double>(f);
            }
            case VT_BSTR: {
                fits(4);
                const std::int32_t n = b.i32(data);
                // A length of -1 stands for a null string; other negative lengths are damage.
                if (n == -1) return QString();
                if (n < 0) throw Damaged{};
                fits(4 + qint64(n));
                return QString::fromLatin1(b.bytes(data + 4, n));
            }
            // The remaining types are read as four bytes, even the narrower ones, and typed() cuts
            // them down.
            default: fits(4); return typed(vt, b.i32(data));
        }
    }
    // Gives a 32-bit value the width and sign of its variant type. The one-byte types are cast to
    // eight bits before they widen to qint16, so 0xFF becomes -1 as VT_I1 but 255 as VT_UI1. Types
    // without a case stay 32-bit integers.
    static QVariant typed(int vt, std::int32_t v) {
        switch (vt) {
            case VT_I2: return QVariant::fromValue<qint16>(static_cast<qint16>(v));
            case VT_UI2: return QVariant::fromValue<quint16>(static_cast<quint16>(v));
            case VT_I1: return QVariant::fromValue<qint16>(static_cast<qint8>(v));
            case VT_UI1: return QVariant::fromValue<qint16>(static_cast<quint8>(v));
            case VT_BOOL: return static_cast<qint16>(v) != 0;
            case VT_UI4: case VT_UINT: return static_cast<std::uint32_t>(v);
            case VT_EMPTY: return QVariant();
            default: return v;
        }
    }
    static QVariant oleDate(double days) {
        // Written as a negated range so that NaN is refused too. The limits also keep the product
        // in milliseconds well inside 64 bits.
        if (!(days > -700000.0 && days < 3000000.0)) return QVariant();
        // Day zero of these dates: 1.0 is 31 December 1899, and 1.5 is noon of that day.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        return zero.addMSecs(static_cast<qint64>(days * 86400000.0));
    }

    // A type reference of the type-descriptor table, or an intrinsic type.
    TypeRef type(std::int32_t encoded, int depth = 0) const {
        // Also ends a chain of descriptors that leads back to itself, which would otherwise
        // recurse without end.
        if (depth > kMaxTypeDepth) throw Damaged{};
        // A negative value is no table offset but an intrinsic type in its low 12 bits: 0x80000003
        // is VT_I4.
        if (encoded < 0) return TypeRef{encoded & 0xFFF, 0, -1, -1, {}};
        if (encoded % 8 || !seg[TypdescTab].contains(encoded, 8)) throw Damaged{};
        const qint64 at = seg[TypdescTab].offset + encoded;
        const int vt = b.u16(at) & 0xFFF;
        const std::int32_t next = b.i32(at + 4);
        switch (vt) {
            case VT_PTR: {
                TypeRef r = next < 0 ? TypeRef{next & 0xFFFF & 0xFFF, 0, -1, -1, {}} : type(next, depth + 1);
                // Counted on the way back out of the recursion, so a pointer to a pointer to VT_I2
                // ends as VT_I2 with level 2.
                ++r.pointerLevel;
                return r;
            }
            case VT_SAFEARRAY: {
                TypeRef r = next < 0 ? TypeRef{next & 0xFFFF & 0xFFF, 0, -1, -1, {}} : type(next, depth + 1);
                // The array bit is added to the element's own type, so an array of VT_I2 gives
                // 0x2002 and one of a user-defined type 0x2000.
                r.varType |= VT_ARRAY;
                return r;
            }
            case VT_CARRAY: {
                if (!seg[ArrayDescriptions].contains(next, 8)) throw Damaged{};
                // The array description begins with the element type, which is all that is taken
                // from it; the bounds are not read.
                TypeRef r = type(b.i32(seg[ArrayDescriptions].offset + next), depth + 1);
                r.varType |= VT_ARRAY;
                return r;
            }
            case VT_USERDEFINED: return reference(next);
            default: return TypeRef{vt, 0, -1, -1, {}};
        }
    }
    // A user-defined type by its reference: one of this library's, or an imported one.
    TypeRef reference(std::int32_t href) const {
        TypeRef r;
        // An even reference is the offset of a type record in this library, and an odd one leads
        // to the import table.
        if (!(href & 1)) {
            if (href < 0 || href % kTypeInfoSize || href / kTypeInfoSize >= m_typeCount) throw Damaged{};
            r.typeNumber = href / kTypeInfoSize;
            return r;
        }
        // The two low bits are not part of the offset: 0x19 leads to offset 0x18, the third
        // 12-byte entry.
        const std::int32_t at = href & ~3;
        if (!seg[ImpInfo].contains(at, 12)) throw Damaged{};
        const qint64 p = seg[ImpInfo].offset + at;
        const std::int32_t flags = b.i32(p);
        const std::int32_t file = b.i32(p + 4);
        const std::int32_t guidOrIndex = b.i32(p + 8);
        // The entry names its library by offset in the import file table. The position of that
        // offset in the list is also the index into the model's imports.
        r.importNumber = m_importOffsets.indexOf(file);
        if (r.importNumber < 0) throw Damaged{};
        // This flag decides whether the last field is the offset of a GUID or the type's index in
        // the other library.
        if (flags & 0x10000)
            r.importedGuid = guid(guidOrIndex);
        else
            r.typeNumber = guidOrIndex;
        return r;
    }

    void readImports(TypeLibModel& m) {
        const Segment& s = seg[ImpFiles];
        for (qint64 offset = 0; s.offset >= 0 && offset + 14 <= s.length;) {
            const qint64 at = s.offset + offset;
            ModelImport imp;
            imp.guid = guid(b.i32(at));
            imp.lcid = b.i32(at + 4);
            imp.major = b.u16(at + 8);
            imp.minor = b.u16(at + 10);
            // The length sits above two low bits that are dropped here.
            const int length = b.u16(at + 12) >> 2;
            if (!s.contains(offset + 14, length)) throw Damaged{};
            imp.fileName = QString::fromLatin1(b.bytes(at + 14, length));
            // Must stay in step with the push into m.imports below, since reference() uses the
            // position in one list as the index into the other.
            m_importOffsets << static_cast<std::int32_t>(offset);
            m.imports.push_back(imp);
            // Entries start on multiples of four: a 9-byte name in the entry at 0 ends at 23, so
            // the next one starts at 24.
            offset = (offset + 14 + length + 3) & ~qint64(3);
        }
    }

    ModelType readType(int index) const {
        const qint64 at = seg[TypeInfoTab].offset + qint64(index) * kTypeInfoSize;
        ModelType t;
        t.kind = b.i32(at) & 0xF;
        if (t.kind > TKIND_UNION) throw Damaged{};
        const std::int32_t memOffset = b.i32(at + 0x04);
        const std::uint32_t elements = b.u32(at + 0x18);
        t.guid = guid(b.i32(at + 0x2C));
        t.flags = b.i32(at + 0x30);
        t.name = name(b.i32(at + 0x34));
        t.helpString = string(b.i32(at + 0x3C));
        const int implCount = b.i16(at + 0x4C);
        // Its meaning depends on the kind: the aliased type, the first entry in the reference
        // table for a coclass, or the base of an interface.
        const std::int32_t data1 = b.i32(at + 0x54);
        switch (t.kind) {
            case TKIND_ALIAS: t.aliasOf = type(data1); break;
            case TKIND_COCLASS: {
                std::int32_t ref = data1;
                // The entries form a linked list ended by -1. The count bounds the walk as well,
                // so a list that loops still ends.
                for (int i = 0; i < implCount && ref != -1; ++i) {
                    if (!seg[RefTab].contains(ref, 16)) throw Damaged{};
                    const qint64 p = seg[RefTab].offset + ref;
                    t.implTypes.push_back({reference(b.i32(p)), b.i32(p + 4)});
                    ref = b.i32(p + 12);
                }
                break;
            }
            case TKIND_INTERFACE:
            case TKIND_DISPATCH:
                if (implCount > 0 && data1 != -1) t.implTypes.push_back({reference(data1), 0});
                break;
            default: break;
        }
        // One field holds both counts: 0x00020005 means five functions and two variables.
        const int funcs = static_cast<int>(elements & 0xFFFF);
        const int vars = static_cast<int>(elements >> 16);
        if (funcs + vars > 0) readMembers(t, memOffset, funcs, vars);
        return t;
    }

    void readMembers(ModelType& t, qint64 memOffset, int funcs, int vars) const {
        const std::int32_t infoLength = b.i32(memOffset);
        const qint64 records = memOffset + 4;
        const int n = funcs + vars;
        // After the length come the records, then three arrays with four bytes per member each,
        // hence 12 bytes per member. The last test asks for room for the smallest records, 24
        // bytes a function and 20 a variable, before memory is reserved for them.
        if (infoLength < 0 || !b.has(records, infoLength) || !b.has(records + infoLength, qint64(n) * 12) ||
            qint64(funcs) * 24 + qint64(vars) * 20 > infoLength)
            throw Damaged{};
        // Each array lists the functions first and then the variables, so variable i is found at
        // funcs + i. With three members the names start 12 bytes after the ids and the offsets 24
        // bytes after them.
        const qint64 ids = records + infoLength, names = ids + qint64(n) * 4, offsets = names + qint64(n) * 4;
        const auto within = [&](qint64 o, qint64 len) {
            if (o < 0 || len < 0 || o > infoLength || len > infoLength - o) throw Damaged{};
        };
        // Functions lie one behind the other from the start and are walked by their record
        // lengths; variables are found through the offsets array.
        qint64 rec = 0;
        t.functions.reserve(static_cast<std::size_t>(funcs));
        for (int i = 0; i < funcs; ++i) {
            within(rec, 24);
            const qint64 p = records + rec;
            const int length = static_cast<int>(b.u32(p) & 0xFFFF);
            within(rec, length);
            if (length < 24) throw Damaged{};
            ModelFunction f;
            f.returnType = type(b.i32(p + 4));
            f.flags = b.i32(p + 8) & 0xFFFF;
            const std::int32_t kinds = b.i32(p + 16);
            // Bits 3 to 6 hold the invoke kind: 0x10 gives 2, INVOKE_PROPERTYGET.
            f.invokeKind = (kinds >> 3) & 0xF;
            const int argCount = b.i16(p + 20);
            f.optionalCount = b.i16(p + 22);
            const bool defaults = kinds & 0x1000;
            const qint64 paramBytes = qint64(argCount) * 12 + (defaults ? qint64(argCount) * 4 : 0);
            if (argCount < 0 || paramBytes > length - 24) throw Damaged{};
            // A record is its fixed part, optional fields, default values if flagged, then 12
            // bytes per parameter at its end. With 64 bytes, two parameters and defaults, the
            // parameters take 32 bytes: the optional fields end at 32, so a help string at 28 is
            // present, the defaults start at 32 and the parameters at 40.
            const qint64 optional = length - paramBytes;
            if (optional > 28) f.helpString = string(b.i32(p + 28));
            const qint64 paramInfo = p + length - qint64(argCount) * 12;
            const qint64 defaultValues = paramInfo - qint64(argCount) * 4;
            f.parameters.reserve(static_cast<std::size_t>(argCount));
            for (int j = 0; j < argCount; ++j) {
                ModelParameter prm;
                prm.type = type(b.i32(paramInfo + j * 12));
                prm.name = name(b.i32(paramInfo + j * 12 + 4));
                prm.flags = b.i32(paramInfo + j * 12 + 8);
                // The record may have default slots while this parameter has no default, so its
                // own flag decides whether the slot is decoded.
                if (defaults && (prm.flags & PARAMFLAG_FHASDEFAULT)) prm.defaultValue = value(b.i32(defaultValues + j * 4));
                f.parameters.push_back(std::move(prm));
            }
            f.memberId = b.i32(ids + qint64(i) * 4);
            f.name = name(b.i32(names + qint64(i) * 4));
            t.functions.push_back(std::move(f));
            rec += length;
        }
        t.variables.reserve(static_cast<std::size_t>(vars));
        for (int i = 0; i < vars; ++i) {
            const qint64 r = b.i32(offsets + qint64(funcs + i) * 4);
            within(r, 20);
            const qint64 p = records + r;
            // A variable keeps its record length in the low byte alone, where a function uses the
            // low 16 bits.
            const int length = static_cast<int>(b.u32(p) & 0xFF);
            within(r, length);
            if (length < 20) throw Damaged{};
            ModelVariable v;
            v.type = type(b.i32(p + 4));
            v.flags = b.i32(p + 8) & 0xFFFF;
            v.varKind = b.i16(p + 12);
            // Only for a constant is this field read as a value, either inline or as an offset
            // into the value table.
            if (v.varKind == VAR_CONST) v.value = value(b.i32(p + 16));
            if (length > 24) v.helpString = string(b.i32(p + 24));
            v.memberId = b.i32(ids + qint64(funcs + i) * 4);
            v.name = name(b.i32(names + qint64(funcs + i) * 4));
            t.variables.push_back(std::move(v));
        }
    }

    const Bytes& b;
    Segment seg[SegCount];
    int m_typeCount = 0;
    // Offsets of the entries in the import file table, in the order of the model's imports.
    QList<std::int32_t> m_importOffsets;
};

// The bytes of resource "TYPELIB" number id in a program file; empty when it has none.
QByteArray typeLibResource(const Bytes& b, int id) {
    // An empty result means no such resource, while reads outside the file throw Damaged;
    // LoadBytes turns both into the same error.
    if (b.u16(0) != 0x5A4D) return {};  // "MZ"
    const std::int32_t pe = b.i32(0x3C);
    if (b.u32(pe) != 0x00004550) return {};  // "PE\0\0"
    const int sections = b.u16(pe + 6);
    const int optionalSize = b.u16(pe + 20);
    const qint64 optional = qint64(pe) + 24;
    const int magic = b.u16(optional);
    // 0x20B marks the 64-bit header, whose data directories start 16 bytes later than in the
    // 32-bit one.
    const qint64 directories = optional + (magic == 0x20B ? 112 : 96);
    // The resource directory is the third 8-byte entry, so the optional header has to reach past
    // three of them.
    if (directories + 3 * 8 > optional + optionalSize) return {};
    const std::uint32_t resourceRva = b.u32(directories + 2 * 8);
    const qint64 sectionTable = optional + optionalSize;
    const auto fileOffset = [&](std::uint32_t rva) -> qint64 {
        for (int i = 0; i < sections; ++i) {
            const qint64 s = sectionTable + qint64(i) * 40;
            const std::uint32_t va = b.u32(s + 12), rawSize = b.u32(s + 16), raw = b.u32(s + 20);
            // Maps a memory address to the file through the section holding it: with va 0x3000 and
            // raw 0x1200, 0x3010 becomes 0x1210. Addresses beyond the section's stored bytes have
            // no place in the file.
            if (rva >= va && rva - va < rawSize) return qint64(raw) + (rva - va);
        }
        return -1;
    };
    const qint64 root = fileOffset(resourceRva);
    if (root < 0) return {};
    // One level of the resource tree: the entry of that name or number (any for -1).
    const auto find = [&](qint64 dir, const QString* nameWanted, int idWanted) -> std::int64_t {
        const int named = b.u16(dir + 12), numbered = b.u16(dir + 14);
        for (int i = 0; i < named + numbered; ++i) {
            const qint64 e = dir + 16 + qint64(i) * 8;
            const std::uint32_t nameField = b.u32(e);
            const std::uint32_t target = b.u32(e + 4);
            bool match = idWanted == -1 && !nameWanted;
            // The high bit marks an entry with a name; the other bits are the name's offset from
            // the root of the tree, not from this directory.
            if (nameWanted && (nameField & 0x80000000u)) {
                const qint64 s = root + (nameField & 0x7FFFFFFFu);
                const int length = b.u16(s);
                QString text;
                // The cap keeps a huge length from building a long text and is far above the seven
                // letters looked for.
                for (int k = 0; k < length && k < 64; ++k) text += QChar(b.u16(s + 2 + k * 2));
                match = text.compare(*nameWanted, Qt::CaseInsensitive) == 0;
            } else if (!nameWanted && idWanted >= 0 && !(nameField & 0x80000000u)) {
                match = static_cast<int>(nameField & 0xFFFF) == idWanted;
            }
            // The target keeps its high bit, which tells a subdirectory from a leaf. The 64-bit
            // result keeps it positive and so distinct from -1.
            if (match) return target;
        }
        return -1;
    };
    const QString typeName = QStringLiteral("TYPELIB");
    const std::int64_t typeEntry = find(root, &typeName, -1);
    // The tree has three levels: type, number and language. The first two must lead to
    // subdirectories and the last to a leaf; the first language found is taken.
    if (typeEntry < 0 || !(typeEntry & 0x80000000u)) return {};
    const std::int64_t idEntry = find(root + (typeEntry & 0x7FFFFFFF), nullptr, id);
    if (idEntry < 0 || !(idEntry & 0x80000000u)) return {};
    const std::int64_t languageEntry = find(root + (idEntry & 0x7FFFFFFF), nullptr, -1);
    if (languageEntry < 0 || (languageEntry & 0x80000000u)) return {};
    const qint64 data = root + languageEntry;
    // Unlike the offsets inside the tree, the leaf gives a memory address, so it goes through the
    // section table again.
    const qint64 at = fileOffset(b.u32(data));
    const std::uint32_t size = b.u32(data + 4);
    if (at < 0 || !b.has(at, size)) return {};
    return b.bytes(at, size);
}

[[noreturn]] void cannotRead(const QString& what) {
    throw platform::Error(kErrorCannotRead, QStringLiteral("TypeLibInfo.ContainingFile"),
                          QStringLiteral("Error loading type library/DLL: ") + what);
}

}  // namespace

// Replaces the model with the header of the library in these bytes and keeps the bytes for
// ensureModel. resourceId counts only for a program file. On damage both the model and the kept
// bytes are emptied before the error is raised.
void MsftTypeLibReader::LoadBytes(const QByteArray& bytes, int resourceId) {
    try {
        const Bytes file(bytes.constData(), bytes.size());
        QByteArray resource;
        const Bytes* library = &file;
        if (file.size() >= 2 && file.u16(0) == 0x5A4D) {
            resource = typeLibResource(file, resourceId);
            if (resource.isEmpty()) throw Damaged{};
        }
        // Declared outside the branch because the parser holds a reference to the view it is
        // given, which has to live until the header is parsed.
        const Bytes inner(resource.constData(), resource.size());
        if (!resource.isEmpty()) library = &inner;
        MsftParser parser(*library);
        m_model = parser.parseHeader();
        m_library = resource.isEmpty() ? bytes : resource;
    } catch (const Damaged&) {
        m_model = {};
        m_library.clear();
        cannotRead(QStringLiteral("not a readable type library"));
    }
}

void MsftTypeLibReader::ensureModel() const {
    if (m_library.isEmpty()) return;
    // Emptied before the parse, so later calls return at once whether it succeeds or not. The
    // local copy keeps the bytes alive for the parser.
    const QByteArray bytes = std::exchange(m_library, QByteArray());
    const Bytes library(bytes.constData(), bytes.size());
    try {
        MsftParser parser(library);
        // Assigned only when the whole parse succeeds; after damage, the name, GUID and version
        // read by the load are still there.
        m_model = parser.parse();
    } catch (const Damaged&) {
        // Its tables are damaged past the header: a library without types.
        m_model.types.clear();
        m_model.imports.clear();
    }
}

void MsftTypeLibReader::LoadFile(const QString& path) {
    QString filePath = path;
    int resourceId = 1;
    // "program.dll/2": the library kept there as resource 2.
    if (!QFileInfo(path).isFile()) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        bool ok = false;
        const int id = slash > 0 ? path.mid(slash + 1).toInt(&ok) : 0;
        if (ok && id > 0 && QFileInfo(path.left(slash)).isFile()) {
            filePath = path.left(slash);
            resourceId = id;
        }
    }
    QFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly)) cannotRead(path);
    // Tested before readAll, so an oversized file is never brought into memory.
    if (file.size() > kMaxFileSize) cannotRead(path);
    LoadBytes(file.readAll(), resourceId);
    m_file = path;
}

void MsftTypeLibReader::LoadRegistered(const QString& guid, int major, int minor, std::int32_t lcid) {
    const std::optional<QString> file = TypeLibRegistry::Current()->RegisteredFile(guid, major, minor, lcid);
    // Only a failed lookup counts as not registered; a registered file that cannot be read raises
    // the error of LoadFile instead.
    if (!file)
        throw platform::Error(kErrorNotRegistered, QStringLiteral("TypeLibInfo.TypeLibInfoFromRegistry"),
                              QStringLiteral("Library not registered"));
    LoadFile(*file);
}

// Opens the library of an import in a new reader on each call, or returns null if it cannot be
// found or read. The imports are filled by ensureModel, so before that the list is empty and the
// result is null.
std::shared_ptr<const TypeLibModelReader> MsftTypeLibReader::LoadImport(int importNumber) const {
    if (importNumber < 0 || importNumber >= static_cast<int>(m_model.imports.size())) return nullptr;
    const ModelImport& imp = m_model.imports[static_cast<std::size_t>(importNumber)];
    auto other = std::make_shared<MsftTypeLibReader>();
    try {
        other->LoadRegistered(imp.guid, imp.major, imp.minor, imp.lcid);
        return other;
    } catch (const platform::Error&) {
    }
    // Else the file of that name beside this library (a library read from bytes has no place).
    if (m_file.isEmpty()) return nullptr;
    // This fallback goes by file name alone; the GUID and version of the import are not compared
    // with those of the file found.
    const QString beside = QFileInfo(m_file).dir().filePath(QFileInfo(imp.fileName).fileName());
    try {
        other->LoadFile(beside);
        return other;
    } catch (const platform::Error&) {
        return nullptr;
    }
}

}  // namespace typelib
