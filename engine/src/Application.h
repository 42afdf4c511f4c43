#pragma once
#include <string>
#include <vector>

#include "ApplicationHost.h"
#include "Vector2.h"
#include "WindowInfo.h"

class Font;

namespace TK {
class ConfigManager;
class RenderSystem;
template <class T>
class SpriteManager;
class Sprite;
class FastSprite;
class FileSystem;
class TextureManager;
class LogSystem;
class TimerManager;
class InputManager;
class ParticleSystem;
class ObjectFactory;
class JobManager;
class ResourceGroupManager;
class UIManager;
class LexBindedFunctionManager;
class SoundManager;
class XmlCachedFilesManager;
class VideoSurfaceStreamer;
class VideoPlayer;
class EngineAllocators;
class Benchmarker;
}  // namespace TK

// Base of the game's application object. Its constructor creates every engine manager in a
// fixed order, release() destroys them in another; update() and render() drive the managers and
// then the game through the virtual hooks, switching to the loading hooks while jobs run and
// giving way to a playing movie. When the loading screen goes, what it covered takes no click made
// while it showed (InputManager::inputTakerChanged).
class Application : public TK::ApplicationHost {
public:
    Application();
    // Only the window record: no manager is created (for code that needs the record alone).
    struct WithoutManagers {};
    explicit Application(WithoutManagers);
    ~Application() override;

    // Game hooks, in slot order.
    virtual void onUpdate() {}
    virtual void onRender() {}
    virtual void create() {}
    virtual void destroy() {}
    virtual void onUpdateLoading() {}
    // Default: the frame rate and "Loading..." in the system font.
    virtual void renderOverlay();

    void initializeManagers();
    // Render device, then input devices; called once the window exists.
    void initDevices();
    void update();
    // The frame loop's draw: nothing while the application is inactive.
    void render();
    // The window was uncovered: a frame is drawn whether the application is active or not, since
    // the window system shows whatever covered it until the program draws again.
    void paint();
    void activate();
    void deactivate();
    // Shut-down of the game and the managers; every manager pointer is null afterwards.
    void release();
    // release, the leak report, then the end of the process with code 0.
    [[noreturn]] void shutdown();

    const std::string& getTitle() const { return mTitle; }
    void setTitle(const std::string& title) { mTitle = title; }
    bool isRunning() const { return mRunning != 0; }
    void setRunning(bool running) { mRunning = running ? 1 : 0; }

    TK::RenderSystem* getRenderSystem() const { return mRenderSystem; }
    Font* getSystemFont() const { return mSystemFont; }

    // Diagnostics: when set, every manager creation ("+Name") and deletion ("-Name") of the
    // start-up and the release is appended to the list.
    static void setLifecycleRecord(std::vector<std::string>* record) { sLifecycleRecord = record; }

protected:
    std::string mTitle;
    uint8_t mRunning = 0;
    // The last update ran the loading hook (a job ran): the clicks made meanwhile were made on the
    // loading screen, and go when it does.
    bool mLoading = false;

    TK::ConfigManager* mConfigManager = nullptr;
    TK::RenderSystem* mRenderSystem = nullptr;
    TK::SpriteManager<TK::Sprite>* mSpriteManager = nullptr;
    TK::SpriteManager<TK::FastSprite>* mFastSpriteManager = nullptr;
    TK::FileSystem* mFileSystem = nullptr;
    TK::TextureManager* mTextureManager = nullptr;
    TK::LogSystem* mLogSystem = nullptr;
    TK::TimerManager* mTimerManager = nullptr;
    TK::InputManager* mInputManager = nullptr;
    TK::ParticleSystem* mParticleSystem = nullptr;
    TK::ObjectFactory* mObjectFactory = nullptr;
    TK::JobManager* mJobManager = nullptr;
    TK::ResourceGroupManager* mResourceGroupManager = nullptr;
    TK::UIManager* mUIManager = nullptr;
    TK::LexBindedFunctionManager* mLexBindedFunctionManager = nullptr;
    TK::SoundManager* mSoundManager = nullptr;
    TK::XmlCachedFilesManager* mXmlCachedFilesManager = nullptr;
    TK::VideoSurfaceStreamer* mVideoSurfaceStreamer = nullptr;
    TK::VideoPlayer* mVideoPlayer = nullptr;
    Font* mSystemFont = nullptr;
    TK::EngineAllocators* mEngineAllocators = nullptr;
    TK::Benchmarker* mBenchmarker = nullptr;

    int mUpdateCounter = 0;
    int mRenderCounter = 0;

private:
    void log(const char* text);
    static void record(const char* sign, const char* name);
    template <class T>
    static void releaseManager(T*& pointer, const char* name);

    static inline std::vector<std::string>* sLifecycleRecord = nullptr;
};

extern Application* gApplication;
