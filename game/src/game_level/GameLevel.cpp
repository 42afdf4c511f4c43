/*
 * Runs a level from loading to release around a borrowed mode and borrowed helpers. loadJob builds
 * the board and renderer, then onActivate loads the interface and effect scenes and wakes the
 * mode, which fills the board through startLevel. From then on update moves fade, clicks, mode,
 * helpers, scenes and board in a fixed order, and render draws them back to front. Marker ends
 * come back through onMarker, which settles the board after a background animation or tells the
 * mode that its end effect is over. The background and effect scenes are plain owned pointers, so
 * markers and nodes taken from them must be let go before the scenes are deleted.
 */
#include "game_level/GameLevel.h"

#include <algorithm>

#include "GameField.h"
#include "GameFieldRenderer.h"
#include "GameStateManager.h"
#include "IFunction.h"
#include "InputManager.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "Point.h"
#include "SceneLayout.h"
#include "TesterHooks.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "dialogs/DialogWindowManager.h"
#include "game_helpers/GameHelper.h"
#include "game_level/MoveWarning.h"
#include "modes/Mode.h"
#include "platform/VirtualKeys.h"
#include "sound_system/SoundManager.h"
#include "tutorial/LessonRouter.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

namespace {

GameLevel* sCurrent = nullptr;

// Indexed by GameLevelEffect, so the order of these names must match the order of the enum's
// values.
const char* const kEffectScenes[kGameLevelEffectCount] = {
    "win_effect_scene_xml", "fail_effect_scene_xml", "no_more_moves_effect_xml", "no_possible_moves_effect_xml",
    "time_up_xml"};

constexpr const char* kAmbientSound = "game_level_ambient_sound_1_sound";
constexpr const char* kIngameMenuCommand = "showIngameMenu";

// The game-state manager's orientation, else the level's own.
int portraitNow(int own) {
    const GameStateManager* states = GameStateManager::instancePointer();
    return states ? states->getPortrait() : own;
}

// The node's pivot point on screen. World matrices are otherwise brought up to date only when the
// scene is drawn, so the path from the root down to the node is refreshed first.
TK::Vector2<float> pivotOf(AE::ISceneNode* node) {
    if (!node)
        return TK::Vector2<float>();
    std::vector<AE::ISceneNode*> path;
    for (AE::ISceneNode* n = node; n; n = n->getParent())
        path.push_back(n);
    // The path was collected from the node upwards and is walked backwards, because a child's
    // world matrix is built on its parent's.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        (*it)->rebuildTransform();
    return node->getWorldOrigin();
}

// The casts cut towards zero: 10.9 becomes 10 and -0.5 becomes 0.
TK::Point toPoint(const TK::Vector2<float>& v) { return TK::Point(static_cast<int>(v.x), static_cast<int>(v.y)); }

// Every node whose name begins with '@', with its subtree.
void disableAnchors(AE::ISceneNode* node) {
    if (!node)
        return;
    if (!node->getName().empty() && node->getName()[0] == '@') {
        // The walk stops here without visiting the children. getLayoutPoint still looks these
        // nodes up by name afterwards.
        node->setEnabled(false);
        return;
    }
    for (AE::ISceneNode* child : node->getChildren())
        disableAnchors(child);
}

bool escapePressed() {
    TK::InputManager* input = TK::InputManager::instancePointer();
    return input && input->getKeyboardDevice() && input->getKeyboardDevice()->isKeyPressed(TK::VK::Escape);
}

}  // namespace

GameLevel::GameLevel() { sCurrent = this; }

GameLevel::~GameLevel() {
    // The mode is told first because onDeactivate forgets it. onDeactivate also empties mHelpers,
    // so the loop below has work only when the level was never initialised or was already
    // unloaded.
    if (isInitialised()) {
        if (mMode)
            mMode->onStateDeactivated(getName());
        onDeactivate();
    }
    // Helpers outliving the level must not reach back into it.
    for (GameHelper* helper : mHelpers)
        helper->setLevel(nullptr);
    mHelpers.clear();
    // A level made later has already replaced the pointer; destroying the older one must not clear
    // it.
    if (sCurrent == this)
        sCurrent = nullptr;
}

