/*
 * Fills a new pixmap with the gradient and then draws the caption over it, so the fill must stay
 * first.
 */
#include "mainwindow/TitlePicture.h"

#include <QLinearGradient>
#include <QPainter>

namespace mainwindow {

QPixmap TitlePicture(QSize size, QColor top, QColor bottom, qreal pointSize, int titleDivisor, const QString& caption) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(pixmap.rect(), gradient);
    QFont title(QStringLiteral("Tahoma"));
    title.setPointSizeF(pointSize);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0xCE));
    // With a height of 320 and a divisor of 8 the band starts at 40 and is 80 tall. The divisor
    // must not be 0.
    p.drawText(QRect(0, size.height() / titleDivisor, size.width(), size.height() / 4), Qt::AlignCenter, caption);
    return pixmap;
}

}  // namespace mainwindow
