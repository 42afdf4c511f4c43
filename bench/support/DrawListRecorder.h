#pragma once
// Records the batches of one frame as the render device hands them to the driver and writes them
// as the draw list that the LÖVE peer (bench/game_love) replays: the textures as PNG files, the
// vertices in window pixels (rows top-down) and one line per batch with its texture, the blend the
// game asked for and the one the device used, the device's filter and the wrap. Main thread, with
// the device's context current.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RenderSystemDX8.h"

namespace benchsupport {

class DrawListRecorder {
public:
    DrawListRecorder() = default;
    ~DrawListRecorder();
    DrawListRecorder(const DrawListRecorder&) = delete;
    DrawListRecorder& operator=(const DrawListRecorder&) = delete;

    // Records every batch flushed from now until stop().
    void start();
    void stop();

    // Writes list.txt, vertices.bin and the textures into folder (made if missing); false with a
    // message on standard error when a file cannot be written.
    bool write(const std::string& folder, float clearRed, float clearGreen, float clearBlue) const;

    size_t batchCount() const { return mBatches.size(); }
    size_t textureCount() const { return mTextures.size(); }
    // Batches the peer draws with its own default program instead of one of ours, and batches
    // drawn into off-screen targets other than the frame (left out of the list).
    int ownProgramBatches() const { return mOwnProgramBatches; }
    int otherTargetBatches() const { return mOtherTargetBatches; }

private:
    struct Batch {
        int texture = 0;  // 0: none (white)
        const char* blend = "alpha";        // as the game asked for it
        const char* deviceBlend = "alpha";  // as the device drew it (none: blending off)
        bool nearest = false;
        const char* wrap = "repeat";
        uint32_t first = 0;
        uint32_t count = 0;
        bool lines = false;
    };
    struct Pixels {
        int id = 0;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    static void observe(const TK::RenderSystemDX8::BatchView& batch, void* self);
    void record(const TK::RenderSystemDX8::BatchView& batch);
    int textureId(const TK::Texture* texture);

    bool mRecording = false;
    const char* mBlendFactor = "alpha";  // the destination factor in force (BM_UNCHANGED keeps it)
    std::vector<uint8_t> mVertices;
    std::vector<Batch> mBatches;
    std::map<const TK::Texture*, Pixels> mTextures;
    int mOwnProgramBatches = 0;
    int mOtherTargetBatches = 0;
};

}  // namespace benchsupport
