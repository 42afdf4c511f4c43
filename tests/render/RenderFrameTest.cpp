// The GL device keeps the original device's behaviour; each case reads pixels back.
#include "RenderTestSupport.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "InputManager.h"
#include "ScreenFit.h"

using namespace rendertest;
using TK::RenderData;

namespace {

const uint32_t RED = 0xFFFF0000u;
const uint32_t GREEN = 0xFF00FF00u;
const uint32_t BLUE = 0xFF0000FFu;

class RenderFrame : public RenderDeviceTest {};

}  // namespace

TEST_F(RenderFrame, FrameTextureReadsOpaqueAndClearsToTheClearColour) {
    // Clear colour alpha is not used; the frame target has no alpha (reads 1).
    device()->setClearColor(TK::Color(10, 20, 30, 0));
    device()->beginFrame();
    Image frame = readFrame();
    ASSERT_EQ(frame.width, 128);
    ASSERT_EQ(frame.height, 64);
    EXPECT_TRUE(pixelNear(frame, 0, 0, {10, 20, 30, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 127, 63, {10, 20, 30, 255}, 0));
    // A translucent quad keeps the target opaque: the blit must not turn the frame translucent.
    auto quad = makeQuad(0, 0, 64, 64, 0x80FFFFFFu);
    device()->draw(quad.get());
    device()->flush();
    frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 10, 10, {133, 137, 142, 255}));
}

TEST_F(RenderFrame, UntexturedDrawingShowsTheVertexColourInByteOrder) {
    device()->beginFrame();
    // Packed ARGB words: red, green and blue must not be exchanged.
    auto r = makeQuad(0, 0, 32, 64, RED);
    auto g = makeQuad(32, 0, 64, 64, GREEN);
    auto b = makeQuad(64, 0, 96, 64, BLUE);
    auto mixed = makeQuad(96, 0, 128, 64, 0xFF102030u);
    for (auto* q : {r.get(), g.get(), b.get(), mixed.get()})
        device()->draw(q);
    device()->flush();
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 16, 32, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 48, 32, {0, 255, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 80, 32, {0, 0, 255, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 112, 32, {0x10, 0x20, 0x30, 255}, 0));
}

TEST_F(RenderFrame, BlendModesOverAKnownBackground) {
    // Background blue; source red with alpha 128 (0.502).
    struct Case {
        int mode;
        Rgba expected;
    } cases[] = {
        {0, {128, 0, 127, 255}},  // alpha: src * a + dst * (1 - a)
        {1, {128, 0, 255, 255}},  // color: src * a + dst * (1 - src colour)
        {2, {128, 0, 255, 255}},  // add: src * a + dst
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        device()->setClearColor(TK::Color(0, 0, 255, 255));
        device()->beginFrame();
        auto quad = makeQuad(0, 0, 128, 64, 0x80FF0000u);
        quad->setBlendMode(c.mode);
        device()->draw(quad.get());
        device()->flush();
        EXPECT_TRUE(pixelNear(readFrame(), 64, 32, c.expected));
        device()->endFrame();
    }
    // Colour blend with a grey source: dst * (1 - src) darkens the background.
    device()->setClearColor(TK::Color(200, 200, 200, 255));
    device()->beginFrame();
    auto grey = makeQuad(0, 0, 128, 64, 0xFF808080u);
    grey->setBlendMode(1);
    device()->draw(grey.get());
    device()->flush();
    EXPECT_TRUE(pixelNear(readFrame(), 64, 32, {128 + 98, 128 + 98, 128 + 98, 255}, 3));
}

TEST_F(RenderFrame, BlendModeThreeKeepsTheFactorInForce) {
    device()->setClearColor(TK::Color(0, 0, 255, 255));
    device()->beginFrame();
    auto add = makeQuad(0, 0, 64, 64, 0x80FF0000u);
    add->setBlendMode(2);
    auto keep = makeQuad(64, 0, 128, 64, 0x80FF0000u);
    keep->setBlendMode(3);
    device()->draw(add.get());
    device()->draw(keep.get());
    device()->flush();
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 32, 32, {128, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(frame, 96, 32, {128, 0, 255, 255}));  // still additive
    EXPECT_EQ(device()->getDrawCallCount(), 2u);
}

