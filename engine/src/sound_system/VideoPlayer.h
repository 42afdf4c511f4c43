#pragma once
#include "Mutex.h"
#include "Singleton.h"

namespace TK {

// Plays the queued movies in the order they were loaded.
class VideoPlayer : public Singleton<VideoPlayer> {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // First in Application::update: advances the current movie.
    void update();
    // Draws the current movie in a frame of its own (instead of the game's render).
    void render();
    // True while any movie is queued.
    bool isPlaying() const { return mMovieCount != 0; }

private:
    Mutex mMutex;
    int mMovieCount = 0;
};

}  // namespace TK
