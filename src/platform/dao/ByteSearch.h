#pragma once
// Searches of stored UTF-8 bytes, the quick tests the layer's MayHoldFolded and the project
// search make before they look at a text closer.
#include <cstddef>

namespace dao {

unsigned char AsciiLower(unsigned char c);

// Whether `text` holds the bytes of `needle`.
bool HoldsBytes(const char* text, size_t n, const char* needle, size_t m);

// Whether `text` holds `needle` (ASCII, lower case) with ASCII letters compared without case;
// with `whole` only where it does not run on into more of a name (letters, digits,
// underscores, bytes beyond ASCII) on either side.
bool HoldsAsciiFolded(const char* text, size_t n, const char* needle, size_t m, bool whole);

}  // namespace dao
