/*
 * Reads and writes single fields of a binary file and replaces whole files in one step. The typed
 * functions turn values into bytes and back, while readExact and writeExact move the bytes and
 * turn a short transfer into an error. Fields carry no type marks, so a reader must ask for them
 * in the order they were written. ReplaceFile hands the caller's function a device to write them
 * to and turns a raised platform::Error into false.
 */
#include "codeeditor/syntax/FileFields.h"

#include "platform/system/AnsiText.h"
#include "platform/ui/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

namespace filefields {

namespace {

platform::Error cannotReadString() {
    return platform::Error(kCannotReadString, QString(), QStringLiteral("Cannot read string"));
}

platform::Error invalidFormat() {
    return platform::Error(platform::err::InvalidFileFormat, QString(), QStringLiteral("Invalid file format"));
}

// Exactly n bytes, or the error: a field is never read in part.
QByteArray readExact(QIODevice& file, qint64 n, platform::Error (*failure)()) {
    // Checked before the read, so a damaged count of 2000000000 with 100 bytes left fails here
    // without a buffer of that size.
    if (n > file.bytesAvailable()) throw failure();
    QByteArray bytes = file.read(n);
    // The device can still deliver less than it announced, for instance on a read error.
    if (bytes.size() != n) throw failure();
    return bytes;
}

void writeExact(QIODevice& file, const QByteArray& bytes) {
    if (file.write(bytes) != bytes.size())
        throw platform::Error(platform::err::PathFileAccess, QString(), file.errorString());
}

}  // namespace

void WriteInt32(QIODevice& file, std::int32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    writeExact(file, QByteArray(bytes, 4));
}

void WriteInt16(QIODevice& file, std::int16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    writeExact(file, QByteArray(bytes, 2));
}

// True is stored as the bytes FF FF, false as 00 00.
void WriteBool16(QIODevice& file, bool value) { WriteInt16(file, value ? -1 : 0); }

void WriteText(QIODevice& file, const QByteArray& bytes) {
    // The count is taken after encoding: a lone é is one character but two UTF-8 bytes, so the
    // count is 2 and the field takes 6 bytes.
    WriteInt32(file, static_cast<std::int32_t>(bytes.size()));
    writeExact(file, bytes);
}

void WriteText(QIODevice& file, const QString& sText) { WriteText(file, sText.toUtf8()); }

std::int32_t ReadInt32(QIODevice& file) {
    return qFromLittleEndian<std::int32_t>(readExact(file, 4, invalidFormat).constData());
}

std::int16_t ReadInt16(QIODevice& file) {
    return qFromLittleEndian<std::int16_t>(readExact(file, 2, invalidFormat).constData());
}

bool ReadBool16(QIODevice& file) { return ReadInt16(file) != 0; }

QByteArray ReadTextBytes(QIODevice& file) {
    // Not read through ReadInt32, because a count cut short must raise the string error and not
    // the format error.
    const std::int32_t count = qFromLittleEndian<std::int32_t>(readExact(file, 4, cannotReadString).constData());
    if (count <= 0) return QByteArray();
    return readExact(file, count, cannotReadString);
}

QString DecodeText(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input. ConvertInitialBom keeps a leading byte order mark as a character, so it is not lost
    // when the text is written back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    // hasError is meaningful only after decode has run. A lone byte E9, for example, is invalid
    // UTF-8 and becomes é through Windows-1252.
    return utf8.hasError() ? platform::AnsiText::FromWindows1252(bytes) : text;
}

QString ReadText(QIODevice& file) { return DecodeText(ReadTextBytes(file)); }

void OpenForReading(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::PathFileAccess, QString(),
                              QStringLiteral("Path/File access error: %1").arg(file.fileName()));
}

bool ReplaceFile(const QString& path, const std::function<void(QIODevice&)>& write) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A file that exists must be a writable regular file, as opening it for writing requires.
    if (info.exists() && (!info.isFile() || !info.isWritable())) return false;
    QSaveFile file(path);
    // Without the fallback, open fails when no temporary file can be made, instead of overwriting
    // the old file in place.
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

}  // namespace filefields
