#pragma once
// The fields of the program's little-endian binary files (syntax files, external object and
// resource files): 32-bit and 16-bit numbers, 16-bit flags (-1 or 0) and length-prefixed texts.
//
// A text field is a signed 32-bit count followed by that many bytes of UTF-8 text (a count of
// 0 or less is the empty text). Counts are bytes, so any text survives the round trip; a text
// that is not valid UTF-8 (a file from an 8-bit system) reads as Windows-1252. Nothing larger
// than what is left of the file is ever allocated.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class QFile;
class QIODevice;

namespace filefields {

inline constexpr int kCannotReadString = 64223;

// A write failure raises 75 with the device's error text.
void WriteInt32(QIODevice& file, std::int32_t value);
void WriteInt16(QIODevice& file, std::int16_t value);
void WriteBool16(QIODevice& file, bool value);
void WriteText(QIODevice& file, const QString& sText);
void WriteText(QIODevice& file, const QByteArray& bytes);

// A number cut short raises 321 "Invalid file format".
std::int32_t ReadInt32(QIODevice& file);
std::int16_t ReadInt16(QIODevice& file);
bool ReadBool16(QIODevice& file);
// A count that cannot be read, or one that runs past the end, raises 64223 "Cannot read string".
QByteArray ReadTextBytes(QIODevice& file);
QString ReadText(QIODevice& file);
// UTF-8 when valid, else Windows-1252.
QString DecodeText(const QByteArray& bytes);

// Opens the file for reading; failing, raises 75 "Path/File access error" with its path.
void OpenForReading(QFile& file);

// Writes a new file beside the path and renames it over the old one, so a failure leaves the
// old file as it was. False when the path is empty, names something that is no writable
// regular file, or a step failed (an error raised by write included).
bool ReplaceFile(const QString& path, const std::function<void(QIODevice&)>& write);

}  // namespace filefields
