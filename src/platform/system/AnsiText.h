#pragma once
// Texts from files that may come from an 8-bit system: UTF-8 when valid, else Windows-1252.
#include <QByteArray>
#include <QString>

namespace platform {

class AnsiText {
public:
    // A leading UTF-8 byte-order mark is dropped.
    static QString Decode(const QByteArray& bytes);
    static QString FromWindows1252(const QByteArray& bytes);
};

}  // namespace platform
