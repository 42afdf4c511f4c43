#pragma once
// The move or time limit of a level: the counter of the in-game interface ("limit_helper_ui"),
// the announcement of an allowance (a preview that shows the amount in the middle of the field and
// flies to the counter, while nothing on the field moves), the counting, the buy button and the
// notifications of LimitHelperListener. MoveLimitHelper counts moves, TimerHelper seconds.
//
// The buy button offers the purchase to the listeners (onPurchaseOffered); the one that sells it
// (the mode, with its buy window) reports how it ended through purchaseEnded, and a purchase made
// is announced like an allowance.
//
// The announcement: addMoves/addSeconds lock the level's input once, switch the booster panel off
// and stop the board's task queue and its effect list; the preview plays its "init" marker, flies for 0.41 s to the
// counter's "#widget_center" and on arrival everything it stopped runs again and the amount is
// added. A helper deleted in the middle of an announcement gives back what it stopped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Vector2.h"
#include "animationeditor/markers/Marker.h"
#include "game_helpers/GameHelper.h"
#include "game_helpers/LimitHelperListener.h"
#include "game_level/MoveCount.h"

namespace AE {
class ISceneNode;
class TextSceneNode;
}  // namespace AE
namespace TK {
class LuaObject;
class UIWidget;
}  // namespace TK

class GameField;

// The limit a level file asks for: "LevelLimit", else "LevelTime"; "LevelLimitType" 0 for moves,
// anything else for time.
struct LevelLimit {
    float value = 0.0f;  // 0: the level gives no limit
    int32_t type = 0;
    bool isTimer() const { return type != 0; }
};

class LimitHelper : public GameHelper, public AE::MarkerListener {
public:
    // Seconds of the preview's flight to the counter.
    static constexpr float kFlightTime = 0.41f;
    // Largest allowance a level file may give (moves or seconds).
    static constexpr float kMaxLimit = 100000.0f;

    // Loads the interface window (UI description key and table) and shows it.
    LimitHelper(const std::string& uiKey, const std::string& tableName);
    ~LimitHelper() override;

    // Reads the limit of a level table "GameField". Values that are not finite numbers, below 0 or
    // above kMaxLimit are an "ERROR:" line and count as no limit.
    static LevelLimit readLevelLimit(const TK::LuaObject& gameField);
    // The helper for a level's limit: moves (the allowance truncated, plus the moves still owed to
    // the player) or seconds. A level without a limit is a content error: an "ERROR:" line and
    // null; such a level counts as exhausted (isExhaustedOrMissing).
    static LimitHelper* create(const LevelLimit& limit, int32_t pendingMoves, const std::string& levelName);
    // The mode's end rule: a missing limit helper counts as exhausted, so the level still ends.
    static bool isExhaustedOrMissing(const LimitHelper* helper) { return helper == nullptr || helper->isExhausted(); }

    // Where the interface scene comes from: the scene shown by the window's scene widget "scene".
    // Tests without a UI manager give the scene through this hook; null restores the lookup
    // through the window.
    using SceneSource = std::function<AE::ISceneNode*(TK::UIWidget* window)>;
    static void setSceneSourceForTests(SceneSource source);

    virtual bool isExhausted() const = 0;
    // A move was made (only moves count it).
    virtual void onMove() {}
    // The counter runs down from its value to 0; nothing is sent.
    virtual void drainToZero() = 0;
    // The level begins: announces the allowance.
    virtual void start() = 0;
    virtual bool isLow() const = 0;
    // The counter's buy button: offers the purchase to the listeners while the limit still runs.
    virtual void onBuyClicked() = 0;
    // The offer has ended: bought (the moves or seconds of a purchase are announced) or declined.
    virtual void purchaseEnded(bool bought) = 0;

    void addListener(LimitHelperListener* listener);
    // Moves the interface window (the "moves" anchor).
    void setPosition(const TK::Vector2<float>& position);

    void drawAboveField() override;
    // The counter's window with its buy button.
    bool takesPoint(const TK::Point& point) override;

    // 0 preview showing, 1 preview flying, 2 counting.
    int32_t getState() const { return mState; }
    TK::UIWidget* getWindow() const { return mWindow; }
    AE::ISceneNode* getScene() const { return mScene; }
    AE::ISceneNode* getPreview() const { return mPreview.get(); }
    // What the counter shows now ("" without a counter text).
    std::string getCounterText() const;
    // The middle of the counter's panel as it is drawn now: of the scene's sprite "panel", else of
    // the window's box; the origin without a window.
    TK::Vector2<float> getPanelCentre() const;

