/*
 * Runs the game's life from start to exit: the constructor prepares the window title, counters and
 * first singletons, create builds the content, states and windows, and destroy takes them down in
 * a chosen order. In between, onUpdate passes one limited time step to dialogs, states and
 * services, and onRender draws the current state with its overlays. While loading, onUpdateLoading
 * and renderOverlay animate and show the loading scene instead. Much of the shared state lives in
 * singletons, so the order of creation and deletion matters.
 */
#include "GameApplication.h"

#include <utf8.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Benchmarker.h"
#include "Behavior.h"
#include "ChipManager.h"
#include "ChipSelector.h"
#include "ConfigManager.h"
#include "Font.h"
#include "GameProperties.h"
#include "GameStateManager.h"
#include "GameStates.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "MarketingTools.h"
#include "MemoryManager.h"
#include "ParticleSystem.h"
#include "ProgressSaver.h"
#include "RemoteStorage.h"
#include "RenderSystem.h"
#include "SceneLayout.h"
#include "ScreenFit.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Termination.h"
#include "TesterHooks.h"
#include "TimerManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteXmlCache.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/OptionsWindow.h"
#include "dialogs/SaveFailedWindow.h"
#include "dialogs/VolumeBars.h"
#include "facebook/FFIcon.h"
#include "facebook/FacebookDataSaver.h"
#include "facebook/FacebookDataStreamer.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/UserDataSerializer.h"
#include "modes/Mode.h"
#include "modes/ModeFactory.h"
#include "sound_system/SoundManager.h"
#include "states/MainMenu.h"
#include "store/Store.h"
#include "tutorial/TutorialList.h"
#include "ui/TextManager.h"
#include "ui/UIFont.h"
#include "ui/UIFontManager.h"

namespace {

// The new object is not kept here, so T has to register itself as the instance when constructed.
// An instance made earlier by other code is left in place.
template <class T>
void createIfAbsent() {
    if (!T::instancePointer())
        new T();
}

// Deleting a null pointer does nothing, so a singleton that was not created needs no check.
template <class T>
void deleteSingleton() {
    delete T::instancePointer();
}

TK::Sprite* createSprite(const char* table, const char* name) {
    auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
    return sprites ? sprites->tryCreateSpriteFromScript(table, name, "default") : nullptr;
}

// Takes the pointer by reference and clears it even when the manager is already gone, so a second
// call is harmless.
void destroySprite(TK::Sprite*& sprite) {
    if (sprite) {
        if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer())
            sprites->destroySprite(sprite);
    }
    sprite = nullptr;
}

void loadTutorials() {
    // Creates the list before the script is read, so it exists, empty, even when the script or its
    // table is missing.
    TutorialList::getInstance();
    TK::LuaScript2 script;
    if (!script.load("tutorial_lua", "default"))
        return;
    TK::LuaStackGuard guard(script);
    if (!script.openTable("load"))
        return;
    for (auto it = script.begin(); it != script.end(); ++it) {
        std::string key;
        // Entries that do not read as strings are skipped.
        if (script.getTopString(&key))
            TutorialList::getInstance()->add(new TutorialSequence(key));
    }
    script.closeTable();
}

}  // namespace

// After a long stall the game goes on by at most kMaxTimeStep instead of jumping over the whole
// gap.
float GameApplication::limitTimeStep(float dt) { return std::min(dt, kMaxTimeStep); }

GameApplication::GameApplication() {
    // Set before anything else, so that code called from the rest of the constructor can already
    // find the application.
    gApplication = this;
    TK::logLine("Application started");

    const std::u16string title = TK::TextManager::getInstance()->translate("APP_WINDOW_TITLE");
    std::string narrow;
    // The translated title is UTF-16, while setTitle takes a narrow string, so it is converted to
    // UTF-8.
    utf8::utf16to8(title.begin(), title.end(), std::back_inserter(narrow));
    setTitle(narrow);
    TK::ConfigManager::getInstance()->setVertexFormat(TK::ConfigManager::kDefaultVertexFormat);

    mShowDebugInfo = 0;
    mSlowMode = 0;
    TK::Benchmarker::getInstance()->registerCounter("total update", &mUpdateCounterId);
    TK::Benchmarker::getInstance()->registerCounter("total render", &mRenderCounterId);
    // The period counts the summed samples, not clock time. Updates of 5 ms refresh the average
    // after about 67 samples; at 1 ms the averager's limit of 200 samples is passed first.
    mFrameAverager.setPeriod(0.33f);
    mUpdateAverager.setPeriod(0.33f);
    mRenderAverager.setPeriod(0.33f);
    getRenderSystem()->setOverdrawCounting(true);
    mPortrait = TK::isPortraitScreen() ? 1 : 0;

    createIfAbsent<Store>();
    createIfAbsent<DialogWindowManager>();
    createIfAbsent<UserDataSerializer>();
    createIfAbsent<MarketingTools>();
    MarketingTools::getInstance()->sendEvent(0, MarketingTools::Parameters());
}

