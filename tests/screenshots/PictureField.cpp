// The picture field control showing a picture, stretched over its area.
#include "controls/AccessPicture.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/system/Paths.h"
#include "screenshots/Screenshots.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Draws a small landscape, stores it as PNG bytes in a binary field of a new database and hands
// that field to the picture control. The picture thus reaches the control through a record, not
// straight from memory. The format name given to the control must match the one the bytes were
// saved in.
QByteArray landscape() {
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter p(&image);
    // The sky's gradient ends at 130, where the ground begins; 130 and 70 fill the image's height
    // of 200.
    QLinearGradient sky(0, 0, 0, 130);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(200, 225, 250));
    p.fillRect(0, 0, 320, 130, sky);
    p.fillRect(0, 130, 320, 70, QColor(70, 140, 60));
    p.setBrush(QColor(250, 210, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(250, 50), 24, 24);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<QWidget> pictureField() {
    const QString file = platform::Paths::UserDataFolder() + QStringLiteral("/pictures.db");
    // The folder must exist before the database file can be created in it.
    QDir().mkpath(platform::Paths::UserDataFolder());
    auto db = dao::Engine().CreateDatabase(file);
    auto table = db->CreateTableDef(QStringLiteral("Pictures"));
    table->AppendField(table->CreateField(QStringLiteral("Picture"), dao::dbLongBinary));
    db->AppendTableDef(table);
    auto rs = db->OpenRecordset(QStringLiteral("Pictures"), dao::dbOpenTable);
    rs->AddNew();
    rs->Fields(QStringLiteral("Picture")).setValue(landscape());
    rs->Update();
    // After Update the new row is not the current one, so the recordset must move to it before the
    // field is read.
    rs->MoveFirst();
    auto control = std::make_unique<controls::AccessPicture>();
    control->setStretch(true);
    control->SetImage(rs->Fields(QStringLiteral("Picture")), QStringLiteral("png"));
    return control;
}

const lvtest::ScreenshotRegistration registration("AccessPicture", pictureField);

}  // namespace
