#pragma once
// The codec every memo text of the project database passes through: Encode on the way
// in, Decode on the way out. SQLite keeps UTF-8 texts of any length and content, so the
// stored form is the text itself; Decode(Encode(x)) == x and "" stays "".
#include <QByteArray>
#include <QString>

namespace codec {

class MemoTextCodec {
public:
    // The one codec of the program, made on first use.
    static MemoTextCodec& Instance();

    QString Encode(const QString& text) const;
    QString Decode(const QString& stored) const;
    // The byte form, for the one binary memo (a resource's stored file).
    QByteArray EncodeBytes(const QByteArray& bytes) const;
    QByteArray DecodeBytes(const QByteArray& stored) const;

private:
    MemoTextCodec() = default;
};

}  // namespace codec