TEST_F(RenderFrame, FirstDrawOfAFrameSetsItsStateForReal) {
    // The previous frame ends in additive blending; a "color" draw opening the next frame
    // must not inherit it.
    device()->setClearColor(TK::Color(0, 0, 255, 255));
    device()->beginFrame();
    auto add = makeQuad(0, 0, 128, 64, 0x80FF0000u);
    add->setBlendMode(2);
    add->setAddressMode(2);
    device()->draw(add.get());
    device()->endFrame();
    device()->beginFrame();
    auto colour = makeQuad(0, 0, 128, 64, 0x80FF0000u);
    colour->setBlendMode(0);
    device()->draw(colour.get());
    device()->flush();
    EXPECT_TRUE(pixelNear(readFrame(), 64, 32, {128, 0, 127, 255}));
}

TEST_F(RenderFrame, AlphaTestDropsPixelsOfAlphaZero) {
    // Texel alpha 0 under an opaque vertex colour: with "color" blending an unskipped pixel would
    // multiply the background by (1 - white) = black.
    TestTexture texture(2, 1, {255, 255, 255, 0, 255, 255, 255, 1});
    device()->setClearColor(TK::Color(90, 90, 90, 255));
    device()->beginFrame();
    auto quad = makeQuad(0, 0, 128, 64, 0xFFFFFFFFu, &texture.texture);
    quad->setBlendMode(1);
    quad->setAddressMode(2);
    device()->draw(quad.get());
    device()->flush();
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 5, 32, {90, 90, 90, 255}, 0));  // texel alpha 0: discarded
    EXPECT_TRUE(pixelNear(frame, 122, 32, {0, 0, 0, 255}, 1));   // texel alpha 1: written
}

TEST_F(RenderFrame, TextureAddressModes) {
    // A 4 x 1 texture drawn over 8 pixels with u from 0 to 2: the second half shows the mode.
    TestTexture texture(4, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    const Rgba texel[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    struct Case {
        int mode;
        int second[4];  // texel shown at pixels 4..7
    } cases[] = {{0, {0, 1, 2, 3}}, {1, {3, 2, 1, 0}}, {2, {3, 3, 3, 3}}, {7, {0, 1, 2, 3}}};
    device()->beginFrame();
    float y = 0;
    for (const Case& c : cases) {
        auto quad = std::make_unique<RenderData>();
        setQuad(*quad, 0, y, 8, y + 8, 0xFFFFFFFFu, 2.0f, 1.0f);
        quad->addTexture(&texture.texture);
        quad->setAddressMode(c.mode);
        device()->draw(quad.get());
        device()->flush();
        y += 8;
    }
    Image frame = readFrame();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(cases[row].mode);
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(pixelNear(frame, x, row * 8 + 4, texel[x], 1));
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(pixelNear(frame, 4 + x, row * 8 + 4, texel[cases[row].second[x]], 1));
    }
}

// A frame area (the tests' seam for reading part of a frame) keeps the drawing inside it, a clear
// in the frame still covering the whole target, and the drawing there is the whole frame's; the
// test support reads that area back alone. The area lies off the middle, so that rows counted
// from the wrong edge would be seen.
TEST_F(RenderFrame, AFrameAreaKeepsTheDrawingInsideItAndIsReadBackAlone) {
    const auto drawQuarters = [this] {
        device()->beginFrame();
        device()->clear(1, 2, 3, 255);
        auto a = makeQuad(0, 0, 64, 32, RED);
        auto b = makeQuad(64, 0, 128, 32, GREEN);
        auto c = makeQuad(0, 32, 64, 64, BLUE);
        auto d = makeQuad(40, 8, 100, 50, 0x80FFFFFFu);
        for (auto* q : {a.get(), b.get(), c.get(), d.get()})
            device()->draw(q);
        device()->flush();
        return readFrame();
    };
    const Image whole = drawQuarters();
    const testsupport::DrawnRect area{50, 4, 89, 19};
    TK::RenderSystem::setFrameArea(area.left, area.top, widthOf(area), heightOf(area));
    const Image limited = drawQuarters();
    TK::RenderSystem::setFrameArea(0, 0, 0, 0);
    device()->endFrame();
    int inside = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool in = x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
            const uint8_t* p = limited.at(x, y);
            if (in)
                inside += std::memcmp(p, whole.at(x, y), 4) == 0;
            else
                outside += p[0] == 1 && p[1] == 2 && p[2] == 3;
        }
    EXPECT_EQ(inside, widthOf(area) * heightOf(area)) << "pixels inside the area as in the whole frame";
    EXPECT_EQ(outside, 128 * 64 - widthOf(area) * heightOf(area)) << "pixels outside left as the clear made them";

    // The next frame draws everywhere again.
    EXPECT_EQ(std::memcmp(drawQuarters().rgba.data(), whole.rgba.data(), whole.rgba.size()), 0);
    device()->endFrame();

    // The area alone read back: its pixels in their places, the others 0.
    const TK::GL::Framebuffer& target = device()->getFrameTarget();
    const Image read = testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(),
                                                    testsupport::DrawnRect{area.left, area.top, 140, area.bottom});
    ASSERT_EQ(read.width, 128);
    ASSERT_EQ(read.height, 64);
    int readInside = 0, zero = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = read.at(x, y);
            if (x >= area.left && y >= area.top && y <= area.bottom)
                readInside += std::memcmp(p, whole.at(x, y), 4) == 0;
            else
                zero += p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
        }
    EXPECT_EQ(readInside, (128 - area.left) * heightOf(area)) << "the area, cut at the frame's edge";
    EXPECT_EQ(zero, 128 * 64 - (128 - area.left) * heightOf(area));
}

