#pragma once
// Storage for the lines of one control. Line records take fixed slots of large blocks, so
// that a line keeps its address and costs no heap node of its own. Texts and marks take
// runs of eight-byte units of large blocks, named by a 32-bit handle; a freed run is reused
// by a request of its size, and runs beyond the largest size come from the heap. Everything
// goes with the pool.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quilltext {

class LinePool {
public:
    using Handle = std::uint32_t;  // 0 names nothing

    explicit LinePool(std::size_t recordSize);
    ~LinePool();
    LinePool(const LinePool&) = delete;
    LinePool& operator=(const LinePool&) = delete;

    void* takeRecord();
    void giveRecord(void* record);

    // A run of at least that many bytes, 8-byte aligned; 0 for none.
    Handle take(std::size_t bytes);
    // The bytes are those the run was taken for.
    void give(Handle handle, std::size_t bytes);
    void* at(Handle handle) const {
        if (handle & kLarge) return m_large[handle & ~kLarge];
        return m_chunks[handle >> kUnitBits].get() + static_cast<std::size_t>(handle & kUnitMask) * kUnit;
    }

private:
    static constexpr std::size_t kUnit = 8;
    static constexpr int kUnitBits = 17;  // units in a block: 1 MB
    static constexpr Handle kUnitMask = (Handle(1) << kUnitBits) - 1;
    static constexpr Handle kLarge = 0x80000000u;
    static constexpr std::size_t kMaxUnits = 256;  // larger runs come from the heap
    static constexpr std::size_t kRecordsPerBlock = 4096;

    std::size_t m_recordSize;
    std::vector<std::unique_ptr<unsigned char[]>> m_recordBlocks;
    std::size_t m_recordsUsed = kRecordsPerBlock;  // in the last record block
    void* m_freeRecord = nullptr;                  // each free record holds the next one

    std::vector<std::unique_ptr<unsigned char[]>> m_chunks;
    Handle m_nextUnit = 0;                        // in the last chunk
    std::vector<Handle> m_free = std::vector<Handle>(kMaxUnits + 1, 0);  // by units; each holds the next
    std::vector<void*> m_large;
    std::vector<Handle> m_freeLarge;
};

}  // namespace quilltext
