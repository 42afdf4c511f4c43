/*
 * Common part of the level's move and time limits: it reads the limit from the level table,
 * creates the matching counter, binds it to its panel and tells listeners about changes. It also
 * runs the announcement in which an amount flies from the board to the panel. mState leads through
 * it: 0 waits for the preview's marker, 1 flies, 2 is done, in the order beginAnnouncement(),
 * onMarker(), updateFlight(), finishAnnouncement(). Meanwhile mHolding records that the field is
 * stopped, so that it is released once. Missing windows, scenes or nodes are tolerated, and the
 * limit works without them.
 */
#include "game_helpers/LimitHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GameField.h"
#include "GameFieldRenderer.h"
#include "IFunction.h"
#include "LogSystem.h"
#include "LuaObject.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "StringUtils.h"
#include "TaskManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/HelperLog.h"
#include "game_level/EffectList.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "sound_system/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/UISceneNode.h"
#include "ui/UIWidget.h"

namespace {

LimitHelper::SceneSource& sceneSource() {
    static LimitHelper::SceneSource source;
    return source;
}

// The scene of the window's scene widget "scene".
AE::ISceneNode* windowScene(TK::UIWidget* window) {
    // An installed source replaces the widget lookup completely and is asked even when there is no
    // window.
    if (sceneSource())
        return sceneSource()(window);
    auto* widget = dynamic_cast<TK::UISceneNode*>(window ? window->findChild("scene") : nullptr);
    return widget ? widget->getNode() : nullptr;
}

const char* const kFlightSound = "flight_silver_star_the_level_sound";
const char* const kPreviewScene = "limit_preview_xml";

}  // namespace

void LimitHelper::setSceneSourceForTests(SceneSource source) { sceneSource() = std::move(source); }

// Bad values are reported and leave the defaults of LevelLimit in place, so the caller gets a
// usable result in either case. "LevelTime" is read just when "LevelLimit" is absent; a faulty
// "LevelLimit" does not fall back to it.
LevelLimit LimitHelper::readLevelLimit(const TK::LuaObject& gameField) {
    LevelLimit limit;
    TK::LuaObject value = gameField["LevelLimit"];
    const char* key = "LevelLimit";
    if (value.isNil()) {
        value = gameField["LevelTime"];
        key = "LevelTime";
    }
    if (!value.isNil()) {
        // A value that is not a number becomes NAN, so the one isfinite() test below rejects it
        // together with real NANs and infinities.
        const float number = value.isNumber() ? value.toNumber() : NAN;
        if (std::isfinite(number) && number >= 0.0f && number <= kMaxLimit)
            limit.value = number;
        else
            helperError("the level's \"%s\" is not a number from 0 to %.0f", key, kMaxLimit);
    }
    TK::LuaObject type = gameField["LevelLimitType"];
    if (!type.isNil()) {
        const float number = type.isNumber() ? type.toNumber() : NAN;
        // The bound keeps the cast within int32_t. The cast drops the fraction, so 1.9 is read as
        // type 1.
        if (std::isfinite(number) && std::fabs(number) <= 1.0e6f)
            limit.type = static_cast<int32_t>(number);
        else
            helperError("the level's \"LevelLimitType\" is not a number");
    }
    return limit;
}

// Returns a new helper that the caller owns, or null when the level gives no usable limit. Pending
// moves count for move limits only.
LimitHelper* LimitHelper::create(const LevelLimit& limit, int32_t pendingMoves, const std::string& levelName) {
    if (limit.isTimer()) {
        if (limit.value > 0.0f)
            return new TimerHelper("limit_helper_ui", "LimitHelper", limit.value, 1.0f);
    } else {
        // Added in 64 bits and capped at INT32_MAX below, so a large sum cannot overflow. A limit
        // of 20 with 5 pending moves gives 25; a negative pending count adds nothing.
        const int64_t moves = static_cast<int64_t>(limit.value) + std::max(pendingMoves, 0);
        // Tests the level's own limit, not the sum: pending moves alone do not make a limit, and
        // 0.9 is cut to 0 and gives none.
        if (static_cast<int32_t>(limit.value) > 0)
            return new MoveLimitHelper("limit_helper_ui", "LimitHelper",
                                       static_cast<int32_t>(std::min<int64_t>(moves, INT32_MAX)), 0.6f);
    }
    helperError("level \"%s\" gives no move or time limit; it ends as soon as the board is quiet", levelName.c_str());
    return nullptr;
}

