#pragma once
// Where the tester program's keys and its start-up level act. The game calls a hook where it is
// set; in the release program none is (the tester's code is not linked into it). The tester
// library, linked into Pelloran_cheats only, sets every hook when the program starts.
struct Cell;
class BonusChipHelper;
class GameApplication;
class GameField;
class GameLevel;
class MainMenu;
class MainMode;
class MainModeMapState;
class MoveLimitHelper;
class MovieState;

struct TesterHooks {
    // The program's arguments ("--level NAME"), before the application exists.
    void (*readCommandLine)(int argc, char** argv) = nullptr;
    // Once the application has created the game's states, and before it takes them down.
    void (*start)() = nullptr;
    void (*stop)() = nullptr;

    // Each frame's keys. A hook that answers true has ended that frame's update of its object.
    void (*applicationKeys)(GameApplication& application) = nullptr;
    void (*mainMenuKeys)(MainMenu& menu) = nullptr;
    void (*movieKeys)(MovieState& movie) = nullptr;
    bool (*levelKeys)(GameLevel& level) = nullptr;
    void (*mainModeKeys)(MainMode& mode) = nullptr;
    bool (*mapKeys)(MainModeMapState& map) = nullptr;
    void (*moveLimitKeys)(MoveLimitHelper& limit) = nullptr;
    // The fusion helper's keys while no fusion runs.
    void (*fusionKeys)(BonusChipHelper& fusion) = nullptr;
    // A released right click on a board cell; true when the tester's click has handled it.
    bool (*boardRightClick)(GameField& board, Cell* cell) = nullptr;
};

// The program's hooks: all empty unless the tester library is linked.
TesterHooks& testerHooks();
