/*
 * Builds the booster buttons from the profile's unlocked list and turns clicks on them into either
 * a fired booster or an offer to buy one. One slot index ties together the slot node, the booster
 * and the button, and reset fills the slots from 0 without gaps. Each update passes the mouse to
 * the buttons, then handles the low-limit hint, then rechecks which buttons may act once the board
 * has moved and come to rest. An accepted offer locks the level's input, and purchaseEnded has to
 * follow to unlock it and bring the counts up to date.
 */
#include "game_helpers/BonusGoldHelper.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "GameField.h"
#include "GameProperties.h"
#include "InputManager.h"
#include "PlayerProfile.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BoosterPanelListener.h"
#include "game_helpers/Boosters.h"
#include "game_helpers/DetonateBonus.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/GroupBonus.h"
#include "game_helpers/HelperLog.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "tutorial/GameEvent.h"
#include "tutorial/LessonRouter.h"

namespace {

// Indexed by booster type, so the order must follow the type constants in Bonus. reset checks the
// type against kTypeCount before it indexes here.
constexpr const char* kButtonScenes[Bonus::kTypeCount] = {
    "gefest_bonus_button_xml", "afrodita_bonus_button_xml", "zeus_bonus_button_xml", "artemida_bonus_button_xml",
    "ares_bonus_button_xml"};

// Read from the profile on each call, so a purchase or a use shows up at once. Without a profile
// the count is 0, which the panel treats as a booster to buy.
int32_t boosterCount(int32_t type) {
    PlayerProfile* p = currentProfile();
    return p ? p->getBoosterCount(type) : 0;
}

void postEvent(int32_t type, int32_t state) {
    if (LessonRouter* tutorials = LessonRouter::current())
        tutorials->postEvent(new BonusEvent(type, state));
}

bool lessonShowing() {
    LessonRouter* tutorials = LessonRouter::current();
    return tutorials && tutorials->isLessonActive();
}

// A null scope or a missing name is passed over, so refresh can run on slots whose node was not
// found.
void enableNode(AE::ISceneNode* scope, const char* name, bool enabled) {
    if (AE::ISceneNode* node = scope ? scope->findNode(name) : nullptr)
        node->setEnabled(enabled);
}

std::string slotName(const char* format, int slot) {
    char name[32];
    std::snprintf(name, sizeof name, format, slot);
    return name;
}

// reset uses the result without a null check, so a type below kTypeCount needs a case here as well
// as an entry in kButtonScenes.
Bonus* makeBooster(int32_t type, int32_t goal1, int32_t goal2) {
    switch (type) {
        case Bonus::kComet: return new CometBonus(goal1, goal2);
        case Bonus::kGroup: return new GroupBonus();
        case Bonus::kLight: return new LightBonus();
        case Bonus::kArrow: return new ArrowBonus(goal1, goal2);
        case Bonus::kDetonate: return new DetonateBonus();
        default: return nullptr;
    }
}

}  // namespace

// --- BoosterButton ---

BoosterButton::BoosterButton(AE::ISceneNode* scene, BonusGoldHelper* panel) : mScene(scene), mPanel(panel) {}

void BoosterButton::play(const char* marker) {
    if (mScene)
        mScene->playMarkerIfExists(marker, true);
}

// The marker and mState change together because show starts its next transition from mState. The
// button ends up enabled whatever it was before; whether its booster can act is left to the
// recheck in BonusGoldHelper::update.
void BoosterButton::reset() {
    play("regular");
    mState = kRegular;
    mButton.reset();
    setEnabled(true);
}

void BoosterButton::setEnabled(bool enabled) {
    mEnabled = enabled;
    play(enabled ? "enable" : "disable");
}

void BoosterButton::playHotspot() { play("hotspot"); }

// State and Look are cast into each other, so their numbers must agree: 0 regular, 1 select, 2
// pressed, the same order as the marker names.
void BoosterButton::show(TK::PressButton::Look look) {
    const auto shown = static_cast<TK::PressButton::Look>(mState);
    TK::showLookChange(shown, look, {"regular", "select", "pressed"}, [this](const std::string& marker) {
        return mScene && mScene->playMarkerIfExists(marker, true);
    });
    mState = static_cast<int32_t>(look);
}

bool BoosterButton::hits(const TK::Point& point) const { return mScene && mScene->hitTest(point.x, point.y, true); }