GameApplication::~GameApplication() = default;

void GameApplication::create() {
    createIfAbsent<FacebookIntegration>();
    // The tutorials must be loaded before GameProperties is built, since it receives the list.
    loadTutorials();
    new GameProperties(TutorialList::getInstance(), ModeFactory::createConfiguredModes());
    TK::logLine("void GameApplication::create()");

    mOverlayFont = new Font("font2_fnt");
    // Effects are advanced by their owners' update calls, which lets a hidden drawable or a paused
    // hint hold its effect still.
    TK::ParticleSystem::getInstance()->setAutoUpdate(false);

    mLoadingScene = AE::loadScene("loading_scene_xml");
    // The scene may fail to load; the loading methods check for null and then do nothing.
    if (mLoadingScene)
        mLoadingScene->playForward(true);

    mLeftBorderSprite = createSprite("screen_borders_sprites", "screen_leftborder");
    mTopBorderSprite = createSprite("screen_borders_sprites", "screen_topborder");
    mCursorSprite = createSprite("other_sprites", "s_cursor");

    mStateManager = new GameStateManager();
    // The observer is attached before the states are added.
    mStateManager->setObserver(&gameStateLinks());
    addGameStates(*mStateManager);

    mDebugFont = TK::UIFontManager::getInstance()->acquireFont("font2_fnt");
    mSmallFont = TK::UIFontManager::getInstance()->acquireFont("small_font_fnt");
    layoutScene(mLoadingScene);

    createIfAbsent<ChipManager>();
    createIfAbsent<FacebookDataSaver>();
    // Read before anything writes it: a damaged file is refused and kept aside, not saved over.
    FacebookDataSaver::getInstance()->load();
    createIfAbsent<ProgressSaver>();
    createIfAbsent<RemoteStorage>();
    // The saver is registered with the storage as soon as both exist, before the rest of the
    // start-up.
    if (ProgressSaver* saver = ProgressSaver::instancePointer())
        RemoteStorage::getInstance()->addListener(saver);
    // The cast gives null when there is no such component or when it does not listen to messages;
    // nothing is registered then.
    if (auto* listener = dynamic_cast<FacebookMessageListener*>(GameProperties::getInstance()->getComponent("MainMode")))
        FacebookMessageDispatcher::getInstance()->addListener(listener);

    mSocialIcon = new FFIcon();
    createIfAbsent<OptionsWindow>();
    createIfAbsent<BuyValutaWindowSingleton>();
    mSaveFailed = new SaveFailedWindow();

    // Relies on the GameProperties made above; the start is counted before the start event is
    // sent.
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->setStartCount(profile->getStartCount() + 1);
    addModeStates(*GameProperties::getInstance());
    MarketingTools::getInstance()->sendNamedEvent("OnStartApp");
    // The hook is optional and runs last, when the states, windows and singletons are in place.
    if (testerHooks().start)
        testerHooks().start();
}

// Runs at the start of each update, so a changed cursor or volume setting takes effect by the next
// frame without any notification. Without a profile the current settings stay.
void GameApplication::applyProfileSettings() {
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return;
    getWindowInfo()->gameCursor = profile->isGameCursor() != 0 ? 1 : 0;
    if (auto* sound = TK::SoundManager::instancePointer()) {
        sound->setMusicVolume(profile->getMusicVolume());
        sound->setEffectsVolume(profile->getEffectsVolume());
    }
}

void GameApplication::onUpdate() {
    mUpdateAverager.begin();
    TK::Benchmarker::getInstance()->beginCounter(mUpdateCounterId);

    applyProfileSettings();
    // Limited once here, so dialogs, states and services share the same step.
    const float dt = limitTimeStep(TK::TimerManager::getInstance()->getDeltaTime());
    if (DialogWindowManager* dialogs = DialogWindowManager::instancePointer())
        dialogs->updateDialogs(dt);
    if (mStateManager)
        mStateManager->update(dt);
    if (mSaveFailed) {
        // With no state manager, no current state or another kind of state, the cast gives null
        // and the window is told that the menu is not shown.
        const auto* menu = dynamic_cast<const MainMenu*>(mStateManager ? mStateManager->getCurrentState() : nullptr);
        mSaveFailed->check(menu && menu->isShown());
    }
    if (testerHooks().applicationKeys)
        testerHooks().applicationKeys(*this);
    checkOrientation();
    if (mSocialIcon)
        mSocialIcon->update(dt);

    // The measurement stops here, so the marketing and storage updates below are left out of the
    // displayed update time.
    mUpdateAverager.end();
    if (MarketingTools* marketing = MarketingTools::instancePointer())
        marketing->update(dt);
    if (RemoteStorage* storage = RemoteStorage::instancePointer())
        storage->update(dt);
}

