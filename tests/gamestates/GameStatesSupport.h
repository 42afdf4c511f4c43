#pragma once
// Set-up shared by the game-state tests: the command registry, the UI manager, the log and a
// content directory (from the UI tests), a platform record, a profile registry over a save folder
// of the test, and states, a mode and a tutorial list that write what happens to them into a
// journal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigManager.h"
#include "GameProperties.h"
#include "GameState.h"
#include "GameStateManager.h"
#include "GameStates.h"
#include "modes/Mode.h"
#include "support/TempDir.h"
#include "tutorial/TutorialList.h"
#include "uicore/UiTestSupport.h"

namespace gamestates {

// "load A", "update A 0.5", ... in the order things happened.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// A state that journals every call. loadInitialises makes load() finish at once.
class FakeState : public IGameState {
public:
    FakeState(std::string name, Journal* journal, bool loadInitialises = true)
        : mName(std::move(name)), mJournal(journal), mLoadInitialises(loadInitialises) {}
    ~FakeState() override {
        mJournal->add("delete " + mName);
        unload();
    }

    void load() override {
        mJournal->add("load " + mName);
        if (mLoadInitialises)
            setInitialised(true);
        if (onLoad)
            onLoad();
    }
    void unload() override {}
    void update(float dt) override {
        char text[64];
        std::snprintf(text, sizeof text, "update %s %g", mName.c_str(), dt);
        mJournal->add(text);
        if (onUpdate)
            onUpdate();
    }
    void render() override { mJournal->add("render " + mName); }
    void onActivate() override { mJournal->add("activate " + mName); }
    void onDeactivate() override {
        mJournal->add("deactivate " + mName);
        if (onLeave)
            onLeave();
    }
    std::string getName() const override { return mName; }
    void onOrientationChanged(int portrait) override {
        mJournal->add("orientation " + mName + " " + std::to_string(portrait));
    }

    std::function<void()> onLoad;
    std::function<void()> onUpdate;
    std::function<void()> onLeave;

private:
    std::string mName;
    Journal* mJournal;
    bool mLoadInitialises;
};

class FakeMode : public Mode {
public:
    explicit FakeMode(Journal* journal) : mJournal(journal) {}
    std::string getComponentName() const override { return "FakeMode"; }
    void save(SaveWriter&) const override {}
    bool load(SaveReader&) override { return true; }
    bool isLevelBegun() const override { return false; }
    void onStateDeactivated(const std::string& name) override { mJournal->add("mode left " + name); }
    void release() override { mJournal->add("mode release"); }

private:
    Journal* mJournal;
};

class FakeTutorials : public TutorialList {
public:
    explicit FakeTutorials(Journal* journal) : mJournal(journal) {}
    void update(float dt) override {
        char text[64];
        std::snprintf(text, sizeof text, "tutorials %g", dt);
        mJournal->add(text);
    }

private:
    Journal* mJournal;
};

inline TK::ConfigManager::Platform platformOf(int width, int height) {
    TK::ConfigManager::Platform platform;
    platform.name = "test";
    platform.resolution = TK::Point(width, height);
    return platform;
}

class GameStatesTest : public uitest::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        setenv("XDG_DATA_HOME", mSaves.path().c_str(), 1);
        config = std::make_unique<TK::ConfigManager>(platformOf(1024, 768));
        properties = std::make_unique<GameProperties>();
    }
    void TearDown() override {
        states.reset();
        properties.reset();
        config.reset();
        unsetenv("XDG_DATA_HOME");
        UiTest::TearDown();
    }
    // A manager without the game's own states, holding fake states of these names (the first
    // becomes current, not loaded).
    GameStateManager& managerWith(const std::vector<std::string>& names) {
        states = std::make_unique<GameStateManager>();
        states->setObserver(&gameStateLinks());
        for (const std::string& name : names)
            states->addState(new FakeState(name, &events));
        return *states;
    }
    FakeState* state(const std::string& name) { return static_cast<FakeState*>(states->findState(name)); }
    std::string currentName() { return states->getCurrentState() ? states->getCurrentState()->getName() : "none"; }

    testsupport::TempDir mSaves{"gamestates_saves"};
    std::unique_ptr<TK::ConfigManager> config;
    std::unique_ptr<GameProperties> properties;
    std::unique_ptr<GameStateManager> states;
    Journal events;
};

using Lines = std::vector<std::string>;

}  // namespace gamestates
