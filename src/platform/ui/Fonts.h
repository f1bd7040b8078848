#pragma once
// The windows keep their designed font names; these map them to the fonts Linux has.

namespace platform::ui {

// Registers the substitutions once at start-up ("Tahoma", "MS Sans Serif", "Times New Roman",
// "Courier New", "Arial").
void installFontSubstitutions();

}  // namespace platform::ui
