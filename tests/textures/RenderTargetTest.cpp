// Stencil masks and clips, the colour write mask, shader programs and the distortion pass on a
// real device, checked by reading pixels back from the frame texture and the back buffer.
#include <gtest/gtest.h>

#include <thread>

#include "ImageWriter.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "ShaderProgram.h"
#include "Sprite.h"
#include "TextureManager.h"
#include "TextureTestSupport.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/RenderDevice.h"

using namespace TK;

namespace {

using Pixels = testsupport::Image;

// Colour only, within a tolerance; a failure writes the picture as PNG beside the build.
::testing::AssertionResult pixelIs(const Pixels& p, int x, int y, int r, int g, int b, int tolerance = 3) {
    return testsupport::pixelNear(p, x, y, testsupport::Rgba{r, g, b, -1}, tolerance);
}

std::unique_ptr<RenderData> quad(float x0, float y0, float x1, float y1, uint32_t argb, Texture* texture = nullptr) {
    return testsupport::makeQuad(x0, y0, x1, y1, argb, texture);
}

// One device per test: window and design 128 x 64 (so the frame is put on screen 1:1).
class RenderTargets : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    void TearDown() override { stop(); }

    void start(bool withoutShaders) {
        // The log is the test's own (the capture below).
        ASSERT_TRUE(engine.open({.log = false, .width = 128, .height = 64, .textures = true, .window = "textures",
                                 .withoutShaders = withoutShaders}));
        textures = &engine.textures();
        device = engine.device();
        device->setClearColor(Color(0, 0, 0, 255));
    }
    void stop() {
        device = nullptr;
        textures = nullptr;
        engine.close();
    }

    Pixels frame() {
        device->flush();
        const GL::Framebuffer& target = device->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }
    Pixels backBuffer() { return testsupport::readFramebuffer(0, 128, 64, true); }

