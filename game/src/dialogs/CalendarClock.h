#pragma once
// The calendar clock of the dialogs (the shop's sale countdown, the reset hold): whole seconds
// since 1970, time(nullptr) unless a test puts its own clock in (null restores the system's).
#include <cstdint>

namespace dialogclock {

int64_t now();
void setClock(int64_t (*clock)());

}  // namespace dialogclock
