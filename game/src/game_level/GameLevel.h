#pragma once
// The game state in which one level is played ("GameLevel"). It owns the board and its renderer,
// the two background scenes, the in-game interface window, the five end-effect scenes and the move
// warning; it routes released mouse clicks to the board, updates and draws the level's helpers in
// priority order, and leaves every decision about the level's course to the active game mode: it
// plays the end effect the mode asks for and tells the mode when the effect's "init" marker ends.
//
// The first entry loads on an engine job (board, renderer, interface, effect scenes, then the
// level itself through the mode); nothing on that path draws or touches the GPU. Leaving the state
// releases everything, so the next entry loads again; re-entering the current state (a replay)
// keeps the board and starts the level again on it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BoardHost.h"
#include "GameState.h"
#include "Point.h"
#include "PressHold.h"
#include "animationeditor/markers/Marker.h"
#include "game_level/GameLevelEffect.h"

class GameField;
class GameFieldRenderer;
class GameHelper;
class Mode;
class MoveWarning;

namespace AE {
class ISceneNode;
}
namespace TK {
class UIWidget;
}

class GameLevel : public IGameState, public AE::MarkerListener, public BoardHost {
public:
    static constexpr const char* kStateName = "GameLevel";
    // Seconds of the board's fade-in; no click is taken meanwhile.
    static constexpr float kFadeSeconds = 2.0f;

    GameLevel();
    GameLevel(const GameLevel&) = delete;
    GameLevel& operator=(const GameLevel&) = delete;
    ~GameLevel() override;

    // The level state of the game (the one made last), or null.
    static GameLevel* current();

    // --- the game-state slots ---
    // First entry: starts the loading job.
    void load() override;
    void unload() override;
    void update(float dt) override;
    void render() override;
    void onActivate() override;
    // Forgets the mode and the helpers and releases everything: the next entry loads again.
    void onDeactivate() override;
    std::string getName() const override { return kStateName; }
    void onOrientationChanged(int portrait) override;
    // The board's fade-in.
    float getScreenAlpha() const override { return mFade; }

    void initializeAsync();
    // The loading job's work; also run directly when no job manager exists.
    void loadJob();
    void draw() { render(); }

    // --- for the mode, the board, the helpers and the tutorial ---
    void setMode(Mode* mode) { mMode = mode; }
    Mode* getMode() const { return mMode; }
    GameField* getField() const override { return mField.get(); }
    BoardRules* getRules() const override;
    GameFieldRenderer* getRenderer() const { return mRenderer.get(); }
    // Loads the level into the board and starts it; false (with an "ERROR:" line, and no level)
    // when the board could not load the file.
    bool startLevel(const std::string& levelKey);
    void setBackground1(const std::string& sceneKey);
    void setBackground2(const std::string& sceneKey);
    AE::ISceneNode* getBackground1() const { return mBackground1; }
    AE::ISceneNode* getBackground2() const { return mBackground2; }

    void addHelper(GameHelper* helper);
    void removeHelper(GameHelper* helper);
    // Orders the helpers by descending priority (ties keep their order).
    void sortHelpers();
    const std::vector<GameHelper*>& getHelpers() const { return mHelpers; }

    void showEffect(GameLevelEffect effect);
    bool isEffectPlaying() const { return mEffectMarker != nullptr; }
    GameLevelEffect getCurrentEffect() const { return mEffect; }
    AE::ISceneNode* getCurrentEffectScene() const { return mEffectScene; }
    void playBackgroundAnimation(const std::string& markerName) override;
    // The name last asked of playBackgroundAnimation (whether or not the scene has it).
    const std::string& getBackgroundAnimation() const { return mBackgroundAnimation; }
    // The anchor "@v:NAME" (portrait) or "@h:NAME" (landscape) of the second background; a
    // default point (origin, depth 0) when there is no such anchor.
    LayoutPoint getLayoutPoint(const std::string& name) const;
    // The middle of the board as it is drawn for the level: of the rectangle its tiles cover; the
    // board's origin while it has no tile. The end effects stand there.
    TK::Vector2<float> getBoardCentre() const;
    void setInterfaceEnabled(bool enabled);
    TK::UIWidget* getInterface() const { return mInterface; }

