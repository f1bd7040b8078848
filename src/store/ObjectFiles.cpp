/*
 * Reads and writes the two binary layouts for external objects and resources. Fields carry no
 * names or tags, so each reader must take them in exactly the order and width its writer used; a
 * change to one side needs the same change to the other. The header string comes first and decides
 * whether the rest is read. The device-level routines let errors through, while the file-level
 * readers turn them into an error box and an invalid record, and the file-level writers into a
 * false result.
 */
#include "store/ObjectFiles.h"

#include "codeeditor/syntax/FileFields.h"
#include "platform/ui/Error.h"
#include "store/modShared.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace GlobalRoutines {

namespace {

using filefields::ReadBool16;
using filefields::ReadInt32;
using filefields::WriteBool16;
using filefields::WriteInt32;

// The header decides before anything else is read: a first count of another length cannot
// be the header, so the file is not ours and nothing is reported.
bool readHeader(QIODevice& file, const QString& expected, QString& header) {
    const QByteArray wanted = expected.toUtf8();
    // Peeking leaves the position at the start, so ReadFileString below still finds the count. The
    // object header has 16 bytes and the resource header 25, so either kind of file opened as the
    // other is refused on its count alone, without an error.
    const QByteArray count = file.peek(4);
    if (count.size() < 4 || qFromLittleEndian<std::int32_t>(count.constData()) != wanted.size()) return false;
    header = ReadFileString(file);
    return header == expected;
}

// The optional last field of an object file: absent in a component file.
bool atEnd(QIODevice& file) { return file.bytesAvailable() == 0; }

// Shared frame of both file readers: it starts from a fresh record, returns it as it is when the
// file is missing, and otherwise lets read fill it. Only platform::Error is caught here.
template <typename Record, typename Read>
Record readFile(const vellumkit::VellumFileName& objFile, Read read) {
    Record record;
    if (!objFile.Exists()) return record;
    QFile file(objFile.FullPath());
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(platform::err::PathFileAccess, QString(),
                                  QStringLiteral("Path/File access error: %1").arg(objFile.FullPath()));
        read(file, record);
    } catch (const platform::Error& e) {
        // The readers set bValid before the first field, so a file cut short would otherwise leave
        // a half-filled record marked valid.
        record.bValid = false;
        modShared::ShowErrorBox(e.description());
    }
    return record;
}

}  // namespace

void WriteFileString(QIODevice& file, const QByteArray& bytes) { filefields::WriteText(file, bytes); }

void WriteFileString(QIODevice& file, const QString& sText) { filefields::WriteText(file, sText); }

QByteArray ReadFileStringBytes(QIODevice& file) { return filefields::ReadTextBytes(file); }

QString ReadFileString(QIODevice& file) { return filefields::ReadText(file); }

// The layout of a component differs from that of other objects in two places: the custom
// properties are always empty, and the closing IsSecure flag is left out.
void WriteObjectFileTo(QIODevice& file, const ObjectFileRecord& r, bool bComponent) {
    WriteFileString(file, kObjectFileHeader);
    WriteFileString(file, r.Name);
    WriteFileString(file, r.Code);
    WriteFileString(file, r.Comment);
    WriteFileString(file, r.CommentRTF);
    WriteInt32(file, r.Type);
    WriteFileString(file, r.Parameters);
    WriteBool16(file, r.RemoveTabCrLf);
    WriteFileString(file, r.Description);
    WriteFileString(file, r.Resources);
    // The empty field must still be written for a component, or the reader would take the bytes of
    // DefaultSyntax for a string count.
    WriteFileString(file, bComponent ? QString() : r.CustomProperties);
    WriteInt32(file, r.DefaultSyntax);
    if (!bComponent) WriteBool16(file, r.IsSecure);
}

// Fills the record in place. Fields read before an error keep their new values, so a caller that
// catches the error itself must not rely on bValid, which is set at the start.
void ReadObjectFileFrom(QIODevice& file, ObjectFileRecord& r, bool bComponent) {
    r.bValid = true;
    if (!readHeader(file, kObjectFileHeader, r.Header)) {
        r.bValid = false;
        return;
    }
    r.Name = ReadFileString(file);
    r.Code = ReadFileString(file);
    r.Comment = ReadFileString(file);
    r.CommentRTF = ReadFileString(file);
    r.Type = ReadInt32(file);
    r.Parameters = ReadFileString(file);
    r.RemoveTabCrLf = ReadBool16(file);
    r.Description = ReadFileString(file);
    r.Resources = ReadFileString(file);
    // Read even for a component, to move the position on to DefaultSyntax; only the assignment
    // depends on bComponent.
    const QString customProperties = ReadFileString(file);
    if (!bComponent) r.CustomProperties = customProperties;
    r.DefaultSyntax = ReadInt32(file);
    // Decided by the bytes left, not by bComponent, so any object file that ends after
    // DefaultSyntax reads as not secure.
    r.IsSecure = atEnd(file) ? false : ReadBool16(file);
}

void WriteResourceFileTo(QIODevice& file, const ResourceFileRecord& r) {
    WriteFileString(file, kResourceFileHeader);
    WriteFileString(file, r.Name);
    WriteFileString(file, r.Comment);
    WriteFileString(file, r.CommentRTF);
    WriteInt32(file, r.Width);
    WriteInt32(file, r.Height);
    WriteFileString(file, r.Tooltip);
    WriteFileString(file, r.Location);
    WriteFileString(file, r.Type);
    // This flag takes a full 32-bit number, -1 or 0, unlike the 16-bit flags of the object layout.
    // The reader accepts any value other than 0 as true.
    WriteInt32(file, r.ImageIsExternal ? -1 : 0);
    WriteFileString(file, r.Blob);
}

void ReadResourceFileFrom(QIODevice& file, ResourceFileRecord& r) {
    r.bValid = true;
    if (!readHeader(file, kResourceFileHeader, r.Header)) {
        r.bValid = false;
        return;
    }
    r.Name = ReadFileString(file);
    r.Comment = ReadFileString(file);
    r.CommentRTF = ReadFileString(file);
    r.Width = ReadInt32(file);
    r.Height = ReadInt32(file);
    r.Tooltip = ReadFileString(file);
    r.Location = ReadFileString(file);
    r.Type = ReadFileString(file);
    r.ImageIsExternal = ReadInt32(file) != 0;
    // Taken as bytes because decoding to text and back could alter picture data.
    r.Blob = ReadFileStringBytes(file);
}

// The lambda only fills the device that ReplaceFile hands it; putting the result in place of the
// old file is left to ReplaceFile.
bool WriteObjectFileRecord(const vellumkit::VellumFileName& objFile, const ObjectFileRecord& record, bool bComponent) {
    return filefields::ReplaceFile(objFile.FullPath(), [&](QIODevice& file) { WriteObjectFileTo(file, record, bComponent); });
}

bool WriteResourceFileRecord(const vellumkit::VellumFileName& objFile, const ResourceFileRecord& record) {
    return filefields::ReplaceFile(objFile.FullPath(), [&](QIODevice& file) { WriteResourceFileTo(file, record); });
}

ObjectFileRecord ReadObjectFile(const vellumkit::VellumFileName& objFile, bool bComponent) {
    return readFile<ObjectFileRecord>(
        objFile, [&](QIODevice& file, ObjectFileRecord& record) { ReadObjectFileFrom(file, record, bComponent); });
}

ResourceFileRecord ReadResourceFile(const vellumkit::VellumFileName& objFile) {
    return readFile<ResourceFileRecord>(objFile, ReadResourceFileFrom);
}

}  // namespace GlobalRoutines
