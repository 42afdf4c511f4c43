/*
 * Teaches one booster in two steps: a first window points at its button to have it bought, a
 * second to have it used. A begun level only marks the lesson as pending; update() then waits
 * until the level takes input and either shows the first window or finishes the lesson. Booster
 * events hide the windows, and the real work happens in onWindowClosed(), where mPhase tells which
 * step has ended: buying is opened after the first window, the booster is activated after the
 * second. A marker in the profile keeps the gift of the booster's price to a single time.
 */
#include "tutorial/BonusTutorialLesson.h"

#include "GameProperties.h"
#include "LuaScript2.h"
#include "PlayerProfile.h"
#include "ScenePointer.h"
#include "animationeditor/SceneNode.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GameHelper.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "store/Store.h"
#include "tutorial/GameEvent.h"
#include "tutorial/LessonSupport.h"

namespace {

// The names in the profile marker; the arrow's differs from its button's key on purpose: saved
// profiles hold it.
constexpr const char* kMarkerNames[] = {"gefest", "afrodita", "zeus", "artemoda", "ares"};


}  // namespace

BonusTutorialLesson::BonusTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data)
    : TutorialLesson(listener) {
    // mType indexes kMarkerNames, the store's price table and the panel's buttons, so the order of
    // these words must match theirs. A value below 0 means that the data named no booster, and the
    // lesson ends itself.
    mType = lessons::readWord(data, "bonusType", {"comet", "group", "light", "arrow", "detonator"}, "BonusLesson");
    // Entries 0 and 1 are the arrows of the first window, 2 and 3 those of the second.
    mArrows[0] = lessons::readArrow(data, "hor1");
    mArrows[1] = lessons::readArrow(data, "ver1");
    mArrows[2] = lessons::readArrow(data, "hor2");
    mArrows[3] = lessons::readArrow(data, "ver2");
    mText1 = lessons::readText(data, "text1");
    mText2 = lessons::readText(data, "text2");
    mLevel = lessons::readText(data, "level");
    mMaskFile = lessons::readText(data, "maskFile");
    mMaskTable = lessons::readText(data, "maskTable");
    // A single "maskOffset" serves both orientations; otherwise each has its own pair.
    if (lessons::hasPair(data, "maskOffset")) {
        mMaskOffsets[0] = mMaskOffsets[1] = lessons::readPair(data, "maskOffset");
    } else {
        mMaskOffsets[0] = lessons::readPair(data, "horMaskOffset");
        mMaskOffsets[1] = lessons::readPair(data, "verMaskOffset");
    }
}

BonusTutorialLesson::~BonusTutorialLesson() = default;

std::string BonusTutorialLesson::markerKey(int32_t type) {
    // A type outside the table gives an empty key; type 3 gives "MoneyHasBeenIssued:artemoda".
    if (type < 0 || type >= int32_t(std::size(kMarkerNames)))
        return {};
    return std::string("MoneyHasBeenIssued:") + kMarkerNames[type];
}

// Looked up afresh on each call instead of being kept, because the active mode can change. The
// result is null without a mode, without that helper or when the helper is of another class, so
// callers check it.
BonusGoldHelper* BonusTutorialLesson::panel() {
    Mode* mode = activeMode();
    return mode ? dynamic_cast<BonusGoldHelper*>(mode->getHelper(kHelperBoosterPanel)) : nullptr;
}

bool BonusTutorialLesson::isUnlocked() const {
    PlayerProfile* profile = currentProfile();
    // The test for a negative type comes first: -1 cast to unsigned would ask for booster
    // 4294967295.
    return mType >= 0 && profile && profile->isBoosterUnlocked(uint32_t(mType));
}

TK::Vector2<float> BonusTutorialLesson::buttonCenter() const {
    BonusGoldHelper* helper = panel();
    return helper ? helper->getButtonCenter(mType) : TK::Vector2<float>(0.0f, 0.0f);
}

TK::Vector2<float> BonusTutorialLesson::buttonSize() const {
    BonusGoldHelper* helper = panel();
    AE::ISceneNode* button = helper ? helper->getButtonNode(mType) : nullptr;
    TK::Rect face;
    if (!button || !shownInWorld(button->findNode("face"), face))
        return TK::Vector2<float>(0.0f, 0.0f);
    return TK::Vector2<float>(face.right - face.left, face.bottom - face.top);
}

void BonusTutorialLesson::setState(int32_t state) {
    // Going back to WAITING rewinds the lesson to its first window and forgets a begun level it
    // was still waiting on.
    if (state == WAITING) {
        mPhase = kPointToBuy;
        mPending = false;
    }
    TutorialLesson::setState(state);
}

