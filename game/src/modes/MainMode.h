#pragma once
// The game's mode: it sets up, runs and judges one level at a time. It creates the level's helpers
// (goals, score, the move or time limit), forwards the board's events to them in a
// fixed order, and each frame applies the level-end rules: the win when the goals are complete (or,
// on a level without goals, the first star's score when the limit is spent), the no-more-moves or
// time-up effect when the limit is spent without it. After the win effect the moves left are played
// out automatically, then the win is booked.
//
// The mode also holds the course (episodes, parts and levels of "main_mode_lua"), the hearts and
// the saved progress (MainModeProgress.cpp), and books a won level (MainModeLevelEnd.cpp).
//
// initialize() makes the level dialogs (start, win, fail, no moves, the in-game menu, buy hearts)
// and the mode listens to them; their results lead on: play, replay, buy more moves or time, the
// level map, a level's movie or the final movie (MainModeDialogs.cpp). Play with no heart left
// opens the buy-hearts window first. A mode that was never initialised (tools, tests of the
// board) has no dialogs: a spent limit is then refused at once (the fail effect follows). Either
// way the fail and the win are recorded as the level's outcome.
//
// The mode also sells what the level's helpers offer (MainModePurchases.cpp): the limit's buy
// button and the booster panel each get a buy window, made with the helper and let go with it
// (also while it shows); the mode opens it on the helper's offer and tells the helper how it ended.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Vector2.h"
#include "dialogs/DialogWindow.h"
#include "facebook/FacebookMessage.h"
#include "game_helpers/BoosterPanelListener.h"
#include "game_helpers/LimitHelperListener.h"
#include "modes/HeartKeeper.h"
#include "modes/LevelInfo.h"
#include "modes/MapEpisode.h"
#include "modes/Mode.h"
#include "movies/MovieStateListener.h"

class BoardHelperSet;
class BonusGoldHelper;
class BuyBonusWindow;
class BuyHeartWindow;
class BuyMovesTimeWindow;
class GameEvent;
class CutscenesWindow;
class IngameMenuWindow;
class FailLevelWindow;
class MainModeMapLink;
class NomovesLevelWindow;
class PlayLevelWindow;
class WinLevelWindow;
class GameField;
class GameLevel;
class GoalsHelper;
class LimitHelper;
class MoveLimitHelper;
class ProgressHelper;
class ScoreTextHelper;
class TimerHelper;

