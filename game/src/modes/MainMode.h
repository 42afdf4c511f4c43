#pragma once
// The game's mode: it sets up, runs and judges one level at a time. It creates the level's helpers
// (goals, score, the move or time limit), forwards the board's events to them in a
// fixed order, and each frame applies the level-end rules: the win when the goals are complete (or,
// on a level without goals, the first star's score when the limit is spent), the no-more-moves or
// time-up effect when the limit is spent without it. After the win effect the moves left are played
// out automatically, then the win is booked.
//
// The dialogs that follow an end effect do not exist yet; until they do, a spent limit is refused
// at once (the fail effect follows), and the fail and the win are recorded as the level's outcome.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Vector2.h"
#include "game_helpers/LimitHelperListener.h"
#include "modes/LevelInfo.h"
#include "modes/Mode.h"

class GameField;
class GameLevel;
class GoalsHelper;
class LimitHelper;
class MoveLimitHelper;
class ProgressHelper;
class ScoreTextHelper;
class TimerHelper;

class MainMode : public Mode, public LimitHelperListener {
public:
    // Idle seconds of the board before each automatic move.
    static constexpr float kAutoMoveIdle = 0.72f;
    // Seconds an automatic move costs on a timer level.
    static constexpr float kAutoMoveSeconds = 5.0f;
    // Points for a cell lowered to Solidity 1 or 2.
    static constexpr int32_t kCellPoints = 500;

    enum class Outcome { kNone, kWon, kFailed };

    explicit MainMode(const std::string& suffix);
    ~MainMode() override;

    // --- ProfileComponent ---
    std::string getComponentName() const override { return "MainMode"; }
    void save(SaveWriter& out) const override;
    bool load(SaveReader& in) override;

    // --- Mode ---
    void createHelpers() override;
    void beginLevel() override;
    void update(float dt) override;
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell* cell) override;
    void onEffectPlayed(GameLevelEffect effect) override;
    void onStateActivated(const std::string& stateName) override;
    void onStateDeactivated(const std::string& stateName) override;
    void loadLevel(TK::LuaScript& script) override;
    void checkNoPossibleMoves() override;
    void onChipDestroyed(const DestroyedChipInfo& record) override;
    void addScore(const BehaviorKey& key, const TK::Vector2<float>& chipPosition) override;
    void layoutInterface(bool portrait) override;
    void onCellReduced(Cell* cell) override;
    void replay() override;
    GameHelper* getHelper(int32_t kind) override;
    bool isLevelBegun() const override { return mLevelBegun; }

    // --- LimitHelperListener ---
    void onLimitStarted() override;
    void onClockStarted() override;

    // Makes the level current and enters the level state with it.
    void playLevel(const LevelInfo& level);
    const LevelInfo& getCurrentLevel() const { return mCurrentLevel; }
    const std::string& getLevelKey() const { return mLevelKey; }
    const std::string& getSuffix() const { return mSuffix; }
    void reloadStarThresholds();
    void autoMove();
    // Bound to the Lua command "newGame": the current level starts again.
    void newGame();

    MoveLimitHelper* getMoveLimitHelper() const;
    TimerHelper* getTimerHelper() const;
    LimitHelper* getLimitHelper() const { return mLimitHelper; }
    GoalsHelper* getGoalsHelper() const { return mGoalsHelper; }
    ProgressHelper* getProgressHelper() const { return mProgressHelper; }
    ScoreTextHelper* getScoreTextHelper() const { return mScoreTextHelper; }

    bool isRunning() const { return mRunning; }
    bool isLimitEnded() const { return mLimitEnded; }
    bool isWinEffectDone() const { return mWinEffectDone; }
    bool isNoMovesShown() const { return mNoMovesShown; }
    bool isAutoPlay() const { return mAutoPlay; }
    int32_t getPendingMoves() const { return mPendingMoves; }
    void setPendingMoves(int32_t moves) { mPendingMoves = moves; }
    // How the level ended: won (booked) or failed; none while it runs.
    Outcome getOutcome() const { return mOutcome; }
    int32_t getScore() const;

protected:
    // The win is booked: the level counts as finished with its best score.
    virtual void bookWin();

private:
    GameLevel* level() const;
    GameField* field() const;
    void enterLevelState();
    void deleteHelpers();
    void lockInputOnce();
    bool hasGoals() const;
    bool goalsComplete() const;
    bool limitExhausted() const;
    bool isTimerLevel() const;
    // The helper side (MainModeHelpers.cpp).
    void createLevelHelpers();
    // Star thresholds, goals, and the limit helper (recreated for every level).
    void readLevelTable(TK::LuaScript& script);
    void resetHelpers();
    void placeHelpers(bool portrait);
    void limitStart();
    void limitOnMove();
    void stopClock();
    void startClock();
    void takeSeconds(float seconds);
    void goalsChipDestroyed(const DestroyedChipInfo& record);
    void goalsCellReduced(Cell* cell);
    // Adds to the score, the score goal and the floating score text.
    void addPoints(int32_t points);
    // The cell where the next floating score text shows.
    void scoreTextAt(const Cell* cell);
    int32_t shownScore() const;

    std::string mSuffix;
    std::string mLevelKey;
    bool mStartedBefore = false;
    uint32_t mHearts = 5;
    LevelInfo mCurrentLevel;
    GoalsHelper* mGoalsHelper = nullptr;
    ProgressHelper* mProgressHelper = nullptr;
    ScoreTextHelper* mScoreTextHelper = nullptr;
    LimitHelper* mLimitHelper = nullptr;
    bool mReplaying = false;
    bool mWinEffectDone = false;
    bool mLimitEnded = false;
    bool mRunning = false;
    bool mNoMovesShown = false;
    int32_t mPendingMoves = 0;
    bool mAutoPlay = false;
    bool mLevelStarted = false;
    bool mLevelBegun = false;
    bool mCommandsRegistered = false;
    Outcome mOutcome = Outcome::kNone;
};