void BonusTutorialLesson::onEvent(GameEvent* event) {
    if (getState() == FINISHED)
        return;
    if (mType < 0) {
        // Data naming no booster: nothing to point at.
        if (getState() == WAITING)
            setState(FINISHED);
        return;
    }
    switch (event->getKind()) {
    case GameEvent::kBeginLevel: {
        if (getState() != WAITING || !isUnlocked() ||
            !lessons::levelMatches(mLevel, static_cast<BeginLevelGameEvent*>(event)->getLevelKey()))
            break;
        // A window opened before the level began (the buy window of a booster clicked while the
        // chips fell in) holds the level's input: the lesson waits for it to close.
        mPending = true;
        // Tried at once, so a level that already takes input gets its window without waiting for
        // the next frame. Otherwise mPending stays set and later updates try again.
        update(0.0f);
        break;
    }
    case GameEvent::kOrientationChanged:
        // The button's place depends on the orientation, so an open window has to be aimed again.
        if (mWindow && (mPhase == kPointToBuy || mPhase == kPointToUse))
            mWindow->setTarget(buttonCenter());
        break;
    case GameEvent::kBonus: {
        const auto* bonus = static_cast<BonusEvent*>(event);
        // Events of other boosters, and those that come before a window was shown, do not move the
        // lesson on.
        if (getState() == WAITING || bonus->getBonusType() != mType)
            break;
        if (bonus->getState() == 0 || bonus->getState() == 2) {
            // The button's click acts only once the window that points at it is fully shown; one
            // made before is dropped (the panel leaves every click to the lesson while it shows).
            if (mWindow && !mHiding && mWindow->isFullyShown()) {
                // Marks the window as closing, so that further clicks during its way out do not
                // call hide() again.
                mHiding = true;
                mWindow->hide();
            }
        } else if (bonus->getState() == 1 && mPhase == kBuying) {
            showWindow(mArrows[2], mArrows[3], mText2);
            if (PlayerProfile* profile = currentProfile())
                profile->resetBoosterPurchases(mType);
            mPhase = kPointToUse;
        }
        break;
    }
    case GameEvent::kLevelFinished:
        // The level ended before a window came up, so the lesson is finished without one. A lesson
        // already showing is left alone.
        if (getState() == WAITING && isUnlocked() &&
            lessons::levelMatches(mLevel, static_cast<LevelFinishedEvent*>(event)->getLevelKey()))
            setState(FINISHED);
        break;
    default:
        break;
    }
}

void BonusTutorialLesson::update(float /*dt*/) {
    if (mType < 0 && getState() == WAITING)
        setState(FINISHED);
    if (!mPending || getState() != WAITING)
        return;
    // Only a begun level's own input is waited for: one entered again is begun again.
    GameLevel* level = lessons::playedLevel();
    // Returning here leaves mPending set, so the same checks run again on the next update.
    if (!level || level->isInputLocked() || !level->getMode() || !level->getMode()->isLevelBegun())
        return;
    // Cleared before the checks below, so the decision is made once per begun level. If the
    // profile is missing or another level is now current, the lesson stays in WAITING and needs a
    // new begin event.
    mPending = false;
    // The player may have left the level, or bought the booster, while the lesson waited.
    PlayerProfile* profile = currentProfile();
    if (!profile || !lessons::levelMatchesCurrent(mLevel))
        return;
    // The window comes only to a player who has none of this booster and has not had its gift, in
    // a level not yet finished and with the panel present. Someone who already owns one comet, for
    // example, goes straight to FINISHED.
    if (!lessons::isCurrentLevelFinished() && profile->getBoosterCount(mType) == 0 &&
        !profile->hasMarker(markerKey(mType)) && panel())
        showWindow(mArrows[0], mArrows[1], mText1);
    else
        setState(FINISHED);
}

// The cell plays no part: while the window shows, clicks on the whole field are refused.
bool BonusTutorialLesson::isClickAllowed(const TK::Point& /*cell*/) { return !(mWindow && mWindow->isShown()); }

void BonusTutorialLesson::reset() {
    mWindow.reset();
    // mPhase is left as it is; setState(WAITING) is what sets it back.
    mPending = false;
    mHiding = false;
}

void BonusTutorialLesson::showWindow(const std::string& arrowH, const std::string& arrowV, const std::string& text) {
    mHiding = false;
    mWindow = std::make_unique<TutorialWindow>(true, false, this);
    mWindow->setArrowMarkers(arrowH, arrowV);
    if (!mMaskFile.empty())
        mWindow->setBlackout(lessons::makeMaskBlackout(mMaskFile, mMaskTable, mMaskOffsets[0], mMaskOffsets[1], {},
                                                       "BonusLesson"));
    mWindow->setText(text);
    // Text, blackout and target size are all set before show(), which gets the button's centre as
    // the point to aim at.
    mWindow->setTargetSize(buttonSize());
    mWindow->show(buttonCenter());
    // Calls the base directly; the override adds work only for WAITING.
    TutorialLesson::setState(SHOWING);
}

void BonusTutorialLesson::closeWindow() {
    // The closing window is the caller: it goes when this call is over.
    std::unique_ptr<TutorialWindow> closing = std::move(mWindow);
    // A window shown next must be able to take its click.
    mHiding = false;
    (void)closing;
}

void BonusTutorialLesson::onWindowClosed() {
    BonusGoldHelper* helper = panel();
    if (mPhase == kPointToBuy) {
        PlayerProfile* profile = currentProfile();
        const std::string key = markerKey(mType);
        // The gift equals the booster's price, so the player can pay in the buy window that opens
        // next: booster 0 brings 110 silver. The marker is set and saved along with it, before
        // that window opens, so replaying the lesson pays nothing more.
        if (profile && !profile->hasMarker(key)) {
            const Reward price = Store::instancePointer() ? Store::getInstance()->boosterPrice(mType) : Reward{};
            if (price.currency == 2)
                profile->setGold(profile->getGold() + price.amount);
            else if (price.currency == 1)
                profile->setSilver(profile->getSilver() + price.amount);
            profile->setMarker(key, "true");
            lessons::saveProfile();
        }
        if (helper)
            helper->openBuyWindow(mType);
        mPhase = kBuying;
        closeWindow();
    } else if (mPhase == kPointToUse) {
        if (helper)
            helper->activateBooster(mType);
        // Taken out of mWindow first, so whatever setState() sets off already finds the lesson
        // without a window; the object itself lives until the state and phase are settled.
        std::unique_ptr<TutorialWindow> closing = std::move(mWindow);
        setState(FINISHED);
        mPhase = kUsed;
        closing.reset();
        lessons::saveProfile();
    }
}
