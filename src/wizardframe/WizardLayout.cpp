/*
 * Places the picture, the lines, the frame and the button row in one pass and leaves the results
 * in the members. The order matters: the picture's size is settled first because the frame's left
 * or top derives from it, and the frame's own size comes last from what remains.
 */
#include "wizardframe/WizardLayout.h"

#include "platform/ui/Twips.h"

namespace wizardframe {

void WizardLayout::run(const Settings& s) {
    constexpr int perPixel = platform::ui::Twips::kFixedPerPixel;
    picture.moveLeft(0);
    pictureBorder = s.ImageBorderstyle;
    if (s.ImageHeightAutoSize == wzManual) {
        picture.setHeight(s.ImageHeight);
        picture.setWidth(s.ImageWidth);
    } else if (s.imageListSize) {
        picture.setHeight(s.imageListSize->height() * perPixel);
        picture.setWidth(s.imageListSize->width() * perPixel);
    }

    if (s.ImagesVisible) {
        pictureVisible = true;
        if (s.ImagePosition == wzLeft) {
            frame.moveLeft(picture.width() + 90);
            frame.moveTop(90);
            line3.visible = Line4.visible = false;
        } else {
            frame.moveTop(picture.top() + picture.height() + 60);
            frame.moveLeft(0);
            line3.visible = Line4.visible = s.ShowImageLine;
            if (s.ShowImageLine) {
                line3 = {0, s.width, picture.top() + picture.height() + 45, true};
                Line4 = {0, s.width, line3.y - 15, true};
            }
        }
    } else {
        line3.visible = Line4.visible = pictureVisible = false;
        frame.moveLeft(0);
    }

    frameVisible = s.designTime && s.BoxVisible;
    // With the default settings and no image list, the frame starts at 2070 + 90 = 2160 and gets a
    // width of 8340 - 2160 = 6180.
    const int frameWidth = s.width - frame.left();
    if (frameWidth >= 0) frame.setWidth(frameWidth);

    if (s.ButtonsVisible) {
        buttons.moveTop(s.height - kButtonsHeight);
        buttons.moveLeft(s.width - kButtonsWidth - 60);
        Line2 = {0, s.width, buttons.top() - 120, true};
        Line1 = {0, s.width, Line2.y - 15, true};
        buttonsVisible = true;
        // At the default height the buttons start at 4320 - 345 = 3975, Line2 lies at 3855, and
        // the frame gets 3855 - 90 - 90 = 3675.
        const int frameHeight = Line2.y - frame.top() - 90;
        if (frameHeight >= 0) frame.setHeight(frameHeight);
    } else {
        buttonsVisible = Line1.visible = Line2.visible = false;
        frame.setHeight(s.height);
    }
}

}  // namespace wizardframe
