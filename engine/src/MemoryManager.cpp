/*
 * Keeps a table from block address to size and, from it, the live, peak and total allocation
 * figures. The allocation operators reach the manager through sTracking, which the constructor
 * publishes last and the destructor withdraws first. One mutex guards the table and counters
 * together, while the texture byte source is a separate atomic that works without the lock.
 */
#include "MemoryManager.h"

#include "LogSystem.h"

namespace TK {

MemoryManager::MemoryManager() {
    mMutex.init(1);
    // The game holds tens of thousands of blocks from its first frame on: room for them from the
    // start spares the table its rehashing while the game loads.
    mTable.reserve(kExpectedBlocks);
    mEnabled = static_cast<uint8_t>(gAllocOperatorsAnchor);
    // The release store pairs with the acquire load in trackingInstance: a thread that sees the
    // pointer also sees the initialised mutex and the reserved table.
    sTracking.store(this, std::memory_order_release);
}

MemoryManager::~MemoryManager() {
    MemoryManager* self = this;
    // Clears the pointer only if it still names this manager, so another one published since then
    // keeps recording.
    sTracking.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    {
        // The inner scope releases the lock before mMutex.destroy, because POSIX forbids
        // destroying a locked mutex.
        ScopedLock lock(&mMutex);
        mEnabled = 0;
        Table().swap(mTable);
    }
    mMutex.destroy();
}

void MemoryManager::create() {
    if (!instancePointer())
        new TK_NEW MemoryManager();
}

void MemoryManager::destroy() { delete instancePointer(); }

void MemoryManager::registerAllocation(void* block, std::size_t size, const char*, int) {
    ScopedLock lock(&mMutex);
    if (!mEnabled)
        return;
    std::pair<Table::iterator, bool> inserted;
    // A throwing emplace leaves the table as it was, so returning before the counters change keeps
    // the two in step.
    try {
        inserted = mTable.emplace(block, size);
    } catch (...) {
        return;  // no room for the record: the block stays untracked
    }
    if (!inserted.second) {
        // A block we never saw released (freed behind our back); count the new size instead.
        mBytesOnRam -= inserted.first->second;
        inserted.first->second = size;
    }
    // An address recorded with 64 bytes and now given 100 raises mBytesOnRam by 36, yet counts as
    // one more allocation.
    mBytesOnRam += size;
    if (mBytesOnRam > mPeakBytes)
        mPeakBytes = mBytesOnRam;
    ++mAllocationCount;
}

// Lowers only the live bytes. mAllocationCount stays, so it counts recordings made, not blocks
// still held.
void MemoryManager::unregisterAllocation(void* block) {
    ScopedLock lock(&mMutex);
    if (!mEnabled)
        return;
    auto it = mTable.find(block);
    if (it == mTable.end())
        return;  // allocated before the manager existed
    mBytesOnRam -= it->second;
    mTable.erase(it);
}

uint64_t MemoryManager::getAllocatedVRAM() const {
    VRAMSource source = sVRAMSource.load(std::memory_order_acquire);
    return source ? source() : 0;
}

uint64_t MemoryManager::getTotalAllocated() const { return getAllocatedRAM() + getAllocatedVRAM(); }

uint64_t MemoryManager::getAllocatedRAM() const {
    ScopedLock lock(&mMutex);
    return mBytesOnRam;
}

uint64_t MemoryManager::getPeakBytes() const {
    ScopedLock lock(&mMutex);
    return mPeakBytes;
}

uint32_t MemoryManager::getAllocationCount() const {
    ScopedLock lock(&mMutex);
    return mAllocationCount;
}

std::size_t MemoryManager::getLiveBlockCount() const {
    ScopedLock lock(&mMutex);
    return mTable.size();
}

void MemoryManager::setVRAMSource(VRAMSource source) { sVRAMSource.store(source, std::memory_order_release); }

void MemoryManager::printStatistics() {
    uint64_t ram = getAllocatedRAM();
    uint64_t vram = getAllocatedVRAM();
    uint32_t count = getAllocationCount();
    char line[128];
    logLine("***** MEMORY MANAGED STATISTICS *****");
    logLine("*************** BEGIN **************\n");
    std::snprintf(line, sizeof line, "Allocated on RAM: %i kbytes", static_cast<int>(ram / 1024));
    logLine(line);
    std::snprintf(line, sizeof line, "Allocated on VRAM: %i kbytes", static_cast<int>(vram / 1024));
    logLine(line);
    // Adding before dividing keeps the fractions: 1536 bytes on both sides print as 1 and 1, but
    // as 3 in total.
    std::snprintf(line, sizeof line, "Total allocated on RAM and VRAM: %i kbytes",
                  static_cast<int>((ram + vram) / 1024));
    logLine(line);
    std::snprintf(line, sizeof line, "Total allocations: %i", static_cast<int>(count));
    logLine(line);
    logLine("Available RAM: 0");
    logLine("*************** END ****************\n");
    logLine("*******************************\n");
}

void MemoryManager::dumpLeaks() {}

}  // namespace TK
