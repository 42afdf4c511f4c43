#pragma once
#include <deque>
#include <memory>
#include <string>

#include "Color.h"
#include "Mutex.h"
#include "PressHold.h"
#include "Singleton.h"
#include "Vector2.h"
#include "sound_system/SoundManager.h"
#include "sound_system/Subtitles.h"
#include "ui/FontPreset.h"

namespace TK {

class VideoSurface;

// One queued movie.
struct MovieEntry {
    std::string videoFile;       // at most 63 characters
    std::string soundTrackFile;  // at most 63 characters; empty: none
    Subtitles subtitles;
    VideoSurface* surface = nullptr;  // the streamer's
    SoundResourceId soundResource = 0;
    SoundHandle soundHandle = 0;
    FontPreset labelPreset;
    const std::u16string* labelText = nullptr;  // the text manager's
    Vector2<float> labelPosition;
    float labelWidth = 0.0f;
    float labelHeight = 0.0f;
    Vector2<float> videoSize;
};

// Plays the queued movies in the order they were loaded, each over the whole frame with its sound
// track, subtitles and a clickable "SKIP" label.
class VideoPlayer : public Singleton<VideoPlayer> {
public:
    static constexpr int MAX_MOVIES = 8;
    static constexpr size_t MAX_NAME_LENGTH = 63;
    static constexpr float LABEL_MARGIN = 64.0f;

    VideoPlayer();
    ~VideoPlayer() override;

    // Queues the movie described by the XML resource (package "default"): 0 queued, 1 not (queue
    // full, missing file or "Movie" element, empty video name).
    int loadMovie(const std::string& movieFile);
    // First in Application::update: starts, lays out, ends and skips movies.
    void update();
    // Draws the current movie in a frame of its own (instead of the game's render).
    void render();
    // True while any movie is queued.
    bool isPlaying();
    // Ends the current movie (the next one starts at the next update).
    void skipMovie();
    // Stops and forgets every queued movie.
    void clearQueue();

    int getMovieCount();
    // The started movie, or null.
    MovieEntry* getCurrentMovie();
    const Color& getLabelColor() const { return mLabelColor; }
    bool isLabelHovered() const { return mLabelHovered; }
    // Pause after each drawn movie frame (16 ms; 0 in checks).
    void setFrameSleep(unsigned milliseconds) { mFrameSleep = milliseconds; }

private:
    void loadSkipLabel(XmlDataReader& reader, MovieEntry& entry);
    // Places the label at the top right of what the screen shows now, LABEL_MARGIN in from its
    // edges (on the bar above a letterboxed frame, or inside a frame cut at its sides).
    void placeSkipLabel(MovieEntry& entry);
    // Places the label, reads whether the pointer is over it and skips on a press there.
    void updateSkipLabel(MovieEntry& entry);
    void startMovie(MovieEntry& entry);
    void stopMovie(MovieEntry& entry);
    void layoutMovie(MovieEntry& entry);
    // The picture and the subtitles, in the frame.
    void drawMovie(MovieEntry& entry);
    // The label, on the window after the frame (RenderSystem::endFrame's overWindow).
    void drawSkipLabel(MovieEntry& entry);
    void popCurrent();

    // Entries are moved through the queue, never copied: each owns its subtitles and fonts.
    std::deque<std::unique_ptr<MovieEntry>> mMovies;
    int mCurrent = -1;
    Mutex mMutex;
    Color mLabelColor;
    bool mLabelHovered = false;
    // The presses of the left and the right button on the skip label.
    PressHold mSkipPresses[2] = {PressHold(MouseButton::Left), PressHold(MouseButton::Right)};
    unsigned mFrameSleep = 16;
};

}  // namespace TK
