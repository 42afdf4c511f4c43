#pragma once
// The game application on the bundled content with a real device on a hidden window, frames of a
// chosen time step, and recording fakes of the game's services.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ConfigManager.h"
#include "platform/WindowSystem.h"
#include "ContentDirectory.h"
#include "GameApplication.h"
#include "GameApplicationLookups.h"
#include "GameProperties.h"
#include "GameState.h"
#include "GameStateManager.h"
#include "IFunction.h"
#include "InputManager.h"
#include "JobManager.h"
#include "MarketingTools.h"
#include "PlayerProfile.h"
#include "ProgressSaver.h"
#include "RemoteStorage.h"
#include "RenderSystem.h"
#include "SaveFile.h"
#include "SaveStream.h"
#include "TimerManager.h"
#include "VertexBuffer.h"
#include "ChipManager.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/OptionsWindow.h"
#include "facebook/FacebookDataSaver.h"
#include "facebook/FacebookDataStreamer.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/UserDataSerializer.h"
#include "game_level/GameLevel.h"
#include "store/Store.h"
#include "animationeditor/SceneNode.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/RenderDevice.h"
#include "states/LogoGameState.h"
#include "support/TempDir.h"
#include "tutorial/TutorialList.h"
#include "ui/UIWidget.h"

namespace gameapp {

using Lines = std::vector<std::string>;
inline Lines* gJournal = nullptr;

inline void note(const std::string& line) {
    if (gJournal)
        gJournal->push_back(line);
}

inline std::string withStep(const char* what, float dt) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %g", what, dt);
    return text;
}

// Each fake notes its deletion; some also what they are asked each frame.
template <class Base>
struct Deleted : Base {
    explicit Deleted(const char* name) : mName(name) {}
    ~Deleted() override { note("-" + mName); }
    std::string mName;
};

struct FakeDialogs : Deleted<DialogWindowManager> {
    FakeDialogs() : Deleted<DialogWindowManager>("DialogWindowManager") {}
    void updateDialogs(float dt) override { note(withStep("dialogs", dt)); }
    void refreshAll() override { note("dialogs refresh"); }
};

struct FakeTutorials : Deleted<TutorialList> {
    FakeTutorials() : Deleted<TutorialList>("TutorialList") {}
    void update(float dt) override { note(withStep("tutorials", dt)); }
    bool postEvent(GameEvent* event) override {
        note("tutorial event " + std::to_string(event->getKind()));
        return TutorialList::postEvent(event);
    }
};

struct FakeState : IGameState {
    void load() override {
        note("state load");
        setInitialised(true);
    }
    void unload() override {}
    void update(float dt) override { note(withStep("state", dt)); }
    void render() override { note("state render"); }
    std::string getName() const override { return "FakeState"; }
    void onOrientationChanged(int portrait) override { note("state orientation " + std::to_string(portrait)); }
};

// A job that runs until its gate opens.
struct WaitingTask : TK::IFunction {
    explicit WaitingTask(std::atomic<bool>* gate) : gate(gate) {}
    void call() override {
        while (!*gate)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::atomic<bool>* gate;
};

inline std::atomic<int64_t> gClock{0};
inline int64_t fakeClock() { return gClock.load(); }

// The top-left corners of the quads handed to the device.
struct Quads {
    std::vector<TK::Vector2<float>> corners;
    static void observe(const TK::RenderData* data, void* context) {
        auto* vb = const_cast<TK::VertexBuffer*>(data->getVertexBuffer());
        if (vb && vb->getCount() == 4)
            static_cast<Quads*>(context)->corners.emplace_back(vb->position(0)[0], vb->position(0)[1]);
    }
};

// A block of the current profile's saved file ("MainMode", "tutorial", ...); empty when absent.
inline std::vector<uint8_t> savedProfileBlock(const std::string& block) {
    GameProperties* properties = GameProperties::getInstance();
    std::vector<uint8_t> data;
    EXPECT_TRUE(readSaveFileData(GameProperties::profileFileName(properties->getProfile()->getId()).c_str(), data));
    SaveReader in(data);
    const uint32_t count = in.readU32();
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        const std::string name = in.readString();
        std::vector<uint8_t> bytes(in.readCount(1));
        in.readBytes(bytes.data(), bytes.size());
        if (name == block)
            return bytes;
    }
    return {};
}

// Every tutorial sequence at its end, as for a player who has been through the tutorial: levels
// then play without lessons.
inline void completeTutorials() {
    for (const auto& sequence : TutorialList::getInstance()->getSequences())
        sequence->setCurrentIndex(sequence->getLessonCount());
}

