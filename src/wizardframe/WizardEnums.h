#pragma once
// The enumerations of the wizard control's interface.

namespace wizardframe {

// Type of ImageHeightAutoSize.
enum AutoSizeType : int {
    wzAutomatic = 0,  // the picture takes the image size of the image list
    wzManual = 1,     // the picture takes ImageWidth x ImageHeight
};

// Type of ImagePosition.
enum ImagePositionType : int {
    wzTop = 0,   // picture above the page area
    wzLeft = 1,  // picture left of the page area
};

}  // namespace wizardframe
