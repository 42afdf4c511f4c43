#pragma once
// The game's application object. It creates and deletes the game-wide services in fixed orders
// and runs them each frame in a fixed order: the profile's cursor and volumes, the dialogs, the
// game states, the tester keys (tester build), the screen orientation, the social icon, the
// marketing hook and the remote storage. While loading jobs run it only animates and draws the
// loading scene.
#include "Application.h"
#include "FrameTimeAverager.h"

class Font;
class FFIcon;
class GameStateManager;
class SaveFailedWindow;
class UIFont;

namespace AE {
class ISceneNode;
}
namespace TK {
class Sprite;
}

class GameApplication : public Application {
public:
    // The longest time step the game's services are given, in seconds.
    static constexpr float kMaxTimeStep = 0.033f;

    GameApplication();
    ~GameApplication() override;

    void onUpdate() override;
    void onRender() override;
    void create() override;
    void destroy() override;
    void onUpdateLoading() override;
    void renderOverlay() override;
    void drawCursor(float scale) override;

    // The frame time limited to kMaxTimeStep.
    static float limitTimeStep(float dt);

    GameStateManager* getStateManager() const { return mStateManager; }
    AE::ISceneNode* getLoadingScene() const { return mLoadingScene; }
    TK::Sprite* getCursorSprite() const { return mCursorSprite; }
    FFIcon* getSocialIcon() const { return mSocialIcon; }
    SaveFailedWindow* getSaveFailedWindow() const { return mSaveFailed; }
    bool isShowingDebugInfo() const { return mShowDebugInfo != 0; }
    bool isSlowMode() const { return mSlowMode != 0; }
    int getPortrait() const { return mPortrait; }

private:
    friend struct TesterKeys;

    void applyProfileSettings();
    void checkOrientation();
    void drawDebugInfo();
    void drawBenchmarkLines();
    void layoutLoadingScene();

    GameStateManager* mStateManager = nullptr;
    Font* mOverlayFont = nullptr;
    uint8_t mShowDebugInfo = 0;
    uint8_t mSlowMode = 0;
    AE::ISceneNode* mLoadingScene = nullptr;
    TK::Sprite* mLeftBorderSprite = nullptr;
    TK::Sprite* mTopBorderSprite = nullptr;
    TK::Sprite* mCursorSprite = nullptr;
    UIFont* mDebugFont = nullptr;
    UIFont* mSmallFont = nullptr;
    FrameTimeAverager mFrameAverager;
    FrameTimeAverager mUpdateAverager;
    FrameTimeAverager mRenderAverager;
    FFIcon* mSocialIcon = nullptr;
    SaveFailedWindow* mSaveFailed = nullptr;  // the message of a failed save
    int mUpdateCounterId = 0;
    int mRenderCounterId = 0;
    int mPortrait = 0;
};