// A disabled button returns before the mouse is read, so it can neither fire nor open a sale. The
// look is shown before the click is reported because handling the click may reset this button, and
// a later show would overwrite that.
void BoosterButton::update(bool reachable) {
    if (!mEnabled || !mScene)
        return;
    const bool clicked = mButton.update([this](const TK::Point& at) { return hits(at); }, reachable);
    show(mButton.getLook());
    if (clicked && mPanel)
        mPanel->onButtonClicked(this);
}

// --- BonusGoldHelper ---

BonusGoldHelper::BonusGoldHelper(GoalsHelper* goals) : mGoals(goals), mScene(AE::loadScene(kScene)) {
    if (mScene) {
        for (int slot = 0; slot < kSlots; ++slot)
            mSlotNodes[slot] = mScene->findNode(slotName("#bonus:%d", slot));
    } else {
        helperError("the booster panel \"%s\" cannot be loaded", kScene);
    }
}

BonusGoldHelper::BonusGoldHelper(SwitchOnly) {}

BonusGoldHelper::~BonusGoldHelper() {
    // The slot nodes searched here belong to mScene, so the buttons must go before the scene does.
    clearButtons();
    mScene.reset();
}

// Each BoosterButton keeps a plain pointer to its scene, so the button object is dropped before
// the scene node is deleted. That node is found by the name reset gave it.
void BonusGoldHelper::clearButtons() {
    for (int slot = 0; slot < kSlots; ++slot) {
        mBoosters[slot].reset();
        mButtons[slot].reset();
        if (AE::ISceneNode* old = mSlotNodes[slot] ? mSlotNodes[slot]->findNode("#bonus_root") : nullptr)
            delete old;
    }
}

void BonusGoldHelper::reset() {
    mFilledSlots = 0;
    mRefreshPending = false;
    clearButtons();
    PlayerProfile* p = currentProfile();
    const int32_t goal1 = mGoals ? mGoals->getGoal(0).kind : 0;
    const int32_t goal2 = mGoals ? mGoals->getGoal(1).kind : 0;
    std::vector<uint32_t> placed;
    // Unlocked types 2, 7, 2, 0 give slot 0 to type 2 and slot 1 to type 0; 7 is out of range and
    // the second 2 is a repeat. Without a profile the list is empty and no slot is filled.
    for (uint32_t type : p ? p->getUnlockedBoosters() : std::vector<uint32_t>()) {
        // A damaged list may hold unknown types, repeats or more than five entries.
        if (type >= static_cast<uint32_t>(Bonus::kTypeCount) || mFilledSlots >= kSlots ||
            std::find(placed.begin(), placed.end(), type) != placed.end())
            continue;
        AE::ISceneNode* slot = mSlotNodes[mFilledSlots];
        AE::ISceneNode* button = slot ? AE::loadScene(kButtonScenes[type]) : nullptr;
        // A type that fails here neither uses up the slot nor enters placed, so the next type in
        // the list gets the same slot.
        if (!button) {
            helperError("the booster button \"%s\" has no place or cannot be loaded", kButtonScenes[type]);
            continue;
        }
        // clearButtons and purchaseEnded look the button scene up by this name.
        button->setName("#bonus_root");
        mBoosters[mFilledSlots].reset(makeBooster(static_cast<int32_t>(type), goal1, goal2));
        mBoosters[mFilledSlots]->setOwner(this);
        slot->addChild(button, true);
        mButtons[mFilledSlots] = std::make_unique<BoosterButton>(button, this);
        placed.push_back(type);
        ++mFilledSlots;
    }
    mEnabled = true;
    refresh();
    mHintShown = false;
}

void BonusGoldHelper::refresh() {
    for (int slot = 0; slot < kSlots; ++slot) {
        AE::ISceneNode* node = mSlotNodes[slot];
        const bool empty = !mBoosters[slot];
        enableNode(node, "#lock_icon", empty);
        // Filled slots have no gaps, so the first empty one ends the loop, after its lock icon has
        // been turned on.
        if (empty)
            break;
        const int32_t n = boosterCount(mBoosters[slot]->type());
        enableNode(node, "#plus", n < 1);
        enableNode(node, "#count", n >= 1);
        if (n > 0)
            if (auto* count = dynamic_cast<AE::TextSceneNode*>(node ? node->findNode("#count") : nullptr)) {
                count->setLocalized(false);
                count->setText(std::to_string(n));
            }
        enableNode(node, "#buy", n < 1);
        enableNode(node, "#active", n > 0);
        // With three held, an enabled button gives true != false and asks update to check
        // canActivate. With none held, an enabled button gives true != true and stays as it is,
        // ready for a sale.
        if (mButtons[slot] && mButtons[slot]->isEnabled() != (n <= 0))
            mRefreshPending = true;
    }
}

