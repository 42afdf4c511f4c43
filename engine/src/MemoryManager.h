#pragma once
// Counts the program's heap blocks: every allocation made through the global operators while the
// manager exists is recorded with its size until it is released.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <unordered_map>

#include "AllocOperators.h"
#include "Mutex.h"
#include "Singleton.h"

namespace TK {

// Allocator for the manager's own table: straight from malloc, so that recording a block never
// allocates through the tracked operators again.
template <class T>
struct MallocAllocator {
    using value_type = T;
    MallocAllocator() = default;
    template <class U>
    MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        void* block = std::malloc(count * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { std::free(block); }
    template <class U>
    bool operator==(const MallocAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const MallocAllocator<U>&) const { return false; }
};

class MemoryManager : public Singleton<MemoryManager> {
public:
    using VRAMSource = uint64_t (*)();

    MemoryManager();
    ~MemoryManager() override;

    // Creates the manager (tracked new) when none exists; destroy deletes it.
    static void create();
    static void destroy();

    // Called by the allocation operators only.
    void registerAllocation(void* block, std::size_t size, const char* file, int line);
    void unregisterAllocation(void* block);

    // True while a manager exists and records allocations.
    static bool isTrackingEnabled() { return trackingInstance() != nullptr; }
    // The manager that records allocations, or null (before construction ends, during destruction).
    static MemoryManager* trackingInstance() { return sTracking.load(std::memory_order_acquire); }

    // Bytes of texture memory, as reported by the texture manager through setVRAMSource (0 otherwise).
    uint64_t getAllocatedVRAM() const;
    // Bytes on RAM plus texture bytes.
    uint64_t getTotalAllocated() const;
    uint64_t getAllocatedRAM() const;
    uint64_t getPeakBytes() const;
    uint32_t getAllocationCount() const;
    std::size_t getLiveBlockCount() const;

    // The texture manager hands its byte count here.
    static void setVRAMSource(VRAMSource source);

    // Writes the statistics block to the log.
    void printStatistics();
    // Reports nothing.
    void dumpLeaks();

private:
    static constexpr std::size_t kExpectedBlocks = 1u << 17;
    using Table = std::unordered_map<void*, std::size_t, std::hash<void*>, std::equal_to<void*>,
                                     MallocAllocator<std::pair<void* const, std::size_t>>>;

    Table mTable;
    uint64_t mBytesOnRam = 0;
    uint64_t mPeakBytes = 0;
    mutable Mutex mMutex;
    uint32_t mAllocationCount = 0;
    uint8_t mEnabled = 0;

    static inline std::atomic<MemoryManager*> sTracking{nullptr};
    static inline std::atomic<VRAMSource> sVRAMSource{nullptr};
};

}  // namespace TK