    // A 64 x 64 white disc whose corners are fully transparent (alpha 0 outside radius 30).
    Texture* discTexture() {
        std::vector<uint8_t> rgba(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &rgba[size_t(y * 64 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = std::hypot(x + 0.5 - 32, y + 0.5 - 32) < 30 ? 255 : 0;
            }
        std::vector<uint8_t> png;
        ImageWriter::writePngRgba(rgba.data(), 64, 64, png);
        files.add("disc", dir.write("disc.png", png));
        Texture* texture = textures->getTexture("disc", "default");
        textures->update();
        return texture;
    }

    textest::LogScope log;
    textest::FileScope files;
    textest::TempDir dir;
    testsupport::EngineManagers engine;
    TextureManager* textures = nullptr;
    RenderSystem* device = nullptr;
};

TEST_F(RenderTargets, StencilMaskTakesTheShapeOfTheMaskAlpha) {
    Texture* disc = discTexture();
    ASSERT_TRUE(disc && disc->isReady());
    auto mask = quad(32, 0, 96, 64, 0xFFFFFFFFu, disc);
    auto content = quad(0, 0, 128, 64, 0xFFFF0000u);
    auto after = quad(0, 0, 16, 16, 0xFF00FF00u);

    device->beginFrame();
    device->clearStencil();
    device->beginStencilMask();
    device->draw(mask.get());
    device->endStencilMask();
    Pixels masked = frame();
    EXPECT_TRUE(pixelIs(masked, 64, 32, 0, 0, 0));  // the mask itself paints no colour

    device->beginStencilClip();
    device->draw(content.get());
    device->endStencilClip();
    device->draw(after.get());  // colour writes are on again, no clipping
    Pixels p = frame();
    EXPECT_TRUE(pixelIs(p, 64, 32, 255, 0, 0));   // inside the disc
    EXPECT_TRUE(pixelIs(p, 40, 32, 255, 0, 0));   // inside the disc, near its left edge
    EXPECT_TRUE(pixelIs(p, 35, 3, 0, 0, 0));      // inside the mask's rectangle, outside its shape
    EXPECT_TRUE(pixelIs(p, 93, 60, 0, 0, 0));     // likewise, another corner
    EXPECT_TRUE(pixelIs(p, 110, 32, 0, 0, 0));    // outside the rectangle
    EXPECT_TRUE(pixelIs(p, 8, 8, 0, 255, 0));     // drawn after the clip ended
    device->endFrame();

    // The next frame starts with a clear stencil: a clip without a mask shows nothing.
    device->beginFrame();
    device->beginStencilClip();
    device->draw(content.get());
    device->endStencilClip();
    EXPECT_TRUE(pixelIs(frame(), 64, 32, 0, 0, 0));
    device->endFrame();
}

TEST_F(RenderTargets, ClearStencilForgetsTheMask) {
    auto mask = quad(0, 0, 64, 64, 0xFFFFFFFFu);
    auto content = quad(0, 0, 128, 64, 0xFF0000FFu);
    device->beginFrame();
    device->clearStencil();
    device->beginStencilMask();
    device->draw(mask.get());
    device->endStencilMask();
    device->beginStencilClip();
    device->draw(content.get());
    device->endStencilClip();
    Pixels first = frame();
    EXPECT_TRUE(pixelIs(first, 32, 32, 0, 0, 255));
    EXPECT_TRUE(pixelIs(first, 96, 32, 0, 0, 0));

    auto red = quad(0, 0, 128, 64, 0xFFFF0000u);
    device->clearStencil();
    device->beginStencilClip();
    device->draw(red.get());
    device->endStencilClip();
    Pixels second = frame();
    EXPECT_TRUE(pixelIs(second, 32, 32, 0, 0, 255));  // nothing passes a cleared stencil
    device->endFrame();
}

// The GL object attached as the frame target's depth-stencil (0: none), read from GL itself.
GLint frameDepthStencilObject(const GL::Framebuffer& target) {
    GLint previous = 0, type = GL_NONE;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.getName());
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return type;
}

TEST_F(RenderTargets, TheFrameTakesItsStencilOnlyWhenItUsesItAndKeepsWhatWasDrawnBefore) {
    auto before = quad(0, 0, 128, 64, 0xFF00FF00u);
    auto mask = quad(0, 0, 64, 64, 0xFFFFFFFFu);
    auto content = quad(0, 0, 128, 32, 0xFFFF0000u);

    // A frame without stencil use draws on a target without depth-stencil.
    device->beginFrame();
    device->draw(before.get());
    Pixels plain = frame();
    EXPECT_TRUE(pixelIs(plain, 100, 48, 0, 255, 0));
    EXPECT_EQ(frameDepthStencilObject(device->getFrameTarget()), GL_NONE);
    device->endFrame();

    // The mask drawn after the colour: the stencil joins cleared, the colour stays.
    device->beginFrame();
    device->draw(before.get());
    device->beginStencilMask();
    device->draw(mask.get());
    device->endStencilMask();
    EXPECT_EQ(frameDepthStencilObject(device->getFrameTarget()), GL_RENDERBUFFER);
    device->beginStencilClip();
    device->draw(content.get());
    device->endStencilClip();
    Pixels p = frame();
    EXPECT_TRUE(pixelIs(p, 32, 16, 255, 0, 0));   // masked and clipped in
    EXPECT_TRUE(pixelIs(p, 96, 16, 0, 255, 0));   // outside the mask: the earlier colour
    EXPECT_TRUE(pixelIs(p, 32, 48, 0, 255, 0));   // inside the mask, below the content
    device->endFrame();

    // The next frame starts without it again, and a clip there sees a clear stencil.
    device->beginFrame();
    EXPECT_EQ(frameDepthStencilObject(device->getFrameTarget()), GL_NONE);
    device->beginStencilClip();
    device->draw(content.get());
    device->endStencilClip();
    EXPECT_TRUE(pixelIs(frame(), 32, 16, 0, 0, 0));
    device->endFrame();
}

TEST_F(RenderTargets, ColourWriteMaskKeepsChannelsAndRestoresOneLevel) {
    auto white = quad(0, 0, 128, 64, 0xFFFFFFFFu);
    device->setClearColor(Color(10, 20, 30, 255));
    device->beginFrame();
    device->setColorWriteMask(true, false, false, true);
    device->setColorWriteMask(true, false, true, true);
    device->draw(white.get());
    Pixels p = frame();
    EXPECT_TRUE(pixelIs(p, 64, 32, 255, 20, 255));
    device->restoreColorWriteMask();  // back to red and alpha only
    auto black = quad(0, 0, 64, 64, 0xFF000000u);
    device->draw(black.get());
    p = frame();
    EXPECT_TRUE(pixelIs(p, 32, 32, 0, 20, 255));
    device->setColorWriteMask(true, true, true, true);
    device->endFrame();
}

TEST_F(RenderTargets, DistortionPassShiftsFramePixelsByTheNormalMap) {
    ASSERT_TRUE(device->isNormalMapPassAvailable());
    ASSERT_TRUE(device->getDistortionProgram() && device->getDistortionProgram()->isReady());
    auto left = quad(0, 0, 64, 64, 0xFF0000FFu);     // blue
    auto right = quad(64, 0, 128, 64, 0xFFFFFF00u);  // yellow
    // Red 254: u moves by 0.15 x (254/255 - 127/255) = 0.0747 of the width, about 9.6 pixels.
    auto shift = quad(0, 0, 128, 32, 0xFFFE7FFFu);

    // Without a normal-map pass the frame is put on screen unchanged.
    device->beginFrame();
    device->draw(left.get());
    device->draw(right.get());
    device->endFrame();
    Pixels plain = backBuffer();
    EXPECT_TRUE(pixelIs(plain, 58, 16, 0, 0, 255));
    EXPECT_TRUE(pixelIs(plain, 58, 48, 0, 0, 255));

    device->beginFrame();
    device->draw(left.get());
    device->draw(right.get());
    device->beginNormalMapPass();
    device->draw(shift.get());
    device->endNormalMapPass();
    device->beginNormalMapPass();  // a second pass does not clear what the first drew
    device->endNormalMapPass();
    const GL::Framebuffer& normals = device->getNormalMapTarget();
    Pixels normalMap = testsupport::readFramebuffer(normals.getName(), normals.getWidth(), normals.getHeight(), false);
    EXPECT_TRUE(pixelIs(normalMap, 10, 10, 254, 127, 255));
    EXPECT_TRUE(pixelIs(normalMap, 10, 50, 127, 127, 255));  // the flat normal of the clear
    Pixels inFrame = frame();
    EXPECT_TRUE(pixelIs(inFrame, 10, 10, 0, 0, 255));  // the pass drew nothing into the frame
    device->endFrame();
    Pixels distorted = backBuffer();
    EXPECT_TRUE(pixelIs(distorted, 58, 16, 255, 255, 0));  // sampled 9.6 pixels to the right
    EXPECT_TRUE(pixelIs(distorted, 50, 16, 0, 0, 255));
    EXPECT_TRUE(pixelIs(distorted, 58, 48, 0, 0, 255));    // flat normal: no shift

    // The next frame without a pass is plain again.
    device->beginFrame();
    device->draw(left.get());
    device->draw(right.get());
    device->endFrame();
    EXPECT_TRUE(pixelIs(backBuffer(), 58, 16, 0, 0, 255));
}

// Draws with the video conversion program: Y on stage 0, U and V on stage 1.
TEST_F(RenderTargets, VideoConversionShadersMatchTheProcessorPath) {
    files.add("yuv2rgb_ps", std::string(PELLORAN_SOURCE_DIR) + "/media/shaders/yuv2rgb_ps.glsl");
    files.add("yuv2rgb_vs", std::string(PELLORAN_SOURCE_DIR) + "/media/shaders/yuv2rgb_vs.glsl");
    ShaderProgram program;
    ASSERT_EQ(device->loadShaderProgram(&program, "yuv2rgb_ps", "yuv2rgb_vs"), 0);
    ASSERT_TRUE(program.isReady());
    ShaderConstant projMat;
    ASSERT_EQ(device->bindShaderConstant(&program, &projMat, "projMat", 0), 0);

    Texture* luma = textures->createEmptyTexture(1, 1, Texture::TF_L8);
    Texture* chroma = textures->createEmptyTexture(1, 1, Texture::TF_A8L8);
    textures->update();
    struct Case {
        uint8_t y, u, v;
        int r, g, b;
    };
    const Case cases[] = {{16, 128, 128, 16, 16, 16}, {255, 128, 255, 255, 165, 255}, {128, 0, 128, 128, 172, 0}};
    // The picture holds its reference on the luma texture for the whole test, as a video sprite.
    auto picture = quad(0, 0, 128, 64, 0xFFFFFFFFu, luma);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.y) * 65536 + c.u * 256 + c.v);
        ASSERT_EQ(luma->updatePixels({&c.y, 1, 1, IK_L8, 1}), 0);
        const uint8_t uv[2] = {c.u, c.v};
        ASSERT_EQ(chroma->updatePixels({uv, 1, 1, IK_A8L8, 2}), 0);
        device->beginFrame();
        device->setTexture(1, chroma);
        device->bindShaderProgram(&program);
        ASSERT_EQ(device->setVertexShaderConstant(&projMat, device->getShaderViewProjMatrix(), 4), 0);
        device->draw(picture.get());
        device->unbindShaderProgram(&program);
        device->setTexture(1, nullptr);
        EXPECT_TRUE(pixelIs(frame(), 64, 32, c.r, c.g, c.b, 1));
        device->endFrame();
    }
}

