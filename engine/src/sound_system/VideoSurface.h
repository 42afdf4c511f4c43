#pragma once
// One Ogg Theora movie being played: header parsing, a play clock that stops while the
// application is inactive, paced decoding (worker thread), the decoded frame either as RGBA
// pixels (processor path) or as a luma plane and an interleaved chroma plane for the "yuv2rgb"
// shaders, triple-buffered textures uploaded on the main thread, and drawing.
#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Mutex.h"
#include "ShaderProgram.h"
#include "Vector2.h"
#include "WTimer.h"

namespace TK {

class File;
class Sprite;
class Texture;

// The play clock's time source; tests give one they advance by hand.
class VideoClock {
public:
    virtual ~VideoClock() = default;
    virtual void restart() = 0;
    // Seconds since the last restart.
    virtual float seconds() const = 0;
};

class WallVideoClock : public VideoClock {
public:
    void restart() override { mTimer.reset(); }
    float seconds() const override { return mTimer.getElapsedSeconds(); }

private:
    WTimer mTimer;
};

class VideoSurface {
public:
    enum PlaneKind { PK_RGB = 0, PK_Y = 1, PK_UV = 2 };
    // Largest frame side accepted from a movie file.
    static constexpr int MAX_FRAME_SIDE = 4096;

    struct Plane {
        // Rows of `stride` pixels, `rows` of them: the picture (width x height) and, on the RGB
        // plane, a copy of its last column and row beside it where its texture has room.
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
        int stride = 0;
        int rows = 0;
        bool pending = false;
        int kind = PK_RGB;
        int bytesPerPixel = 4;
        Texture* textures[3] = {nullptr, nullptr, nullptr};
        Sprite* sprites[3] = {nullptr, nullptr, nullptr};
        int current = 0;
        bool ready = false;
        bool uploaded = false;
    };

    // allowShaders false keeps the processor path even where the conversion shaders exist.
    explicit VideoSurface(bool allowShaders = true);
    ~VideoSurface();
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    // Takes the file over (also on failure). 0 on success; 1 for no file, no Theora stream,
    // damaged headers or a frame the player does not take (logged with "ERROR:").
    int open(File* file);
    void close();

    bool needsDecoding();
    void resumeClock();
    void pauseClock();
    // The pacing step: decodes one frame when the play time asks for one. True when a frame was
    // decoded.
    bool advance();
    // Decodes one frame unless the previous one is still waiting for its upload. True when a
    // frame was decoded.
    bool decodeFrame();
    // Main thread: copies pending planes into the next textures.
    void upload();
    // Main thread: draws the newest uploaded frame.
    void render();

    void setSize(const Vector2<float>& size);
    void setPosition(const Vector2<float>& position);
    Vector2<float> getSize();
    bool isFinished();
    // Finished at a frame that could not be decoded (damaged data), not at the movie's end.
    bool isDamaged();
    float getTime();

    bool usesShaders() const { return mUseShaders; }
    int getFramesDecoded();
    float getFrameRate() const { return mFrameRate; }
    // Replaces the play clock (owned); restarted when the surface's clock next resumes.
    void setClock(VideoClock* clock);
    // Copy of a plane's picture (without what lies beside it) and its size, taken under the buffer lock (checks and tools).
    std::vector<uint8_t> copyPlane(int kind, int* width = nullptr, int* height = nullptr);

private:
    int readData();
    int failOpen(const char* why);
    void resetDecoder();
    void allocatePlane(Plane& plane, int kind, int width, int height);
    int createPlaneTextures(Plane& plane);
    void destroyPlaneTextures(Plane& plane);
    void uploadPlane(Plane& plane);
    void splitPlanes();
    void convertToRGB();
    Plane& drawnPlane() { return mUseShaders ? mY : mRGB; }

    bool mUseShaders = true;
    ogg_sync_state mSync;
    ogg_stream_state mStream;
    ogg_page mPage;
    ogg_packet mPacket;
    theora_comment mComment;
    theora_info mInfo;
    theora_state mState;
    yuv_buffer mYuv;
    bool mSyncReady = false;
    bool mInfoReady = false;
    bool mDecoderReady = false;

    Mutex mDecodeMutex;
    Mutex mBufferMutex;
    Mutex mTextureMutex;
    File* mFile = nullptr;
    Plane mRGB, mY, mUV;
    int mFramesDecoded = 0;
    bool mOpened = false;
    bool mFinished = false;
    bool mDamaged = false;
    bool mRunning = true;
    float mPlayTime = 0.0f;
    float mTimeBeforePause = 0.0f;
    float mFrameRate = 0.0f;
    std::unique_ptr<VideoClock> mClock;
    ShaderProgram mProgram;
    ShaderConstant mProjection;
    ShaderConstant mPictureSize;
    bool mProgramBuilt = false;
};

}  // namespace TK