class MainMode : public Mode,
                 public HeartKeeper,
                 public LimitHelperListener,
                 public BoosterPanelListener,
                 public DialogWindowListener,
                 public MovieStateListener,
                 public FacebookMessageListener {
public:
    // The game states the mode switches to.
    static constexpr const char* kMapState = "MainModeMap";
    static constexpr const char* kMovieState = "MovieState";
    static constexpr const char* kMainMenuState = "MainMenu";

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
    // The course's progress: version 12, hearts, last heart time, started before, pending moves,
    // the current position, then per episode its parts' locks and per configured level its
    // finished flag and best score. Older layouts (versions 10 and 11) are read too. A damaged
    // block changes nothing; a position that names no level of the course becomes the first level
    // not finished.
    void save(SaveWriter& out) const override;
    bool load(SaveReader& in) override;
    void resetProgress(int kind) override;

    // --- Mode ---
    // Makes the dialogs, registers "newGame", becomes the active mode and the movie state's
    // listener; then the level map, or the intro movie the first time.
    void initialize() override;
    // The same without the way into the course: the tester's entry plays a level at once.
    void initializeForLevel();
    // Hands the dialogs to the dialog manager, then leaves the active mode.
    void release() override;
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
    bool createBonusChip(Cell* cell, const std::vector<Chip*>& chips) override;
    bool onNeighbourHit(Chip* hitting, Chip* hit) override;
    // A passive bonus plays (the level is not judged meanwhile).
    bool isPassiveBonusPlaying() const;
    // The win effect starts: no passive bonus acts from now on.
    void stopPassiveBonuses();
    bool isLevelBegun() const override { return mLevelBegun; }
    // The in-game menu (the level's menu button, Escape): only once the level's start has been
    // announced, while the level is not decided (no end effect, limit left, goals open) and no
    // dialog is up.
    void showIngameMenu() override;

    // --- DialogWindowListener ---
    void hidden(DialogWindow* window) override { onDialogHidden(window); }
    // What follows a dialog's result: the win's way on, the fail's replay or map, the no-moves
    // purchase or refusal, the level start's play or map, the in-game menu's way out, the hearts
    // bought.
    void onDialogHidden(DialogWindow* window);

    // --- MovieStateListener ---
    // A level's movie or the intro has ended: started before, then the level map.
    void onMovieFinished() override;
    // To the level map state.
    void goToMap();

    WinLevelWindow* getWinWindow() const { return mWinWindow; }
    FailLevelWindow* getFailWindow() const { return mFailWindow; }
    NomovesLevelWindow* getNomovesWindow() const { return mNomovesWindow; }
    PlayLevelWindow* getPlayLevelWindow() const { return mPlayLevelWindow; }
    IngameMenuWindow* getIngameMenu() const { return mIngameMenu; }
    BuyHeartWindow* getBuyHeartWindow() const { return mBuyHeartWindow; }

    // --- LimitHelperListener ---
    void onLimitStarted() override;
    void onClockStarted() override;
    void onLimitValueChanged(int32_t oldValue, int32_t newValue) override;
    // The limit's buy button: the limit's buy window opens for moves or time.
    void onPurchaseOffered(bool time) override;

    // --- BoosterPanelListener ---
    // The panel's buy window opens for the booster at the point; true when there is one.
    bool onBoosterOffered(int32_t type, const std::string& origin, const TK::Vector2<float>& point,
                          bool hideClose) override;

    // The buy windows of the current limit and booster panel (null without the helper).
    BuyMovesTimeWindow* getLimitBuyWindow() const { return mLimitBuyWindow; }
    BuyBonusWindow* getBoosterBuyWindow() const { return mBoosterBuyWindow; }

    // Makes a copy of the level current and enters the level state with it (the tester entry).
    void playLevel(const LevelInfo& level);
    // Makes the course's level current and enters the level state with it; false when there is
    // no such level. The current position does not change.
    bool playLevel(int32_t episode, int32_t part, int32_t level);
    const LevelInfo& getCurrentLevel() const { return *mCurrentLevel; }
    // The course's level at that place, or null.
    LevelInfo* levelAt(int32_t episode, int32_t part, int32_t levelIndex) const;

    // --- The course ---
    static constexpr uint32_t kMaxHearts = 5;
    static constexpr int64_t kHeartSeconds = 1200;
    static constexpr int32_t kSaveVersion = 12;
    const std::vector<std::unique_ptr<MapEpisode>>& getEpisodes() const { return mEpisodes; }
    // The level of a running id, or null.
    LevelInfo* findLevel(int32_t id) const;
    int32_t getLevelCount() const { return mLevelCount; }
    // The first level not finished (or the last level when every one is); a position past the
    // first level raises the started-before flag (only resetProgress lowers it).
    void updateCurrentLevel();
    int32_t getCurrentEpisode() const { return mPosition[0]; }
    int32_t getCurrentPart() const { return mPosition[1]; }
    int32_t getCurrentLevelIndex() const { return mPosition[2]; }
    bool isStartedBefore() const { return mStartedBefore; }
    // The first part is open; a part after a locked one is locked with its levels reset.
    void normalizePartLocks();

    // --- Social messages (MainModeSocial.cpp); the profiles object registers the mode ---
    // 2 session closed: the profile's social entries are emptied. 8 requests loaded: the list goes
    // to the level map state when it takes requests (FacebookRequestsTarget).
    void onMessage(const FacebookMessage* message) override;

    // --- Hearts ---
    uint32_t getHearts() override;
    void addHeart() override;
    // Seconds until the next heart: -1 with every heart, else 1200 less the seconds since the last
    // heart time, at least 0. Hearts whose time has come are granted first.
    int64_t secondsToNextHeart() override;
    // Grants one heart per full 1200 s since the last heart time, up to five; the last heart
    // time advances by 1200 s per heart granted and the progress is saved. A last heart time
    // ahead of the clock becomes the clock's time.
    void refillHearts();
    int64_t getLastHeartTime() const { return mLastHeartTime; }
    void setLastHeartTime(int64_t seconds) { mLastHeartTime = seconds; }
    // The calendar clock in seconds (time(nullptr) unless a test replaces it; null restores it).
    static void setCalendarClock(int64_t (*clock)());
    const std::string& getLevelKey() const override { return mLevelKey; }
    bool isCurrentLevelFinished() const override { return getCurrentLevel().finished; }
    const MoveCount* getMoveCount() const override;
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
    BonusGoldHelper* getBoosterPanel() const { return mBoosterPanel; }
    // Fusion, ice, chain bombs, generators, raised chips and rotating lines.
    BoardHelperSet* getBoardHelpers() const { return mBoardHelpers.get(); }

    bool isRunning() const { return mRunning; }
    bool isLimitEnded() const { return mLimitEnded; }
    bool isWinEffectDone() const { return mWinEffectDone; }
    bool isNoMovesShown() const { return mNoMovesShown; }
    bool isAutoPlay() const { return mAutoPlay; }
    int32_t getPendingMoves() const { return mPendingMoves; }
    void setPendingMoves(int32_t moves) override { mPendingMoves = moves; }
    // How the level ended: won (booked) or failed; none while it runs.
    Outcome getOutcome() const { return mOutcome; }
    int32_t getScore() const;

    // The silver a score earns: score x 0.001 (single precision), truncated.
    static int32_t rewardForScore(int32_t score);
    // Of the last booked win.
    int32_t getReward() const { return mReward; }
    int32_t getStarsGained() const { return mStarsGained; }
    bool isReplaying() const { return mReplaying; }

protected:
    // The win is booked: unlocks of the level, the best score and finished flag, the next current
    // level (unless replaying), the stars gained, the silver reward and a heart.
    virtual void bookWin();

private:
    friend struct TesterKeys;

    GameLevel* level() const;
    // The level map state when it takes the mode's news, or null.
    MainModeMapLink* mapLink() const;
    // The tutorial list hears the event (it is deleted when there is no list).
    static void postTutorialEvent(GameEvent* event);
    // The level's start is told to the tutorial once.
    void announceLevelStart();
    void createDialogs();
    // The purchases (MainModePurchases.cpp). Each buy window is made with its helper and let go
    // (the mode no longer listening) with it.
    void makeLimitBuyWindow();
    void dropLimitBuyWindow();
    void makeBoosterBuyWindow();
    void dropBoosterBuyWindow();
    // The booster panel was laid out again: a buy window showing follows its button.
    void followBoosterButton();
    // A buy window has hidden: its helper hears whether the player bought. False for any other
    // window.
    bool purchaseHidden(DialogWindow* window);
    // Play from the start dialog: the level starts again, or with no heart the buy-hearts window
    // opens and the mode hears its end.
    void playOrBuyHearts();
    void setBoosterPanelEnabled(bool enabled);
    // The no-moves window learns the level's title, goals and score to reach.
    void prepareNomovesWindow();
    void startPlaying(LevelInfo* info);
    // Reads the course from "main_mode_lua".
    void readCourse();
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
    std::vector<std::unique_ptr<MapEpisode>> mEpisodes;
    int32_t mLevelCount = 0;
    uint32_t mHearts = kMaxHearts;
    int64_t mLastHeartTime = 0;
    int32_t mPosition[3] = {0, 0, 0};
    LevelInfo mLooseLevel;  // a level played from outside the course
    LevelInfo* mCurrentLevel = &mLooseLevel;
    GoalsHelper* mGoalsHelper = nullptr;
    ProgressHelper* mProgressHelper = nullptr;
    ScoreTextHelper* mScoreTextHelper = nullptr;
    BonusGoldHelper* mBoosterPanel = nullptr;
    std::unique_ptr<BoardHelperSet> mBoardHelpers;
    LimitHelper* mLimitHelper = nullptr;
    bool mReplaying = false;
    bool mWinEffectDone = false;
    bool mLimitEnded = false;
    bool mRunning = false;
    bool mNoMovesShown = false;
    int32_t mPendingMoves = 0;
    int32_t mReward = 0;
    int32_t mStarsGained = 0;
    bool mAutoPlay = false;
    bool mLevelStarted = false;
    bool mLevelBegun = false;
    bool mCommandsRegistered = false;
    Outcome mOutcome = Outcome::kNone;
    // Made by initialize; handed to the dialog manager by release.
    WinLevelWindow* mWinWindow = nullptr;
    FailLevelWindow* mFailWindow = nullptr;
    NomovesLevelWindow* mNomovesWindow = nullptr;
    PlayLevelWindow* mPlayLevelWindow = nullptr;
    CutscenesWindow* mCutscenesWindow = nullptr;
    IngameMenuWindow* mIngameMenu = nullptr;
    BuyHeartWindow* mBuyHeartWindow = nullptr;
    // Made and let go with the limit helper and the booster panel.
    BuyMovesTimeWindow* mLimitBuyWindow = nullptr;
    BuyBonusWindow* mBoosterBuyWindow = nullptr;
};
