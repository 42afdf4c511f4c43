#pragma once
// The most heap bytes held at once while a piece of code runs, as the memory manager counts the
// blocks of the global operators (std::vector and std::string included; malloc is not counted).
#include <gtest/gtest.h>

#include <cstdint>

#include "MemoryManager.h"

namespace testsupport {

template <class Function>
uint64_t peakHeapGrowthDuring(Function&& function) {
    EXPECT_EQ(TK::MemoryManager::instancePointer(), nullptr) << "a memory manager already exists";
    TK::MemoryManager::create();
    TK::MemoryManager* manager = TK::MemoryManager::getInstance();
    const uint64_t before = manager->getAllocatedRAM();
    function();
    const uint64_t peak = manager->getPeakBytes();
    TK::MemoryManager::destroy();
    return peak > before ? peak - before : 0;
}

}  // namespace testsupport
