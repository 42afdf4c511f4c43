// The tester program's keys and its start-up level ("--level NAME", LevelTester). This library is
// linked into Pelloran_cheats and the suites that play with the keys, never into Pelloran: when
// the program starts it sets the game's tester hooks (TesterHooks.h), which call the functions
// here. A key acts on its release.
#include <algorithm>
#include <chrono>
#include <thread>

#include "Chip.h"
#include "GameApplication.h"
#include "GameField.h"
#include "GameProperties.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "PlayerProfile.h"
#include "RenderSystem.h"
#include "SceneLayout.h"
#include "TesterHooks.h"
#include "dialogs/EverydayBonusWindow.h"
#include "game_helpers/BonusChipHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/LevelTester.h"
#include "map/MainModeMapState.h"
#include "modes/LevelInfo.h"
#include "modes/MainMode.h"
#include "modes/MapEpisode.h"
#include "platform/Events.h"
#include "states/MainMenu.h"
#include "states/MovieState.h"
#include "tutorial/TutorialList.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

namespace {

// Keys by virtual-key code.
constexpr int kKeyF1 = 112;
constexpr int kKeyF3 = 114;
constexpr int kKeyF8 = 119;
constexpr int kKeyF10 = 121;
constexpr int kKeyF11 = 122;
constexpr int kSlowModeMilliseconds = 50;

TK::KeyboardDeviceBase* keyboard() {
    TK::InputManager* input = TK::InputManager::instancePointer();
    return input ? input->getKeyboardDevice() : nullptr;
}

bool released(int key) {
    TK::KeyboardDeviceBase* keys = keyboard();
    return keys && keys->isKeyReleased(key);
}

// The offset from `first` of the first key of first..last released this frame, or -1.
int firstReleased(TK::KeyboardDeviceBase* keys, int first, int last) {
    for (int code = first; code <= last; ++code)
        if (keys->isKeyReleased(code))
            return code - first;
    return -1;
}

}  // namespace

struct TesterKeys {
    // F11 the measures overlay, F10 the slow mode (a pause in every frame), F3 wire frames.
    static void application(GameApplication& app) {
        if (TK::KeyboardDeviceBase* keys = keyboard()) {
            if (keys->isKeyReleased(kKeyF11))
                app.mShowDebugInfo = app.mShowDebugInfo ? 0 : 1;
            else if (keys->isKeyReleased(kKeyF10))
                app.mSlowMode = app.mSlowMode ? 0 : 1;
            else if (keys->isKeyReleased(kKeyF3))
                app.getRenderSystem()->setWireframe(!app.getRenderSystem()->isWireframe());
        }
        if (app.mSlowMode)
            std::this_thread::sleep_for(std::chrono::milliseconds(kSlowModeMilliseconds));
    }

    // R builds the menu again from its description, P starts the main mode.
    static void mainMenu(MainMenu& menu) {
        TK::KeyboardDeviceBase* keys = keyboard();
        if (!menu.isInitialised() || !keys)
            return;
        if (keys->isKeyReleased('R')) {
            TK::UIManager* ui = TK::UIManager::instancePointer();
            if (menu.mMenuWidget && ui)
                ui->destroyWidget(menu.mMenuWidget);
            menu.mMenuWidget = nullptr;
            menu.loadWidget();
            if (menu.mMenuWidget)
                menu.mMenuWidget->show();
            layoutSceneTree(menu.mMenuWidget);
        } else if (keys->isKeyReleased('P')) {
            menu.activateMode("MainMode");
        }
    }

    // R loads the cut-scene again.
    static void movie(MovieState& movie) {
        if (movie.isInitialised() && released('R')) {
            movie.unload();
            movie.initialize(false);
        }
    }

    // R reads the star thresholds again and replays the level.
    static bool level(GameLevel& level) {
        if (!released('R'))
            return false;
        auto* mainMode = dynamic_cast<MainMode*>(level.getMode());
        if (!mainMode)
            return false;
        mainMode->reloadStarThresholds();
        mainMode->replay();
        return true;
    }

    // A switches the automatic play on or off, N looks for a possible move.
    static void mainMode(MainMode& mode) {
        if (released('A')) {
            mode.mAutoPlay = !mode.mAutoPlay;
            mode.mRunning = true;
        } else if (released('N')) {
            mode.checkNoPossibleMoves();
        }
    }

