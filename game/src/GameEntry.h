#pragma once
#include "ProgramEntry.h"

// What the program entry needs of the game: its application, platform configuration, the
// profile's full-screen option and the social-data save on window destruction.
TK::shell::ProgramHooks makeProgramHooks();
