/*
 * Passes memo values through the shared text codec in both directions, with separate text and byte
 * forms. What WriteMemoField stores from a byte array has to be read with ReadMemoBytes, other
 * values with ReadMemoField.
 */
#include "store/MemoFields.h"

#include "platform/codec/MemoTextCodec.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"

namespace GlobalRoutines {

QString ReadMemoField(const dao::Field& field) {
    // A text field's value is its text: read without the detour through a value.
    if ((field.Type() == dao::dbMemo || field.Type() == dao::dbText) && !field.info().untyped)
        return codec::MemoTextCodec::Instance().Decode(field.AsText());
    const QVariant v = field.Value();
    if (v.isNull()) return QString();
    return codec::MemoTextCodec::Instance().Decode(v.toString());
}

QByteArray ReadMemoBytes(const dao::Field& field) {
    const QVariant v = field.Value();
    if (v.isNull()) return QByteArray();
    return codec::MemoTextCodec::Instance().DecodeBytes(v.toByteArray());
}

void WriteMemoField(const QVariant& value, dao::Field& field) {
    if (value.isNull()) {
        field.setValue(QString());
        return;
    }
    // Tested before the text conversion, since toString() would read the bytes as UTF-8 and could
    // change them.
    if (value.typeId() == QMetaType::QByteArray) {
        field.setValue(codec::MemoTextCodec::Instance().EncodeBytes(value.toByteArray()));
        return;
    }
    QString text;
    switch (value.typeId()) {
        case QMetaType::Bool: text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
        // At most 15 significant digits: 0.1 is stored as "0.1", one third as "0.333333333333333".
        case QMetaType::Double: text = QString::number(value.toDouble(), 'g', 15); break;
        default: text = value.toString();
    }
    field.setValue(codec::MemoTextCodec::Instance().Encode(text));
}

}  // namespace GlobalRoutines
