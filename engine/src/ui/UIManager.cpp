#include "ui/UIManager.h"

namespace TK {

UIManager::UIManager() { mMutex.init(1); }
UIManager::~UIManager() = default;
void UIManager::update() { ScopedLock lock(&mMutex); }

}  // namespace TK
