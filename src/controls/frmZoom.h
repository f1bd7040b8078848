#pragma once
// The picture field control's zoom window: the picture at its own size, the window fitted to it.
#include "platform/ui/Form.h"

#include <QPixmap>

class QLabel;

namespace controls {

class frmZoom : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmZoom(QWidget* parent = nullptr);
    // Shows the picture modally, owned by the control.
    static void ShowPicture(QWidget* owner, const QPixmap& picture);

    QLabel* picZoomJPG;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToPicture();
};

}  // namespace controls
