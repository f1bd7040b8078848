#pragma once
// The picture field control: shows and edits a picture kept as binary data in a database
// field. The host hands it the field and the picture's extension, and reads the bytes and
// extension back to store them; the user inserts, clears, zooms and stretches the picture
// from the control's tool bar.
#include "platform/automation/IDispatchById.h"

#include <QByteArray>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace automation {
class PropertyBag;
}
namespace commoncontrols {
class Button;
class ImageList;
class ToolBar;
}  // namespace commoncontrols
namespace dao {
class Field;
}

namespace controls {

// The picture area: a single-line border around the picture, drawn at its own size from the
// top left corner (clipped) or stretched over the whole area.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);
    const QPixmap& Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    // Where the picture is drawn inside the area, in the area's pixels.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
};

// The arguments of the PictureSet event: the inserted picture's bytes (by reference), its
// extension and the bytes as text, each widened to a character as an 8-bit system does.
struct PictureSetArgs {
    QByteArray aData;
    QString sExtension;
    QString sData;
};

// The argument of PictureDeleted: a handler that sets bCancel keeps the picture.
struct PictureDeletedArgs {
    bool bCancel = false;
};

class AccessPicture : public QWidget {
    Q_OBJECT
public:
    explicit AccessPicture(QWidget* parent = nullptr);
    ~AccessPicture() override;

    // Shows the picture held in the field; failures raise 64534 with their description.
    void SetImage(const dao::Field& objBLOBField, const QString& sExt);
    void ClearImage();
    // Lets the user choose a picture file; bCancel when nothing was chosen. Failures raise
    // 64234 with their description.
    void GetImage(QByteArray& aData, QString& sExt, bool& bCancel);
    bool DataAvailable() const { return m_dataAvailable; }
    // A copy of the picture's bytes; 64234 "No picture data available" without a picture.
    QByteArray GetPictureData() const;
    const QString& Extension() const { return m_extension; }
    bool Deleted() const { return m_deleted; }
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

    // The folder the file chooser starts in (the folder of the last chosen picture).
    const QString& lastFolder() const { return m_lastFolder; }
    // Where SetImage writes its temporary picture file for an extension.
    static QString TemporaryFile(const QString& sExt);

    void InitProperties();
    void ReadProperties(const automation::PropertyBag& bag);
    void WriteProperties(automation::PropertyBag& bag) const;

    // The members by dispatch id, in the interface's order from 1: SetImage (its field an
    // object made by WrapField), ClearImage, GetImage, DataAvailable, GetPictureData,
    // Extension, Deleted, Stretch.
    std::shared_ptr<automation::IDispatchById> dispatch();
    static std::shared_ptr<automation::IDispatchById> WrapField(const dao::Field& field);

    commoncontrols::ImageList* ImageList1;
    commoncontrols::ToolBar* tlbMain;
    PictureArea* picJPG;

signals:
    void PictureSet(controls::PictureSetArgs& args);
    void PictureDeleted(controls::PictureDeletedArgs& args);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tlbMain_ButtonClick(commoncontrols::Button& button);
    void showPicture(const QPixmap& picture);
    void setButtons(bool enabled);
    void showStretchButton();
    void layoutControls();

    QString m_lastFolder;
    QByteArray m_data;
    QString m_extension;
    bool m_dataAvailable = false;
    bool m_deleted = false;
    bool m_stretch = false;
    int m_areaHeight = 0;
    int m_areaWidth = 0;
};

}  // namespace controls
