// Object and resource file readers on arbitrary bytes: every input ends in a record or in the
// system's error, never in a crash, a hang or a read past the buffer.
#include "platform/ui/Error.h"
#include "store/ObjectFiles.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

namespace {

template <typename Read>
void readAll(const QByteArray& bytes, Read read) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        read(buffer);
    } catch (const platform::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool bComponent : {false, true})
        readAll(bytes, [&](QIODevice& file) {
            ObjectFileRecord record;
            GlobalRoutines::ReadObjectFileFrom(file, record, bComponent);
        });
    readAll(bytes, [](QIODevice& file) {
        ResourceFileRecord record;
        GlobalRoutines::ReadResourceFileFrom(file, record);
    });
    readAll(bytes, [](QIODevice& file) {
        while (!file.atEnd()) GlobalRoutines::ReadFileString(file);
    });
    return 0;
}