TEST_F(RenderTargets, ShaderFailuresLeaveTheProgramNotReady) {
    files.add("broken_ps", dir.write("broken.glsl", {'v', 'o', 'i', 'd', ' ', 'm', '(', '{'}));
    files.add("assembly_ps", dir.write("asm.txt", std::vector<uint8_t>({'p', 's', '.', '1', '.', '4', '\n'})));
    files.add("empty_ps", dir.write("empty.glsl", {}));
    struct Case {
        const char* label;
        const char* pixel;
        const char* vertex;
    };
    const Case cases[] = {
        {"missing file", "nowhere_ps", nullptr},
        {"empty file", "empty_ps", nullptr},
        {"syntax error", "broken_ps", nullptr},
        {"assembly text", "assembly_ps", nullptr},
        {"missing vertex shader", nullptr, "nowhere_vs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShaderProgram program;
        log.lines->clear();
        EXPECT_EQ(device->loadShaderProgram(&program, c.pixel, c.vertex), 1);
        if (std::string(c.label) == "missing file") {
            EXPECT_TRUE(log.lines->has("ERROR. Failed to shader file ", "nowhere_ps"));
        }
        if (std::string(c.label) == "syntax error") {
            EXPECT_TRUE(log.lines->has("ERROR: Failed to create pixel shader: ", ""));
        }
        EXPECT_FALSE(program.isReady());
        EXPECT_FALSE(program.pixelShader.created);
    }
    ShaderProgram fromText;
    log.lines->clear();
    EXPECT_EQ(device->createShaderProgram(&fromText, "; comment\nps.1.4\ntexld r0, t0\n", nullptr), 1);
    EXPECT_TRUE(log.lines->has("ERROR: Failed to create pixel shader: ", "assembly"));
    EXPECT_EQ(device->createShaderProgram(&fromText, distortionPixelShaderSource(), nullptr), 0);
    EXPECT_TRUE(fromText.isReady());
    EXPECT_EQ(device->releaseShaderProgram(&fromText), 1);  // no vertex shader to delete
    EXPECT_FALSE(fromText.isReady());
    EXPECT_FALSE(fromText.pixelShader.created);
    EXPECT_EQ(device->releaseShaderProgram(nullptr), 1);
    ShaderConstant constant;
    EXPECT_EQ(device->bindShaderConstant(nullptr, &constant, "projMat", 0), 1);
    EXPECT_EQ(device->setVertexShaderConstant(&constant, nullptr, 4), 1);
}

TEST_F(RenderTargets, TextureRequestedFromAJobIsDrawnFromTheNextFrameOn) {
    std::vector<uint8_t> rgba(8 * 8 * 4), png;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i + 1] = 200;
        rgba[i + 3] = 255;
    }
    ImageWriter::writePngRgba(rgba.data(), 8, 8, png);
    files.add("green", dir.write("green.png", png));
    Texture* texture = nullptr;
    std::thread job([&] { texture = textures->getTexture("green", "default"); });
    job.join();
    ASSERT_NE(texture, nullptr);
    auto picture = quad(0, 0, 128, 64, 0xFFFFFFFFu, texture);

    device->beginFrame();
    device->draw(picture.get());  // not uploaded yet: skipped
    EXPECT_TRUE(pixelIs(frame(), 64, 32, 0, 0, 0));
    device->endFrame();  // the texture pass uploads it
    EXPECT_TRUE(texture->isReady());
    device->beginFrame();
    device->draw(picture.get());
    EXPECT_TRUE(pixelIs(frame(), 64, 32, 0, 200, 0));
    device->endFrame();
}

