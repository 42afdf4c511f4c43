/*
 * Reads the time through a replaceable function pointer, so now() follows whichever clock
 * setClock() was given last.
 */
#include "dialogs/CalendarClock.h"

#include <ctime>

namespace dialogclock {

namespace {
int64_t systemClock() { return static_cast<int64_t>(std::time(nullptr)); }
int64_t (*gClock)() = systemClock;
}  // namespace

int64_t now() { return gClock(); }

void setClock(int64_t (*clock)()) { gClock = clock ? clock : systemClock; }

}  // namespace dialogclock