GameLevel* GameLevel::current() { return sCurrent; }

BoardRules* GameLevel::getRules() const { return mMode; }

void GameLevel::load() { initializeAsync(); }

// With a job manager this can return before anything is loaded; update and render do nothing until
// loadJob marks the level initialised.
void GameLevel::initializeAsync() {
    TK::logLine("void GameLevel::initializeAsync() -begin");
    if (TK::JobManager* jobs = TK::JobManager::instancePointer()) {
        TK::Job* job = jobs->createJob(new TK::Function<GameLevel>(this, &GameLevel::loadJob));
        job->start();
    } else {
        loadJob();
    }
    TK::logLine("void GameLevel::initializeAsync() -end");
}

// The order matters. The renderer is built on the board, and onActivate must run while the level
// is still uninitialised, since that is how it recognises a first entry. The initialised mark
// comes last because update and render start working as soon as they see it.
void GameLevel::loadJob() {
    TK::logLine("Loading gamefield...");
    mField = std::make_unique<GameField>(this);
    mRenderer = std::make_unique<GameFieldRenderer>(mField.get());
    mField->setRenderer(mRenderer.get());
    TK::logLine("Loading gui...");
    mMoveWarning = std::make_unique<MoveWarning>();
    startFade();
    onActivate();
    // The first update repeats the layout for the orientation current by then and has the mode lay
    // out its interface.
    mLayoutPending = true;
    setInitialised(true);
}

void GameLevel::onActivate() {
    if (!isInitialised()) {
        registerCommands();
        if (!mInterface)
            if (TK::UIManager* ui = TK::UIManager::instancePointer())
                mInterface = ui->loadUI("ingame_interface_ui", "IngameInterface", nullptr, "default");
        if (mInterface)
            mInterface->show();
        deleteEffectScenes();
        for (int i = 0; i < kGameLevelEffectCount; ++i)
            mEffectScenes[static_cast<size_t>(i)] = AE::loadScene(kEffectScenes[i]);
    }
    // The scenes stay loaded in mEffectScenes; clearing the current pointer is enough to take the
    // last end effect off the board for a replay.
    mEffectScene = nullptr;
    mEffectMarker = nullptr;
    mInputLocks = 0;
    if (mMode)
        mMode->onStateActivated(getName());
    // Asked for after the mode was activated, so the warning watches the counter the mode has by
    // then. Without a mode it has no source.
    if (mMoveWarning)
        mMoveWarning->setSource(mMode ? mMode->getMoveCount() : nullptr);
}

void GameLevel::onDeactivate() {
    // The mode is forgotten before unload, so nothing set off by the teardown can reach it through
    // this level.
    mMode = nullptr;
    for (GameHelper* helper : mHelpers)
        helper->setLevel(nullptr);
    mHelpers.clear();
    unload();
}

bool GameLevel::startLevel(const std::string& levelKey) {
    if (!mField)
        return false;
    const bool loaded = mField->loadLevel(levelKey);
    startFade();
    if (!loaded) {
        // The board logged why; it holds no level and its update does nothing.
        TK::logf("ERROR: Level '%s' was not started", levelKey.c_str());
        mField->enableUpdate(false);
        // Locks are reset on failure as on success: one left over from the previous run would
        // otherwise keep clicks from the board.
        mInputLocks = 0;
        releaseAmbient();
        return false;
    }
    mField->enableUpdate(true);
    // Together these make the next moment the board takes presses count as a handover, even on a
    // replay where it was taking them just before.
    mBoardAwaited = true;
    mBoardTook = false;
    if (mMode)
        mMode->createHelpers();
    mInputLocks = 0;
    releaseAmbient();
    if (TK::SoundManager* sounds = TK::SoundManager::instancePointer()) {
        const TK::SoundParams params(kAmbientSound, 1, 1.0f, true, 0);
        mAmbientResource = sounds->acquireResource(params);
        // For both the resource and the handle 0 means none. A sound that cannot be obtained
        // leaves the level silent, but it still starts.
        if (mAmbientResource == 0)
            mAmbientResource = sounds->createResource(params);
        if (mAmbientResource != 0)
            mAmbientHandle = sounds->playSound(mAmbientResource);
    }
    return true;
}

