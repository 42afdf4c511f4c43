#pragma once
// The board of one level: a grid of cells with the chips that lie in them, the board parameters
// of "gamefield_lua", and what the board owns (task queue, appearance queue, move hint, wave
// effects, board effects, sounds). Rows 0..gridHeight exist; row 0 is the hidden spawn row and
// rows 1..gridHeight are played. Chip positions are floats in cell units; a chip at rest in cell
// (x, y) stands at (x + 0.5, y + 0.5).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cell.h"
#include "Chip.h"
#include "Point.h"
#include "Vector2.h"

struct lua_State;

class ChipAppearenceQueue;
class ChipManager;
class Drawable;
class EffectList;
class FieldHint;
class GameFieldRenderer;
class BoardHost;
class BoardRules;
class TaskManager;

// The parameters of "gamefield_lua".
struct GameFieldParameters {
    int gridWidth = 21;   // columns, 1..256
    int gridHeight = 15;  // index of the last row, 1..255
    int cellSize = 43;    // pixels per cell, 1 or more
    float chipInitialMovingSpeed = 7.5f;
    float estimateSuspendTime = 0.0f;
    float chipAcceleration = 20.0f;  // cells per second squared
    bool drawBehaviors = true;
    float maxChipOffset = 0.5f;
    float chipHotspotPeriod = 5.0f;
    float chipHotspotAnimationSpeed = 1.0f;
    float cellHotspotPeriod = 5.0f;
    float progressbarFlaskHeight = 440.0f;
    float hintPeriod = 5.0f;
    float chipHotspotDelayCoeff = 1.0f;
    float comboTimerAttenuation = 1.0f;
    float comboTimerInitialValue = 1.0f;
};

// One board effect: an owned drawable at a board pixel position.
struct FieldEntry {
    std::unique_ptr<Drawable> drawable;
    float x = 0.0f;
    float y = 0.0f;
    int layer = 0;
};

class GameField {
public:
    // Reads "gamefield_lua" (fatal when it cannot be loaded or has no "Parameters") and acquires
    // the board's sounds. Needs the ChipManager.
    explicit GameField(BoardHost* host);
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;
    virtual ~GameField();

    // Loads a level file (a resource of package "default"). False, with an "ERROR:" line and no
    // level (no cells, no update), when the file cannot be read or has no table "GameField".
    // Entries of the file that cannot be used are skipped with an "ERROR:" line.
    bool loadLevel(const std::string& levelFileName);

    // --- the frame (GameFieldUpdate.cpp) ---
    void update(float dt);
    void relinkChips(float dt);
    void startFalling(Chip* chip, float dt);
    Cell* findFallTarget(Chip* chip, int x, int y);
    void stepChip(Chip* chip, float dt);
    int findTopCellRow(int x);
    void spawnChip(Cell* cell, int x, int top);
    void updateCellAnimations(float dt);
    void updateEffects(float dt);
    void updateShakes(float dt);
    void updateBehaviors(float dt);

    // --- clicks and destruction (GameFieldClick.cpp) ---
    // A board-local pixel point; a point with a negative coordinate is ignored.
    void clickAt(const TK::Vector2<float>& point, bool left);
    void onCellClicked(const TK::Point& cell, bool left);
    void updateSelection(bool all);
    int selectGroupAt(const TK::Point& cell, bool all);
    void destroyChip(Chip* chip, bool hitNeighbours, bool force);
    void destroyChipQuietly(Chip* chip, bool force, bool withEffects);
    void hitNeighbours(Chip* chip);
    void hitNeighbour(Chip* hitting, Chip* hit, bool force);
    void reduceCell(Cell* cell);
    void queueDestroyChipInCell(float delay, int x, int y);
    void shakeCell(int x, int y, const TK::Vector2<float>& amplitude, float duration);
    void startDestroyEffects(Chip* chip);
    // A copy of wave drawable kind (0..7) at the cell's centre.
    void spawnWaveEffect(const Cell* cell, int kind);
    bool chipHasBehaviorType(const Chip* chip, int32_t type) const;
    // The chip has a Simple behavior and exactly one behavior.
    bool isPlainSimpleChip(const Chip* chip) const;
    // The mode's answer to a board without moves: the chips fly to shuffled places, two plain chips
    // of the first colour group that has two of them ending side by side. False when no group has
    // two plain chips; true (and nothing happens) while an appearance runs or chips are moving.
    bool mixChipsForMove();
    // The name level play uses for mixChipsForMove.
    bool shuffle() { return mixChipsForMove(); }

    // --- cells and coordinates ---
    // The cell, or null outside columns 0..gridWidth-1 and rows 0..gridHeight, or without a grid.
    Cell* getCell(int x, int y) const;
    // getCell of the coordinates truncated toward zero.
    Cell* getCellAt(float x, float y) const;
    Cell* getCellAt(const TK::Vector2<float>& position) const { return getCellAt(position.x, position.y); }
    bool hasCells() const { return !mRows.empty(); }
    int getRowCount() const { return mParams.gridHeight + 1; }
    int getGridWidth() const { return mParams.gridWidth; }
    int getGridHeight() const { return mParams.gridHeight; }
    // Inside the played rows of an existing grid.
    bool isInside(int x, int y) const;
    // 0 outside the playable rows and for a hole.
    int getSolidity(int x, int y) const;
    TK::Vector2<float> cellToScreen(const TK::Vector2<float>& position) const;
    TK::Point screenToLocal(const TK::Point& point) const;
    TK::Point screenToCell(const TK::Point& point) const;
    // A press at this board-local point begins on one of the board's drawn cells (not a hole, nor
    // the grid's empty room around the cells as drawn).
    bool isDrawnAt(const TK::Point& local) const;

