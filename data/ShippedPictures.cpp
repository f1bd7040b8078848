/*
 * Reads the GIF from the program's Qt resources; a failed open gives empty bytes.
 */
#include "ShippedPictures.h"

#include <QFile>

namespace shippedpictures {

QByteArray PublishingAnimation() {
    QFile file(QStringLiteral(":/pictures/publishing.gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace shippedpictures
