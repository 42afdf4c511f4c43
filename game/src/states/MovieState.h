#pragma once
// A cut-scene: an animated scene played part by part. The scene's markers "#part:1", "#part:2",
// ... mark the parts (numbers consecutive from 1; the first missing number ends the list); a part
// whose marker is named "#part:<n>a" goes on to the next part by itself when it has played, any
// other waits for a click; a part that begins takes no click made before it. A click during the
// last part tells the listener, set by whoever started the movie, which decides what follows. The
// scene is loaded on a background job; the first part starts once no job runs any more.
#include <string>
#include <vector>

#include "GameState.h"
#include "PressHold.h"
#include "animationeditor/markers/Marker.h"

namespace AE {
class ISceneNode;
}
namespace TK {
class UIWidget;
}
class MovieStateListener;

class MovieState : public IGameState, public AE::MarkerListener {
public:
    struct MoviePart {
        AE::Marker* marker = nullptr;  // the scene's
        bool autoAdvance = false;
    };

    static constexpr const char* kName = "MovieState";

    MovieState() = default;
    ~MovieState() override;

    // The cut-scene player registered with the game-state manager, which modes set up before they
    // switch to it; null when there is none.
    static MovieState* registered();

    // Both start loading the scene on a job.
    void load() override;
    void onActivate() override;
    void unload() override;
    void update(float dt) override;
    void render() override;
    void onDeactivate() override { unload(); }
    std::string getName() const override { return kName; }
    void onOrientationChanged(int portrait) override;

    void onMarker(AE::Marker* marker) override;

    // Set by the starter of the movie before the switch to the state.
    void setSceneName(const std::string& name) { mSceneName = name; }
    void setListener(MovieStateListener* listener) { mListener = listener; }

    const std::string& getSceneName() const { return mSceneName; }
    AE::ISceneNode* getScene() const { return mScene; }
    size_t getPartCount() const { return mParts.size(); }
    unsigned getCurrentPart() const { return mCurrentPart; }
    const MoviePart& getPart(size_t index) const { return mParts[index]; }
    bool isStartPending() const { return mStartPending; }

private:
    friend struct TesterKeys;

    void initializeAsync();
    void initializeOnJob();
    // Loads the scene and finds its parts; onJob: the caller is a loading job.
    void initialize(bool onJob);
    // Plays "init" and the current part.
    void startPlayback();
    void nextPart();

    std::string mSceneName;
    AE::ISceneNode* mScene = nullptr;
    unsigned mCurrentPart = 0;
    std::vector<MoviePart> mParts;
    // The press of a click on the cut-scene (PressHold's rule).
    TK::PressHold mClick;
    TK::UIWidget* mOverlayWidget = nullptr;
    MovieStateListener* mListener = nullptr;
    bool mStartPending = false;
};
