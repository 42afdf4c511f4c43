#pragma once
#include "Singleton.h"

namespace TK {

class EngineAllocators : public Singleton<EngineAllocators> {
public:
    EngineAllocators();
    ~EngineAllocators() override;
    void init();
};

}  // namespace TK
