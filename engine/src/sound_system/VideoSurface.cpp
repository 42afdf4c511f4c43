/*
 * Decodes a Theora video from an Ogg file and draws it. open reads the headers and makes the
 * planes; advance decides from the clock whether a frame is due and has decodeFrame write it into
 * processor memory; upload copies it to a texture; render draws that texture. A plane's pending
 * flag is the handshake: decodeFrame sets it through the conversion, and decodes no further frame
 * until upload clears it. Decoder, pixel buffers and textures have a mutex each. Pictures reach
 * the screen either as RGB made by the processor or as separate Y and UV planes joined by a
 * shader.
 */
#include "sound_system/VideoSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "File.h"
#include "LogSystem.h"
#include "MathUtils.h"
#include "Rect.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "TextureManager.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace TK {

namespace {

constexpr int READ_SIZE = 4096;
constexpr int BAD_PACKET = -24;  // OC_BADPACKET

// Chroma contributions to red, green and blue as fixed-point numbers with 7 fraction bits: 175 /
// 128 is about 1.37. For v = 255, rv is (127 * 175) >> 7 = 173, so a luma of 100 gives red 273,
// which clampByte brings down to 255.
struct ConversionTables {
    int16_t rv[256], gu[256], gv[256], bu[256];
    ConversionTables() {
        for (int i = 0; i < 256; ++i) {
            rv[i] = static_cast<int16_t>(((i - 128) * 175) >> 7);
            gu[i] = static_cast<int16_t>(((i - 128) * 44) >> 7);
            gv[i] = static_cast<int16_t>(((i - 128) * 91) >> 7);
            bu[i] = static_cast<int16_t>(((i - 128) * 226) >> 7);
        }
    }
};

uint8_t clampByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }

}  // namespace

VideoSurface::VideoSurface(bool allowShaders) : mClock(new WallVideoClock()) {
    mDecodeMutex.init(1);
    mBufferMutex.init(1);
    mTextureMutex.init(1);
    // The library structures start zeroed so that resetDecoder can run before the first open.
    std::memset(&mSync, 0, sizeof mSync);
    std::memset(&mStream, 0, sizeof mStream);
    std::memset(&mPage, 0, sizeof mPage);
    std::memset(&mPacket, 0, sizeof mPacket);
    std::memset(&mComment, 0, sizeof mComment);
    std::memset(&mInfo, 0, sizeof mInfo);
    std::memset(&mState, 0, sizeof mState);
    std::memset(&mYuv, 0, sizeof mYuv);
    RenderSystem* device = allowShaders ? RenderSystem::instancePointer() : nullptr;
    // The shader path needs a device, the program and both of its constants; if one is absent,
    // mUseShaders stays false and frames are converted by convertToRGB.
    if (device && device->loadShaderProgram(&mProgram, "yuv2rgb_ps", "yuv2rgb_vs") == 0 && mProgram.isReady() &&
        device->bindShaderConstant(&mProgram, &mProjection, "projMat", 0) == 0 &&
        device->bindShaderConstant(&mProgram, &mPictureSize, "pictureSize", 4) == 0) {
        mProgramBuilt = true;
        mProgram.readsStageZeroAtVertexUV = true;
    }
    mUseShaders = mProgramBuilt;
}

VideoSurface::~VideoSurface() {
    close();
    delete mFile;
    mFile = nullptr;
    if (mProgramBuilt)
        if (RenderSystem* device = RenderSystem::instancePointer())
            device->releaseShaderProgram(&mProgram);
}

// Takes ownership of the clock and destroys the former one; null leaves the present clock in
// place.
void VideoSurface::setClock(VideoClock* clock) {
    ScopedLock lock(&mDecodeMutex);
    if (clock)
        mClock.reset(clock);
}

// Moves up to 4096 bytes from the file into the Ogg sync state and returns how many arrived. The
// end of the file and a failed read both give 0, which callers take as the end of the data.
// ogg_sync_wrote must be told the count actually read, or stale buffer bytes would be parsed as
// pages.
int VideoSurface::readData() {
    char* buffer = ogg_sync_buffer(&mSync, READ_SIZE);
    if (!buffer || !mFile)
        return 0;
    const int count = mFile->read(buffer, READ_SIZE);
    if (count <= 0)
        return 0;
    ogg_sync_wrote(&mSync, count);
    return count;
}

