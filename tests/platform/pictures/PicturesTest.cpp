// The picture layer: pictures from the bytes of their files, and a scrolled area in twips.
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/GifWriter.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/ui/Error.h"
#include "support/PictureBytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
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
    // The length is passed because the data holds zero bytes, and QByteArray copies the array,
    // which ends with this function.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(PicturesTest, StillAndAnimatedPicturesReportTheirSize) {
    AnimatedPicture picture;
    picture.SetData(pngOf(40, 30));
    EXPECT_EQ(picture.PictureWidth(), 40);
    EXPECT_EQ(picture.PictureHeight(), 30);
    EXPECT_FALSE(picture.IsAnimated());
    // Playing a still picture must do no harm: the control keeps the size it took from the
    // picture, 40 x 30.
    picture.Play();
    EXPECT_EQ(picture.size(), QSize(40, 30));

    picture.SetData(animatedGif());
    EXPECT_TRUE(picture.IsAnimated());
    EXPECT_EQ(picture.PictureWidth(), 2);
    picture.Play();
    // Clearing while the animation plays must leave no picture behind, so its width reads 0.
    picture.Clear();
    EXPECT_EQ(picture.PictureWidth(), 0);
}

TEST(PicturesTest, DataThatIsNoPictureRaises321AndLeavesTheControlEmpty) {
    AnimatedPicture picture;
    // Starts with a valid picture, so the first failure shows that the old one is dropped and not
    // kept.
    picture.SetData(pngOf(4, 4));
    // Unknown text, no data at all, and a PNG cut off after 20 bytes, inside its header.
    for (const QByteArray& bad : {QByteArray("not a picture"), QByteArray(), pngOf(4, 4).left(20)}) {
        try {
            picture.SetData(bad);
            ADD_FAILURE() << "accepted " << bad.size() << " bytes";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 321);
        }
        // Checked after the catch, since what counts is the state the failed call leaves.
        EXPECT_EQ(picture.PictureWidth(), 0);
    }
}

// Frames of noise over colours on a grid of 32 x 32, long enough to fill the compression
// table several times over.
QImage noise(int width, int height, int colours, quint32 seed) {
    // A fixed seed gives the same picture on each run, while different seeds give different
    // frames.
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each number below 1024 has a colour of its own, in steps of 8: 249 gives red 25 * 8
            // = 200 and green 7 * 8 = 56. The number of colours asked for thus bounds how many the
            // picture holds.
            const int c = static_cast<int>(random.bounded(colours));
            image.setPixel(x, y, qRgb(c % 32 * 8, c / 32 % 32 * 8, 0));
        }
    return image;
}

QList<QImage> decoded(const QByteArray& gif, int* delay = nullptr) {
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QList<QImage> frames;
    // A null image ends the loop both at the end of the data and at a frame that cannot be read,
    // so callers must check how many frames came back.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        // Overwritten at every frame, so the caller is left with the delay of the last one.
        if (delay) *delay = reader.nextImageDelay();
        frames << frame.convertToFormat(QImage::Format_RGB32);
    }
    return frames;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
    // Walks the size of the first picture, so the second must be at least as large; the caller
    // asserts equal sizes first.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(PicturesTest, WrittenGifsReadBackFrameByFrame) {
    struct Case {
        const char* what;
        int colours;
        int tolerance;
    } cases[] = {{"a palette of its own colours", 250, 0}, {"more colours than a palette holds", 1024, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QImage> frames{noise(120, 90, c.colours, 1), noise(120, 90, c.colours, 2), noise(120, 90, c.colours, 3)};
        int delay = 0;
        // GIF counts delays in hundredths of a second, so 120 ms is stored as 12 and reads back
        // without rounding.
        const QList<QImage> back = decoded(platform::pictures::WriteAnimatedGif(frames, 120), &delay);
        // Must hold before the loop, which indexes three frames.
        ASSERT_EQ(back.size(), 3);
        EXPECT_EQ(delay, 120);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(back[i].size(), QSize(120, 90));
            EXPECT_LE(largestDifference(back[i], frames[i]), c.tolerance) << "frame " << i;
        }
    }
    AnimatedPicture picture;
    picture.SetData(platform::pictures::WriteAnimatedGif({noise(5, 4, 3, 9), noise(5, 4, 3, 8)}, 50));
    EXPECT_TRUE(picture.IsAnimated());
}

TEST(PicturesTest, NoGifOfNoFramesOrOfFramesOfDifferentSizes) {
    EXPECT_TRUE(platform::pictures::WriteAnimatedGif({}, 100).isEmpty());
    // A null image counts as no frame, and the answer is empty data rather than an error.
    EXPECT_TRUE(platform::pictures::WriteAnimatedGif({QImage()}, 100).isEmpty());
    // The second frame is one pixel higher, and that is enough for nothing to be written.
    EXPECT_TRUE(platform::pictures::WriteAnimatedGif({noise(4, 4, 2, 1), noise(4, 5, 2, 1)}, 100).isEmpty());
}

TEST(PicturesTest, ScrollContainerKeepsTwips) {
    ScrollContainer container;
    // Smaller than the canvas set below, 40 x 30 pixels, so there is something to scroll.
    container.resize(20, 20);
    container.setVirtualWidth(600);
    container.setVirtualHeight(450);
    EXPECT_EQ(container.Canvas()->size(), QSize(40, 30));  // 15 twips a pixel at 96 dpi
    container.setSmallChange(150);
    EXPECT_EQ(container.SmallChange(), 150);
    container.show();
    // 150 twips are 10 pixels, just what the canvas is higher than the container; the value must
    // read back in twips, not pixels.
    container.setVScrollValue(150);
    EXPECT_EQ(container.VScrollValue(), 150);
    container.setVScrollValue(0);
    container.setHScrollValue(0);
    EXPECT_EQ(container.HScrollValue(), 0);
}

}  // namespace
