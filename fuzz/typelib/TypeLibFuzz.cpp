// Type-library bytes of any shape: a library loads or is refused, and every type and member it
// lists can be asked for, with the types its members name. Inputs that are hexadecimal text (the seeds) are read as
// the bytes they spell; any other input is taken as it is.
#include "platform/typelib/MsftTypeLibReader.h"
#include "platform/ui/Error.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray hex;
    for (char c : raw) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            hex += c;
        else if (c != '\n' && c != '\r' && c != ' ')
            return raw;
    }
    return hex.size() % 2 == 0 ? QByteArray::fromHex(hex) : raw;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    typelib::MsftTypeLibReader reader;
    try {
        reader.LoadBytes(bytesOf(data, size));
    } catch (const platform::Error&) {
        return 0;
    }
    reader.SetMemberFilter(129, 256);
    for (const typelib::TypeEntry& t : reader.Types(0xFF, true)) {
        if (const auto d = reader.TypeInfo(t.searchData & 0xFFF)) reader.Describe(d->aliasOf);
        for (const typelib::MemberEntry& m : reader.Members(t.searchData, true)) {
            try {
                const typelib::MemberDescription d = reader.Member(t.searchData, m.invokeKinds, -1, m.name);
                reader.Describe(d.returnType);
                for (const typelib::ParameterDescription& p : d.parameters) reader.Describe(p.type);
            } catch (const platform::Error&) {
            }
        }
    }
    return 0;
}
