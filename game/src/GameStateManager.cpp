/*
 * Keeps a set of named screens and passes each frame's update and render to the current one. Every
 * switch goes through switchTo, which runs performSwitch at once, or parks the state in mPending
 * during an update and in mQueued during another switch; update takes up the first, switchTo's own
 * loop the second. A state's destructor calls forgetState, which clears whichever of these
 * pointers still names it.
 */
#include "GameStateManager.h"

#include <cstdio>

#include "ConfigManager.h"
#include "GameState.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "ScreenFit.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"

namespace {

using SetStateBinder = TK::LexBinder1<std::string, GameStateManager>;

constexpr const char* kSetStateCommand = "setState";
constexpr const char* kMainMenu = "MainMenu";

// Not a warning: a screen may be left out of a build on purpose.
void logMissingState(const std::string& name) {
    // The name is cut at 200 characters: with 54 characters of fixed text and the closing zero the
    // line needs at most 255 of the 256 bytes.
    char line[256];
    std::snprintf(line, sizeof line, "GameStateManager: no state \"%.200s\"; the current state stays", name.c_str());
    TK::logLine(line);
}

}  // namespace

IGameState::~IGameState() {
    if (GameStateManager* manager = GameStateManager::instancePointer())
        manager->forgetState(this);
}

GameStateManager::GameStateManager() {
    registerCommand();
    mPortrait = TK::isPortraitScreen() ? 1 : 0;
}

void GameStateManager::registerCommand() {
    if (auto* registry = TK::LexBindedFunctionManager::instancePointer())
        registry->registerBinder(kSetStateCommand, new SetStateBinder(this, &GameStateManager::setState));
}

GameStateManager::~GameStateManager() {
    TK::logLine("GameStateManager::~GameStateManager()");
    mCurrent = nullptr;
    mPending = nullptr;
    mQueued = nullptr;
    while (!mStates.empty()) {
        IGameState* state = mStates.begin()->second;
        delete state;  // its destructor erases the entry
        // Erases the entry when the destructor did not, so that the loop cannot meet the same
        // state again.
        if (!mStates.empty() && mStates.begin()->second == state)
            mStates.erase(mStates.begin());
    }
    // The registry outlives the manager: a "setState" left behind would call a deleted manager.
    if (auto* registry = TK::LexBindedFunctionManager::instancePointer())
        registry->unregisterBinderOf(kSetStateCommand, this);
}

void GameStateManager::addState(IGameState* state) {
    if (!state)
        return;
    const auto inserted = mStates.emplace(state->getName(), state);
    if (inserted.second && !mCurrent)
        mCurrent = state;
}

IGameState* GameStateManager::findState(const std::string& name) const {
    const auto found = mStates.find(name);
    return found == mStates.end() ? nullptr : found->second;
}

void GameStateManager::forgetState(IGameState* state) {
    for (auto it = mStates.begin(); it != mStates.end(); ++it) {
        if (it->second == state) {
            mStates.erase(it);
            break;
        }
    }
    if (mCurrent == state)
        mCurrent = nullptr;
    if (mPending == state)
        mPending = nullptr;
    if (mQueued == state)
        mQueued = nullptr;
}

void GameStateManager::setState(std::string name) {
    if (IGameState* state = findState(name))
        switchTo(state);
    else
        logMissingState(name);
    if (mObserver)
        mObserver->onStateAsked(name);
}

void GameStateManager::switchTo(IGameState* state) {
    if (!state)
        return;
    if (mInUpdate) {
        // One slot: of several requests made in one update the last one wins.
        mPending = state;
        return;
    }
    if (mSwitching) {
        mQueued = state;
        return;
    }
    mSwitching = true;
    performSwitch(state);
    // Each switch may queue another; running them in a loop keeps one switch from nesting inside
    // another.
    while (mQueued) {
        IGameState* next = mQueued;
        mQueued = nullptr;
        performSwitch(next);
    }
    mSwitching = false;
}

void GameStateManager::performSwitch(IGameState* state) {
    // The clicks still waiting were made on the screen before (a mode's change comes with one of
    // its states, a replay enters the level's state again).
    TK::inputTakerChanged("the screen changed to " + state->getName());
    // A state selected again gets no onDeactivate, though the observer still hears onStateLeft.
    // mCurrent is tested anew below because forgetState may clear it during onDeactivate.
    if (mCurrent && mCurrent != state)
        mCurrent->onDeactivate();
    if (mCurrent && mObserver)
        mObserver->onStateLeft(mCurrent->getName());
    mCurrent = state;
    if (state->isInitialised())
        state->onActivate();
    else
        state->load();
    // A switch made directly between two updates also drops the older request that was waiting.
    mPending = nullptr;
}

void GameStateManager::update(float dt) {
    if (mPending) {
        switchTo(mPending);
        return;
    }
    // The flag covers the observer's call too, so a switch asked for there also waits for the next
    // frame. A state that is still loading is neither updated nor rendered.
    mInUpdate = true;
    if (mCurrent && mCurrent->isInitialised()) {
        mCurrent->update(dt);
        if (mObserver)
            mObserver->afterStateUpdate(dt);
    }
    mInUpdate = false;
}

void GameStateManager::render() {
    if (mCurrent && mCurrent->isInitialised())
        mCurrent->render();
}

void GameStateManager::onOrientationChanged(int portrait) {
    mPortrait = portrait;
    if (mCurrent && mCurrent->isInitialised())
        mCurrent->onOrientationChanged(portrait);
}

TK::Vector2<float> GameStateManager::getDesignSize() const {
    const TK::Point resolution = TK::ConfigManager::getInstance()->getCurrentPlatform().resolution;
    const float w = float(resolution.x);
    const float h = float(resolution.y);
    if (w != h)
        return TK::Vector2<float>(w, h);
    return mPortrait ? TK::Vector2<float>(970.0f, 1726.0f) : TK::Vector2<float>(1726.0f, 970.0f);
}

TK::Vector2<float> GameStateManager::visibleOriginFor(const TK::Vector2<float>& offset, float scale) {
    // Written as a negation so that a NaN scale ends here too, as does zero before the divisions.
    if (!(scale > 0.0f))
        return TK::Vector2<float>(0.0f, 0.0f);
    const float x = offset.x > 0.0f ? 0.0f : offset.x;
    const float y = offset.y > 0.0f ? 0.0f : offset.y;
    // An offset of (-50, 30) at scale 0.5 gives (100, 0): y is cut to 0 first. Adding 0.0f turns a
    // negative zero into plain zero.
    return TK::Vector2<float>(-x / scale + 0.0f, -y / scale + 0.0f);
}

TK::Vector2<float> GameStateManager::getVisibleOrigin() const {
    TK::Vector2<float> fitted;
    TK::Vector2<float> offset;
    float scale = 0.0f;
    TK::computeScreenFit(fitted, offset, scale);
    return visibleOriginFor(offset, scale);
}

// Without a main menu findState gives null, which switchTo ignores. This route does not pass
// through setState, so onStateAsked is not called.
void GameStateManager::onMovieFinished() { switchTo(findState(kMainMenu)); }
