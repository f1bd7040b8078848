// The transparent picture control: its size from the picture, border and look, the mask
// colour drawn as the back colour, and its stored properties.
#include "mainwindow/TransPicOCX.h"

#include "platform/automation/PropertyBag.h"
#include "platform/ui/Twips.h"
#include "support/TempHome.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using platform::ui::Twips;

namespace {

// 16 x 16: a light grey square (the mask colour) with a red dot in its middle.
QImage icon(const QString& savedAs = QString()) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    image.setPixelColor(8, 8, Qt::red);
    if (!savedAs.isEmpty()) {
        image.save(savedAs, "PNG");
        image.setText("Source", savedAs);
    }
    return image;
}

}  // namespace

TEST(TransPicOCX, SizesItselfToThePictureWithItsBorder) {
    struct Case {
        int border, look, twips;
    };
    for (const Case c : {Case{0, 0, 240}, Case{0, 1, 240}, Case{1, 1, 300}, Case{1, 0, 270}}) {
        TransPicOCX control;
        control.setBorderStyle(c.border);
        control.setAppearance(c.look);
        control.setTransPicture(icon());
        EXPECT_NEAR(Twips::width(&control), c.twips, 15) << c.border << c.look;
        EXPECT_NEAR(Twips::height(control.Picture1), c.twips, 15) << c.border << c.look;
        // The border takes exactly its allowance, and the picture sits inside it.
        const int borderPx = Twips::toPxX(control.BorderAllowance(), &control);
        EXPECT_EQ(2 * control.Picture1->frameWidth(), borderPx) << c.border << c.look;
        EXPECT_EQ(control.Picture1->contentsRect().size(), QSize(16, 16)) << c.border << c.look;
    }
}

TEST(TransPicOCX, KeepsThePicturesSizeAndNothingClearsOnlyThePicture) {
    TransPicOCX control;
    control.show();
    EXPECT_TRUE(control.TransPicture().isNull());
    control.setTransPicture(icon());
    EXPECT_EQ(control.TransPicture().size(), QSize(16, 16));
    const QSize size = control.size();
    control.resize(200, 120);  // the host resizes it: it snaps back
    EXPECT_EQ(control.size(), size);
    control.setTransPicture(QImage());
    EXPECT_TRUE(control.TransPicture().isNull());
    EXPECT_EQ(control.size(), size);
    control.resize(50, 40);  // without a picture the host's size stays
    EXPECT_EQ(control.size(), QSize(50, 40));
}

TEST(TransPicOCX, PixelsOfTheMaskColourShowTheBackColour) {
    TransPicOCX control;
    control.setTransPicture(icon());
    control.setBackColor(0x0000FF00u);  // green (&H00BBGGRR)
    QImage shown = control.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
    control.setBackColor(0x00FF0000u);  // blue
    shown = control.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::blue));
    control.setMaskColor(0x000000FFu);  // now red is transparent and the grey is drawn
    shown = control.grab().toImage();
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(0xC0, 0xC0, 0xC0));
}

TEST(TransPicOCX, ClickingThePictureRaisesClick) {
    TransPicOCX control;
    control.setTransPicture(icon());
    QSignalSpy clicks(&control, &TransPicOCX::Click);
    QTest::mouseClick(control.Picture1, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(TransPicOCX, StoresItsPropertiesOnlyWithAPicture) {
    lvtest::TempHome home;
    automation::PropertyBag bag;
    TransPicOCX empty;
    empty.setBorderStyle(1);
    empty.WriteProperties(bag);
    EXPECT_EQ(bag.count(), 0);

    TransPicOCX control;
    control.setBorderStyle(1);
    control.setAppearance(1);
    control.setMaskColor(0x000000FFu);
    control.setTransPicture(icon(home.path() + "/icon.png"));
    control.WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"Width", "Height", "TransPicture", "Appearance", "BorderStyle"}));
    EXPECT_EQ(bag.readInt32("Width", 0), 16);

    TransPicOCX loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BorderStyle(), 1);
    EXPECT_EQ(loaded.Appearance(), 1);
    EXPECT_EQ(loaded.BackColor(), TransPicOCX::kDefaultBackColor);
    EXPECT_TRUE(loaded.Enabled());
    EXPECT_EQ(loaded.TransPicture().size(), QSize(16, 16));
    EXPECT_EQ(loaded.MaskColor(), TransPicOCX::kDefaultMaskColor);  // not stored with the control
    EXPECT_NEAR(Twips::width(&loaded), 300, 15);
}