int VideoSurface::failOpen(const char* why) {
    logf("ERROR: VideoSurface: %s", why);
    resetDecoder();
    delete mFile;
    mFile = nullptr;
    return 1;
}

// The three flags tell which structures were initialised, so a half-opened file can be undone from
// any point in open. The decoder state goes before the info it was made from. Zeroing everything
// afterwards lets this run again without freeing anything twice.
void VideoSurface::resetDecoder() {
    ogg_stream_clear(&mStream);
    if (mDecoderReady)
        theora_clear(&mState);
    if (mInfoReady) {
        theora_comment_clear(&mComment);
        theora_info_clear(&mInfo);
    }
    if (mSyncReady)
        ogg_sync_clear(&mSync);
    mDecoderReady = mInfoReady = mSyncReady = false;
    std::memset(&mSync, 0, sizeof mSync);
    std::memset(&mStream, 0, sizeof mStream);
    std::memset(&mPage, 0, sizeof mPage);
    std::memset(&mPacket, 0, sizeof mPacket);
    std::memset(&mComment, 0, sizeof mComment);
    std::memset(&mInfo, 0, sizeof mInfo);
    std::memset(&mState, 0, sizeof mState);
    std::memset(&mYuv, 0, sizeof mYuv);
}

// Owns a non-null file from here on, also when it fails: failOpen deletes it. Returns 0 when the
// movie is ready and 1 otherwise.
int VideoSurface::open(File* file) {
    ScopedLock lock(&mDecodeMutex);
    if (!file)
        return 1;
    delete mFile;
    mFile = file;
    resetDecoder();
    ogg_sync_init(&mSync);
    theora_comment_init(&mComment);
    theora_info_init(&mInfo);
    mSyncReady = mInfoReady = true;

    int headers = 0;
    bool streamFound = false;
    bool firstPass = true;
    while (firstPass) {
        if (readData() == 0)
            return failOpen("no Theora stream found");
        // An Ogg file puts the first pages of all its streams before any other page. Each is tried
        // as a Theora header, and the first page that does not begin a stream ends this pass.
        while (ogg_sync_pageout(&mSync, &mPage) > 0) {
            if (!ogg_page_bos(&mPage)) {
                ogg_stream_pagein(&mStream, &mPage);
                firstPass = false;
                break;
            }
            ogg_stream_state test;
            std::memset(&test, 0, sizeof test);
            if (ogg_stream_init(&test, ogg_page_serialno(&mPage)) != 0 || ogg_stream_pagein(&test, &mPage) != 0 ||
                ogg_stream_packetout(&test, &mPacket) != 1) {
                ogg_stream_clear(&test);
                return failOpen("damaged stream header page");
            }
            if (!streamFound && theora_decode_header(&mInfo, &mComment, &mPacket) >= 0) {
                // The stream state is moved by a plain byte copy: mStream now owns the memory
                // inside test, so test is not cleared on this branch. Streams that are not chosen
                // are cleared below.
                std::memcpy(&mStream, &test, sizeof test);
                streamFound = true;
                headers = 1;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }
    // Theora has three header packets, and the first was consumed above. The inner loop also tests
    // the count so that it stops right after the third: the next packet is the first picture and
    // has to stay queued for decodeFrame.
    while (headers < 3) {
        int result;
        while (headers < 3 && (result = ogg_stream_packetout(&mStream, &mPacket)) != 0) {
            if (result < 0 || theora_decode_header(&mInfo, &mComment, &mPacket) < 0)
                return failOpen("damaged Theora headers");
            ++headers;
        }
        if (headers >= 3)
            break;
        // Pages of other streams may be fed in as well; ogg_stream_pagein rejects those whose
        // serial number is not this stream's. A file without a Theora stream runs through here to
        // its end and then fails.
        if (ogg_sync_pageout(&mSync, &mPage) > 0)
            ogg_stream_pagein(&mStream, &mPage);
        else if (readData() == 0)
            return failOpen(streamFound ? "the Theora headers are incomplete" : "no Theora stream found");
    }

    // What the file says is checked before the decoder or any plane is made.
    if (mInfo.pixelformat != OC_PF_420)
        return failOpen("only 4:2:0 pictures are played");
    // Bounds the plane allocations and keeps the sizes within what the int conversions below can
    // hold.
    if (mInfo.width < 16 || mInfo.height < 16 || mInfo.width > MAX_FRAME_SIDE || mInfo.height > MAX_FRAME_SIDE)
        return failOpen("frame size out of range");
    // A zero denominator would divide by zero in mFrameRate, and a zero numerator would make no
    // frame ever due.
    if (mInfo.fps_numerator == 0 || mInfo.fps_denominator == 0)
        return failOpen("the frame rate is zero or undefined");
    if (theora_decode_init(&mState, &mInfo) != 0)
        return failOpen("the decoder refused the stream");
    mDecoderReady = true;

    // The colour space is logged and nothing more; the conversion tables are the same for each of
    // them.
    switch (mInfo.colorspace) {
        case 0: logLine("VideoSurface: colorspace not specified."); break;
        case 1: logLine("VideoSurface: colorspace ITU Rec 470M (NTSC)"); break;
        case 2: logLine("VideoSurface: colorspace ITU Rec 470BG (PAL)"); break;
        default: logLine("VideoSurface: Warning! unknown colorspace specified"); break;
    }
    logLine("VideoSurface: dump comments");
    logLine("--BEGIN --");
    logf("Vendor: %s", mComment.vendor ? mComment.vendor : "");
    for (int i = 0; i < mComment.comments; ++i)
        if (mComment.user_comments && mComment.user_comments[i])
            logLine(mComment.user_comments[i]);
    logLine("--END --");

    mOpened = true;
    mFinished = false;
    mDamaged = false;
    mRunning = true;
    mTimeBeforePause = 0.0f;
    mPlayTime = 0.0f;
    mFramesDecoded = 0;
    // A rate is a fraction: 30000 / 1001 gives about 29.97 frames per second.
    mFrameRate = static_cast<float>(mInfo.fps_numerator) / static_cast<float>(mInfo.fps_denominator);
    mClock->restart();

    const int width = static_cast<int>(mInfo.width), height = static_cast<int>(mInfo.height);
    if (mUseShaders) {
        // Chroma has half the resolution in both directions, so a 640 by 480 movie gets a 320 by
        // 240 UV plane. Theora's coded sizes are multiples of 16, so the halves are exact.
        allocatePlane(mY, PK_Y, width, height);
        allocatePlane(mUV, PK_UV, width / 2, height / 2);
        createPlaneTextures(mY);
        createPlaneTextures(mUV);
    } else {
        allocatePlane(mRGB, PK_RGB, width, height);
        createPlaneTextures(mRGB);
    }
    return 0;
}

// A plane that already has pixels is left as it is; close empties them, so the next open allocates
// again.
void VideoSurface::allocatePlane(Plane& plane, int kind, int width, int height) {
    ScopedLock lock(&mBufferMutex);
    if (!plane.pixels.empty())
        return;
    plane.kind = kind;
    plane.bytesPerPixel = kind == PK_RGB ? 4 : (kind == PK_Y ? 1 : 2);
    plane.width = width;
    plane.height = height;
    // The drawn RGB picture is filtered when scaled, and the texels beside it in its larger
    // texture would blend into its edges; a copy of its last column and row goes there (the
    // sprite clamps at the texture's own edges). The shader path keeps its samples inside the
    // picture itself.
    const bool edged = kind == PK_RGB;
    // A width of 640 lies in a texture 1024 wide and gets a stride of 641; a width of 512 fills
    // its texture and keeps 512. Code that walks the rows must therefore step by stride, not by
    // width.
    plane.stride = width + (edged && nextPowerOfTwo(uint32_t(width)) > uint32_t(width) ? 1 : 0);
    plane.rows = height + (edged && nextPowerOfTwo(uint32_t(height)) > uint32_t(height) ? 1 : 0);
    plane.pixels.assign(size_t(plane.stride) * size_t(plane.rows) * size_t(plane.bytesPerPixel), 0);
    plane.pending = false;
    plane.uploaded = false;
}

// Makes three textures, each with a sprite, for uploadPlane to rotate through. One failure leaves
// the plane not ready, and render then draws nothing, but decoding and the play time still go on.
int VideoSurface::createPlaneTextures(Plane& plane) {
    ScopedLock lock(&mTextureMutex);
    TextureManager* textures = TextureManager::instancePointer();
    if (!textures)
        return 1;
    const uint32_t w = nextPowerOfTwo(uint32_t(plane.width)), h = nextPowerOfTwo(uint32_t(plane.height));
    const int format = plane.kind == PK_RGB ? Texture::TF_A8R8G8B8
                                            : (plane.kind == PK_Y ? Texture::TF_L8 : Texture::TF_A8L8);
    int result = 0;
    for (int i = 0; i < 3; ++i) {
        plane.textures[i] = textures->createEmptyTexture(w, h, format);
        if (!plane.textures[i]) {
            result = 1;
            continue;
        }
        plane.sprites[i] = createDeviceSprite(plane.textures[i]);
        if (!plane.sprites[i]) {
            result = 1;
            continue;
        }
        // The texture is rounded up to powers of two, so the sprite shows just the part that the
        // picture covers.
        plane.sprites[i]->setFrameRect(Rect(0.0f, 0.0f, float(plane.width), float(plane.height)), 0, true);
        plane.sprites[i]->setSize(float(plane.width), float(plane.height));
        // The drawn picture is opaque on both paths: drawn without blending, which gives the same
        // pixels for less work. Its texture does not wrap: the far side is not the picture's
        // neighbour.
        if (plane.kind != PK_UV) {
            plane.sprites[i]->setBlendMode(RenderData::BM_OPAQUE);
            plane.sprites[i]->getQuad()->setAddressMode(RenderData::AM_CLAMP);
        }
    }
    plane.current = 0;
    plane.ready = result == 0;
    return result;
}

void VideoSurface::destroyPlaneTextures(Plane& plane) {
    for (int i = 0; i < 3; ++i) {
        destroyDeviceSprite(plane.sprites[i]);
        plane.textures[i] = nullptr;
    }
    plane.ready = false;
    plane.uploaded = false;
    plane.current = 0;
}

// Frees the decoder, the file, the pixels and the textures. Empty pixels are the sign of a closed
// surface for the conversion, upload and copy methods. The planes keep their width and height,
// which getSize can still report.
void VideoSurface::close() {
    ScopedLock textureLock(&mTextureMutex);
    ScopedLock bufferLock(&mBufferMutex);
    resetDecoder();
    delete mFile;
    mFile = nullptr;
    for (Plane* plane : {&mRGB, &mY, &mUV}) {
        plane->pixels.clear();
        plane->pixels.shrink_to_fit();
        plane->pending = false;
        destroyPlaneTextures(*plane);
    }
    mOpened = false;
    // Cleared here, so decodeFrame has to set mFinished after its call to close, not before.
    mFinished = false;
}

bool VideoSurface::needsDecoding() {
    ScopedLock lock(&mDecodeMutex);
    return mOpened && !mFinished;
}

// Restarts the clock only from a pause; a restart while running would lose the time since the last
// one.
void VideoSurface::resumeClock() {
    ScopedLock lock(&mDecodeMutex);
    if (!mRunning) {
        mClock->restart();
        mRunning = true;
    }
}

void VideoSurface::pauseClock() {
    ScopedLock lock(&mDecodeMutex);
    if (mRunning) {
        // Banks the running stretch. After 3 s of play, a pause and 2 s more, advance computes 2 +
        // 3 = 5 s, however long the pause was.
        mTimeBeforePause += mClock->seconds();
        mRunning = false;
    }
}

bool VideoSurface::advance() {
    ScopedLock lock(&mDecodeMutex);
    // A paused movie may still decode its first frame, so that there is a picture to show.
    if (!(mOpened && !mFinished) || !(mRunning || mFramesDecoded == 0))
        return false;
    mPlayTime = (mRunning ? mClock->seconds() : 0.0f) + mTimeBeforePause;
    // Frame n, counted from 0, is due once the time has passed n / rate. At 25 frames per second
    // and 0.1 s, 2.5 > 2 lets the third frame through, and the fourth waits until after 0.12 s.
    // One call decodes at most one frame, so a late movie catches up over several calls and skips
    // none.
    if (mPlayTime * mFrameRate > static_cast<float>(mFramesDecoded))
        return decodeFrame();
    return false;
}

bool VideoSurface::decodeFrame() {
    ScopedLock lock(&mDecodeMutex);
    if (!(mOpened && !mFinished) || !(mRunning || mFramesDecoded == 0))
        return false;
    {
        ScopedLock bufferLock(&mBufferMutex);
        // The last picture has not been uploaded yet and would be overwritten. Nothing is counted,
        // so the same frame is tried again at a later call. The buffer lock ends with this block
        // and does not cover the decoding itself.
        if (mUseShaders ? (mY.pending || mUV.pending) : mRGB.pending)
            return false;
    }
    // Pages already in the sync state are used before more of the file is read: a short movie
    // can be in memory whole right after its headers.
    while (ogg_stream_packetout(&mStream, &mPacket) <= 0) {
        // Reached when the stream needs more data and also when it reports a gap; either way the
        // next page is fed in and the packet asked for again.
        if (ogg_sync_pageout(&mSync, &mPage) > 0) {
            ogg_stream_pagein(&mStream, &mPage);
            continue;
        }
        // The regular end of a movie: finished, but not marked as damaged.
        if (readData() == 0) {
            close();
            mFinished = true;
            return false;
        }
    }
    const int decoded = theora_decode_packetin(&mState, &mPacket);
    // A negative result is an error, a positive one is not. On success mYuv points into the
    // decoder's own memory, which a later decode may change, so the planes are filled from it
    // right away while mDecodeMutex is held.
    if (decoded < 0 || theora_decode_YUVout(&mState, &mYuv) != 0) {
        if (decoded == BAD_PACKET)
            logLine("ERROR: VideoSurface: damaged frame data; the movie ends here");
        else
            logLine("ERROR: VideoSurface: a frame could not be decoded; the movie ends here");
        close();
        mFinished = true;
        mDamaged = true;
        return false;
    }
    if (mUseShaders)
        splitPlanes();
    else
        convertToRGB();
    // Counted after the frame is in its planes; advance measures the next due time by this number.
    ++mFramesDecoded;
    return true;
}

// Turns the decoded picture into four bytes per pixel: red, green, blue and an opaque alpha.
// mRGB.pending is set last, after the picture and its edge copies are complete.
void VideoSurface::convertToRGB() {
    static const ConversionTables tables;
    ScopedLock lock(&mBufferMutex);
    Plane& plane = mRGB;
    if (plane.pixels.empty() || !mYuv.y || !mYuv.u || !mYuv.v)
        return;
    // Never more rows or columns than both the decoded picture and the plane have.
    const int rows = std::min(mYuv.y_height, plane.height);
    const int columns = std::min(mYuv.y_width, plane.width);
    const int chromaRows = mYuv.uv_height, chromaColumns = mYuv.uv_width;
    for (int r = 0; r < rows; ++r) {
        // One chroma sample serves a block of two by two pixels, so rows 478 and 479 both read
        // chroma row 239. The clamp keeps the index inside a chroma plane that is smaller than
        // half the picture.
        const int cr = std::min(r / 2, chromaRows - 1);
        const unsigned char* luma = mYuv.y + ptrdiff_t(r) * mYuv.y_stride;
        const unsigned char* u = mYuv.u + ptrdiff_t(cr) * mYuv.uv_stride;
        const unsigned char* v = mYuv.v + ptrdiff_t(cr) * mYuv.uv_stride;
        uint8_t* const row = &plane.pixels[size_t(r) * size_t(plane.stride) * 4];
        uint8_t* out = row;
        for (int c = 0; c < columns; ++c) {
            const int cc = std::min(c / 2, chromaColumns - 1);
            const int y = luma[c], uu = u[cc], vv = v[cc];
            *out++ = clampByte(int16_t(y + tables.rv[vv]));
            *out++ = clampByte(int16_t(y - tables.gu[uu] - tables.gv[vv]));
            *out++ = clampByte(int16_t(y + tables.bu[uu]));
            *out++ = 255;
        }
        if (plane.stride > plane.width)
            std::memcpy(row + size_t(plane.width) * 4, row + size_t(plane.width - 1) * 4, 4);
    }
    // Runs after all rows have their extra column, so the copied row carries the corner texel
    // along.
    if (plane.rows > plane.height)
        std::memcpy(&plane.pixels[size_t(plane.height) * size_t(plane.stride) * 4],
                    &plane.pixels[size_t(plane.height - 1) * size_t(plane.stride) * 4], size_t(plane.stride) * 4);
    plane.pending = true;
}

// The shader path's counterpart of convertToRGB: luma rows are copied as they are, and u and v are
// interleaved into the two bytes of a UV texel.
void VideoSurface::splitPlanes() {
    ScopedLock lock(&mBufferMutex);
    if (mY.pixels.empty() || mUV.pixels.empty() || !mYuv.y || !mYuv.u || !mYuv.v)
        return;
    const int rows = std::min(mYuv.y_height, mY.height);
    const int columns = std::min(mYuv.y_width, mY.width);
    for (int r = 0; r < rows; ++r)
        std::memcpy(&mY.pixels[size_t(r) * size_t(mY.stride)], mYuv.y + ptrdiff_t(r) * mYuv.y_stride, size_t(columns));
    const int chromaRows = std::min(mYuv.uv_height, mUV.height);
    const int chromaColumns = std::min(mYuv.uv_width, mUV.width);
    for (int r = 0; r < chromaRows; ++r) {
        uint8_t* out = &mUV.pixels[size_t(r) * size_t(mUV.stride) * 2];
        const unsigned char* u = mYuv.u + ptrdiff_t(r) * mYuv.uv_stride;
        const unsigned char* v = mYuv.v + ptrdiff_t(r) * mYuv.uv_stride;
        for (int c = 0; c < chromaColumns; ++c) {
            *out++ = u[c];
            *out++ = v[c];
        }
    }
    // Both flags are set under one lock, so upload finds luma and chroma of the same frame.
    mY.pending = true;
    mUV.pending = true;
}

void VideoSurface::uploadPlane(Plane& plane) {
    if (!plane.pending)
        return;
    // A plane without a usable texture is let go all the same, so decoding never waits on it.
    plane.pending = false;
    // Writes to the texture after the one being shown, in the order 0, 1, 2, 0. current moves on
    // only when the update succeeds, so after a failure the previous picture stays on screen.
    const int next = (plane.current + 1) % 3;
    Texture* texture = plane.textures[next];
    if (!plane.sprites[plane.current] || !texture || plane.pixels.empty())
        return;
    const int kind = plane.kind == PK_RGB ? IK_RGBA : (plane.kind == PK_Y ? IK_L8 : IK_A8L8);
    // The block includes the extra column and row: a 640 by 480 RGB picture is sent as 641 by 481.
    PixelBlock block{plane.pixels.data(), uint32_t(plane.stride), uint32_t(plane.rows), kind, plane.pixels.size()};
    if (texture->updatePixels(block) == 0) {
        plane.current = next;
        plane.uploaded = true;
    }
}

// Has to run between decoding and drawing: it clears pending, which lets decodeFrame go on, and it
// moves current, which render reads.
void VideoSurface::upload() {
    ScopedLock bufferLock(&mBufferMutex);
    ScopedLock textureLock(&mTextureMutex);
    if (mUseShaders) {
        uploadPlane(mY);
        uploadPlane(mUV);
    } else {
        uploadPlane(mRGB);
    }
}

void VideoSurface::render() {
    ScopedLock lock(&mTextureMutex);
    RenderSystem* device = RenderSystem::instancePointer();
    if (mUseShaders) {
        // Until both planes have received a frame their textures hold no picture, so nothing is
        // drawn.
        if (!device || !mY.ready || !mUV.ready || !mY.uploaded || !mUV.uploaded)
            return;
        Sprite* luma = mY.sprites[mY.current];
        Sprite* chroma = mUV.sprites[mUV.current];
        Texture* chromaTexture = mUV.textures[mUV.current];
        if (!luma || !chroma || !chromaTexture)
            return;
        // The quad's own coordinates address the luma texture, so the chroma coordinates travel in
        // the red and green of the vertex colours. They are scaled to the range 0 to 1: a chroma
        // picture 320 wide in a texture 512 wide ends at 320 / 512 = 0.625.
        const float tw = float(chromaTexture->getWidth()), th = float(chromaTexture->getHeight());
        for (unsigned y = 0; y <= 1; ++y)
            for (unsigned x = 0; x <= 1; ++x) {
                const Vector2<float> uv = chroma->getVertexUV(x, y);
                luma->setVertexColor(Color(uv.x / tw, uv.y / th, 1.0f, 1.0f), x, y);
            }
        float projection[16];
        std::memcpy(projection, device->getShaderViewProjMatrix(), sizeof projection);
        // Draws what was batched before, so that earlier sprites do not come out through this
        // program.
        device->flush();
        device->setTexture(1, chromaTexture);
        device->bindShaderProgram(&mProgram);
        device->setVertexShaderConstant(&mProjection, projection, 4);
        const float pictureSize[4] = {float(mY.width), float(mY.height), float(mUV.width), float(mUV.height)};
        device->setVertexShaderConstant(&mPictureSize, pictureSize, 1);
        luma->render();
        // Drawn at one texel per pixel, the device samples the luma plane at its nearest texel
        // (the same pixels for less work); the chroma plane then reads its nearest texel too, each
        // pixel's chroma sample at half its coordinates, which is the processor path's picture.
        chromaTexture->setNearestFiltering(device->isBatchPointSampled());
        // Program and second texture are taken off again, so that sprites drawn afterwards are not
        // affected.
        device->unbindShaderProgram(&mProgram);
        device->setTexture(1, nullptr);
    } else {
        if (!mRGB.ready || !mRGB.uploaded || !mRGB.sprites[mRGB.current])
            return;
        mRGB.sprites[mRGB.current]->render();
    }
}

// All three sprites are sized, because each upload may bring another one to the screen;
// setPosition does the same.
void VideoSurface::setSize(const Vector2<float>& size) {
    ScopedLock lock(&mTextureMutex);
    for (Sprite* sprite : drawnPlane().sprites)
        if (sprite)
            sprite->setSize(size);
}

void VideoSurface::setPosition(const Vector2<float>& position) {
    ScopedLock lock(&mTextureMutex);
    for (Sprite* sprite : drawnPlane().sprites)
        if (sprite)
            sprite->setPosition(position);
}

Vector2<float> VideoSurface::getSize() {
    ScopedLock lock(&mTextureMutex);
    Plane& plane = drawnPlane();
    if (Sprite* sprite = plane.sprites[plane.current])
        return sprite->getSize();
    // Without a sprite the picture's own size is the answer, and a surface that never had a
    // picture reports 1 by 1, so the result is not zero.
    if (plane.width > 0 && plane.height > 0)
        return Vector2<float>(float(plane.width), float(plane.height));
    return Vector2<float>(1.0f, 1.0f);
}

bool VideoSurface::isFinished() {
    ScopedLock lock(&mDecodeMutex);
    return mFinished;
}

bool VideoSurface::isDamaged() {
    ScopedLock lock(&mDecodeMutex);
    return mDamaged;
}

// The time as of the last advance that got past its checks, not a fresh reading of the clock; it
// keeps its value after the movie ends.
float VideoSurface::getTime() {
    ScopedLock lock(&mDecodeMutex);
    return mPlayTime;
}

int VideoSurface::getFramesDecoded() {
    ScopedLock lock(&mDecodeMutex);
    return mFramesDecoded;
}

// Copies the picture without its extra column and row. For an RGB plane 640 wide with a stride of
// 641, it takes 2560 bytes of each 2564-byte row. The sizes are reported even when the surface is
// closed and the returned vector is empty.
std::vector<uint8_t> VideoSurface::copyPlane(int kind, int* width, int* height) {
    ScopedLock lock(&mBufferMutex);
    const Plane& plane = kind == PK_RGB ? mRGB : (kind == PK_Y ? mY : mUV);
    if (width)
        *width = plane.width;
    if (height)
        *height = plane.height;
    std::vector<uint8_t> picture;
    if (plane.pixels.empty())
        return picture;  // closed
    const size_t rowBytes = size_t(plane.width) * size_t(plane.bytesPerPixel);
    for (int r = 0; r < plane.height; ++r) {
        const auto row = plane.pixels.begin() + ptrdiff_t(size_t(r) * size_t(plane.stride) * size_t(plane.bytesPerPixel));
        picture.insert(picture.end(), row, row + ptrdiff_t(rowBytes));
    }
    return picture;
}

}  // namespace TK