void GameLevel::releaseAmbient() {
    TK::SoundManager* sounds = TK::SoundManager::instancePointer();
    // The loop is stopped first: the resource may have other holders, and releasing alone would
    // leave it playing (and a replay would start a second loop over it).
    if (sounds && mAmbientHandle != 0)
        sounds->stopSound(mAmbientHandle);
    if (sounds && mAmbientResource != 0)
        sounds->releaseResource(mAmbientResource);
    // Zeroing both makes a second call harmless and keeps showEffect from using a stopped sound.
    mAmbientHandle = 0;
    mAmbientResource = 0;
}

void GameLevel::startFade() {
    mFading = true;
    mFade = 0.0f;
}

// An empty key, or a scene that fails to load, leaves no first background; the old one is gone
// either way.
void GameLevel::setBackground1(const std::string& sceneKey) {
    delete mBackground1;
    mBackground1 = nullptr;
    if (sceneKey.empty())
        return;
    mBackground1 = AE::loadScene(sceneKey);
    if (mBackground1)
        mBackground1->playForward(true);
}

void GameLevel::setBackground2(const std::string& sceneKey) {
    // The marker and the field node belong to the old scene, so both are dropped before it is
    // deleted.
    if (mBackgroundMarker)
        mBackgroundMarker->removeListener(this);
    mBackgroundMarker = nullptr;
    mFieldNode = nullptr;
    delete mBackground2;
    mBackground2 = nullptr;
    if (sceneKey.empty())
        return;
    mBackground2 = AE::loadScene(sceneKey);
    if (!mBackground2)
        return;
    // This node's pivot becomes the board's offset, which is how the board follows the scene.
    // Without the node pivotOf yields the origin.
    mFieldNode = mBackground2->findNode("#game_field");
    if (AE::ISceneNode* shaker = mBackground2->findNode("#shaker"))
        shaker->setFrameRate(72.0f, false);
    mBackground2->playMarker("init", true);
    layoutScene(mBackground2);
    disableAnchors(mBackground2);
    // Run directly so that the board's offset and the menu button fit the new scene at once, not
    // only after the next turn of the screen.
    onOrientationChanged(portraitNow(mPortrait));
}

void GameLevel::onOrientationChanged(int portrait) {
    mPortrait = portrait;
    if (mBackground2) {
        layoutScene(mBackground2);
        // Zero seconds bring the newly laid out scene up to date without advancing its animation,
        // before positions are read from it.
        mBackground2->update(0.0f);
        if (mRenderer)
            mRenderer->setFieldOffset(toPoint(pivotOf(mFieldNode)));
        if (mInterface)
            mInterface->setPosition(getLayoutPoint("menuButton").position);
    }
    // The board may have moved with the new layout, so a running end effect is centred again.
    if (mEffectScene)
        mEffectScene->setWorldPosition(getBoardCentre());
}

TK::Vector2<float> GameLevel::getBoardCentre() const {
    if (!mRenderer)
        return TK::Vector2<float>();
    TK::Rect tiles;
    if (!mRenderer->getTilesRect(tiles))
        return mRenderer->getOrigin();
    // Tiles from 100 to 740 across and 50 to 690 down give (420, 370).
    return TK::Vector2<float>((tiles.left + tiles.right) / 2.0f, (tiles.top + tiles.bottom) / 2.0f);
}

LayoutPoint GameLevel::getLayoutPoint(const std::string& name) const {
    LayoutPoint point;
    if (!mBackground2)
        return point;
    // "menuButton" becomes "@v:menuButton" when mPortrait is non-zero and "@h:menuButton" when it
    // is 0.
    AE::ISceneNode* anchor = mBackground2->findNode((mPortrait ? "@v:" : "@h:") + name);
    if (!anchor)
        return point;
    point.position = pivotOf(anchor);
    point.depth = static_cast<int32_t>(anchor->getPosZ());
    point.rotation = anchor->getRotation();
    return point;
}

