// A server's folder listing of arbitrary bytes: every input gives names, each one line of
// text without blanks around it, never a crash or a hang.
#include "platform/ftp/FtpClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray listing(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList names = platform::ftp::FtpClient::ListingNames(listing);
    qsizetype lines = 1;
    for (const char c : listing)
        if (c == '\n') ++lines;
    if (names.size() > lines) std::abort();
    for (const QString& name : names)
        if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name != name.trimmed()) std::abort();
    return 0;
}
