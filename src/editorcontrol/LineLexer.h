#pragma once
// Splits one line into spans and keywords, from its entry span stack, into its marks.
namespace quilltext {

class CTextLine;

class LineLexer {
public:
    // Rebuilds the line's marks; true when it wrote a different entry stack into the next line.
    // Without keeping marks only the next line's entry stack is the result, and the line stays
    // not lexed.
    static bool Lex(CTextLine& line, bool keepMarks = true);
};

}  // namespace quilltext
