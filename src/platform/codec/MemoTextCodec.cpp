/*
 * Hands texts and byte arrays back unchanged in both directions, through one shared instance that
 * is constructed exactly once even when threads race for it.
 */
#include "platform/codec/MemoTextCodec.h"

namespace codec {

MemoTextCodec& MemoTextCodec::Instance() {
    static MemoTextCodec instance;
    return instance;
}

QString MemoTextCodec::Encode(const QString& text) const { return text; }
QString MemoTextCodec::Decode(const QString& stored) const { return stored; }
QByteArray MemoTextCodec::EncodeBytes(const QByteArray& bytes) const { return bytes; }
QByteArray MemoTextCodec::DecodeBytes(const QByteArray& stored) const { return stored; }

}  // namespace codec