void BonusGoldHelper::setEnabled(bool enabled) {
    mEnabled = enabled;
    if (!enabled)
        for (auto& button : mButtons)
            if (button)
                button->reset();
}

// Without a level or a field the board does not count as at rest, so a pending recheck keeps
// waiting.
bool BonusGoldHelper::boardAtRest() const {
    GameField* board = getLevel() ? getLevel()->getField() : nullptr;
    return board && !board->isSettling() && !board->hasFallingChips();
}

void BonusGoldHelper::update(float dt) {
    // Runs before the early return below, so the panel's animations go on while it is disabled or
    // covered by a dialog.
    if (mScene)
        mScene->update(dt);
    const bool reachable = !getLevel() || !getLevel()->isDialogOpen();
    if (!mEnabled || !reachable) {
        // A dialog over the panel ends the press a booster holds, and the booster's hover.
        for (int slot = 0; slot < mFilledSlots; ++slot)
            if (mButtons[slot])
                mButtons[slot]->update(false);
        return;
    }
    // A click is handled inside this loop, so a booster may already have been fired when the code
    // below looks at the board.
    for (int slot = 0; slot < mFilledSlots; ++slot)
        if (mButtons[slot])
            mButtons[slot]->update(true);
    Mode* mode = getLevel() ? getLevel()->getMode() : nullptr;
    // Slots fill from 0, so an empty slot 0 means there is no button to hint at. The move limit is
    // asked first, and the timer only when there is no move limit.
    if (!mHintShown && mBoosters[0] && mode) {
        auto* limit = dynamic_cast<LimitHelper*>(mode->getHelper(kHelperMoveLimit));
        if (!limit)
            limit = dynamic_cast<LimitHelper*>(mode->getHelper(kHelperTimer));
        if (limit && limit->isLow()) {
            for (auto& button : mButtons)
                if (button)
                    button->playHotspot();
            if (mScene)
                mScene->playMarkerIfExists("hotspot", true);
            mHintShown = true;
        }
    }
    if (!mode || !mode->isLevelBegun())
        return;
    const bool atRest = boardAtRest();
    // The first frame with a moving board sets the flag, later frames wait, and the first frame at
    // rest does the recheck and clears it. A board that stays still is therefore not rechecked
    // every frame.
    if (!mRefreshPending) {
        if (!atRest)
            mRefreshPending = true;
        return;
    }
    if (!atRest)
        return;
    for (int slot = 0; slot < mFilledSlots; ++slot) {
        // Boosters with none left are skipped: canActivate could disable the button, and a
        // disabled button could no longer open the sale.
        if (!mBoosters[slot] || !mButtons[slot] || boosterCount(mBoosters[slot]->type()) <= 0)
            continue;
        const bool can = mBoosters[slot]->canActivate();
        // setEnabled plays its marker on each call, so it is called only on a change.
        if (mButtons[slot]->isEnabled() != can)
            mButtons[slot]->setEnabled(can);
    }
    mRefreshPending = false;
}

void BonusGoldHelper::drawAboveField() {
    if (mScene)
        mScene->render();
}

// hits ignores the enabled flag, so a disabled button still claims the point.
bool BonusGoldHelper::takesPoint(const TK::Point& point) {
    for (int slot = 0; slot < mFilledSlots; ++slot)
        if (mButtons[slot] && mButtons[slot]->hits(point))
            return true;
    return false;
}

void BonusGoldHelper::setLayout(const TK::Vector2<float>& position, float rotation) {
    mPosition = position;
    mRotation = rotation;
    GameLevel* l = getLevel() ? getLevel() : GameLevel::current();
    const bool portrait = l && l->isPortrait();
    if (mScene) {
        mScene->playMarkerIfExists(portrait ? "ver" : "hor", true);
        mScene->setPosition(position);
        mScene->setRotation(rotation);
    }
    // Turning the slots back by the panel's own angle keeps the buttons upright: a panel rotation
    // of 90 gives the slots -90.
    for (AE::ISceneNode* slot : mSlotNodes)
        if (slot)
            slot->setRotation(rotation > 0.0f ? -rotation : 0.0f);
    if (mScene)
        mScene->update(0.0f);
}

