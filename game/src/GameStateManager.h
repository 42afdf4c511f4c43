#pragma once
// The game's screens as a machine of named states. Exactly one state is current. A switch asked
// for while the current state is being updated takes effect at the start of the next frame's
// update (that frame updates no state); any other switch takes effect at once. A switch asked for
// while a switch runs (from a state's load, onActivate or onDeactivate) follows right after it.
// Lua descriptions switch states with the command "setState:<name>".
#include <map>
#include <string>

#include "Singleton.h"
#include "Vector2.h"
#include "movies/MovieStateListener.h"

class IGameState;
class MovieState;

class GameStateManager : public TK::Singleton<GameStateManager>, public MovieStateListener {
public:
    // Registers "setState", creates and registers the game's states and enters "LogoGameState".
    GameStateManager();
    // Registers "setState" only: no state is created (tools and tests add their own).
    struct WithoutStates {};
    explicit GameStateManager(WithoutStates);
    // Deletes every registered state; takes "setState" away when it is still this manager's.
    ~GameStateManager() override;

    // Registers a state under its name and takes ownership; the first state registered becomes
    // current without being loaded. A name already registered keeps its first state (the new one
    // stays unregistered and is not owned).
    void addState(IGameState* state);
    // Switches to the state of that name; an unknown name changes nothing. "MainMenu" also
    // releases the active game mode, whether or not the switch happens.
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

    void onMovieFinished() override;

    IGameState* getCurrentState() const { return mCurrent; }
    IGameState* getPendingState() const { return mPending; }
    IGameState* findState(const std::string& name) const;
    // The cut-scene player that modes set up before they switch to "MovieState" (null in a manager
    // made without the game's states).
    MovieState* getMovieState() const { return mMovieState; }
    size_t getStateCount() const { return mStates.size(); }

    // Called by a state's destructor.
    void forgetState(IGameState* state);

private:
    void registerCommand();
    void createStates();
    void performSwitch(IGameState* state);

    std::map<std::string, IGameState*> mStates;
    IGameState* mCurrent = nullptr;
    IGameState* mGameLevel = nullptr;
    IGameState* mMainMenu = nullptr;
    MovieState* mMovieState = nullptr;
    int mPortrait = 0;
    bool mInUpdate = false;
    IGameState* mPending = nullptr;
    // A switch runs; mQueued is the switch asked for meanwhile.
    bool mSwitching = false;
    IGameState* mQueued = nullptr;
};
