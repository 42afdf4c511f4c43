#pragma once
// What the shop, menus and info windows share: the marketing hook and the progress save.
#include <cstdint>
#include <string>

namespace dialogreport {

// Event number to the marketing hook, with the parameter "mt" when mt is not negative.
void send(int number, int32_t mt = -1);
// Saves the progress through the progress saver (nothing without one).
void saveProgress();

}  // namespace dialogreport
