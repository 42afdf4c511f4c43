#include "TimerManager.h"

namespace TK {

TimerManager::TimerManager() = default;
TimerManager::~TimerManager() = default;
void TimerManager::update() {}
float TimerManager::getDeltaTime() const { return 0.0f; }
}  // namespace TK
