#pragma once
// A place in the text: the line's index (0 first), the offset into its stored text
// (leading tabs not counted) and the line itself.
namespace quilltext {

class CTextLine;

struct TextPosition {
    int line = 0;
    int offset = 0;
    CTextLine* textLine = nullptr;
};

}  // namespace quilltext