TEST_F(RenderFrame, FrameIsBlittedRightSideUpAndPixelExactAtOneToOne) {
    device()->beginFrame();
    // One-pixel columns and rows of alternating colours: any half-pixel shift would blend them.
    for (int x = 0; x < 128; x += 2) {
        auto column = makeQuad(float(x), 0, float(x + 1), 32, x % 4 ? GREEN : RED);
        device()->draw(column.get());
    }
    for (int y = 32; y < 64; y += 2) {
        auto row = makeQuad(0, float(y), 128, float(y + 1), BLUE);
        device()->draw(row.get());
    }
    auto corner = makeQuad(120, 0, 128, 8, 0xFFFFFF00u);  // top-right marker
    device()->draw(corner.get());
    device()->flush();
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 124, 4, {255, 255, 0, 255}, 0));  // row 0 of the texture is the top
    device()->endFrame();
    Image window = readBackBuffer();
    ASSERT_EQ(window.width, 128);
    int mismatches = 0;
    for (int y = 0; y < 64 && mismatches == 0; ++y)
        for (int x = 0; x < 128; ++x)
            if (std::memcmp(window.at(x, y), frame.at(x, y), 3) != 0) {
                EXPECT_TRUE(pixelNear(window, x, y, {frame.at(x, y)[0], frame.at(x, y)[1], frame.at(x, y)[2], -1}, 0));
                ++mismatches;
                break;
            }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(pixelNear(window, 124, 4, {255, 255, 0, -1}, 0));
    device()->present();
}

TEST_F(RenderFrame, LetterboxedFitCentresTheFrameBetweenBars) {
    resizeWindow(128, 128);  // design 128 x 64: bars of 32 above and below
    device()->setClearColor(TK::Color(255, 0, 0, 255));
    device()->beginFrame();
    auto top = makeQuad(0, 0, 128, 4, GREEN);
    device()->draw(top.get());
    device()->endFrame();
    Image window = readBackBuffer();
    EXPECT_TRUE(pixelNear(window, 64, 16, {0, 0, 0, -1}, 0));
    EXPECT_TRUE(pixelNear(window, 64, 34, {0, 255, 0, -1}, 0));  // the frame's top starts at 32
    EXPECT_TRUE(pixelNear(window, 64, 64, {255, 0, 0, -1}, 0));
    EXPECT_TRUE(pixelNear(window, 64, 94, {255, 0, 0, -1}, 0));
    EXPECT_TRUE(pixelNear(window, 64, 112, {0, 0, 0, -1}, 0));
}

TEST_F(RenderFrame, ScaledFitFillsTheWindowAtTwiceTheSize) {
    resizeWindow(256, 128);
    device()->beginFrame();
    Image frame = readFrame();
    EXPECT_EQ(frame.width, 128);  // min(window, design)
    auto left = makeQuad(0, 0, 64, 64, GREEN);
    device()->draw(left.get());
    device()->endFrame();
    Image window = readBackBuffer();
    EXPECT_TRUE(pixelNear(window, 20, 64, {0, 255, 0, -1}, 0));
    EXPECT_TRUE(pixelNear(window, 140, 64, {0, 0, 0, -1}, 0));
    EXPECT_TRUE(pixelNear(window, 240, 120, {0, 0, 0, -1}, 0));
}

TEST_F(RenderFrame, CullWindingFollowsTheScreenInBothTargets) {
    // The quad's corners go clockwise on screen. Mode 1 culls it, mode 2 keeps it, both in the
    // off-screen frame (whose rows are flipped for GL) and in the back buffer.
    for (bool backBuffer : {false, true}) {
        for (int mode : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "back buffer " << backBuffer << ", mode " << mode);
            device()->beginFrame();
            if (backBuffer) {
                device()->bindBackBuffer();
                device()->clear(0, 0, 0, 0);
                device()->setProjection(128, 64);
            }
            device()->setCullMode(mode);
            auto quad = makeQuad(0, 0, 128, 64, RED);
            device()->draw(quad.get());
            device()->flush();
            device()->setCullMode(0);
            Image image = backBuffer ? readBackBuffer() : readFrame();
            EXPECT_TRUE(pixelNear(image, 64, 32, mode == 1 ? Rgba{0, 0, 0, -1} : Rgba{255, 0, 0, -1}, 0));
            device()->endFrame();
        }
    }
}

