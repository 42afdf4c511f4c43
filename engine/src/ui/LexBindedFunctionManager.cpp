#include "ui/LexBindedFunctionManager.h"

namespace TK {

LexBindedFunctionManager::LexBindedFunctionManager() = default;
LexBindedFunctionManager::~LexBindedFunctionManager() = default;

}  // namespace TK
