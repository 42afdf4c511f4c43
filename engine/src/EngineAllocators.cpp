#include "EngineAllocators.h"

namespace TK {

EngineAllocators::EngineAllocators() = default;
EngineAllocators::~EngineAllocators() = default;
void EngineAllocators::init() {}
}  // namespace TK