LimitHelper::LimitHelper(const std::string& uiKey, const std::string& tableName) {
    if (TK::UIManager* ui = TK::UIManager::instancePointer()) {
        mWindow = ui->loadUI(uiKey, tableName, nullptr, "default");
        if (mWindow)
            mWindow->show();
        else
            helperError("the limit interface \"%s\" has no window \"%s\"", uiKey.c_str(), tableName.c_str());
    }
    mScene = windowScene(mWindow);
    if (mWindow)
        if (TK::UIWidget* button = mWindow->findChild("btnBuy"))
            button->connect("clicked", new TK::Function<LimitHelper>(this, &LimitHelper::onBuyClicked));
    if (mScene)
        mCounterText = dynamic_cast<AE::TextSceneNode*>(mScene->findNode("#textNode"));
    if (mCounterText) {
        mCounterText->setLocalized(false);
        mScene->playMarkerIfExists("init", true);
    } else {
        // The counter cannot show anything; the limit still counts.
        helperError("#textNode node does not found");
    }
}

LimitHelper::~LimitHelper() {
    // A helper deleted while it announces gives back what it stopped.
    if (mHolding)
        holdField(false);
    // The marker was found in the preview scene, so the listener has to be taken off before the
    // reset below destroys that scene.
    if (mPreviewMarker)
        mPreviewMarker->removeListener(this);
    mPreview.reset();
    if (mFlightSound != 0)
        if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
            sounds->releaseResource(mFlightSound);
    // The UI manager loaded the window, so it is marked for deletion here and not deleted
    // directly.
    if (mWindow)
        mWindow->markForDeletion();
}

// Prepares what the announcement needs. If the scene or its marker is missing, mPreviewMarker
// stays null, and beginAnnouncement() takes that as the sign to start the flight without waiting.
void LimitHelper::setUpPreview(const char* iconSprite, const char* titleKey) {
    mPreview.reset(AE::loadScene(kPreviewScene));
    if (mPreview) {
        // Hidden until beginAnnouncement() enables it.
        mPreview->setEnabled(false);
        mPreviewMarker = mPreview->findMarker("init");
        if (mPreviewMarker)
            mPreviewMarker->addListener(this);
        else
            helperError("the limit preview \"%s\" has no marker \"init\"; it flies at once", kPreviewScene);
        if (auto* icon = dynamic_cast<AE::SpriteSceneNode*>(mPreview->findNode("#limit_icon"))) {
            if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer())
                if (TK::Sprite* sprite = sprites->tryCreateSpriteFromScript("game_field_sprites", iconSprite, "default"))
                    icon->setSprite(sprite);
        }
        if (auto* title = dynamic_cast<AE::TextSceneNode*>(mPreview->findNode("#limit_title"))) {
            title->setLocalized(true);
            title->setText(titleKey);
        }
    } else {
        helperError("the limit preview \"%s\" cannot be loaded", kPreviewScene);
    }
    if (mScene)
        mWidgetCenter = mScene->findNode("#widget_center");
    if (TK::SoundManager* sounds = TK::SoundManager::instancePointer()) {
        const TK::SoundParams params(kFlightSound, 0, 1.0f, false, 0);
        // Takes a sound resource that already exists and creates one only if none is found. The id
        // 0 means no sound, and both playing and releasing test for it.
        mFlightSound = sounds->acquireResource(params);
        if (mFlightSound == 0)
            mFlightSound = sounds->createResource(params);
    }
    mDialogBusy = false;
    if (mScene) {
        mBuyNode = mScene->findNode("btnBuy");
        if (mBuyNode)
            mBuyNode->setEnabled(false);
    }
}

