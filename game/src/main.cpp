// Program entry of Pelloran and Pelloran_cheats.
#include "GameEntry.h"

int main() { return TK::platform::runProgram(makeProgramHooks()); }
