/*
 * Carves storage out of blocks that stay allocated until the pool is destroyed, and recycles it
 * through free lists whose links lie in the freed memory itself. Records share one list, while
 * runs have one per size in units, so a freed run is neither split nor merged. No run stores its
 * size, so the caller has to give back the byte count it asked for.
 */
#include "editorcontrol/LinePool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace quilltext {

// Rounds up to a multiple of the pointer size, so that a slot is aligned for a pointer and can
// hold the free-list link: with 8-byte pointers, 20 becomes 24.
LinePool::LinePool(std::size_t recordSize)
    : m_recordSize((recordSize + alignof(void*) - 1) / alignof(void*) * alignof(void*)) {}

LinePool::~LinePool() {
    for (void* p : m_large) std::free(p);
}

void* LinePool::takeRecord() {
    if (m_freeRecord) {
        void* record = m_freeRecord;
        std::memcpy(&m_freeRecord, record, sizeof(void*));
        return record;
    }
    if (m_recordsUsed == kRecordsPerBlock) {
        m_recordBlocks.emplace_back(new unsigned char[m_recordSize * kRecordsPerBlock]);
        m_recordsUsed = 0;
    }
    return m_recordBlocks.back().get() + m_recordSize * m_recordsUsed++;
}

void LinePool::giveRecord(void* record) {
    if (!record) return;
    std::memcpy(record, &m_freeRecord, sizeof(void*));
    m_freeRecord = record;
}

LinePool::Handle LinePool::take(std::size_t bytes) {
    if (bytes == 0) return 0;
    const std::size_t units = (bytes + kUnit - 1) / kUnit;
    if (units > kMaxUnits) {
        void* p = std::malloc(bytes);
        if (!p) throw std::bad_alloc();
        Handle slot;
        if (!m_freeLarge.empty()) {
            slot = m_freeLarge.back();
            m_freeLarge.pop_back();
            m_large[slot] = p;
        } else {
            slot = static_cast<Handle>(m_large.size());
            m_large.push_back(p);
        }
        return slot | kLarge;
    }
    if (Handle h = m_free[units]) {
        std::memcpy(&m_free[units], at(h), sizeof(Handle));
        return h;
    }
    // A run has to lie within one chunk, so the units left at a chunk's end stay unused when the
    // request does not fit.
    if (m_chunks.empty() || m_nextUnit + units > kUnitMask + 1) {
        if (m_chunks.size() >= (kLarge >> kUnitBits)) throw std::bad_alloc();
        m_chunks.emplace_back(new unsigned char[(kUnitMask + 1) * kUnit]);
        // The first unit of the first block is never handed out: its handle would be 0.
        m_nextUnit = m_chunks.size() == 1 ? 1 : 0;
    }
    // Chunk 1, unit 5 gives 131072 + 5 = 131077, which at() splits again by shift and mask.
    const Handle h = static_cast<Handle>((m_chunks.size() - 1) << kUnitBits) | m_nextUnit;
    m_nextUnit += static_cast<Handle>(units);
    return h;
}

void LinePool::give(Handle handle, std::size_t bytes) {
    if (handle == 0) return;
    if (handle & kLarge) {
        const Handle slot = handle & ~kLarge;
        std::free(m_large[slot]);
        m_large[slot] = nullptr;
        m_freeLarge.push_back(slot);
        return;
    }
    const std::size_t units = (bytes + kUnit - 1) / kUnit;
    std::memcpy(at(handle), &m_free[units], sizeof(Handle));
    m_free[units] = handle;
}

}  // namespace quilltext