class GameApplicationTest : public ::testing::Test {
public:
    void SetUp() override {
        gContentDirectory = "./media/";
        setenv("XDG_DATA_HOME", saves.path().c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        gJournal = &journal;
        TK::TimerManager::setCounterFunction(fakeClock);
    }
    void TearDown() override {
        if (app) {
            app->release();
            SDL_DestroyWindow(window);
            delete app;
        }
        gApplication = nullptr;
        TK::TimerManager::setCounterFunction(nullptr);
        gJournal = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("XDG_DATA_HOME");
    }
    // The application with its device on a hidden window of windowWidth x windowHeight (1280 x 720
    // unless a test sets them first), created; beforeCreate runs once the engine exists.
    void start(const std::function<void()>& beforeCreate = {}) {
        app = new GameApplication();
        if (beforeCreate)
            beforeCreate();
        window = testsupport::createHiddenWindow("game application test", windowWidth, windowHeight);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        app->getWindowInfo()->window = TK::platform::toNativeWindow(window);
        app->getWindowInfo()->clientWidth = windowWidth;
        app->getWindowInfo()->clientHeight = windowHeight;
        app->initDevices();
        app->create();
    }
    // One frame whose time step is the given number of seconds.
    void frame(double seconds) {
        gClock += int64_t(seconds * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
        app->render();
    }
    // Frames until `begun` holds, at most 2000: drawn ones until the level is initialised (its
    // loading screen runs the load), then `step` ones. Whether `begun` holds at the end.
    template <class Begun, class Step>
    bool untilLevelBegins(Begun&& begun, Step&& step) {
        for (int i = 0; i < 2000 && !begun(); ++i) {
            GameLevel* level = GameLevel::current();
            if (level && level->isInitialised())
                step();
            else
                frame(1.0 / 30.0);
        }
        return begun();
    }
    // The frame drawn again with no time passing, read back from the frame target. It is not
    // fitted into the window, which is not read (at full screen the fit is as much work again).
    testsupport::Image renderedFrame() {
        TK::RenderSystem::setFramesKeptOffWindow(true);
        app->render();
        TK::RenderSystem::setFramesKeptOffWindow(false);
        const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }
    // The same drawn and read back only inside `area`: its pixels are those of the whole frame,
    // the others 0. For frames compared inside an area alone (the rasteriser skips the rest).
    testsupport::Image renderedFrame(const testsupport::DrawnRect& area) {
        const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
        const int left = std::max(area.left, 0), top = std::max(area.top, 0);
        const int right = std::min(area.right, target.getWidth() - 1);
        const int bottom = std::min(area.bottom, target.getHeight() - 1);
        if (right < left || bottom < top)
            return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), area);
        TK::RenderSystem::setFrameArea(left, top, right - left + 1, bottom - top + 1);
        TK::RenderSystem::setFramesKeptOffWindow(true);
        app->render();
        TK::RenderSystem::setFramesKeptOffWindow(false);
        TK::RenderSystem::setFrameArea(0, 0, 0, 0);
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), area);
    }
    // The rectangle a scene node or a widget of the shown screen covers on the frame (drawn at the
    // design size), read from the pixels: where the frame drawn with it differs from the same frame drawn without it; empty
    // when it is not drawn.
    testsupport::DrawnRect drawnRect(AE::ISceneNode* node) {
        const bool enabled = node->isEnabled();
        return drawnRectWithout([&] { node->setEnabled(false); }, [&] { node->setEnabled(enabled); });
    }
    testsupport::DrawnRect drawnRect(TK::UIWidget* widget) {
        const bool visible = widget->isVisible();
        return drawnRectWithout([&] { widget->setVisible(false); }, [&] { widget->setVisible(visible); });
    }
    template <class Hide, class Show>
    testsupport::DrawnRect drawnRectWithout(Hide&& hide, Show&& show) {
        const testsupport::Image with = renderedFrame();
        hide();
        const testsupport::Image without = renderedFrame();
        show();
        return testsupport::differingRect(with, without);
    }
    void enterFakeState() {
        app->getStateManager()->addState(new FakeState());
        app->getStateManager()->setState("FakeState");
    }

    testsupport::TempDir saves{"game_application_saves"};
    int windowWidth = 1280;
    int windowHeight = 720;
    Lines journal;
    GameApplication* app = nullptr;
    SDL_Window* window = nullptr;
};

}  // namespace gameapp