TEST_F(RenderFrame, FadeCoversTheFrame) {
    struct Case {
        float level;
        int red;
    } cases[] = {{1.0f, 255}, {0.0f, 0}, {0.5f, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        device()->setFadeLevel(c.level);
        device()->setClearColor(TK::Color(255, 0, 0, 255));
        device()->beginFrame();
        device()->endFrame();
        EXPECT_TRUE(pixelNear(readBackBuffer(), 64, 32, {c.red, 0, 0, -1}, 2));
    }
}

TEST_F(RenderFrame, WireframeStartsAtTheNextFrameAndDrawsUntextured) {
    TestTexture texture(1, 1, {0, 0, 255, 255});
    device()->setClearColor(TK::Color(0, 0, 0, 255));
    device()->beginFrame();
    device()->setWireframe(true);  // not yet: this frame stays solid
    auto quad = makeQuad(16, 16, 112, 48, 0xFFFFFFFFu, &texture.texture);
    device()->draw(quad.get());
    device()->flush();
    EXPECT_TRUE(pixelNear(readFrame(), 64, 32, {0, 0, 255, 255}, 0));
    device()->endFrame();
    EXPECT_TRUE(device()->isWireframe());
    EXPECT_TRUE(pixelNear(readBackBuffer(), 64, 32, {0, 0, 255, -1}, 0));  // composition is solid

    device()->beginFrame();
    device()->draw(quad.get());
    device()->flush();
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 40, 40, {0, 0, 0, 255}, 0));  // the inside is not filled
    bool edgeInVertexColour = false;
    for (int y = 15; y <= 17; ++y)
        if (frame.at(64, y)[0] == 255 && frame.at(64, y)[1] == 255 && frame.at(64, y)[2] == 255)
            edgeInVertexColour = true;
    EXPECT_TRUE(edgeInVertexColour) << writePng(frame, "wireframe");
    device()->endFrame();
    device()->setWireframe(false);
}

TEST_F(RenderFrame, SimulatedLostDeviceSkipsFramesAndRecovers) {
    NotificationRecorder recorder;
    TK::EngineNotificationDispatcher::getInstance()->addListener(&recorder);
    device()->setClearColor(TK::Color(0, 0, 255, 255));
    device()->beginFrame();
    device()->endFrame();
    device()->present();

    device()->simulateDeviceLoss(2);
    auto quad = makeQuad(0, 0, 128, 64, RED);
    for (int frame = 0; frame < 2; ++frame) {
        device()->beginFrame();
        EXPECT_FALSE(device()->isFrameOpen());
        device()->draw(quad.get());  // dropped
        device()->flush();
        EXPECT_EQ(device()->getDrawCallCount(), 0u);
        device()->endFrame();
        device()->present();
        EXPECT_TRUE(device()->isDeviceLost());
    }
    EXPECT_TRUE(recorder.codes.empty());
    device()->beginFrame();  // the device asks for a reset now
    EXPECT_TRUE(device()->isFrameOpen());
    EXPECT_FALSE(device()->isDeviceLost());
    EXPECT_EQ(recorder.codes, std::vector<int>{1});
    device()->draw(quad.get());
    device()->flush();
    EXPECT_EQ(device()->getDrawCallCount(), 1u);
    EXPECT_TRUE(pixelNear(readFrame(), 64, 32, {255, 0, 0, 255}, 0));
    device()->endFrame();
    TK::EngineNotificationDispatcher::getInstance()->removeListener(&recorder);
}