void GameLevel::playBackgroundAnimation(const std::string& markerName) {
    mBackgroundAnimation = markerName;
    if (!mBackground2)
        return;
    if (mBackgroundMarker) {
        // The listener goes before the stop, so whatever stopping reports cannot arrive in
        // onMarker as the end of the animation.
        mBackgroundMarker->removeListener(this);
        mBackgroundMarker->stop(false);
    }
    mBackgroundMarker = mBackground2->findMarker(markerName);
    // While this marker is set, update moves the board's offset with the scene every frame. A name
    // the scene lacks leaves it null and the board still.
    if (mBackgroundMarker) {
        mBackgroundMarker->addListener(this);
        mBackgroundMarker->play(true);
    }
}

void GameLevel::setInterfaceEnabled(bool enabled) {
    if (mInterface)
        mInterface->setEnabled(enabled);
}

void GameLevel::addHelper(GameHelper* helper) {
    // Null and a helper already in the list are ignored, so each helper is updated and drawn once
    // per frame.
    if (!helper || std::find(mHelpers.begin(), mHelpers.end(), helper) != mHelpers.end())
        return;
    mHelpers.push_back(helper);
    helper->setLevel(this);
    sortHelpers();
}

void GameLevel::removeHelper(GameHelper* helper) {
    auto it = std::find(mHelpers.begin(), mHelpers.end(), helper);
    if (it == mHelpers.end())
        return;
    mHelpers.erase(it);
    helper->setLevel(nullptr);
}

// This order drives updating, both drawing passes and the hit test; a lower priority is therefore
// drawn later. A helper whose priority changes keeps its place until this runs again.
void GameLevel::sortHelpers() {
    std::stable_sort(mHelpers.begin(), mHelpers.end(),
                     [](const GameHelper* a, const GameHelper* b) { return a->getPriority() > b->getPriority(); });
}

void GameLevel::showEffect(GameLevelEffect effect) {
    if (effect < 0 || effect >= kGameLevelEffectCount)
        return;
    // onMarker receives only the marker, so this value is what tells the mode which effect ended.
    mEffect = effect;
    // An effect replaced before its end is never reported to the mode.
    if (mEffectMarker)
        mEffectMarker->removeListener(this);
    mEffectScene = mEffectScenes[static_cast<size_t>(effect)];
    mEffectMarker = nullptr;
    if (mEffectScene) {
        mEffectMarker = mEffectScene->getMarker("init");
        if (mEffectMarker) {
            mEffectMarker->addListener(this);
            mEffectMarker->play(true);
        }
    } else {
        TK::logf("ERROR: End effect %d has no scene", static_cast<int>(effect));
    }
    // The loop is only muted; it keeps its handle until releaseAmbient stops it.
    if (mAmbientHandle != 0)
        if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
            sounds->setSoundVolume(mAmbientHandle, 0.0f);
    if (mEffectScene)
        mEffectScene->setWorldPosition(getBoardCentre());
    // An effect that can never end would leave the mode waiting for ever: report it at once.
    if (!mEffectMarker && mMode)
        mMode->onEffectPlayed(effect);
}

void GameLevel::onMarker(AE::Marker* marker) {
    if (marker && marker == mBackgroundMarker) {
        marker->removeListener(this);
        // The node is rewound to its start and the offset read one last time, because update stops
        // refreshing the offset once the marker is cleared. Otherwise the board would stay where
        // the animation's last frame left it.
        if (mFieldNode)
            mFieldNode->setTime(0.0f, false);
        if (mRenderer)
            mRenderer->setFieldOffset(toPoint(pivotOf(mFieldNode)));
        mBackgroundMarker = nullptr;
    } else if (marker && marker == mEffectMarker) {
        marker->removeListener(this);
        // Cleared before the mode is told: the mode may call showEffect from there, and clearing
        // afterwards would lose the new marker.
        mEffectMarker = nullptr;
        if (mMode)
            mMode->onEffectPlayed(mEffect);
    }
}

bool GameLevel::isDialogOpen() const { return DialogWindowManager::busyNow(); }