TEST_F(RenderTargets, ResetRebuildsRenderTexturesAndEmptiesTheDeletionQueue) {
    Texture* target = textures->createRenderTexture(Texture::TF_A8R8G8B8, 32, 16);
    ASSERT_TRUE(target->isReady());
    std::vector<uint8_t> rgba(4 * 8 * 4, 255), png;
    ImageWriter::writePngRgba(rgba.data(), 4, 8, png);
    files.add("doomed", dir.write("doomed.png", png));
    Texture* doomed = textures->getTexture("doomed", "default");
    doomed->addRef();
    textures->release(doomed);
    EXPECT_EQ(textures->getDeletionQueueSize(), 1u);
    device->reset();
    EXPECT_EQ(textures->getDeletionQueueSize(), 0u);
    EXPECT_TRUE(target->isReady());
    EXPECT_NE(target->getHandle(), 0u);
    EXPECT_TRUE(glIsTexture(target->getHandle()));
    EXPECT_EQ(target->getWidth(), 32u);
    EXPECT_EQ(target->getHeight(), 16u);
}

TEST_F(RenderTargets, NormalMapSpriteHoldsTheNormalMapTextureAcrossResets) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Sprite* sprite = device->getNormalMapSprite();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(device->getNormalMapTexture(), nullptr);
        EXPECT_EQ(sprite->getTexture(0), device->getNormalMapTexture());
        EXPECT_EQ(sprite->getTexture(0)->getHandle(), device->getNormalMapTarget().getColourTexture());
        device->reset();
    }
}