TEST_F(RenderFrame, ResetFollowsWindowSizeAndFullScreenAndKeepsDrawing) {
    NotificationRecorder recorder;
    TK::EngineNotificationDispatcher::getInstance()->addListener(&recorder);
    setDesign(200, 100);
    struct Case {
        int width, height, frameWidth, frameHeight;
    } cases[] = {{160, 120, 160, 100}, {300, 150, 200, 100}, {64, 48, 64, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width, c.height);
        device()->beginFrame();
        auto quad = makeQuad(0, 0, 200, 100, GREEN);
        device()->draw(quad.get());
        device()->flush();
        Image frame = readFrame();
        EXPECT_EQ(frame.width, c.frameWidth);
        EXPECT_EQ(frame.height, c.frameHeight);
        EXPECT_TRUE(pixelNear(frame, c.frameWidth / 2, c.frameHeight / 2, {0, 255, 0, 255}, 0));
        device()->endFrame();
        Image window = readBackBuffer();
        EXPECT_TRUE(pixelNear(window, c.width / 2, c.height / 2, {0, 255, 0, -1}, 0));
    }
    EXPECT_EQ(recorder.codes, (std::vector<int>{1, 1, 1}));

    // Full screen (desktop size) goes through the same reset.
    SDL_Window* window = TK::platform::toSdlWindow(sApplication->getWindowInfo()->window);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        sApplication->getWindowInfo()->clientWidth = w;
        sApplication->getWindowInfo()->clientHeight = h;
        device()->reset();
        device()->beginFrame();
        auto quad = makeQuad(0, 0, 200, 100, GREEN);
        device()->draw(quad.get());
        device()->endFrame();
        TK::Vector2<float> size, offset;
        float scale = 0;
        TK::computeScreenFit(size, offset, scale);
        EXPECT_TRUE(pixelNear(readBackBuffer(), int(offset.x + size.x / 2), int(offset.y + size.y / 2),
                              {0, 255, 0, -1}, 0));
        SDL_SetWindowFullscreen(window, 0);
    }
    TK::EngineNotificationDispatcher::getInstance()->removeListener(&recorder);
}

TEST_F(RenderFrame, HooksSeeTheFitAndTheCursorIsDrawnInWindowPixelsOverTheFrame) {
    resizeWindow(128, 128);  // frame at (0, 32), 128 x 64, scale 1
    device()->setClearColor(TK::Color(255, 0, 0, 255));
    auto cursor = makeQuad(2, 2, 10, 10, GREEN);  // window pixels, in the top bar
    sApplication->cursor = cursor.get();
    device()->beginFrame();
    device()->endFrame();
    EXPECT_EQ(sApplication->calls, (std::vector<std::string>{"beforeFrameBlit", "drawCursor"}));
    EXPECT_FLOAT_EQ(sApplication->blitSize.x, 128.0f);
    EXPECT_FLOAT_EQ(sApplication->blitSize.y, 64.0f);
    EXPECT_FLOAT_EQ(sApplication->blitOffset.y, 32.0f);
    EXPECT_FLOAT_EQ(sApplication->cursorScale, 1.0f);
    Image window = readBackBuffer();
    EXPECT_TRUE(pixelNear(window, 6, 6, {0, 255, 0, -1}, 0));
    EXPECT_TRUE(pixelNear(window, 64, 64, {255, 0, 0, -1}, 0));
}

TEST_F(RenderFrame, WindowDrawingBeforeTheBlitShowsOnlyBesideTheFrame) {
    // At one pixel per pixel and at twice the size: what the hook draws over the whole window
    // stays in the bars and is covered exactly where the opaque frame lies.
    struct Case {
        int width, height;
        int barX, barY;      // a window pixel in a bar
        int frameX, frameY;  // a window pixel on the frame's top-left quad
    } cases[] = {{128, 128, 64, 16, 4, 34}, {256, 256, 128, 32, 8, 68}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width, c.height);
        device()->setClearColor(TK::Color(255, 0, 0, 255));
        auto under = makeQuad(0, 0, float(c.width), float(c.height), BLUE);
        sApplication->underFrame = under.get();
        device()->beginFrame();
        auto corner = makeQuad(0, 0, 16, 8, GREEN);
        device()->draw(corner.get());
        device()->endFrame();
        sApplication->underFrame = nullptr;
        Image window = readBackBuffer();
        EXPECT_TRUE(pixelNear(window, c.barX, c.barY, {0, 0, 255, -1}, 0));
        EXPECT_TRUE(pixelNear(window, c.frameX, c.frameY, {0, 255, 0, -1}, 0));
        EXPECT_TRUE(pixelNear(window, c.width / 2, c.height / 2, {255, 0, 0, -1}, 0));
    }
}

TEST_F(RenderFrame, MousePositionsGoThroughTheScreenFit) {
    resizeWindow(256, 256);  // design 128 x 64 at scale 2, offset (0, 64)
    for (TK::Point p : {TK::Point(0, 64), TK::Point(100, 100), TK::Point(255, 191), TK::Point(3, 10)}) {
        EXPECT_EQ(TK::InputManager::windowToScreen(p), TK::windowToScreen(p));
    }
    EXPECT_EQ(TK::InputManager::windowToScreen(TK::Point(100, 100)), TK::Point(50, 18));
}

