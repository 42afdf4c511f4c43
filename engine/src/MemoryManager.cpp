#include "MemoryManager.h"

namespace TK {

MemoryManager::MemoryManager() = default;
MemoryManager::~MemoryManager() = default;
void MemoryManager::printStatistics() {}
void MemoryManager::dumpLeaks() {}
}  // namespace TK