class RenderTargetsWithoutShaders : public RenderTargets {
protected:
    void SetUp() override { start(true); }
};

TEST_F(RenderTargetsWithoutShaders, NormalMapPassDrawsIntoTheFrameAndNothingIsDistorted) {
    EXPECT_FALSE(device->areShadersSupported());
    EXPECT_FALSE(device->isNormalMapPassAvailable());
    EXPECT_FALSE(device->getDistortionProgram() && device->getDistortionProgram()->isReady());
    ShaderProgram program;
    EXPECT_EQ(device->createShaderProgram(&program, distortionPixelShaderSource(), nullptr), 1);
    EXPECT_FALSE(program.isReady());

    auto left = quad(0, 0, 64, 64, 0xFF0000FFu);
    auto right = quad(64, 0, 128, 64, 0xFFFFFF00u);
    auto shift = quad(0, 0, 128, 32, 0xFFFE7FFFu);
    device->beginFrame();
    device->draw(left.get());
    device->draw(right.get());
    device->beginNormalMapPass();
    device->draw(shift.get());  // lands in the frame texture
    device->endNormalMapPass();
    Pixels p = frame();
    EXPECT_TRUE(pixelIs(p, 10, 10, 254, 127, 255));
    device->endFrame();
    Pixels screen = backBuffer();
    EXPECT_TRUE(pixelIs(screen, 58, 48, 0, 0, 255));
    EXPECT_TRUE(pixelIs(screen, 70, 48, 255, 255, 0));
}

}  // namespace