    // Locks nest: clicks reach the board only while no lock is held. The last lock let go hands
    // the board back at once (dropClicksOfAHeldWhile), between frames too.
    void lockInput() override { ++mInputLocks; }
    void unlockInput() override {
        if (mInputLocks > 0 && --mInputLocks == 0)
            dropClicksOfAHeldWhile();
    }
    bool isInputLocked() const override { return mInputLocks > 0; }
    int getInputLocks() const { return mInputLocks; }
    // A dialog window is up: the board takes no click, the clock of a time limit and the booster
    // panel wait.
    bool isDialogOpen() const;

    bool isFading() const { return mFading; }
    // The board's fade-in value, 0..1; the renderer draws the board's particle layers with it.
    float getFade() const override { return mFade; }
    void setFade(float fade) { mFade = fade; }
    bool isPortrait() const { return mPortrait != 0; }

    // Bound to the Lua command "showIngameMenu".
    void showIngameMenu();
    void registerCommands();
    void unregisterCommands();

    void onMarker(AE::Marker* marker) override;

    int getAmbientHandle() const { return mAmbientHandle; }
    MoveWarning* getMoveWarning() const { return mMoveWarning.get(); }

private:
    void startFade();
    void releaseAmbient();
    void takeClick();
    // At the end of every frame and when the last lock goes: when the board begins to take presses
    // (the player has it for the first time since its level started, a move's chips have gone and
    // fallen, or a booster, a bonus, an effect or a window let it go), the clicks made before (on
    // the window that started the level, while it loaded, faded in and announced its limit, while
    // the board was busy or held) are none of the board's and go (TK::inputTakerChanged).
    void dropClicksOfAHeldWhile();
    // The pointer at the point (design units) is on the board's cells and on none of the
    // level's buttons or panels (its interface, the helpers' pieces).
    bool boardTakesPoint(const TK::Point& point);
    void deleteEffectScenes();

    AE::ISceneNode* mBackground1 = nullptr;
    AE::ISceneNode* mBackground2 = nullptr;
    AE::Marker* mBackgroundMarker = nullptr;
    std::string mBackgroundAnimation;
    AE::ISceneNode* mFieldNode = nullptr;
    std::array<AE::ISceneNode*, kGameLevelEffectCount> mEffectScenes{};
    AE::ISceneNode* mEffectScene = nullptr;
    AE::Marker* mEffectMarker = nullptr;
    GameLevelEffect mEffect = kEffectWin;
    std::unique_ptr<GameField> mField;
    std::unique_ptr<GameFieldRenderer> mRenderer;
    Mode* mMode = nullptr;
    TK::UIWidget* mInterface = nullptr;
    std::unique_ptr<MoveWarning> mMoveWarning;
    bool mFading = false;
    float mFade = 1.0f;
    int32_t mInputLocks = 0;
    bool mClickTaken = false;
    // The level was started and the player has not had its board yet.
    bool mBoardAwaited = false;
    // The board took presses when last looked at (dropClicksOfAHeldWhile).
    bool mBoardTook = false;
    // The presses of the left and the right button the board holds: a click is the release of a
    // press that began on the board while no dialog covered it and its input was not locked.
    TK::PressHold mLeftPress{TK::MouseButton::Left};
    TK::PressHold mRightPress{TK::MouseButton::Right};
    std::vector<GameHelper*> mHelpers;
    int mAmbientResource = 0;
    int mAmbientHandle = 0;
    bool mLayoutPending = false;
    bool mCommandsRegistered = false;
    int mPortrait = 0;
};