    // The level map's keys; true when the rest of the frame is skipped.
    static bool map(MainModeMapState& map) {
        TK::InputManager* input = TK::InputManager::instancePointer();
        TK::KeyboardDeviceBase* keys = input ? input->getKeyboardDevice() : nullptr;
        PlayerProfile* player = currentProfile();
        if (!keys)
            return false;
        const auto released = [keys](int code) { return keys->isKeyReleased(code); };
        if (released('L')) {
            if (map.mode->getHearts() < MainMode::kMaxHearts)
                map.mode->addHeart();
        } else if (released('R')) {
            map.rebuild();
            return true;
        } else if (released('B')) {
            TK::logLine("Bonus creator is activated");
            if (player)
                player->setHasFinishedLevel();
        } else if (released('O')) {
            const int32_t P = map.mode->getCurrentPart();
            const int32_t L = map.mode->getCurrentLevelIndex();
            const auto& episodes = map.mode->getEpisodes();
            const int32_t E = map.mode->getCurrentEpisode();
            if (size_t(E) < episodes.size() && size_t(P) < episodes[size_t(E)]->parts.size() &&
                size_t(L) < episodes[size_t(E)]->parts[size_t(P)]->levels.size()) {
                LevelInfo& level = *episodes[size_t(E)]->parts[size_t(P)]->levels[size_t(L)];
                level.bestScore = std::max(level.bestScore, 99999);
                level.finished = true;
            }
            if (player)
                player->addStars(3, 0);
            map.mode->updateCurrentLevel();
            map.refreshButtons();
            return true;
        } else if (const int f = firstReleased(keys, kKeyF1, kKeyF8); f >= 0) {
            if (player && f < 3)
                player->unlockPassiveBonus(uint32_t(f));
            else if (player)
                player->unlockBooster(uint32_t(f - 3));
        } else if (released('A')) {
            map.previousPart = map.mode->getCurrentPart();
            map.previousLevel = map.mode->getCurrentLevelIndex();
            map.pendingStars = 3;
            map.awardsActive = true;
        } else if (released('E')) {
            if (map.dailyRewardWindow)
                map.dailyRewardWindow->setup();
        } else if (released('T')) {
            if (TutorialList* tutorials = TutorialList::instancePointer())
                tutorials->restartAll();
        }
        return false;
    }

    // M: five moves more.
    static void moveLimit(MoveLimitHelper& limit) {
        if (released('M'))
            limit.addMoves(5);
    }

    // 1 to 9 make a bonus chip of the chip under the cursor, unless it is a goal chip.
    static void fusion(BonusChipHelper& fusion) {
        static const struct {
            const char* name;
            bool multicolor;
            bool detonate;
        } kKeys[9] = {{"Bomb", true, false},      {"WaveDSide", true, false},     {"Cross", true, false},
                      {"SuperCross", true, true}, {"SuperWaveDSide", true, true}, {"SuperBomb", true, true},
                      {"Star", true, true},       {"SuperStar", true, true},      {"Storm", false, true}};
        TK::InputManager* input = TK::InputManager::instancePointer();
        GameField* board = fusion.field();
        if (!input || !input->getKeyboardDevice() || !board)
            return;
        int key = -1;
        for (int k = 0; k < 9 && key < 0; ++k)
            if (input->getKeyboardDevice()->isKeyReleased('1' + k))
                key = k;
        if (key < 0)
            return;
        const TK::Point local = board->screenToLocal(TK::getMousePosition());
        if (local.x < 0 || local.y < 0)
            return;
        const TK::Point at(local.x / board->getCellSize(), local.y / board->getCellSize());
        if (board->getSolidity(at.x, at.y) < 1)
            return;
        Chip* chip = board->getCell(at.x, at.y)->chip;
        if (!chip || chip->destroyed)
            return;
        // A goal chip (a falling goal, a wall, a chip to raise, ice...) stays: made a bonus chip,
        // it would be gone without counting for its goal, and the level could not be won.
        if (chip->behaviors.countLevelGoals() > 0)
            return;
        fusion.mTarget = chip;
        fusion.mMovingChips.clear();
        fusion.mClearedCells.clear();
        fusion.mChosen = BonusChipHelper::ChipType{kKeys[key].name, kKeys[key].multicolor};
        fusion.mDetonate = kKeys[key].detonate;
        fusion.finishFusion();
    }

    // A right click destroys the chip of the cell outright.
    static bool boardRightClick(GameField& board, Cell* cell) {
        if (cell->chip)
            board.destroyChip(cell->chip, true, false);
        return true;
    }
};

namespace {

const bool kInstalled = [] {
    TesterHooks& hooks = testerHooks();
    hooks.readCommandLine = &LevelTester::parseCommandLine;
    hooks.start = &LevelTester::start;
    hooks.stop = &LevelTester::stop;
    hooks.applicationKeys = &TesterKeys::application;
    hooks.mainMenuKeys = &TesterKeys::mainMenu;
    hooks.movieKeys = &TesterKeys::movie;
    hooks.levelKeys = &TesterKeys::level;
    hooks.mainModeKeys = &TesterKeys::mainMode;
    hooks.mapKeys = &TesterKeys::map;
    hooks.moveLimitKeys = &TesterKeys::moveLimit;
    hooks.fusionKeys = &TesterKeys::fusion;
    hooks.boardRightClick = &TesterKeys::boardRightClick;
    return true;
}();

}  // namespace
