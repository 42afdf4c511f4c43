#pragma once
// The game's screens as a machine of named states. Exactly one state is current. A switch asked
// for while the current state is being updated takes effect at the start of the next frame's
// update (that frame updates no state); any other switch takes effect at once. A switch asked for
// while a switch runs (from a state's load, onActivate or onDeactivate) follows right after it.
// Lua descriptions switch states with the command "setState:<name>". No click made before a switch
// acts after it: the clicks still waiting are dropped (InputManager::inputTakerChanged), and those
// made while the state is built on a loading job go with the loading screen (Application::update).
#include <map>
#include <string>

#include "Singleton.h"
#include "Vector2.h"
#include "movies/MovieStateListener.h"

class IGameState;

// What the game around the states adds to the switches and the frames (the application's wiring;
// a manager without one only switches and updates its states).
class GameStateObserver {
public:
    virtual ~GameStateObserver() = default;
    // The named state stops being current (after its onDeactivate; also when it is selected again).
    virtual void onStateLeft(const std::string& name) = 0;
    // After a switch to the named state was asked for by name, whether or not it took place.
    virtual void onStateAsked(const std::string& name) = 0;
    // After the current state's update of a frame.
    virtual void afterStateUpdate(float dt) = 0;
};

class GameStateManager : public TK::Singleton<GameStateManager>, public MovieStateListener {
public:
    // Registers "setState"; the states are registered by the application (or a tool or test).
    GameStateManager();
    // Deletes every registered state; takes "setState" away when it is still this manager's.
    ~GameStateManager() override;

    // Registers a state under its name and takes ownership; the first state registered becomes
    // current without being loaded. A name already registered keeps its first state (the new one
    // stays unregistered and is not owned).
    void addState(IGameState* state);
    // Not owned; null for none.
    void setObserver(GameStateObserver* observer) { mObserver = observer; }
    // Switches to the state of that name; an unknown name changes nothing.
    void setState(std::string name);
    void switchTo(IGameState* state);

    void update(float dt);
    void render();
    void onOrientationChanged(int portrait);
    int getPortrait() const { return mPortrait; }

    // The current platform's design resolution; a square one is 1726 x 970 (970 x 1726 upright).
    TK::Vector2<float> getDesignSize() const;
    // Design coordinates of the window's top-left corner: below zero when the design frame is
    // cropped, (0, 0) when it is letterboxed.
    TK::Vector2<float> getVisibleOrigin() const;
    // The same from a screen fit's offset (window pixels) and scale.
    static TK::Vector2<float> visibleOriginFor(const TK::Vector2<float>& offset, float scale);

    // The cut-scene has ended: on to "MainMenu" when there is one.
    void onMovieFinished() override;

    IGameState* getCurrentState() const { return mCurrent; }
    IGameState* getPendingState() const { return mPending; }
    IGameState* findState(const std::string& name) const;
    size_t getStateCount() const { return mStates.size(); }

    // Called by a state's destructor.
    void forgetState(IGameState* state);

private:
    void registerCommand();
    void performSwitch(IGameState* state);

    std::map<std::string, IGameState*> mStates;
    GameStateObserver* mObserver = nullptr;
    IGameState* mCurrent = nullptr;
    int mPortrait = 0;
    bool mInUpdate = false;
    IGameState* mPending = nullptr;
    // A switch runs; mQueued is the switch asked for meanwhile.
    bool mSwitching = false;
    IGameState* mQueued = nullptr;
};
