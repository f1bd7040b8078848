#pragma once
// Short texts made by the thousand (the keys of tree nodes, the names a walk over a table
// reads) share buffers: each text is a piece of a buffer the thread fills, followed by its
// terminating null, so making one allocates only once a buffer is full and letting one go
// frees nothing until the last text of its buffer goes. A text is an ordinary shared
// QString: a copy shares the buffer, a change copies the text out first, and a text kept
// keeps its buffer (a few kilobytes) alive.
#include <QString>

namespace codec {

// The longest text a buffer takes, in UTF-16 units.
inline constexpr qsizetype kShortText = 64;

// Room for a text of length units (1 to kShortText) in the thread's buffer, then that text
// once they are written.
QChar* ShortTextRoom(qsizetype length);
QString TakeShortText(qsizetype length);

template <typename Fill>
QString MakeShortText(qsizetype length, Fill&& fill) {
    fill(ShortTextRoom(length));
    return TakeShortText(length);
}

// QString::fromUtf8 of the bytes; a short text of ASCII is made in the shared buffer.
QString FromUtf8(const char* bytes, qsizetype size);

}  // namespace codec
