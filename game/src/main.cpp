// Program entry of Pelloran and Pelloran_cheats.
#include "GameEntry.h"
#include "TesterHooks.h"

int main(int argc, char** argv) {
    if (testerHooks().readCommandLine)
        testerHooks().readCommandLine(argc, argv);
    return TK::shell::runProgram(makeProgramHooks());
}
