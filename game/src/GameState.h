#pragma once
// One screen of the game (logo, main menu, movie, level, level map). The game-state manager owns
// the states, keeps one of them current and calls them each frame.
#include <atomic>
#include <string>

class IGameState {
public:
    IGameState() = default;
    // Takes the state out of the manager's registry (and out of its current and pending slots).
    virtual ~IGameState();
    IGameState(const IGameState&) = delete;
    IGameState& operator=(const IGameState&) = delete;

    // First activation: starts the state's loading, which sets the initialised flag when it is done
    // (often as the last step of a loading job).
    virtual void load() = 0;
    // Releases the state's resources; the manager never calls it, each state does from its destructor.
    virtual void unload() = 0;
    virtual void update(float dt) = 0;
    virtual void render() = 0;
    // The state becomes current again after it was initialised.
    virtual void onActivate() {}
    // The state stops being current.
    virtual void onDeactivate() {}
    // The name the state is registered under.
    virtual std::string getName() const = 0;
    virtual void onOrientationChanged(int portrait) { (void)portrait; }
    // The state's screen fade, 0 (dark) to 1 (fully shown); effects drawn over the state follow it.
    virtual float getScreenAlpha() const { return 1.0f; }

    bool isInitialised() const { return mInitialised.load(); }
    // May be set on a loading job's thread: the manager reads it only after the job has ended.
    void setInitialised(bool initialised) { mInitialised.store(initialised); }

private:
    std::atomic<bool> mInitialised{false};
};
