#pragma once
// External object and resource files: the string field shared with the syntax files, and the
// two binary layouts written and read field by field (little-endian, no gaps).
//
// A string field is a signed 32-bit count followed by that many bytes of UTF-8 text (a count
// of 0 or less is the empty text). Counts are bytes, so any text survives the round trip; a
// text that is not valid UTF-8 (a file from an 8-bit system) reads as Windows-1252.
#include "codeeditor/syntax/FileFields.h"
#include "store/ObjectFileRecord.h"
#include "store/ResourceFileRecord.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace GlobalRoutines {

inline constexpr int kCannotReadString = filefields::kCannotReadString;
inline const QString kObjectFileHeader = QStringLiteral("Lumivarde object");
inline const QString kResourceFileHeader = QStringLiteral("Lumivarde resource object");

// One string field at the current position of an open binary file.
void WriteFileString(QIODevice& file, const QString& sText);
void WriteFileString(QIODevice& file, const QByteArray& bytes);
// Reads one string field. A count that cannot be read, or one that runs past the end of the
// file, raises 64223 "Cannot read string"; nothing larger than the file is ever allocated.
QString ReadFileString(QIODevice& file);
// The same field as the bytes it holds.
QByteArray ReadFileStringBytes(QIODevice& file);

// The layouts on an open device. The readers set bValid: false for a wrong header (nothing
// more is read), true once every field was read. A field cut short, or a missing field other
// than the optional IsSecure of a component file, raises an error; the fields read before it
// stay in the record.
void WriteObjectFileTo(QIODevice& file, const ObjectFileRecord& record, bool bComponent);
void ReadObjectFileFrom(QIODevice& file, ObjectFileRecord& record, bool bComponent);
void WriteResourceFileTo(QIODevice& file, const ResourceFileRecord& record);
void ReadResourceFileFrom(QIODevice& file, ResourceFileRecord& record);

// Replaces the file with the record; false (the old file unchanged) on any failure, which is
// left to the caller to report.
bool WriteObjectFileRecord(const vellumkit::VellumFileName& objFile, const ObjectFileRecord& record, bool bComponent);
bool WriteResourceFileRecord(const vellumkit::VellumFileName& objFile, const ResourceFileRecord& record);

// Reads a file. A missing file or a wrong header gives bValid false silently; a file that
// cannot be opened or is damaged gives bValid false after the general error box.
// With bComponent the custom properties are read and dropped.
ObjectFileRecord ReadObjectFile(const vellumkit::VellumFileName& objFile, bool bComponent);
ResourceFileRecord ReadResourceFile(const vellumkit::VellumFileName& objFile);

}  // namespace GlobalRoutines