TK::Vector2<float> LimitHelper::previewStart() const {
    const GameLevel* level = getLevel();
    return level ? level->getBoardCentre() : TK::Vector2<float>();
}

void LimitHelper::placePreview(const TK::Vector2<float>& position) {
    if (mPreview)
        mPreview->setWorldPosition(position);
}

void LimitHelper::addListener(LimitHelperListener* listener) {
    // Null and repeated listeners are ignored, so nobody is told twice of one event. The list
    // holds plain pointers and does not own the listeners.
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void LimitHelper::setPosition(const TK::Vector2<float>& position) {
    if (mWindow)
        mWindow->setPosition(position);
}

void LimitHelper::drawAboveField() {
    if (mPreview)
        mPreview->render();
}

bool LimitHelper::takesPoint(const TK::Point& point) {
    return mWindow && mWindow->isVisible() && mWindow->hitTest(TK::Vector2<float>(float(point.x), float(point.y)));
}

TK::Vector2<float> LimitHelper::getPanelCentre() const {
    if (AE::ISceneNode* panel = mScene ? mScene->findNode("panel") : nullptr)
        return panel->getWorldMatrix().transformPoint(panel->getSize() * 0.5f);
    if (!mWindow)
        return TK::Vector2<float>();
    // Without a scene panel the window's middle serves: a window at (100, 40) of size (80, 60)
    // gives (140, 70).
    return mWindow->getAbsolutePosition() + mWindow->getSize() * 0.5f;
}

std::string LimitHelper::getCounterText() const {
    return mCounterText ? TK::wideToUtf8(mCounterText->getText()) : std::string();
}

void LimitHelper::setCounterText(const std::string& text) {
    if (mCounterText)
        mCounterText->setText(text);
}

void LimitHelper::playSceneMarker(const char* name, bool logMissing) {
    if (!mScene)
        return;
    if (logMissing)
        mScene->playMarker(name, true);
    else
        mScene->playMarkerIfExists(name, true);
}

GameField* LimitHelper::getField() const { return getLevel() ? getLevel()->getField() : nullptr; }

// Stops or resumes the input, the booster panel, the board's tasks and its effects together. Each
// hold needs one release; the callers ensure this by testing mHolding first, which is set here
// even when there is no level.
void LimitHelper::holdField(bool hold) {
    mHolding = hold;
    GameLevel* level = getLevel();
    if (!level)
        return;
    if (hold)
        level->lockInput();
    else
        level->unlockInput();
    if (Mode* mode = level->getMode())
        if (auto* panel = dynamic_cast<BonusGoldHelper*>(mode->getHelper(kHelperBoosterPanel)))
            panel->setEnabled(!hold);
    if (GameField* field = level->getField()) {
        if (TaskManager* tasks = field->getTaskManager())
            tasks->setEnabled(!hold);
        if (GameFieldRenderer* renderer = field->getRenderer())
            if (EffectList* effects = renderer->getEffectList())
                effects->setRunning(!hold);
    }
}

void LimitHelper::beginAnnouncement(const std::string& amountText) {
    // One hold per announcement: a second amount announced before the first arrived joins it.
    if (!mHolding)
        holdField(true);
    if (mPreview) {
        mPreview->setEnabled(true);
        placePreview(previewStart());
        if (auto* text = dynamic_cast<AE::TextSceneNode*>(mPreview->findNode("#limit_text"))) {
            text->setLocalized(false);
            text->setText(amountText);
        }
    }
    // Set before the marker is played, because onMarker() ignores a marker in any other state. A
    // joining announcement also starts again from the board this way.
    mState = 0;
    if (mPreviewMarker)
        mPreviewMarker->play(true);
    else
        onMarker(nullptr);  // nothing to wait for: the flight starts at once
}

void LimitHelper::onMarker(AE::Marker* marker) {
    // When the preview has no marker, both pointers are null and the direct call from
    // beginAnnouncement() passes. The state test drops a marker that reports again during or after
    // the flight.
    if (marker != mPreviewMarker || mState != 0)
        return;
    mFlightTimer = kFlightTime;
    mState = 1;
    if (mFlightSound != 0)
        if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
            sounds->playSound(mFlightSound);
}

void LimitHelper::updatePreviewScene(float dt) {
    if (!mPreview)
        return;
    // Until it flies the preview stands on the board as it is drawn this frame.
    if (mState == 0 && mPreview->isEnabled())
        placePreview(previewStart());
    mPreview->update(dt);
}

// Moves the preview one step and returns true once it has arrived. The timer reaches zero in one
// call and true comes from the next, so the preview stands at its goal for a frame. True is
// repeated until finishAnnouncement() changes mState.
bool LimitHelper::updateFlight(float dt) {
    if (mState != 1)
        return false;
    if (mFlightTimer <= 0.0f)
        return true;
    mFlightTimer = std::max(mFlightTimer - dt, 0.0f);
    // Read anew in each call, so the path follows a board that moves during the flight.
    const TK::Vector2<float> start = previewStart();
    const TK::Vector2<float> centre = mWidgetCenter ? mWidgetCenter->getWorldPosition() : start;
    const float r = mFlightTimer / kFlightTime;
    // r falls from 1 to 0. With a start x of 300, a centre x of 100 and r = 0.25 the result is 100
    // - (100 - 300) * 0.25 = 150, three quarters of the way.
    placePreview(TK::Vector2<float>(centre.x - (centre.x - start.x) * r, centre.y - (centre.y - start.y) * r));
    return false;
}

void LimitHelper::finishAnnouncement() {
    // State 2 ends the flight, so updateFlight() returns false until the next announcement.
    mState = 2;
    if (mHolding)
        holdField(false);
    if (mPreview)
        mPreview->setEnabled(false);
    playSceneMarker("showCounter", false);
}

bool LimitHelper::dialogOpen() const { return getLevel() && getLevel()->isDialogOpen(); }

// Reports only the change from closed to open. For closed, open, open, closed it returns false,
// true, false, false; the closing is still stored, so the next opening is noticed.
bool LimitHelper::dialogBecameBusy() {
    const bool busy = dialogOpen();
    if (busy == mDialogBusy)
        return false;
    mDialogBusy = busy;
    return busy;
}

void LimitHelper::notifyStarted() {
    // The loop runs over a copy, as in the other notify methods, so a listener may call
    // addListener() from its callback without invalidating the loop. A listener added that way
    // hears from the next notification on.
    for (LimitHelperListener* listener : std::vector<LimitHelperListener*>(mListeners))
        listener->onLimitStarted();
}

void LimitHelper::notifyExhausted() {
    for (LimitHelperListener* listener : std::vector<LimitHelperListener*>(mListeners))
        listener->onLimitExhausted();
}

// Both values are passed so that a listener can tell a rise from a fall; IceHelper works from the
// new one alone.
void LimitHelper::notifyValueChanged(int32_t oldValue, int32_t newValue) {
    for (LimitHelperListener* listener : std::vector<LimitHelperListener*>(mListeners))
        listener->onLimitValueChanged(oldValue, newValue);
}

void LimitHelper::notifyClockStarted() {
    for (LimitHelperListener* listener : std::vector<LimitHelperListener*>(mListeners))
        listener->onClockStarted();
}

void LimitHelper::notifyPurchaseOffered(bool time) {
    for (LimitHelperListener* listener : std::vector<LimitHelperListener*>(mListeners))
        listener->onPurchaseOffered(time);
}
