/*
 * Creates the engine's managers, runs them once per frame and takes them down again. The
 * constructor builds everything through initializeManagers(), which ends by marking the
 * application running and active. After that update() and paint() each ask the job manager whether
 * loading is going on and pick the loading hooks, a playing movie or the game's own hooks.
 * release() deletes the managers in its own order, and shutdown() follows it with the leak report
 * and the end of the process.
 */
#include "Application.h"

#include <cstdio>
#include <cstdlib>

#include "AllocOperators.h"
#include "Benchmarker.h"
#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "Font.h"
#include "InputManager.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "MemoryManager.h"
#include "NotificationDispatcher.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "RenderSystem.h"
#include "ResourceGroupManager.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Termination.h"
#include "TextureManager.h"
#include "TimerManager.h"
#include "XmlCachedFilesManager.h"
#include "sound_system/SoundManager.h"
#include "sound_system/VideoPlayer.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/TextManager.h"
#include "ui/UIFontManager.h"
#include "ui/UIManager.h"
#include "platform/CrashHandler.h"

// The constructors here do not set this, so runningApplication() yields null until it is assigned,
// even though the lookup is already installed.
Application* gApplication = nullptr;

namespace {

// The managers find the running application as the engine's application host.
TK::ApplicationHost* lookUpRunningApplication() { return gApplication; }

// Engine notification codes.
constexpr int kNotificationActivated = 2;
constexpr int kNotificationDeactivated = 3;

}  // namespace

// Does nothing until setLifecycleRecord() has been given a list; the list is not owned and must
// outlive its use here.
void Application::record(const char* sign, const char* name) {
    if (sLifecycleRecord)
        sLifecycleRecord->push_back(std::string(sign) + name);
}

// The pointer is taken by reference and cleared after the delete, so a repeated release skips it.
// While the destructor runs, the member still points to the dying object.
template <class T>
void Application::releaseManager(T*& pointer, const char* name) {
    if (!pointer)
        return;
    delete pointer;
    pointer = nullptr;
    record("-", name);
}

void Application::log(const char* text) {
    if (mLogSystem)
        mLogSystem->log(text, 0);
}

Application::Application() {
    TK::setRunningApplicationLookup(lookUpRunningApplication);
    mTitle.clear();
    // Must be zero when initializeManagers() reaches activate(), or the activation notification
    // would not be posted.
    mActive = 0;
    mRunning = 0;
    // Faults nobody handles end in the crash report.
    TK::CrashHandler::install();
    mWindowInfo = new TK_NEW WindowInfo();
    mWindowInfo->gameCursor = 0;

    initializeManagers();

    TK::TextManager::getInstance()->load();
    mConfigManager->setVertexFormat(TK::ConfigManager::kDefaultVertexFormat);
    mSystemFont = new TK_NEW Font("system_font_fnt");
    record("+", "Font");
}

// With mRunning and mActive left at zero, update(), render() and paint() return at once and never
// touch the null managers. initDevices() has no such check and must not be called on this form.
Application::Application(WithoutManagers) {
    TK::setRunningApplicationLookup(lookUpRunningApplication);
    mWindowInfo = new WindowInfo();
    mWindowInfo->gameCursor = 0;
}

// Frees the window record only; the managers have to be gone through release() before. A call to
// release() from here would no longer reach a derived class's destroy().
Application::~Application() {
    // Managers made later (a sound device reads the application's activity) must not reach a
    // program application that has gone.
    if (gApplication == this)
        gApplication = nullptr;
    delete mWindowInfo;
    mWindowInfo = nullptr;
}