namespace {

// The filter of the sampler bound to stage 0 (the batch stage) after the last flush.
GLint stageZeroFilter() {
    GLint previous = 0, sampler = 0, filter = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    glActiveTexture(GLenum(previous));
    if (sampler)
        glGetSamplerParameteriv(GLuint(sampler), GL_TEXTURE_MAG_FILTER, &filter);
    return filter;
}

}  // namespace

// Quads on whole pixels at one texel per pixel are sampled at the nearest texel, which gives
// exactly what linear filtering gives there; anything else keeps linear filtering.
TEST_F(RenderFrame, WholePixelQuadsAtOneTexelPerPixelSampleTheNearestTexel) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 8 * 8; ++i)
        for (int c = 0; c < 4; ++c)
            rgba.push_back(uint8_t((i * 37 + c * 71 + (i * i * (c + 3)) % 97) % 256));
    TestTexture texture(8, 8, rgba);
    device()->setClearColor(TK::Color(40, 80, 120, 255));

    // The texture at (20, 10), one texel per pixel, drawn through the given transform and with
    // the quad moved back by the transform's shift; the filter used and the frame.
    auto draw = [&](const TK::Transform2D& transform, float x0, float y0, float x1, float y1, GLint* filter) {
        device()->beginFrame();
        device()->setTransform(transform);
        auto quad = makeQuad(x0 - transform.position.x, y0 - transform.position.y, x1 - transform.position.x,
                             y1 - transform.position.y, 0xFFFFFFFFu, &texture.texture);
        device()->draw(quad.get());
        device()->flush();
        *filter = stageZeroFilter();
        Image frame = readFrame();
        device()->setTransform(TK::Transform2D());
        device()->endFrame();
        return frame;
    };
    TK::Transform2D identity, halfShift, scaled;
    halfShift.position = TK::Vector2<float>(0.5f, 0.0f);
    scaled.scale = TK::Vector2<float>(2.0f, 2.0f);
    GLint filter = 0;
    const Image nearest = draw(identity, 20, 10, 28, 18, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    // The same pixels through a projection that is off whole units: filtered linearly.
    const Image linear = draw(halfShift, 20, 10, 28, 18, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    ASSERT_EQ(nearest.rgba.size(), linear.rgba.size());
    EXPECT_EQ(nearest.rgba, linear.rgba);
    EXPECT_FALSE(pixelNear(nearest, 23, 13, {40, 80, 120, -1}, 0)) << "the texture is not drawn";
    // Off whole pixels, stretched, or under a scaling transform: linear.
    draw(identity, 20.25f, 10, 28.25f, 18, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    draw(identity, 20, 10, 36, 18, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    draw(scaled, 10, 5, 18, 13, &filter);
    EXPECT_EQ(filter, GL_LINEAR);

    // The same quad with its corners listed from another corner, or with the texture mirrored
    // or moved by half a texel: only the first stays exact.
    struct Corners {
        const char* name;
        float x[4], y[4], u[4], v[4];
        GLint filter;
    };
    const Corners corners[] = {
        {"listed from the bottom left", {20, 20, 28, 28}, {18, 10, 10, 18}, {0, 0, 1, 1}, {1, 0, 0, 1}, GL_NEAREST},
        {"mirrored", {20, 28, 28, 20}, {10, 10, 18, 18}, {1, 0, 0, 1}, {0, 0, 1, 1}, GL_LINEAR},
        {"upside down", {20, 28, 28, 20}, {10, 10, 18, 18}, {0, 1, 1, 0}, {1, 1, 0, 0}, GL_LINEAR},
        {"half a texel off", {20, 28, 28, 20}, {10, 10, 18, 18}, {0.0625f, 1.0625f, 1.0625f, 0.0625f},
         {0, 0, 1, 1}, GL_LINEAR},
    };
    for (const Corners& c : corners) {
        SCOPED_TRACE(c.name);
        auto quad = makeQuad(0, 0, 1, 1, 0xFFFFFFFFu, &texture.texture);
        TK::VertexBuffer* vb = quad->getVertexBuffer();
        for (uint32_t i = 0; i < 4; ++i) {
            vb->position(i)[0] = c.x[i];
            vb->position(i)[1] = c.y[i];
            vb->texCoord(i)[0] = c.u[i];
            vb->texCoord(i)[1] = c.v[i];
        }
        device()->beginFrame();
        device()->draw(quad.get());
        device()->flush();
        EXPECT_EQ(stageZeroFilter(), c.filter);
        device()->endFrame();
    }
}

// White quads are drawn without the colour product, which must give the same pixels; quads of
// other colours between them in one frame keep their tint.
TEST_F(RenderFrame, WhiteAndTintedQuadsOfOneTextureAlternatingInAFrame) {
    // 4 x 4 texels of varied colour, alpha from 0 (dropped) through faint to opaque.
    const int alphas[16] = {0, 1, 2, 64, 128, 200, 254, 255, 255, 0, 17, 99, 255, 180, 3, 255};
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) {
        rgba.push_back(uint8_t(i * 16 + 8));
        rgba.push_back(uint8_t(250 - i * 13));
        rgba.push_back(uint8_t((i * 71) % 256));
        rgba.push_back(uint8_t(alphas[i]));
    }
    TestTexture texture(4, 4, rgba);
    const Rgba background{40, 80, 120, 255};
    device()->setClearColor(TK::Color(40, 80, 120, 255));
    device()->beginFrame();
    // white, tinted, white, tinted: four batches of one texture.
    const uint32_t colours[4] = {0xFFFFFFFFu, 0xFF80FF40u, 0xFFFFFFFFu, 0x80FFFFFFu};
    std::vector<std::unique_ptr<TK::RenderData>> quads;
    for (int q = 0; q < 4; ++q) {
        quads.push_back(makeQuad(float(8 + q * 8), 8, float(12 + q * 8), 12, colours[q], &texture.texture));
        device()->draw(quads.back().get());
    }
    device()->flush();
    const Image frame = readFrame();
    for (int q = 0; q < 4; ++q) {
        const uint32_t c = colours[q];
        const double tint[4] = {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0,
                                (c >> 24) / 255.0};
        for (int i = 0; i < 16; ++i) {
            const double a = rgba[i * 4 + 3] / 255.0 * tint[3];
            const int bg[3] = {background.r, background.g, background.b};
            int out[3];
            for (int k = 0; k < 3; ++k) {
                const double source = rgba[i * 4 + k] * tint[k];
                out[k] = a * 255.0 < 0.5 ? bg[k] : int(std::lround(source * a + bg[k] * (1.0 - a)));
            }
            EXPECT_TRUE(pixelNear(frame, 8 + q * 8 + i % 4, 8 + i / 4, {out[0], out[1], out[2], -1}, 1))
                << "quad " << q << " texel " << i;
        }
    }
    device()->endFrame();
}

namespace {

// RGBA pixels held in memory, as a decoded image file hands them to a texture.
class MemoryImage : public TK::Image {
public:
    MemoryImage(int width, int height, std::vector<uint8_t> rgba)
        : mWidth(uint32_t(width)), mHeight(uint32_t(height)), mPixels(std::move(rgba)) {
        mKind = TK::IK_RGBA;
    }
    int loadFrom(TK::ByteSource&, const std::string&) override { return 1; }
    const uint8_t* getData() const override { return mPixels.data(); }
    uint32_t getWidth() const override { return mWidth; }
    uint32_t getHeight() const override { return mHeight; }
    uint32_t getDataSize() const override { return uint32_t(mPixels.size()); }
    uint32_t getPitch() const override { return mWidth * 4; }

private:
    uint32_t mWidth, mHeight;
    std::vector<uint8_t> mPixels;
};

// 4 x 4 texels of varied colour, all of alpha 255 but the last, which has `lastAlpha`.
std::vector<uint8_t> variedTexels(uint8_t lastAlpha, int pixels = 16) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < pixels; ++i) {
        rgba.push_back(uint8_t(i * 16 + 8));
        rgba.push_back(uint8_t(250 - i * 13));
        rgba.push_back(uint8_t((i * 71) % 256));
        rgba.push_back(i == pixels - 1 ? lastAlpha : 255);
    }
    return rgba;
}

}  // namespace

