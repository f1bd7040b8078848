// The resource pane's picture control: still pictures, animated ones, and bytes that are none.
#include "panes/ResourcePicture.h"
#include "support/PictureBytes.h"

#include <QMovie>
#include <gtest/gtest.h>

namespace {

// A GIF of 2 x 1 pixels in two frames (black, then white), looping.
QByteArray twoFrameGif() {
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,        // screen, two colours
        0, 0, 0, 0xFF, 0xFF, 0xFF,                                   // black, white
        0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x04, 0x0A, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x4C, 0x0A, 0,
        0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace

TEST(ResourcePicture, StillAnimatedAndNoPicture) {
    panes::ResourcePicture picture;
    QSize size;

    ASSERT_TRUE(picture.ShowPicture(lvtest::pngOf(30, 20), size));
    EXPECT_EQ(size, QSize(30, 20));
    EXPECT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(picture.Animation(), nullptr);
    EXPECT_EQ(picture.pixmap().size(), QSize(30, 20));

    ASSERT_TRUE(picture.ShowPicture(twoFrameGif(), size));
    EXPECT_EQ(size, QSize(2, 1));
    ASSERT_NE(picture.Animation(), nullptr);
    EXPECT_EQ(picture.Animation()->state(), QMovie::Running);
    EXPECT_EQ(picture.Animation()->frameCount(), 2);
    EXPECT_TRUE(picture.pixmap().isNull());

    // Bytes that are no picture show nothing and stop the animation before.
    size = QSize(7, 7);
    EXPECT_FALSE(picture.ShowPicture(QByteArray("not a picture"), size));
    EXPECT_EQ(size, QSize(7, 7));
    EXPECT_EQ(picture.Animation(), nullptr);
    EXPECT_TRUE(picture.pixmap().isNull());
    EXPECT_EQ(picture.movie(), nullptr);
}
