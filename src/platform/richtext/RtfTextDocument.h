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

}  // namespace platform::richtext::textdocument
