#pragma once
#include "BuddyAllocator.h"
#include "Singleton.h"
#include "StackAllocator.h"

namespace TK {

// Owns the engine's scratch allocators: a 512 KiB stack allocator and the 2 MiB buddy pool.
class EngineAllocators : public Singleton<EngineAllocators> {
public:
    static constexpr uint32_t kStackSize = 0x80000;

    EngineAllocators();
    ~EngineAllocators() override;

    // Creates both allocators, deleting earlier ones first.
    void init();

    StackAllocator* getStackAllocator() { return mStackAllocator; }
    BuddyAllocator* getBuddyAllocator() { return mBuddyAllocator; }

private:
    StackAllocator* mStackAllocator = nullptr;
    BuddyAllocator* mBuddyAllocator = nullptr;
};

}  // namespace TK
