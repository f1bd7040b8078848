#pragma once
// Every long text of the project database passes through these two routines: decoded on
// the way out, encoded on the way in.
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace dao {
class Field;
}

namespace GlobalRoutines {

// Null reads as "".
QString ReadMemoField(const dao::Field& field);
// The one binary memo (a resource's stored file), byte-exact.
QByteArray ReadMemoBytes(const dao::Field& field);
// Null stores ""; bytes go through the codec's byte form; any other value is stored as
// the encoded form of its text.
void WriteMemoField(const QVariant& value, dao::Field& field);

}  // namespace GlobalRoutines
