#include "store/ObjectFiles.h"

#include "platform/system/AnsiText.h"
#include "platform/ui/Error.h"
#include "store/modShared.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

namespace GlobalRoutines {

namespace {

platform::Error cannotReadString() {
    return platform::Error(kCannotReadString, QString(), QStringLiteral("Cannot read string"));
}

platform::Error invalidFormat() {
    return platform::Error(platform::err::InvalidFileFormat, QString(), QStringLiteral("Invalid file format"));
}

// Exactly n bytes, or the error: a field is never read in part.
QByteArray readExact(QIODevice& file, qint64 n, platform::Error (*failure)()) {
    if (n > file.bytesAvailable()) throw failure();
    QByteArray bytes = file.read(n);
    if (bytes.size() != n) throw failure();
    return bytes;
}

void writeExact(QIODevice& file, const QByteArray& bytes) {
    if (file.write(bytes) != bytes.size())
        throw platform::Error(platform::err::PathFileAccess, QString(), file.errorString());
}

void writeInt32(QIODevice& file, std::int32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    writeExact(file, QByteArray(bytes, 4));
}

void writeBool16(QIODevice& file, bool value) { writeExact(file, QByteArray(2, value ? '\xFF' : '\0')); }

std::int32_t readInt32(QIODevice& file) {
    return qFromLittleEndian<std::int32_t>(readExact(file, 4, invalidFormat).constData());
}

bool readBool16(QIODevice& file) { return qFromLittleEndian<std::int16_t>(readExact(file, 2, invalidFormat).constData()) != 0; }

QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? platform::AnsiText::FromWindows1252(bytes) : text;
}

// The header decides before anything else is read: a first count of another length cannot
// be the header, so the file is not ours and nothing is reported.
bool readHeader(QIODevice& file, const QString& expected, QString& header) {
    const QByteArray wanted = expected.toUtf8();
    const QByteArray count = file.peek(4);
    if (count.size() < 4 || qFromLittleEndian<std::int32_t>(count.constData()) != wanted.size()) return false;
    header = ReadFileString(file);
    return header == expected;
}

// The optional last field of an object file: absent in a component file.
bool atEnd(QIODevice& file) { return file.bytesAvailable() == 0; }

template <typename Write>
bool replaceFile(const vellumkit::VellumFileName& objFile, Write write) {
    const QString path = objFile.FullPath();
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A file that exists must be a writable regular file, as opening it for writing requires.
    if (info.exists() && (!info.isFile() || !info.isWritable())) return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    try {
        write(file);
    } catch (const platform::Error&) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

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
        record.bValid = false;
        modShared::ShowErrorBox(e.description());
    }
    return record;
}

}  // namespace

void WriteFileString(QIODevice& file, const QByteArray& bytes) {
    writeInt32(file, static_cast<std::int32_t>(bytes.size()));
    writeExact(file, bytes);
}

void WriteFileString(QIODevice& file, const QString& sText) { WriteFileString(file, sText.toUtf8()); }

QByteArray ReadFileStringBytes(QIODevice& file) {
    const std::int32_t count = qFromLittleEndian<std::int32_t>(readExact(file, 4, cannotReadString).constData());
    if (count <= 0) return QByteArray();
    return readExact(file, count, cannotReadString);
}

QString ReadFileString(QIODevice& file) { return decodeText(ReadFileStringBytes(file)); }

void WriteObjectFileTo(QIODevice& file, const ObjectFileRecord& r, bool bComponent) {
    WriteFileString(file, kObjectFileHeader);
    WriteFileString(file, r.Name);
    WriteFileString(file, r.Code);
    WriteFileString(file, r.Comment);
    WriteFileString(file, r.CommentRTF);
    writeInt32(file, r.Type);
    WriteFileString(file, r.Parameters);
    writeBool16(file, r.RemoveTabCrLf);
    WriteFileString(file, r.Description);
    WriteFileString(file, r.Resources);
    WriteFileString(file, bComponent ? QString() : r.CustomProperties);
    writeInt32(file, r.DefaultSyntax);
    if (!bComponent) writeBool16(file, r.IsSecure);
}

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
    r.Type = readInt32(file);
    r.Parameters = ReadFileString(file);
    r.RemoveTabCrLf = readBool16(file);
    r.Description = ReadFileString(file);
    r.Resources = ReadFileString(file);
    const QString customProperties = ReadFileString(file);
    if (!bComponent) r.CustomProperties = customProperties;
    r.DefaultSyntax = readInt32(file);
    r.IsSecure = atEnd(file) ? false : readBool16(file);
}

void WriteResourceFileTo(QIODevice& file, const ResourceFileRecord& r) {
    WriteFileString(file, kResourceFileHeader);
    WriteFileString(file, r.Name);
    WriteFileString(file, r.Comment);
    WriteFileString(file, r.CommentRTF);
    writeInt32(file, r.Width);
    writeInt32(file, r.Height);
    WriteFileString(file, r.Tooltip);
    WriteFileString(file, r.Location);
    WriteFileString(file, r.Type);
    writeInt32(file, r.ImageIsExternal ? -1 : 0);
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
    r.Width = readInt32(file);
    r.Height = readInt32(file);
    r.Tooltip = ReadFileString(file);
    r.Location = ReadFileString(file);
    r.Type = ReadFileString(file);
    r.ImageIsExternal = readInt32(file) != 0;
    r.Blob = ReadFileStringBytes(file);
}

bool WriteObjectFileRecord(const vellumkit::VellumFileName& objFile, const ObjectFileRecord& record, bool bComponent) {
    return replaceFile(objFile, [&](QIODevice& file) { WriteObjectFileTo(file, record, bComponent); });
}

bool WriteResourceFileRecord(const vellumkit::VellumFileName& objFile, const ResourceFileRecord& record) {
    return replaceFile(objFile, [&](QIODevice& file) { WriteResourceFileTo(file, record); });
}

ObjectFileRecord ReadObjectFile(const vellumkit::VellumFileName& objFile, bool bComponent) {
    return readFile<ObjectFileRecord>(
        objFile, [&](QIODevice& file, ObjectFileRecord& record) { ReadObjectFileFrom(file, record, bComponent); });
}

ResourceFileRecord ReadResourceFile(const vellumkit::VellumFileName& objFile) {
    return readFile<ResourceFileRecord>(objFile, ReadResourceFileFrom);
}

}  // namespace GlobalRoutines