// The order is part of the contract: log() stays silent until the log system exists, and the
// closing steps use the file system, the benchmarker and the dispatcher.
void Application::initializeManagers() {
    using namespace TK;
    EngineNotificationDispatcher::create();
    record("+", "TK::EngineNotificationDispatcher");
    mBenchmarker = new TK_NEW Benchmarker();
    record("+", "TK::Benchmarker");
    mObjectFactory = new TK_NEW ObjectFactory();
    record("+", "TK::ObjectFactory");
    mLogSystem = new TK_NEW LogSystem();
    record("+", "TK::LogSystem");

    log("Init EngineAllocators ...");
    mEngineAllocators = new TK_NEW EngineAllocators();
    mEngineAllocators->init();
    record("+", "TK::EngineAllocators");

    log("Init LexBindedFunctionManager...");
    mLexBindedFunctionManager = new TK_NEW LexBindedFunctionManager();
    record("+", "TK::LexBindedFunctionManager");

    log("Init JobManager...");
    mJobManager = new TK_NEW JobManager();
    record("+", "TK::JobManager");

    log("Init TimerManager...");
    mTimerManager = new TK_NEW TimerManager();
    record("+", "TK::TimerManager");

    log("Init FileSystem...");
    mFileSystem = new TK_NEW FileSystem();
    record("+", "TK::FileSystem");

    log("Init TextManager...");
    // The result is not kept in a member: the constructor and release() reach this object through
    // the class's own instance access. The same goes for UIFontManager below.
    new TK_NEW TextManager();
    record("+", "TK::TextManager");

    log("Init ConfigManager...");
    mConfigManager = new TK_NEW ConfigManager();
    record("+", "TK::ConfigManager");

    log("Init RenderSystem...");
    // When this runs from the constructor, the derived game object does not exist yet, so virtual
    // calls on the passed pointer reach the base versions of the hooks.
    mRenderSystem = new TK_NEW RenderSystem(this);
    record("+", "TK::RenderSystem");

    log("Init SoundManager...");
    mSoundManager = new TK_NEW SoundManager();
    record("+", "TK::SoundManager");

    mResourceGroupManager = new TK_NEW ResourceGroupManager();
    record("+", "TK::ResourceGroupManager");

    log("Init ParticleSystem...");
    mParticleSystem = new TK_NEW ParticleSystem();
    record("+", "TK::ParticleSystem");

    log("Init InputManager...");
    mInputManager = new TK_NEW InputManager();
    record("+", "TK::InputManager");

    log("Init SpriteManager...");
    mSpriteManager = new TK_NEW SpriteManager<Sprite>();
    record("+", "TK::SpriteManager<TK::Sprite>");
    mFastSpriteManager = new TK_NEW SpriteManager<FastSprite>();
    record("+", "TK::SpriteManager<TK::FastSprite>");

    log("Init TextureManager...");
    mTextureManager = new TK_NEW TextureManager();
    record("+", "TK::TextureManager");

    log("Init UIManager...");
    mUIManager = new TK_NEW UIManager();
    record("+", "TK::UIManager");

    log("Init UIFontManager...");
    new TK_NEW UIFontManager();
    record("+", "TK::UIFontManager");

    log("Init VideoSurfaceStreame...");
    mVideoSurfaceStreamer = new TK_NEW VideoSurfaceStreamer();
    record("+", "TK::VideoSurfaceStreamer");

    log("Init VideoPlayer...");
    mVideoPlayer = new TK_NEW VideoPlayer();
    record("+", "TK::VideoPlayer");

    mXmlCachedFilesManager = new TK_NEW XmlCachedFilesManager();
    record("+", "TK::XmlCachedFilesManager");

    mFileSystem->loadFilesLocation();
    // Addresses of members are handed over, so this object has to stay in place while the
    // benchmarker uses them.
    mBenchmarker->registerCounter("Application::update", &mUpdateCounter);
    mBenchmarker->registerCounter("Application::render", &mRenderCounter);
    mRunning = 1;
    // activate() silently skips a missing dispatcher or sound manager, so both have to be created
    // before this call.
    activate();
}

void Application::initDevices() {
    mRenderSystem->init();
    mInputManager->init();
}

void Application::update() {
    if (!mRunning || !mActive)
        return;
    if (mVideoPlayer)
        mVideoPlayer->update();
    mTimerManager->update();
    mInputManager->update();
    mParticleSystem->update();
    mSoundManager->update();
    if (mJobManager->update() == 0) {
        // Runs once per loading stretch: with job results 1, 1, 0 the flag is set twice and the
        // third update makes the call. It comes before the UI update, so the interface does not
        // see the old clicks first.
        if (mLoading)
            mInputManager->inputTakerChanged("the loading screen went");
        mLoading = false;
        if (!(mVideoPlayer && mVideoPlayer->isPlaying()))
            mUIManager->update();
        // Asked again, so that a movie started during the UI update holds back onUpdate() in the
        // same frame.
        if (!(mVideoPlayer && mVideoPlayer->isPlaying()))
            onUpdate();
    } else {
        mLoading = true;
        onUpdateLoading();
    }
}

void Application::render() {
    if (mActive)
        paint();
}

void Application::paint() {
    if (!mRunning)
        return;
    // A frame that runs both update() and paint() calls the job manager twice. The result of this
    // call alone picks the screen; mLoading is neither read nor changed.
    if (mJobManager->update() == 0) {
        if (mVideoPlayer && mVideoPlayer->isPlaying())
            mVideoPlayer->render();
        else
            onRender();
    } else {
        renderOverlay();
    }
}