// A texture knows at its upload whether every texel is opaque; pixels written later make it
// unknown again.
TEST_F(RenderFrame, TexturesKnowWhetherEveryTexelIsOpaque) {
    TK::Texture opaque(new MemoryImage(4, 4, variedTexels(255)));
    TK::Texture oneBelow(new MemoryImage(4, 4, variedTexels(254)));
    EXPECT_FALSE(opaque.isOpaque()) << "not known before the upload";
    ASSERT_EQ(opaque.upload(), 0);
    ASSERT_EQ(oneBelow.upload(), 0);
    EXPECT_TRUE(opaque.isOpaque());
    EXPECT_FALSE(oneBelow.isOpaque()) << "one texel of alpha 254";
    const std::vector<uint8_t> block = variedTexels(255);
    EXPECT_EQ(opaque.updatePixels({block.data(), 4, 4, TK::IK_RGBA, block.size()}), 0);
    EXPECT_FALSE(opaque.isOpaque()) << "written after the upload";
    TK::Texture noAlpha(TK::Texture::TU_IMAGE, TK::Texture::TF_X8R8G8B8, 4, 4);
    ASSERT_EQ(noAlpha.upload(), 0);
    EXPECT_TRUE(noAlpha.isOpaque()) << "a format without alpha";

    // Larger pictures are looked at in blocks: the last texel of one that ends in a part block
    // still counts.
    for (const uint8_t lastAlpha : {uint8_t(255), uint8_t(254), uint8_t(0)}) {
        TK::Texture large(new MemoryImage(40, 40, variedTexels(lastAlpha, 40 * 40)));
        ASSERT_EQ(large.upload(), 0);
        EXPECT_EQ(large.isOpaque(), lastAlpha == 255) << "last alpha " << int(lastAlpha);
    }
}

