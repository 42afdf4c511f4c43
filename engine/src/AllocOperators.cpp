/*
 * Replaces the global new and delete operators so that their heap blocks pass through allocate()
 * and release(), which tell the memory manager about them while trackingInstance() returns one.
 * The tracked forms supply a file and line, the standard ones null and 0. Throwing forms go
 * through allocateOrDie() and end the program on failure, while nothrow forms hand back null.
 * Every delete form ends in the same release(), whichever form of new made the block.
 */
#include "AllocOperators.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "Assert.h"
#include "LogSystem.h"
#include "MemoryManager.h"

namespace TK {
const int gAllocOperatorsAnchor = 1;
}  // namespace TK

namespace {

// Passed to the assertion as its line, so a report tells a failed new from a failed new[].
constexpr int kScalarFailureLine = 51;
constexpr int kArrayFailureLine = 70;

// A throwing form never returns null: the failure is reported (with the statistics when the
// memory manager exists) and the fatal assertion ends the program.
[[noreturn]] void allocationFailed(std::size_t size, int line) {
    if (TK::MemoryManager* manager = TK::MemoryManager::trackingInstance())
        manager->printStatistics();
    // A stack buffer, so formatting needs no operator new when memory has run out. The text is 19
    // characters plus at most 20 digits for a 64-bit size, well within 64.
    char text[64];
    std::snprintf(text, sizeof text, "Failed to allocate %zu", size);
    TK::logLine(text);
    // Must not return: this function is [[noreturn]], and its caller would otherwise go on with a
    // null block.
    TK::reportAssert("TK", "", "alloc_operators", line);
}

void* allocate(std::size_t size, std::size_t alignment, const char* file, int line) {
    // malloc(0) may return null, which would look like a failure. A zero-byte request therefore
    // becomes one byte, and is registered as one.
    if (size == 0)
        size = 1;
    void* block = nullptr;
    // malloc already guarantees this alignment. Stricter ones need posix_memalign, which reports
    // failure by its return value, so the pointer is reset to null by hand.
    if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(size);
    } else if (posix_memalign(&block, alignment, size) != 0) {
        block = nullptr;
    }
    if (block) {
        // If registering itself uses new, that call comes back through this function.
        if (TK::MemoryManager* manager = TK::MemoryManager::trackingInstance())
            manager->registerAllocation(block, size, file, line);
    }
    return block;
}

void* allocateOrDie(std::size_t size, std::size_t alignment, const char* file, int line, int failureLine) {
    void* block = allocate(size, alignment, file, line);
    if (!block)
        allocationFailed(size, failureLine);
    return block;
}

// Null is ignored, as delete requires. Blocks made before the manager existed can arrive here too,
// so it may be asked to unregister an address it never saw.
void release(void* block) noexcept {
    if (!block)
        return;
    // Unregister before freeing: once freed, the address can be handed to another thread and
    // registered again, and a late unregister would drop that new entry.
    if (TK::MemoryManager* manager = TK::MemoryManager::trackingInstance())
        manager->unregisterAllocation(block);
    // free() accepts blocks from both malloc and posix_memalign, so the delete forms can ignore
    // size and alignment.
    std::free(block);
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

// Tracked forms.
void* operator new(std::size_t size, const char* file, int line) {
    return allocateOrDie(size, kPlain, file, line, kScalarFailureLine);
}
void* operator new[](std::size_t size, const char* file, int line) {
    return allocateOrDie(size, kPlain, file, line, kArrayFailureLine);
}
// The language calls these matching forms when a constructor throws inside a tracked new; an
// ordinary delete expression uses the standard forms below.
void operator delete(void* block, const char*, int) noexcept { release(block); }
void operator delete[](void* block, const char*, int) noexcept { release(block); }

// Replaced standard forms.
void* operator new(std::size_t size) { return allocateOrDie(size, kPlain, nullptr, 0, kScalarFailureLine); }
void* operator new[](std::size_t size) { return allocateOrDie(size, kPlain, nullptr, 0, kArrayFailureLine); }
// Failure here gives null with no statistics, log line or assertion; the caller must check.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, kPlain, nullptr, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, kPlain, nullptr, 0); }
// Chosen by the compiler for types aligned more strictly than plain new guarantees.
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrDie(size, static_cast<std::size_t>(alignment), nullptr, 0, kScalarFailureLine);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrDie(size, static_cast<std::size_t>(alignment), nullptr, 0, kArrayFailureLine);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment), nullptr, 0);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment), nullptr, 0);
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