void GameApplication::checkOrientation() {
    const int portrait = TK::isPortraitScreen() ? 1 : 0;
    // Compares with the state manager's value, not mPortrait: onUpdateLoading may have changed
    // mPortrait during loading, and a test against that would miss the turn for the states.
    if (!mStateManager || portrait == mStateManager->getPortrait())
        return;
    // The states learn of the turn first, then dialogs, the active mode and the tutorials, so a
    // tutorial reacting to the event finds the interface already laid out.
    mStateManager->onOrientationChanged(portrait);
    if (DialogWindowManager* dialogs = DialogWindowManager::instancePointer())
        dialogs->refreshAll();
    if (Mode* mode = activeMode())
        mode->layoutInterface(portrait != 0);
    if (TutorialList* tutorials = TutorialList::instancePointer())
        tutorials->postEvent(new GameEvent(GameEvent::kOrientationChanged));
    mPortrait = portrait;
    layoutScene(mLoadingScene);
}

void GameApplication::onRender() {
    mRenderAverager.begin();
    TK::RenderSystem* render = getRenderSystem();
    render->beginFrame();
    if (mStateManager)
        mStateManager->render();
    // The debug text comes after the state, so it lies on top; the social icon is drawn over both.
    if (mShowDebugInfo) {
        drawDebugInfo();
        drawBenchmarkLines();
    }
    if (mSocialIcon)
        mSocialIcon->render();
    render->endFrame();
    render->present();
    mRenderAverager.end();
}

void GameApplication::drawDebugInfo() {
    // The frame sample ends before the text is drawn and a new one begins after it, so the
    // reported frame time leaves out the cost of this display. It is measured only while the debug
    // display is on.
    mFrameAverager.end();
    if (mOverlayFont) {
        TK::RenderSystem* render = getRenderSystem();
        TK::MemoryManager* memory = TK::MemoryManager::instancePointer();
        TK::Vector2<float> fitted;
        TK::Vector2<float> offset;
        float scale = 1.0f;
        TK::computeScreenFit(fitted, offset, scale);
        // Finds the left screen edge in fitted coordinates, so the text starts at the edge and not
        // at the fitted area. An offset of 100 pixels with scale 2 gives x = -50. The test keeps a
        // zero scale from dividing.
        const float x = scale > 0.0f ? -offset.x / scale : 0.0f;
        const TK::Point mouse = TK::InputManager::getInstance()->getMouseDevice()->getClientPosition();
        const uint64_t ram = memory ? memory->getAllocatedRAM() : 0;
        // Text longer than 95 characters is cut by snprintf. The number of rows must match the
        // drawing loop below.
        char lines[14][96];
        std::snprintf(lines[0], sizeof lines[0], "Cursor pos = [%i, %i]", mouse.x, mouse.y);
        // Averages are in seconds: 0.0167 is shown as 16.70 msec.
        std::snprintf(lines[1], sizeof lines[1], "Frame time: %.2f msec", mFrameAverager.getAverage() * 1000.0f);
        std::snprintf(lines[2], sizeof lines[2], "Update time: %.2f msec", mUpdateAverager.getAverage() * 1000.0f);
        std::snprintf(lines[3], sizeof lines[3], "Render time: %.2f msec", mRenderAverager.getAverage() * 1000.0f);
        std::snprintf(lines[4], sizeof lines[4], "Rasterized pixels num: %.2fM", render->getOverdrawArea() / 1000000.0f);
        std::snprintf(lines[5], sizeof lines[5], "Rasterized screens num: %.2f", render->getOverdrawRatio());
        std::snprintf(lines[6], sizeof lines[6], "Tries Count: %i", int(render->getTriangleCount()));
        std::snprintf(lines[7], sizeof lines[7], "Dip Count: %i", int(render->getDrawCallCount()));
        std::snprintf(lines[8], sizeof lines[8], "Screen MIP-level: %.2f", render->getScreenScale());
        std::snprintf(lines[9], sizeof lines[9], "RAM Used: %i KB", int(ram / 1024));
        std::snprintf(lines[10], sizeof lines[10], "RAM Used: %i B", int(ram));
        std::snprintf(lines[11], sizeof lines[11], "VRAM Used: %i KB", int((memory ? memory->getAllocatedVRAM() : 0) / 1024));
        std::snprintf(lines[12], sizeof lines[12], "Total Memory Used: %i KB",
                      int((memory ? memory->getTotalAllocated() : 0) / 1024));
        std::snprintf(lines[13], sizeof lines[13], "Alloc Count: %i", int(memory ? memory->getAllocationCount() : 0));
        const TK::Color white(1.0f, 1.0f, 1.0f, 1.0f);
        // Rows are 20 units apart, from y = 20 to y = 280.
        for (int i = 0; i < 14; ++i)
            mOverlayFont->drawText(TK::Vector2<float>(x, 20.0f * float(i + 1)), lines[i], 1.0f, white);
    }
    mFrameAverager.begin();
}

