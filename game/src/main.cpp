// Program entry of Pelloran and Pelloran_cheats.
#include "GameEntry.h"
#include "game_level/LevelTester.h"

int main(int argc, char** argv) {
    LevelTester::parseCommandLine(argc, argv);
    return TK::shell::runProgram(makeProgramHooks());
}
