/*
 * Creates and frees the two scratch allocators; the getters return null before init, and calling
 * init again invalidates pointers obtained earlier.
 */
#include "EngineAllocators.h"

namespace TK {

EngineAllocators::EngineAllocators() = default;

EngineAllocators::~EngineAllocators() {
    delete mStackAllocator;
    delete mBuddyAllocator;
}

void EngineAllocators::init() {
    delete mStackAllocator;
    mStackAllocator = nullptr;
    delete mBuddyAllocator;
    mBuddyAllocator = nullptr;
    mStackAllocator = new StackAllocator(kStackSize);
    mBuddyAllocator = new BuddyAllocator();
}

}  // namespace TK