bool GameLevel::boardTakesPoint(const TK::Point& point) {
    if (!mField)
        return false;
    const TK::Point local = mField->screenToLocal(point);
    const int size = mField->getCellSize();
    // Negative coordinates are refused before the division, which cuts towards zero: with cells of
    // 64, -5 / 64 is 0 and would pass for the first column. The size test also prevents a division
    // by zero.
    if (local.x < 0 || local.y < 0 || size <= 0 || !mField->isInside(local.x / size, local.y / size))
        return false;
    if (mInterface && mInterface->isVisible() && mInterface->hitTest(TK::Vector2<float>(float(point.x), float(point.y))))
        return false;
    for (GameHelper* helper : mHelpers)
        if (helper->takesPoint(point))
            return false;
    return true;
}

void GameLevel::takeClick() {
    // The flag is lowered at the end of update, so a frame plays at most one click.
    if (mClickTaken)
        return;
    TK::InputManager* input = TK::InputManager::instancePointer();
    if (!input || !input->getMouseDevice())
        return;
    // The board is a holder like the buttons around it: it plays the release of a press that
    // began on it while it could be reached, over the group under the release. Each button's press
    // and release are tested where they were made.
    const bool reachable = !isDialogOpen() && mInputLocks == 0;
    // A press a widget took (a tutorial window's close button over the cells) is the widget's
    // alone, with either button: the widgets see the press first. The board's own presses begin
    // on its drawn cells, not on the grid's empty room around them.
    const TK::UIManager* ui = TK::UIManager::instancePointer();
    const auto landsFor = [this, ui](TK::MouseButton button) {
        return [this, ui, button](const TK::Point& at) {
            return !(ui && ui->holdsPress(button)) && boardTakesPoint(at) && mField->isDrawnAt(mField->screenToLocal(at));
        };
    };
    // Both holders are updated in separate statements every frame; joined by a short-circuiting
    // "or", a left release would keep the right button's holder from seeing the frame.
    const bool left = mLeftPress.update(landsFor(TK::MouseButton::Left), reachable) == TK::PressStep::Released;
    const bool right = mRightPress.update(landsFor(TK::MouseButton::Right), reachable) == TK::PressStep::Released;
    if (!left && !right)
        return;
    // The release is tested where it was made.
    const TK::Point at = (left ? mLeftPress : mRightPress).place();
    // Looser than the press test: a release over an undrawn cell inside the grid still reaches
    // clickAt. If both buttons are released in one frame, the left one counts and the right one is
    // dropped.
    if (boardTakesPoint(at)) {
        const TK::Point local = mField->screenToLocal(at);
        mField->clickAt(TK::Vector2<float>(static_cast<float>(local.x), static_cast<float>(local.y)), left);
    }
    mClickTaken = true;
}

void GameLevel::update(float dt) {
    if (!isInitialised())
        return;
    if (mLayoutPending) {
        onOrientationChanged(portraitNow(mPortrait));
        if (mMode)
            mMode->layoutInterface(mPortrait != 0);
        mLayoutPending = false;
    }
    // A hook that returns true ends the frame here, so nothing below is updated.
    if (testerHooks().levelKeys && testerHooks().levelKeys(*this))
        return;
    // Escape does what the menu button does, and only while the button takes clicks.
    if (!mFading && escapePressed() && (!mInterface || mInterface->isEnabled()))
        showIngameMenu();
    if (mFading) {
        // With a fade of 2 seconds, a dt of 0.5 adds 0.25, so four such frames complete it. Clicks
        // begin in the frame after the one that completes it, since takeClick is in the other
        // branch.
        mFade += dt / kFadeSeconds;
        if (!(mFade < 1.0f)) {
            mFade = 1.0f;
            mFading = false;
        }
    } else {
        takeClick();
    }
    if (mEffectScene)
        mEffectScene->update(dt);
    if (mMode)
        mMode->update(dt);
    // A helper's update may add or remove helpers, so a copy is walked. The search skips those
    // removed meanwhile without touching them, and those added wait for the next frame.
    const std::vector<GameHelper*> helpers = mHelpers;
    for (GameHelper* helper : helpers)
        if (std::find(mHelpers.begin(), mHelpers.end(), helper) != mHelpers.end())
            helper->update(dt);
    if (mBackground1)
        mBackground1->update(dt);
    if (mBackground2) {
        mBackground2->update(dt);
        // Read after the scene has moved, so the board is drawn where this frame's animation puts
        // it.
        if (mBackgroundMarker && mRenderer)
            mRenderer->setFieldOffset(toPoint(pivotOf(mFieldNode)));
    }
    // The end effect stands on the board as it is drawn this frame (it may shake).
    if (mEffectScene)
        mEffectScene->setWorldPosition(getBoardCentre());
    if (mField)
        mField->update(dt);
    if (mRenderer)
        mRenderer->updateDistortion(dt);
    if (mMoveWarning)
        mMoveWarning->update(dt);
    mClickTaken = false;
    // Comes last, so the board's state after this frame's update decides.
    dropClicksOfAHeldWhile();
}

