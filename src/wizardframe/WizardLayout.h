#pragma once
// Where the wizard control's own parts stand (the page picture, the page-area frame, the two
// etched lines and the button row), computed in twips from its size and layout settings.
#include "wizardframe/WizardEnums.h"

#include <QRect>
#include <QSize>
#include <optional>

namespace wizardframe {

class WizardLayout {
public:
    struct Settings {
        int width = 8340;  // the control's size in twips
        int height = 4320;
        bool designTime = false;
        bool ImagesVisible = true;
        bool ButtonsVisible = true;
        bool BoxVisible = true;
        bool ShowImageLine = false;
        AutoSizeType ImageHeightAutoSize = wzAutomatic;
        ImagePositionType ImagePosition = wzLeft;
        int ImageWidth = 2070;
        int ImageHeight = 3720;
        int ImageBorderstyle = 1;
        std::optional<QSize> imageListSize;  // image size of the image list in pixels, when there is one
    };
    // A horizontal line from x1 to x2 at y.
    struct Line {
        int x1 = 0;
        int x2 = 8340;
        int y = 0;
        bool visible = true;
    };

    // Designed places; every layout starts from the places the last one left.
    QRect picture{75, 60, 2070, 3720};
    bool pictureVisible = true;
    int pictureBorder = 1;
    QRect frame{2220, 0, 6105, 3765};
    bool frameVisible = true;
    Line Line4{0, 8340, 870};
    Line line3{0, 8340, 885};
    Line Line1{0, 8340, 3870};
    Line Line2{0, 8340, 3885};
    QRect buttons{1830, 3990, kButtonsWidth, kButtonsHeight};
    bool buttonsVisible = true;

    // A computed width or height below 0 is passed over: the frame keeps its last value.
    void run(const Settings& s);

    static constexpr int kButtonsWidth = 6495;
    static constexpr int kButtonsHeight = 345;
};

}  // namespace wizardframe
