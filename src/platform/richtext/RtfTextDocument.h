#pragma once
// Between the display-free RtfDocument and Qt's QTextDocument.
#include "platform/richtext/RtfDocument.h"

class QTextCursor;
class QTextDocument;

namespace platform::richtext::textdocument {

// Inserts the document at the cursor: its first paragraph continues the cursor's block.
void insert(QTextCursor& cursor, const RtfDocument& document);

// The characters from..to of a document (cursor positions); formats a fragment leaves unset
// come from the document's default font.
RtfDocument read(const QTextDocument& document, int from, int to);

// The characters in a text that a QTextDocument takes for paragraph marks: CR, U+2029 and the
// frame marks.
bool isParagraphMark(QChar c);

// Appends to stored, a document as read gives it, what read gives back for the document once
// inserted after it: the first paragraph continues the last one, paragraph marks in the text
// end paragraphs, U+2028 is a line break, runs of one format are joined and empty runs go.
void appendAsStored(RtfDocument& stored, const RtfDocument& document);
// appendAsStored for a document that is stored already (as appendAsStored or read give it):
// its paragraphs are taken as they are, the first one continuing the last, its first run
// joining the last one of that format.
void appendStored(RtfDocument& stored, const RtfDocument& more);

}  // namespace platform::richtext::textdocument
