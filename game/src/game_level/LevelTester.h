#pragma once
// Tester program only (the tester library): "--level NAME" on the command line plays the level
// NAME (its script key without "_lua", e.g. "course_01") right after start-up, without the menus
// or the map. The game's main mode plays it (one is made here when the game has none); a level of
// the course is played as the course's record.
#include <string>

class LevelTester {
public:
    // Remembers the level asked for ("--level NAME" or "--level=NAME"; none without either);
    // other arguments are left.
    static void parseCommandLine(int argc, char** argv);
    static const std::string& requestedLevel();
    // Once the game-state manager exists: enters the level state with the requested level.
    static void start();
    // Before the game-state manager goes: the mode made for the level goes too.
    static void stop();
};
