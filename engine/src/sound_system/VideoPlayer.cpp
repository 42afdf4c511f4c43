/*
 * Plays queued movies one after another. loadMovie parses a description and appends an entry;
 * update starts the front entry, lays it out, and drops it when its surface finishes or its label
 * is pressed; render draws it in a frame of its own. mCurrent is -1 while the front movie has not
 * started and 0 once it has. mMutex guards the queue, and methods that hold it call others that
 * lock it again, so it must admit repeated locking by its holder.
 */
#include "sound_system/VideoPlayer.h"

#include "InputManager.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "ScreenFit.h"
#include "Thread.h"
#include "XmlDataReader.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "ui/TextManager.h"
#include "ui/UIFont.h"
#include "ui/UIFontManager.h"

namespace TK {

namespace {

std::string cut(const std::string& name) { return name.substr(0, VideoPlayer::MAX_NAME_LENGTH); }

// takeFont removes the font from the preset, so a second call on the same preset finds none and
// releases nothing twice.
void releasePresetFont(FontPreset& preset) {
    if (UIFont* font = preset.takeFont())
        if (UIFontManager* fonts = UIFontManager::instancePointer())
            fonts->releaseFont(font);
}

}  // namespace

VideoPlayer::VideoPlayer() { mMutex.init(1); }

VideoPlayer::~VideoPlayer() { clearQueue(); }

void VideoPlayer::clearQueue() {
    ScopedLock lock(&mMutex);
    for (auto& entry : mMovies) {
        stopMovie(*entry);
        releasePresetFont(entry->labelPreset);
    }
    mMovies.clear();
    mCurrent = -1;
}

bool VideoPlayer::isPlaying() {
    ScopedLock lock(&mMutex);
    return !mMovies.empty();
}

int VideoPlayer::getMovieCount() {
    ScopedLock lock(&mMutex);
    return static_cast<int>(mMovies.size());
}

// The pointer is good until the entry leaves the queue, so code that uses the entry must hold
// mMutex around both this call and the use.
MovieEntry* VideoPlayer::getCurrentMovie() {
    ScopedLock lock(&mMutex);
    return mCurrent >= 0 && !mMovies.empty() ? mMovies.front().get() : nullptr;
}

int VideoPlayer::loadMovie(const std::string& movieFile) {
    ScopedLock lock(&mMutex);
    // The movie being played still sits at the front of the queue and counts towards the limit.
    if (mMovies.size() >= MAX_MOVIES) {
        logf("ERROR: VideoPlayer: the queue is full; '%s' is not played", movieFile.c_str());
        return 1;
    }
    XmlDataReader reader;
    if (!reader.load(movieFile, "default")) {
        logf("ERROR: VideoPlayer: cannot read the movie '%s'", movieFile.c_str());
        return 1;
    }
    if (!reader.openNode("Movie")) {
        logf("ERROR: VideoPlayer: '%s' has no Movie element", movieFile.c_str());
        return 1;
    }
    auto entry = std::make_unique<MovieEntry>();
    std::string name;
    reader.getString("VideoFilename", &name);
    entry->videoFile = cut(name);
    reader.getString("SoundTrackFilename", &name);
    entry->soundTrackFile = cut(name);
    loadSkipLabel(reader, *entry);
    if (entry->videoFile.empty()) {
        logf("ERROR: VideoPlayer: '%s' names no video", movieFile.c_str());
        // The label's font was already taken by loadSkipLabel, so this early return has to give it
        // back by hand.
        releasePresetFont(entry->labelPreset);
        return 1;
    }
    entry->subtitles.load(reader);
    mMovies.push_back(std::move(entry));
    return 0;
}

void VideoPlayer::loadSkipLabel(XmlDataReader& reader, MovieEntry& entry) {
    std::string file, table;
    reader.getString("fontPresetFile", &file);
    reader.getString("fontPresetTable", &table);
    if (UIFontManager* fonts = UIFontManager::instancePointer())
        fonts->loadPreset(file, table, &entry.labelPreset);
    // Overrides what the preset loaded, because placeSkipLabel and the hover test both treat
    // labelPosition as the label's left and top edge. Without a font or a text the width and
    // height stay 0, and no point can then lie strictly inside the label.
    entry.labelPreset.halign = 0;
    entry.labelPreset.valign = 0;
    if (TextManager* texts = TextManager::instancePointer())
        entry.labelText = &texts->translate("SKIP");
    if (entry.labelPreset.font && entry.labelText) {
        entry.labelWidth = entry.labelPreset.font->measureText(*entry.labelText, entry.labelPreset.xcoeff);
        entry.labelHeight = entry.labelPreset.font->getCharHeight('A');
    }
}

void VideoPlayer::placeSkipLabel(MovieEntry& entry) {
    Vector2<float> fitted, offset;
    float scale = 1.0f;
    computeScreenFit(fitted, offset, scale);
    // Keeps the divisions below from dividing by zero. With a design width of 1024, a label 80
    // wide and no offset, the label lands at (880, 64); an offset.y of 48 at scale 0.5 moves it to
    // y = 64 - 96 = -32, above the frame.
    if (scale <= 0.0f)
        scale = 1.0f;
    const float width = getDesignSize().x;
    entry.labelPosition = Vector2<float>(width - LABEL_MARGIN - entry.labelWidth + offset.x / scale,
                                         LABEL_MARGIN - offset.y / scale);
}

void VideoPlayer::updateSkipLabel(MovieEntry& entry) {
    placeSkipLabel(entry);
    // Cleared before the early return, so a hover from the previous update does not linger when
    // there is no input manager.
    mLabelHovered = false;
    if (!InputManager::instancePointer())
        return;
    const auto onLabel = [&entry](const Point& at) {
        const float x = float(at.x), y = float(at.y);
        return x > entry.labelPosition.x && x < entry.labelPosition.x + entry.labelWidth &&
               y > entry.labelPosition.y && y < entry.labelPosition.y + entry.labelHeight;
    };
    mLabelHovered = onLabel(getMousePosition());
    MouseDeviceBase* mouse = findMouseDevice();
    if (!mouse)
        return;
    // A press of either button that begins on the label (where the press rule says it was made)
    // skips the movie. It is spent here: what shows next never takes its release. This update runs
    // before the frame's input update and nothing else reads the mouse while a movie plays, so no
    // holder has seen the press's down edge either (a holder takes a press only there); the claim
    // keeps it so whatever the order of the frame's updates.
    bool skip = false;
    const MouseButton buttons[2] = {MouseButton::Left, MouseButton::Right};
    // Both holds are updated even when the first one has begun a press, so neither misses a step
    // of its button.
    for (int i = 0; i < 2; ++i)
        if (mSkipPresses[i].update(onLabel, true) == PressStep::Began) {
            mouse->claimPress(buttons[i]);
            skip = true;
        }
    // Comes last because skipMovie destroys the entry that this method's reference and the onLabel
    // lambda refer to.
    if (skip)
        skipMovie();
}

void VideoPlayer::update() {
    ScopedLock lock(&mMutex);
    if (MovieEntry* current = getCurrentMovie())
        updateSkipLabel(*current);
    if (mMovies.empty())
        return;
    // A skip above has put mCurrent back to -1, so the next queued movie starts within this same
    // update.
    if (mCurrent < 0) {
        mCurrent = 0;
        startMovie(*mMovies.front());
    }
    MovieEntry& entry = *mMovies.front();
    layoutMovie(entry);
    // A movie whose surface could not be created counts as finished: it is dropped at once and
    // does not block the queue.
    if (entry.surface && !entry.surface->isFinished())
        return;
    popCurrent();
}

void VideoPlayer::popCurrent() {
    if (mMovies.empty())
        return;
    stopMovie(*mMovies.front());
    releasePresetFont(mMovies.front()->labelPreset);
    mMovies.pop_front();
    mCurrent = -1;
    // What shows next takes no click made while the movie played.
    if (InputManager* input = InputManager::instancePointer())
        input->inputTakerChanged("a movie ended");
}

// A movie that is queued but not yet started is left alone.
void VideoPlayer::skipMovie() {
    ScopedLock lock(&mMutex);
    if (mCurrent >= 0)
        popCurrent();
}

void VideoPlayer::startMovie(MovieEntry& entry) {
    // The label stands in its place from the movie's first frame on.
    placeSkipLabel(entry);
    SoundManager* sounds = SoundManager::instancePointer();
    // Silences the game before the sound track begins; done later, it would stop the track too.
    if (sounds)
        sounds->stopAll();
    if (VideoSurfaceStreamer* streamer = VideoSurfaceStreamer::instancePointer())
        entry.surface = streamer->createSurface(entry.videoFile);
    if (entry.surface) {
        // Read before layoutMovie resizes the surface, since getSize reports the drawn size once
        // that is set. Later layouts need the picture's own size to fit it afresh.
        entry.videoSize = entry.surface->getSize();
        layoutMovie(entry);
    }
    if (sounds && !entry.soundTrackFile.empty()) {
        const SoundResourceDesc desc(entry.soundTrackFile, 0, 1.0f, false, 0);
        entry.soundResource = sounds->acquireResource(desc);
        // A handle of 0 means that no resource was acquired, so the track is registered now. If
        // that gives 0 as well, the movie plays without sound.
        if (entry.soundResource == 0)
            entry.soundResource = sounds->createResource(desc);
        if (entry.soundResource != 0)
            entry.soundHandle = sounds->playSound(entry.soundResource);
    }
}

// Works on a movie that never started, whose surface is null and whose handle is 0. Both are reset
// here, so a repeated call releases nothing twice.
void VideoPlayer::stopMovie(MovieEntry& entry) {
    entry.subtitles.clear();
    if (entry.surface)
        if (VideoSurfaceStreamer* streamer = VideoSurfaceStreamer::instancePointer())
            streamer->releaseSurface(entry.surface);
    entry.surface = nullptr;
    if (entry.soundHandle != 0)
        if (SoundManager* sounds = SoundManager::instancePointer())
            sounds->stopSound(entry.soundHandle);
    entry.soundHandle = 0;
}

// Runs at the start and again in each update while the movie is current, so the picture follows a
// change of the design size.
void VideoPlayer::layoutMovie(MovieEntry& entry) {
    if (!entry.surface)
        return;
    Vector2<float> size, position;
    float scale = 1.0f;
    fitRect(entry.videoSize, getDesignSize(), 0, 1.0f, 1.33f, size, position, scale);
    entry.surface->setPosition(position + Vector2<float>(2.0f, 2.0f));
    entry.surface->setSize(size - Vector2<float>(1.0f, 1.0f));
}

void VideoPlayer::render() {
    RenderSystem* device = RenderSystem::instancePointer();
    if (!device || !getCurrentMovie())
        return;
    device->beginFrame();
    {
        // The check above held no lock across its use, so the movie is looked up again under the
        // lock: it may have ended in between. The lock is released before endFrame, whose callback
        // takes it for itself.
        ScopedLock lock(&mMutex);
        if (MovieEntry* entry = getCurrentMovie())
            drawMovie(*entry);
    }
    // The label goes on the window, over the movie and over the bars beside the frame: it stands
    // at the edges of what the screen shows, which lie on a bar where the frame is letterboxed.
    device->endFrame([this] {
        ScopedLock lock(&mMutex);
        if (MovieEntry* entry = getCurrentMovie(); entry && entry->surface)
            drawSkipLabel(*entry);
    });
    device->present();
    // Sleeps with mMutex released, so other threads can queue or skip movies meanwhile.
    if (mFrameSleep)
        Thread::sleep(mFrameSleep);
}

void VideoPlayer::drawMovie(MovieEntry& entry) {
    if (!entry.surface)
        return;
    entry.surface->render();
    // The subtitles run on the surface's play time, not on a clock of their own, so they hold
    // still while the movie is paused.
    entry.subtitles.setTime(entry.surface->getTime());
    entry.subtitles.render();
}

void VideoPlayer::drawSkipLabel(MovieEntry& entry) {
    const FontPreset& preset = entry.labelPreset;
    // Set even when there is no font to draw with, so getLabelColor still reflects the hover
    // state.
    mLabelColor = mLabelHovered ? preset.color * Color(0.85f) : preset.color;
    if (!preset.font || !entry.labelText)
        return;
    preset.font->setColor(mLabelColor);
    preset.font->drawText(entry.labelPosition, *entry.labelText, preset.wordWrap != 0, 0.0f, 0.0f, preset.halign,
                          preset.valign, preset.xcoeff, preset.ycoeff, false, Rect(), true, -1);
}

}  // namespace TK