void GameApplication::drawBenchmarkLines() {
    // The engine's benchmarker lists its counters only while it counts; it never does here.
    (void)mSmallFont;
}

// Handles a turn of the screen by itself, as checkOrientation does nothing until there is a state
// manager. Laying out again only on a change avoids repeating the work each frame.
void GameApplication::onUpdateLoading() {
    if (!mLoadingScene)
        return;
    const int portrait = TK::isPortraitScreen() ? 1 : 0;
    if (portrait != mPortrait) {
        mPortrait = portrait;
        layoutScene(mLoadingScene);
    }
    mLoadingScene->update(limitTimeStep(TK::TimerManager::getInstance()->getDeltaTime()));
}

// Begins, ends and presents a whole frame of its own, so it takes the place of onRender for that
// frame and must not be called inside it.
void GameApplication::renderOverlay() {
    if (!mLoadingScene)
        return;
    TK::RenderSystem* render = getRenderSystem();
    render->beginFrame();
    mLoadingScene->render();
    render->endFrame();
    render->present();
}

// The profile is asked at each call, so switching the game cursor off hides it at once. The scale
// applies to the sprite's size, not to the mouse position.
void GameApplication::drawCursor(float scale) {
    PlayerProfile* profile = currentProfile();
    if (!mCursorSprite || !profile || profile->isGameCursor() == 0)
        return;
    const TK::Point mouse = TK::InputManager::getInstance()->getMouseDevice()->getClientPosition();
    mCursorSprite->setScale(scale, scale);
    mCursorSprite->setPosition(float(mouse.x), float(mouse.y));
    mCursorSprite->render();
}

void GameApplication::destroy() {
    TK::logLine("void GameApplication::destroy()");
    // The stop hook runs first, while the objects it may look at still exist.
    if (testerHooks().stop)
        testerHooks().stop();
    // The game ends with the accepted settings: a menu left open drops its volume changes, as its
    // close does, before anything below saves the profile.
    VolumeBars::restoreUnaccepted();
    destroySprite(mLeftBorderSprite);
    destroySprite(mTopBorderSprite);
    destroySprite(mCursorSprite);

    delete mLoadingScene;
    mLoadingScene = nullptr;
    // The states go while the mode, profile and managers are still alive, and before the save, so
    // anything a state changes as it closes can still be saved.
    delete mStateManager;
    mStateManager = nullptr;
    delete mSocialIcon;
    mSocialIcon = nullptr;
    // This font was created with new and is deleted here; the other two were acquired from the
    // font manager and must be released to it.
    delete mOverlayFont;
    mOverlayFont = nullptr;
    if (auto* fonts = TK::UIFontManager::instancePointer()) {
        fonts->releaseFont(mDebugFont);
        fonts->releaseFont(mSmallFont);
    }
    mDebugFont = nullptr;
    mSmallFont = nullptr;

    // Must come before GameProperties is deleted below, because that object gives access to the
    // profile.
    if (ProgressSaver* saver = ProgressSaver::instancePointer())
        saver->saveProgress();
    // The exit save is whole: a termination signal that came during the close ends the program now.
    TK::shell::exitSaveEnded();
    // The active mode is released after the save, so the save sees it intact, and before
    // GameProperties goes.
    if (Mode* mode = activeMode())
        mode->release();

    deleteSingleton<GameProperties>();
    deleteSingleton<ProgressSaver>();
    deleteSingleton<RemoteStorage>();
    deleteSingleton<ChipManager>();
    deleteSingleton<FacebookIntegration>();
    // The selector cache and the behavior registry are not singletons, so they need their own
    // calls.
    clearChipSelectorCache();
    clearBehaviorRegistry();
    deleteSingleton<Store>();
    deleteSingleton<FacebookDataSaver>();
    if (mSaveFailed) {
        // The window is marked and not deleted directly, and this has to happen while the dialog
        // manager still exists. Clearing the pointer makes onUpdate skip its check.
        mSaveFailed->markForDeletion();
        mSaveFailed = nullptr;
    }
    deleteSingleton<OptionsWindow>();
    deleteSingleton<BuyValutaWindowSingleton>();
    deleteSingleton<DialogWindowManager>();
    deleteSingleton<UserDataSerializer>();
    deleteSingleton<FacebookDataStreamer>();
    deleteSingleton<FacebookMessageDispatcher>();
    // The list outlives GameProperties, which was given a pointer to it in create.
    deleteSingleton<TutorialList>();
    AE::clearSpriteXmlCache();
    deleteSingleton<MarketingTools>();
}