// Draws and presents a complete frame by itself, so an override has to do the same. Without a
// system font the frame is still presented, just without text.
void Application::renderOverlay() {
    mRenderSystem->beginFrame();
    if (mSystemFont) {
        char text[64];
        // A delta of 0.03125 s prints "FPS 32.000000". Even the largest float has 39 digits before
        // the point, so the text fits the buffer.
        std::snprintf(text, sizeof text, "FPS %f", 1.0f / mTimerManager->getDeltaTime());
        const TK::Color white(1.0f, 1.0f, 1.0f, 1.0f);
        mSystemFont->drawText(TK::Vector2<float>(0, 0), text, 1.0f, white);
        mSystemFont->drawText(TK::Vector2<float>(0, 20), "Loading...", 1.0f, white);
    }
    mRenderSystem->endFrame();
    mRenderSystem->present();
}

void Application::activate() {
    // The notification goes out only on a real change and before mActive is updated, while the
    // sound manager is told on every call and after it, so that it sees the new state.
    // deactivate() mirrors this.
    if (!mActive) {
        if (auto* dispatcher = TK::EngineNotificationDispatcher::instancePointer())
            dispatcher->post(TK::EngineNotification{kNotificationActivated});
    }
    mActive = 1;
    if (mSoundManager)
        mSoundManager->onActivationChanged();
}

void Application::deactivate() {
    if (mActive) {
        if (auto* dispatcher = TK::EngineNotificationDispatcher::instancePointer())
            dispatcher->post(TK::EngineNotification{kNotificationDeactivated});
    }
    mActive = 0;
    if (mSoundManager)
        mSoundManager->onActivationChanged();
}

void Application::release() {
    using namespace TK;
    if (mJobManager)
        mJobManager->clear();
    // The game cleans up while all managers still exist. This hook has no guard, so it runs again
    // on a repeated release().
    destroy();
    // Stops update() and paint() from here on; they use several managers without a null check.
    mRunning = 0;

    if (mSystemFont) {
        delete mSystemFont;
        mSystemFont = nullptr;
        record("-", "Font");
    }
    // Batch data goes before the sprites and textures, but the render system itself is deleted
    // only after them.
    if (mRenderSystem)
        mRenderSystem->releaseBatchData();

    releaseManager(mVideoPlayer, "TK::VideoPlayer");
    releaseManager(mVideoSurfaceStreamer, "TK::VideoSurfaceStreamer");
    releaseManager(mUIManager, "TK::UIManager");
    UIFontManager* fontManager = UIFontManager::instancePointer();
    releaseManager(fontManager, "TK::UIFontManager");
    releaseManager(mParticleSystem, "TK::ParticleSystem");
    releaseManager(mSpriteManager, "TK::SpriteManager<TK::Sprite>");
    releaseManager(mFastSpriteManager, "TK::SpriteManager<TK::FastSprite>");
    releaseManager(mTextureManager, "TK::TextureManager");
    releaseManager(mSoundManager, "TK::SoundManager");
    releaseManager(mRenderSystem, "TK::RenderSystem");
    releaseManager(mResourceGroupManager, "TK::ResourceGroupManager");
    releaseManager(mInputManager, "TK::InputManager");
    releaseManager(mConfigManager, "TK::ConfigManager");
    releaseManager(mFileSystem, "TK::FileSystem");
    TextManager* textManager = TextManager::instancePointer();
    releaseManager(textManager, "TK::TextManager");
    releaseManager(mTimerManager, "TK::TimerManager");
    releaseManager(mJobManager, "TK::JobManager");
    releaseManager(mObjectFactory, "TK::ObjectFactory");
    releaseManager(mLogSystem, "TK::LogSystem");
    releaseManager(mLexBindedFunctionManager, "TK::LexBindedFunctionManager");
    releaseManager(mXmlCachedFilesManager, "TK::XmlCachedFilesManager");
    releaseManager(mEngineAllocators, "TK::EngineAllocators");
    releaseManager(mBenchmarker, "TK::Benchmarker");

    // Goes last, as it was created first, so a notification posted while a manager is being
    // deleted still finds the dispatcher.
    if (EngineNotificationDispatcher::instancePointer()) {
        EngineNotificationDispatcher::destroy();
        record("-", "TK::EngineNotificationDispatcher");
    }
}

void Application::shutdown() {
    // Has to precede the leak report, or the live managers would still be allocated when it is
    // made. The window record remains, since only the destructor deletes it.
    release();
    if (TK::MemoryManager* memory = TK::MemoryManager::instancePointer())
        memory->dumpLeaks();
    // A signal that waited for the exit save ends the program by itself, rather than as a clean end.
    TK::shell::exitSaveEnded();
    // Runs exit handlers and static destructors but does not unwind the stack, so an application
    // object held in a local variable is not destroyed.
    std::exit(0);
}