// reset drops repeated types, so the first match is the only one. Callers must test for -1 before
// indexing.
int BonusGoldHelper::findSlot(int32_t type) const {
    for (int slot = 0; slot < kSlots; ++slot)
        if (mBoosters[slot] && mBoosters[slot]->type() == type)
            return slot;
    return -1;
}

TK::Vector2<float> BonusGoldHelper::getButtonCenter(int32_t type) const {
    const int slot = findSlot(type);
    AE::ISceneNode* centre = slot >= 0 && mSlotNodes[slot] ? mSlotNodes[slot]->findNode("#center") : nullptr;
    return centre ? centre->getWorldPosition() : TK::Vector2<float>();
}

AE::ISceneNode* BonusGoldHelper::getButtonNode(int32_t type) const {
    const int slot = findSlot(type);
    return slot >= 0 && mButtons[slot] ? mButtons[slot]->getScene() : nullptr;
}

void BonusGoldHelper::openBuyWindow(int slot, bool hideClose) {
    if (!mListener || slot < 0 || !mBoosters[slot])
        return;
    AE::ISceneNode* centre = mSlotNodes[slot] ? mSlotNodes[slot]->findNode("#center") : nullptr;
    const TK::Vector2<float> point = centre ? centre->getWorldPosition() : TK::Vector2<float>();
    // The input is locked only after the listener accepts. A refused offer has no purchaseEnded to
    // unlock it again.
    if (!mListener->onBoosterOffered(mBoosters[slot]->type(), slotName("bonus%d", slot), point, hideClose))
        return;
    if (GameLevel* l = getLevel())
        l->lockInput();
}

void BonusGoldHelper::fire(int slot) {
    if (slot < 0 || !mBoosters[slot])
        return;
    mBoosters[slot]->activate();
    // Firing a booster also starts the level's clock; the cast gives null in a mode without a
    // timer, and nothing is started.
    Mode* mode = getLevel() ? getLevel()->getMode() : nullptr;
    if (auto* timer = dynamic_cast<TimerHelper*>(mode ? mode->getHelper(kHelperTimer) : nullptr))
        timer->startClock();
}

void BonusGoldHelper::openBuyWindow(int32_t type) { openBuyWindow(findSlot(type), true); }

// Skips the checks of onButtonClicked: no event is posted, and neither the count, the input lock
// nor an active lesson stops the booster.
void BonusGoldHelper::activateBooster(int32_t type) { fire(findSlot(type)); }

void BonusGoldHelper::onButtonClicked(BoosterButton* button) {
    int slot = -1;
    for (int i = 0; i < mFilledSlots; ++i)
        if (mButtons[i].get() == button)
            slot = i;
    if (slot < 0 || !mBoosters[slot])
        return;
    const int32_t type = mBoosters[slot]->type();
    const int32_t n = boosterCount(type);
    // Posted before the checks below, so the tutorial hears of a click even when the panel then
    // ignores it. A lesson that is active after the event also stops the click from firing or
    // selling.
    postEvent(type, n < 1 ? 0 : 2);
    GameLevel* l = getLevel();
    if ((l && l->isInputLocked()) || lessonShowing())
        return;
    if (n < 1)
        openBuyWindow(slot, false);
    else
        fire(slot);
}

// The unlock pairs with the lock in openBuyWindow, so this call belongs to an offer that was
// accepted. The profile must already hold the bought booster, since refresh reads the count from
// it.
void BonusGoldHelper::purchaseEnded(int32_t type, bool bought) {
    if (GameLevel* l = getLevel())
        l->unlockInput();
    const int slot = findSlot(type);
    if (slot >= 0 && mButtons[slot])
        mButtons[slot]->reset();
    if (bought) {
        postEvent(type, 1);
        if (AE::ISceneNode* root = slot >= 0 && mSlotNodes[slot] ? mSlotNodes[slot]->findNode("#bonus_root") : nullptr)
            root->playMarkerIfExists("buy", true);
    }
    // Must follow the button's reset: the button is enabled by then, so a count of 1 sets
    // mRefreshPending and canActivate is asked once the board is at rest.
    refresh();
}
