#pragma once
#include "Singleton.h"

namespace TK {

class MemoryManager : public Singleton<MemoryManager> {
public:
    MemoryManager();
    ~MemoryManager() override;
    void printStatistics();
    void dumpLeaks();
};

}  // namespace TK
