#pragma once
// The stack of open spans at a point of the text: up to 32 entries, the innermost last.
// An entry holds the span's table index (bits 0-5) and the id of the constraint keyword
// that opened it (bits 6-15); the entry 0 is the default span.
#include <array>
#include <cstddef>
#include <cstdint>

namespace quilltext {

using SpanStackEntry = std::uint16_t;

inline constexpr int kMaxSpanDepth = 32;
inline constexpr int kMaxConstraintId = 1023;

inline constexpr int spanIndexOf(SpanStackEntry e) { return e & 63; }
inline constexpr int keywordIdOf(SpanStackEntry e) { return e >> 6; }
inline constexpr SpanStackEntry makeEntry(int keywordId, int spanIndex) {
    return static_cast<SpanStackEntry>(keywordId * 64 + spanIndex);
}

struct SpanStack {
    std::int16_t depth = 0;
    std::array<SpanStackEntry, kMaxSpanDepth> entries{};  // entries[0] is entry number 1

    SpanStackEntry top() const { return depth > 0 ? entries[depth - 1] : SpanStackEntry(0); }
    // The entry below the top, or 0 when the depth is 1 or less.
    SpanStackEntry parent() const { return depth > 1 ? entries[depth - 2] : SpanStackEntry(0); }
    bool full() const { return depth >= kMaxSpanDepth; }
    // A push at depth 32 is ignored.
    void push(SpanStackEntry e) {
        if (!full()) entries[depth++] = e;
    }
    void pop() {
        if (depth > 0) --depth;
    }
    // Same depth and the same entries 1 to depth.
    bool sameAs(const SpanStack& other) const {
        if (depth != other.depth) return false;
        for (int i = 0; i < depth; ++i)
            if (entries[i] != other.entries[i]) return false;
        return true;
    }
    // Over depth and the entries in use.
    std::size_t hash() const {
        std::size_t h = static_cast<std::size_t>(depth);
        for (int i = 0; i < depth; ++i) h = h * 1000003u ^ entries[i];
        return h;
    }
};

}  // namespace quilltext
