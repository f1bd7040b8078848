// The line painter's pixels: selection inversion, the highlighted range and tab arrows.
#include "LexFixture.h"

#include <QImage>
#include <QPainter>

using namespace quilltext;

namespace {

class Painter : public lvtest::LexFixture {
protected:
    Painter() {
        styles.CreateFonts(12);
        styles.SetBackColor(0xFFFFFF);
        styles.SetForeColor(0);
    }

    QImage paint(const QString& text, LineRange selection, LineRange highlight) {
        CTextLine line(text, &styles);
        QImage image(400, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        styles.resetSelectedFont();
        line.Paint(painter, QRect(0, 0, 400, 16), 0, selection, highlight);
        return image;
    }
};

TEST_F(Painter, SelectionIsInvertedOverTheTextOnly) {
    // Two leading tabs (64 pixels), then three characters of 8 pixels.
    const QImage image = paint(QStringLiteral("\t\tabc"), LineRange{0, 3}, LineRange{});
    EXPECT_EQ(image.pixelColor(60, 1), QColor(Qt::white));  // the indentation stays as it was
    EXPECT_EQ(image.pixelColor(65, 1), QColor(Qt::black));  // selected background, inverted
    EXPECT_EQ(image.pixelColor(87, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(89, 1), QColor(Qt::white));  // past the end of the text
    EXPECT_EQ(image.pixelColor(10, 16), QColor(Qt::white));  // the fill reaches one pixel below the row
}

TEST_F(Painter, HighlightedRangeAndTabs) {
    const QImage image = paint(QStringLiteral("\tab\tcd"), LineRange{}, LineRange{1, 2});
    const QColor red(255, 0, 0);
    EXPECT_EQ(image.pixelColor(33, 0), QColor(Qt::white));  // offset 0 is not highlighted
    EXPECT_EQ(image.pixelColor(41, 0), red);
    EXPECT_EQ(image.pixelColor(49, 0), QColor(Qt::white));
    // The tab after b runs from 48 to 64 and holds an arrow at mid-height; the leading tab has none.
    EXPECT_EQ(image.pixelColor(54, 8), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(16, 8), QColor(Qt::white));
    styles.setTabArrows(false);
    EXPECT_EQ(paint(QStringLiteral("\tab\tcd"), LineRange{}, LineRange{}).pixelColor(54, 8), QColor(Qt::white));
}

}  // namespace