    // --- state ---
    const GameFieldParameters& getParameters() const { return mParams; }
    int getCellSize() const { return mParams.cellSize; }
    float getChipHotspotPeriod() const { return mParams.chipHotspotPeriod; }
    float getCellHotspotPeriod() const { return mParams.cellHotspotPeriod; }
    float getHotspotTimer() const { return mHotspotTimer; }
    void setHotspotTimer(float seconds) { mHotspotTimer = seconds; }
    GameFieldRenderer* getRenderer() const { return mRenderer; }
    // The renderer's field effects, or null while the board has no renderer.
    EffectList* getEffectList() const;
    void setRenderer(GameFieldRenderer* renderer) { mRenderer = renderer; }
    // The level that holds the board, and the rules of the mode that plays it (null for none).
    BoardHost* getHost() const { return mHost; }
    BoardRules* getRules() const;
    TaskManager* getTaskManager() const { return mTasks.get(); }
    ChipAppearenceQueue* getAppearanceQueue() const { return mAppearance.get(); }
    FieldHint* getHint() const { return mHint.get(); }
    ChipManager* getChipManager() const { return mChipManager; }

    void setRefillEnabled(bool enabled) { mRefillEnabled = enabled; }
    void setFallingEnabled(bool enabled) { mFallingEnabled = enabled; }
    // The board's update runs only while this is set (loading a level sets it).
    void enableUpdate(bool enable = true) { mLevelActive = enable; }
    bool isUpdateEnabled() const { return mLevelActive; }
    bool isSuspended() const { return mSuspendTime > 0.0f; }
    void suspend(float seconds);
    float getSuspendTime() const { return mSuspendTime; }
    bool isAppearanceFinished() const;
    // A click on a cell can act: the chips have appeared and no task (a move's delay, a booster's
    // work) runs. A click made meanwhile is ignored.
    bool takesClicks() const;
    bool isSettling() const;
    bool isLevelBegun() const { return mLevelBegun; }
    bool hasFallingChips() const { return mChipsMoving; }
    float getIdleTime() const { return mIdleTime; }
    void setIdleTime(float seconds) { mIdleTime = seconds; }
    float getTimeSinceLoad() const { return mTimeSinceLoad; }
    int getSelectedChipsNum() const { return mSelectedChipsNum; }
    const TK::Point& getLastClickedCell() const { return mLastClickedCell; }
    int getGoalCount() const { return mGoalCount; }
    const std::string& getLevelName() const { return mLevelName; }
    const std::vector<FieldEntry>& getEffects() const { return mEffects; }

    // The eight wave drawables (made when the board is built, if a particle system exists);
    // replaced here by tests (the board owns what it is given).
    void setWaveDrawable(int kind, Drawable* drawable);

    // Test seam: called with the resource name of every sound the board plays.
    static void setSoundObserverForTests(std::function<void(const std::string&)> observer);

private:
    enum BoardSound { kWrongClickSound, kTileDestroySound };
    struct LevelChip;
    struct LevelDescription;

    // The two steps of loadLevel: reading the level's table "GameField" (false when it has none),
    // then building the board it describes.
    bool readLevel(lua_State* L, const std::string& levelFileName, LevelDescription* level) const;
    void applyLevel(const LevelDescription& level, const std::string& levelFileName);

    void initialize();
    void createWaveDrawables();
    bool inPlayableRows(int x, int y) const;
    void loadSounds();
    void loadConfig();
    void clearBoard();
    void buildGrid();
    void startCellAppearance(Cell& cell);
    void playSound(BoardSound sound);
    void markInGroupChips();
    void refill();

    BoardHost* mHost;
    ChipManager* mChipManager = nullptr;
    GameFieldRenderer* mRenderer = nullptr;
    GameFieldParameters mParams;
    std::vector<std::unique_ptr<Cell[]>> mRows;
    std::unique_ptr<TaskManager> mTasks;
    std::unique_ptr<ChipAppearenceQueue> mAppearance;
    std::unique_ptr<FieldHint> mHint;
    std::array<std::unique_ptr<Drawable>, 8> mWaveDrawables;
    std::vector<FieldEntry> mEffects;

    int mSelectedChipsNum = 0;
    TK::Point mLastClickedCell;
    float mSuspendTime = 0.0f;
    float mIdleTime = 0.0f;
    float mHotspotTimer = 0.0f;
    float mTimeSinceLoad = 0.0f;
    bool mLevelActive = false;
    bool mRefillEnabled = false;
    bool mFallingEnabled = false;
    bool mLevelBegun = false;
    bool mChipsMoving = false;
    bool mTileSoundPlayed = false;
    int mGoalCount = 0;
    std::string mLevelName;

    int mWrongClickSound = 0;
    int mTileDestroySound = 0;
    int mClickMissSound = 0;
    std::array<int, 9> mComboSounds{};
};