// Quads whose every pixel comes out opaque are drawn without blending (and without the alpha
// test); the pictures are the ones blending gives, and the quads drawn after them blend again.
TEST_F(RenderFrame, OpaqueQuadsAreDrawnWithoutBlendingAndLookTheSame) {
    TK::Texture opaque(new MemoryImage(4, 4, variedTexels(255)));
    TK::Texture oneBelow(new MemoryImage(4, 4, variedTexels(254)));
    ASSERT_EQ(opaque.upload(), 0);
    ASSERT_EQ(oneBelow.upload(), 0);
    const std::vector<uint8_t> texels = variedTexels(255);
    struct Case {
        const char* name;
        TK::Texture* texture;  // null: untextured
        uint32_t colour;
        int blendMode;
        bool blended;
    } cases[] = {
        {"opaque texels, white", &opaque, 0xFFFFFFFFu, RenderData::BM_ALPHA, false},
        {"opaque texels, tinted", &opaque, 0xFF80FF40u, RenderData::BM_ALPHA, false},
        {"untextured, opaque colour", nullptr, 0xFF102030u, RenderData::BM_ALPHA, false},
        {"opaque texels, vertex alpha 254", &opaque, 0xFEFFFFFFu, RenderData::BM_ALPHA, true},
        {"one texel of alpha 254", &oneBelow, 0xFFFFFFFFu, RenderData::BM_ALPHA, true},
        {"opaque texels, additive", &opaque, 0xFFFFFFFFu, RenderData::BM_ADD, true},
        {"opaque texels, colour blend", &opaque, 0xFFFFFFFFu, RenderData::BM_COLOR, true},
    };
    const int bg[3] = {40, 80, 120};
    device()->setClearColor(TK::Color(40, 80, 120, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device()->beginFrame();
        // The quad under test between two translucent ones: the state follows each batch.
        auto before = makeQuad(0, 0, 4, 4, 0x80FF0000u);
        auto quad = makeQuad(8, 8, 12, 12, c.colour, c.texture);
        quad->setBlendMode(c.blendMode);
        auto after = makeQuad(16, 0, 20, 4, 0x80FF0000u);
        device()->draw(before.get());
        device()->draw(quad.get());
        device()->flush();
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blended);
        device()->draw(after.get());
        device()->flush();
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        const Image frame = readFrame();
        const double tint[4] = {((c.colour >> 16) & 255) / 255.0, ((c.colour >> 8) & 255) / 255.0,
                                (c.colour & 255) / 255.0, (c.colour >> 24) / 255.0};
        for (int i = 0; i < 16; ++i) {
            const double a = (c.texture == &oneBelow && i == 15 ? 254 : 255) / 255.0 * tint[3];
            int out[3];
            for (int k = 0; k < 3; ++k) {
                const double source = (c.texture ? texels[i * 4 + k] : 255) * tint[k];
                double value = source * a + bg[k] * (1.0 - a);
                if (c.blendMode == RenderData::BM_ADD)
                    value = std::min(255.0, source * a + bg[k]);
                else if (c.blendMode == RenderData::BM_COLOR)
                    value = std::min(255.0, source * a + bg[k] * (1.0 - source / 255.0));
                out[k] = int(std::lround(value));
            }
            EXPECT_TRUE(pixelNear(frame, 8 + i % 4, 8 + i / 4, {out[0], out[1], out[2], -1}, 1)) << "texel " << i;
        }
        const int half[3] = {int(std::lround(255 * 0.502 + 40 * 0.498)), int(std::lround(80 * 0.498)),
                             int(std::lround(120 * 0.498))};
        EXPECT_TRUE(pixelNear(frame, 2, 2, {half[0], half[1], half[2], -1})) << "translucent before";
        EXPECT_TRUE(pixelNear(frame, 18, 2, {half[0], half[1], half[2], -1})) << "translucent after";
        device()->endFrame();
    }
}