void GameLevel::dropClicksOfAHeldWhile() {
    const bool takes =
        mField && mField->isLevelBegun() && mField->takesClicks() && !mFading && mInputLocks == 0 && !isDialogOpen();
    // Only the change from not taking to taking counts. After startLevel the board is awaited; the
    // first free frame reports the handover and ends the waiting. A later lock turns mBoardTook
    // false, and its release reports the board free again. If unlockInput already reported it, the
    // call at the end of the frame sees no change.
    if (takes && !mBoardTook)
        TK::inputTakerChanged(mBoardAwaited ? "the board of its level was handed over" : "the board was free again");
    mBoardAwaited = mBoardAwaited && !takes;
    mBoardTook = takes;
}

// Drawn back to front: the helpers get one pass under the board and one over it, the end effect
// covers the interface, and the UI manager's windows come on top.
void GameLevel::render() {
    if (!isInitialised())
        return;
    if (mBackground1)
        mBackground1->render();
    if (mBackground2)
        mBackground2->render();
    for (GameHelper* helper : mHelpers)
        helper->drawBelowField();
    if (mRenderer)
        mRenderer->render();
    for (GameHelper* helper : mHelpers)
        helper->drawAboveField();
    if (mInterface)
        mInterface->draw(false);
    if (mEffectScene)
        mEffectScene->render();
    if (mMoveWarning)
        mMoveWarning->draw();
    if (TK::UIManager* ui = TK::UIManager::instancePointer())
        ui->render();
}

void GameLevel::deleteEffectScenes() {
    // The marker belongs to one of the scenes deleted below, so it is released first.
    if (mEffectMarker)
        mEffectMarker->removeListener(this);
    mEffectMarker = nullptr;
    mEffectScene = nullptr;
    for (AE::ISceneNode*& scene : mEffectScenes) {
        delete scene;
        scene = nullptr;
    }
}

// Each step copes with having nothing to release, so a repeated call does no harm. The board holds
// a plain pointer to its renderer and therefore goes first. Clearing the initialised mark makes
// the next onActivate load everything again.
void GameLevel::unload() {
    releaseAmbient();
    mMoveWarning.reset();
    mField.reset();
    mRenderer.reset();
    setBackground1("");
    setBackground2("");
    deleteEffectScenes();
    if (mInterface) {
        // The window is only marked here and not deleted, so the pointer is dropped at once.
        mInterface->markForDeletion();
        mInterface = nullptr;
    }
    unregisterCommands();
    setInitialised(false);
}

void GameLevel::showIngameMenu() {
    // The menu stays shut during a lesson, whether asked for by Escape or by the bound command.
    if (LessonRouter* tutorial = LessonRouter::current())
        if (tutorial->isLessonActive())
            return;
    if (mMode)
        mMode->showIngameMenu();
}

void GameLevel::registerCommands() {
    if (mCommandsRegistered)
        return;
    if (TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer()) {
        commands->registerBinder(kIngameMenuCommand, new TK::LexBinder<GameLevel>(this, &GameLevel::showIngameMenu));
        // Set only once the binder is registered, so a call made without a manager can be repeated
        // later. The binder holds this level's address, so it must be unregistered before the
        // level goes.
        mCommandsRegistered = true;
    }
}

void GameLevel::unregisterCommands() {
    if (!mCommandsRegistered)
        return;
    if (TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer())
        commands->unregisterBinder(kIngameMenuCommand);
    mCommandsRegistered = false;
}
