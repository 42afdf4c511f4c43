#pragma once
// The booster panel of a level ("busters_panel_scene_xml"; the mode answers it for
// getHelper(kHelperBoosterPanel), its own kind() is 0). It builds one button per booster the
// profile has unlocked (up to five slots "#bonus:0".."#bonus:4", the rest show their lock icon),
// shows how many of each the player holds, fires a booster on a click or offers it for sale when
// none is left, plays a hint on the buttons once per level when the limit runs low, and enables
// each owned booster's button by whether the booster can act, once the board is at rest. The
// sale goes to the panel's listener (BoosterPanelListener: the mode, with its buy window), which
// tells the panel how it ended (purchaseEnded); the panel holds the level's input meanwhile.
// Every click is reported to the tutorial as a BonusEvent (state 0 clicked with none held,
// 1 bought, 2 clicked with one or more held).
//
// Tutorial lessons find a booster's button through getButtonNode / getButtonCenter by booster
// type, and fire or sell a booster without a click through activateBooster / openBuyWindow.
#include <array>
#include <cstdint>
#include <memory>

#include "PressButton.h"
#include "Vector2.h"
#include "animationeditor/markers/Marker.h"
#include "game_helpers/GameHelper.h"

namespace AE {
class ISceneNode;
}
class Bonus;
class BonusGoldHelper;
class BoosterPanelListener;
class GoalsHelper;

// One booster's button: the button scene (not owned) and its mouse states.
class BoosterButton {
public:
    enum State : int32_t { kRegular = 0, kSelect = 1, kPressed = 2 };

    BoosterButton(AE::ISceneNode* scene, BonusGoldHelper* panel);

    // "regular", state regular, enabled.
    void reset();
    // Plays "enable" or "disable".
    void setEnabled(bool enabled);
    // The mouse over the scene: regular -> select -> pressed -> (its own press let go over it) a
    // click. reachable: nothing covers the panel (no dialog is open); false ends a press it holds.
    void update(bool reachable = true);
    void playHotspot();
    // The button is drawn at the point (design units).
    bool hits(const TK::Point& point) const;

    AE::ISceneNode* getScene() const { return mScene; }
    int32_t getState() const { return mState; }
    bool isEnabled() const { return mEnabled; }

private:
    void play(const char* marker);
    // Plays the markers from the shown state to the state of the look.
    void show(TK::PressButton::Look look);

    AE::ISceneNode* mScene;
    int32_t mState = kRegular;
    TK::PressButton mButton;
    BonusGoldHelper* mPanel;
    bool mEnabled = true;
};

class BonusGoldHelper : public GameHelper, public AE::MarkerListener {
public:
    static constexpr int kSlots = 5;
    static constexpr const char* kScene = "busters_panel_scene_xml";

    // Loads the panel scene. The goals helper (not owned) gives the comet and the arrow the
    // level's goal kinds.
    explicit BonusGoldHelper(GoalsHelper* goals);
    // Only the switch, without the scene or buttons (the limit helpers' tests).
    struct SwitchOnly {};
    explicit BonusGoldHelper(SwitchOnly);
    ~BonusGoldHelper() override;

    // Rebuilds the buttons from the profile's unlocked boosters (types 5 and above, repeats and
    // types beyond the fifth slot are left out).
    void reset() override;
    void update(float dt) override;
    void drawAboveField() override;
    // A booster's button.
    bool takesPoint(const TK::Point& point) override;

    // Disabling also resets every button.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // Redraws the counts, buy marks and lock icons.
    void refresh();
    // The "bonusPanel" anchor: "ver" or "hor", the position and rotation, buttons kept upright.
    void setLayout(const TK::Vector2<float>& position, float rotation);

    // The slot of the booster type, or -1.
    int findSlot(int32_t type) const;
    // The world position of the "#center" of the slot holding the type; (0, 0) when none does.
    TK::Vector2<float> getButtonCenter(int32_t type) const;
    // The button scene of the booster type, or null.
    AE::ISceneNode* getButtonNode(int32_t type) const;
    BoosterButton* getButton(int slot) const { return slot >= 0 && slot < kSlots ? mButtons[slot].get() : nullptr; }
    Bonus* getBooster(int slot) const { return slot >= 0 && slot < kSlots ? mBoosters[slot].get() : nullptr; }
    int getFilledSlots() const { return mFilledSlots; }
    AE::ISceneNode* getScene() const { return mScene.get(); }
    // The receiver of the offers to buy (null: a click with none held offers nothing).
    void setListener(BoosterPanelListener* listener) { mListener = listener; }
    bool isHintShown() const { return mHintShown; }

    // The booster lesson: the offer to buy the type with the close button hidden, or the
    // booster fired without a click.
    void openBuyWindow(int32_t type);
    void activateBooster(int32_t type);

    // A button was clicked.
    void onButtonClicked(BoosterButton* button);

    void onMarker(AE::Marker*) override {}
    // The offer to buy the type has ended, bought or not: the input is given back, the button
    // reset, a purchase announced to the tutorial and played on the button, the counts redrawn.
    void purchaseEnded(int32_t type, bool bought);

private:
    void clearButtons();
    void openBuyWindow(int slot, bool hideClose);
    void fire(int slot);
    // The board is at rest: nothing settling, no chip fell in the last frame.
    bool boardAtRest() const;

    GoalsHelper* mGoals = nullptr;
    std::unique_ptr<AE::ISceneNode> mScene;
    std::array<AE::ISceneNode*, kSlots> mSlotNodes{};
    std::array<std::unique_ptr<BoosterButton>, kSlots> mButtons;
    std::array<std::unique_ptr<Bonus>, kSlots> mBoosters;
    TK::Vector2<float> mPosition;
    float mRotation = 0.0f;
    bool mEnabled = true;
    BoosterPanelListener* mListener = nullptr;
    int mFilledSlots = 0;
    bool mHintShown = false;
    bool mRefreshPending = false;
};
