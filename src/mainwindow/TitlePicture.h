#pragma once
// The artwork of the start-up and about windows: a vertical gradient with a bold title.
#include <QColor>
#include <QPixmap>
#include <QString>

namespace mainwindow {

// The title stands centred in a band a quarter of the height tall, starting at 1/titleDivisor
// of the height.
QPixmap TitlePicture(QSize size, QColor top, QColor bottom, qreal pointSize, int titleDivisor, const QString& caption);

}  // namespace mainwindow