    void onMarker(AE::Marker* marker) override;

protected:
    // The parts shared by both limits: the preview scene with its icon and title, the flight
    // sound and the buy node.
    void setUpPreview(const char* iconSprite, const char* titleKey);
    // Starts the announcement of an amount shown by the preview's "#limit_text".
    void beginAnnouncement(const std::string& amountText);
    // Steps the preview scene's animation.
    void updatePreviewScene(float dt);
    // Steps the flight; true once the preview has arrived (the caller then adds the amount and
    // calls finishAnnouncement).
    bool updateFlight(float dt);
    void finishAnnouncement();
    // Shows the text on the counter, when there is one.
    void setCounterText(const std::string& text);
    void playSceneMarker(const char* name, bool logMissing);
    GameField* getField() const;
    // A dialog window is up (the level's answer; no level: none).
    bool dialogOpen() const;
    // True when a dialog window came up since the last call.
    bool dialogBecameBusy();

    // An announcement is under way (from addMoves/addSeconds to the preview's arrival).
    bool isAnnouncing() const { return mHolding; }

    void notifyStarted();
    void notifyExhausted();
    void notifyValueChanged(int32_t oldValue, int32_t newValue);
    void notifyClockStarted();
    void notifyPurchaseOffered(bool time);

    int32_t mState = 0;
    float mCounterDuration = 0.0f;
    float mCounterTimer = 0.0f;

private:
    // Holds (true) or releases (false) what the announcement stops: the board's task queue and
    // effect list, the booster panel and the level's input.
    void holdField(bool hold);
    void placePreview(const TK::Vector2<float>& position);
    // Where the preview shows before it flies: the middle of the level's board as it is drawn
    // now (the origin without a level).
    TK::Vector2<float> previewStart() const;

    TK::UIWidget* mWindow = nullptr;
    AE::ISceneNode* mScene = nullptr;
    AE::TextSceneNode* mCounterText = nullptr;
    std::vector<LimitHelperListener*> mListeners;

    std::unique_ptr<AE::ISceneNode> mPreview;
    AE::Marker* mPreviewMarker = nullptr;
    AE::ISceneNode* mWidgetCenter = nullptr;
    float mFlightTimer = 0.0f;
    bool mDialogBusy = false;
    int mFlightSound = 0;
    AE::ISceneNode* mBuyNode = nullptr;
    bool mHolding = false;  // the announcement holds the field, the panel and the input
};

class MoveLimitHelper : public LimitHelper, public MoveCount {
public:
    // Moves a purchase adds.
    static constexpr int32_t kBoughtMoves = 5;

    MoveLimitHelper(const std::string& uiKey, const std::string& tableName, int32_t allowance, float counterDuration);

    int32_t kind() const override { return kHelperMoveLimit; }
    void update(float dt) override;
    bool isExhausted() const override { return mMovesLeft == 0 && mPendingMoves == 0; }
    void onMove() override;
    void drainToZero() override;
    void start() override;
    bool isLow() const override { return mMovesLeft + mPendingMoves < 4; }
    void onBuyClicked() override;
    void purchaseEnded(bool bought) override;

    void setMoves(int32_t value, bool immediate);
    // Announces n more moves.
    void addMoves(int32_t count);
    int32_t getMovesLeft() const override { return mMovesLeft; }
    int32_t getPendingMoves() const override { return mPendingMoves; }
    TK::Vector2<float> getCounterCentre() const override { return getPanelCentre(); }

private:
    int32_t mMovesLeft = 0;
    int32_t mPreviousMoves = 0;
    int32_t mPendingMoves = 0;
};

class TimerHelper : public LimitHelper {
public:
    // Seconds a purchase adds; the warning plays when fewer than this many seconds are left.
    static constexpr float kBoughtSeconds = 15.0f;
    static constexpr float kWarningSeconds = 10.0f;

    TimerHelper(const std::string& uiKey, const std::string& tableName, float seconds, float counterDuration);

    int32_t kind() const override { return kHelperTimer; }
    void update(float dt) override;
    bool isExhausted() const override;
    void drainToZero() override;
    void start() override;
    bool isLow() const override { return mSecondsLeft + mPendingSeconds <= 20.0f; }
    void onBuyClicked() override;
    void purchaseEnded(bool bought) override;

    void setSeconds(float value);
    // Announces more seconds.
    void addSeconds(float seconds);
    void startClock();
    void stopClock() { mClockRunning = false; }
    bool isClockRunning() const { return mClockRunning; }
    float getSecondsLeft() const { return mSecondsLeft; }
    float getPendingSeconds() const { return mPendingSeconds; }

    // "%02d:%02d" of whole seconds as minutes and seconds.
    static std::string formatTime(int32_t seconds);

private:
    float mPendingSeconds = 0.0f;
    float mSecondsLeft = 0.0f;
    float mPreviousSeconds = 0.0f;
    bool mClockRunning = false;
};
