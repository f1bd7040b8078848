// The picture layer: pictures from the bytes of their files, and a scrolled area in twips.
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/ui/Error.h"
#include "support/PictureBytes.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using lvtest::pngOf;

namespace {

using platform::pictures::AnimatedPicture;
using platform::pictures::ScrollContainer;

// A GIF of two 2 x 1 frames.
QByteArray animatedGif() {
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
        0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
        0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(PicturesTest, StillAndAnimatedPicturesReportTheirSize) {
    AnimatedPicture picture;
    picture.SetData(pngOf(40, 30));
    EXPECT_EQ(picture.PictureWidth(), 40);
    EXPECT_EQ(picture.PictureHeight(), 30);
    EXPECT_FALSE(picture.IsAnimated());
    picture.Play();
    EXPECT_EQ(picture.size(), QSize(40, 30));

    picture.SetData(animatedGif());
    EXPECT_TRUE(picture.IsAnimated());
    EXPECT_EQ(picture.PictureWidth(), 2);
    picture.Play();
    picture.Clear();
    EXPECT_EQ(picture.PictureWidth(), 0);
}

TEST(PicturesTest, DataThatIsNoPictureRaises321AndLeavesTheControlEmpty) {
    AnimatedPicture picture;
    picture.SetData(pngOf(4, 4));
    for (const QByteArray& bad : {QByteArray("not a picture"), QByteArray(), pngOf(4, 4).left(20)}) {
        try {
            picture.SetData(bad);
            ADD_FAILURE() << "accepted " << bad.size() << " bytes";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 321);
        }
        EXPECT_EQ(picture.PictureWidth(), 0);
    }
}

TEST(PicturesTest, ScrollContainerKeepsTwips) {
    ScrollContainer container;
    container.resize(20, 20);
    container.setVirtualWidth(600);
    container.setVirtualHeight(450);
    EXPECT_EQ(container.Canvas()->size(), QSize(40, 30));  // 15 twips a pixel at 96 dpi
    container.setSmallChange(150);
    EXPECT_EQ(container.SmallChange(), 150);
    container.show();
    container.setVScrollValue(150);
    EXPECT_EQ(container.VScrollValue(), 150);
    container.setVScrollValue(0);
    container.setHScrollValue(0);
    EXPECT_EQ(container.HScrollValue(), 0);
}

}  // namespace
