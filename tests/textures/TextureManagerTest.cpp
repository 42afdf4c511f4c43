// Texture sharing, reference counts, memory totals and the end-of-frame upload pass, on a real
// OpenGL context with textures read back from the card.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Application.h"
#include "ConfigManager.h"
#include "DDSImage.h"
#include "ImageWriter.h"
#include "MemoryManager.h"
#include "PngImage.h"
#include "RenderData.h"
#include "TextureManager.h"
#include "TextureTestSupport.h"
#include "TktWriter.h"

using namespace TK;
using textest::pattern;

namespace {

// Drives one manager through the life of a texture: a request decodes the image and lists it for
// upload, update() at the frame end makes the GL texture, and the last release takes it out of the
// table and queues it for deletion until the next update(). Most tests therefore check state on
// both sides of an update() call. The fixture gives each test its own log, context, file list and
// temporary directory, so counts and memory totals start from a new manager.
class TextureManagerTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs its GL calls without a
    // context.
    void SetUp() override { ASSERT_TRUE(gl.ok()) << SDL_GetError(); }

    // Writes an image file and lists it under (name, package).
    void addFile(const std::string& name, const std::vector<uint8_t>& bytes,
                 const std::string& package = "default") {
        // The package is part of the name on disk, so "flag" in "default" and "flag" in "en"
        // become flag_default and flag_en and do not overwrite each other.
        files.add(name, dir.write(name + "_" + package, bytes), package);
    }
    void addPng(const std::string& name, uint32_t w, uint32_t h, const std::string& package = "default") {
        std::vector<uint8_t> rgba = pattern(w, h), png;
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), w, h, png));
        addFile(name, png, package);
    }

    // Declaration order matters: members are destroyed in reverse, so the manager goes first,
    // while the GL context, the listed files and the log still exist. Keep manager last.
    textest::LogScope log;
    textest::GlContext gl;
    textest::FileScope files;
    textest::TempDir dir;
    TextureManager manager;
};

TEST_F(TextureManagerTest, SameImageIsSharedAndDeletedAfterTheLastRelease) {
    addPng("chip", 16, 8);
    Texture* a = manager.getTexture("chip", "default");
    ASSERT_NE(a, nullptr);
    // The second request finds the table entry, so the 16 x 8 x 4 = 512 bytes checked below are
    // counted once, and already before any upload.
    EXPECT_EQ(manager.getTexture("chip", "default"), a);
    EXPECT_EQ(manager.findTexture("chip", "default"), a);
    EXPECT_EQ(a->getRefCount(), 0);  // the render data take the references
    EXPECT_EQ(manager.getTotalMemory(), 16u * 8 * 4);

    // Allocated with new so that the test chooses when each destructor runs; it is the destructor
    // that gives back the reference taken by addTexture.
    auto* first = new RenderData();
    auto* second = new RenderData();
    first->addTexture(a);
    second->addTexture(a);
    EXPECT_EQ(a->getRefCount(), 2);
    manager.update();
    EXPECT_TRUE(a->isReady());

    delete first;  // one user left: the texture stays
    EXPECT_EQ(manager.findTexture("chip", "default"), a);
    manager.update();
    EXPECT_EQ(manager.getDeletionQueueSize(), 0u);

    delete second;  // last user: out of the table at once, deleted at the next frame end
    EXPECT_EQ(manager.findTexture("chip", "default"), nullptr);
    EXPECT_EQ(manager.getDeletionQueueSize(), 1u);
    EXPECT_EQ(manager.getTotalMemory(), 0u);
    // The peak keeps the 512 bytes although the current total has gone back to 0.
    EXPECT_EQ(manager.getPeakMemory(), 16u * 8 * 4);
    manager.update();
    EXPECT_EQ(manager.getDeletionQueueSize(), 0u);

    // Forgetting or releasing a texture that left the table does nothing.
    Texture* b = manager.getTexture("chip", "default");
    // getTexture added no reference, so this release starts from a count of 0 and still takes the
    // texture out of the table and queues it.
    manager.release(b);
    manager.forgetTexture(b);  // still queued, not yet deleted: must not be queued twice
    manager.release(b);
    EXPECT_EQ(manager.getDeletionQueueSize(), 1u);
    // Has to come after the repeated calls: the update deletes b, and the pointer must not be used
    // from here on.
    manager.update();
}

TEST_F(TextureManagerTest, MemoryStatisticsCountTextureBytesAsVideoMemory) {
    // Created before the texture is requested, so its 512 bytes are added to a video memory figure
    // that starts at zero.
    MemoryManager::create();
    MemoryManager* memory = MemoryManager::getInstance();
    EXPECT_EQ(memory->getAllocatedVRAM(), 0u);
    addPng("chip", 16, 8);
    ASSERT_NE(manager.getTexture("chip", "default"), nullptr);
    EXPECT_EQ(memory->getAllocatedVRAM(), 16u * 8 * 4);
    // The total is RAM plus texture bytes, so the 512 must show up in both the VRAM figure and the
    // sum.
    EXPECT_EQ(memory->getTotalAllocated(), memory->getAllocatedRAM() + 16u * 8 * 4);
    MemoryManager::destroy();
}

TEST_F(TextureManagerTest, PackagesKeepTheirOwnTextures) {
    addPng("flag", 8, 8, "default");
    std::vector<uint8_t> red(8 * 8 * 4, 0), png;
    // Opaque red in every pixel, so that the read-back below shows which of the two files named
    // "flag" was loaded.
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    ASSERT_TRUE(ImageWriter::writePngRgba(red.data(), 8, 8, png));
    addFile("flag", png, "en");
    Texture* common = manager.getTexture("flag", "default");
    Texture* english = manager.getTexture("flag", "en");
    ASSERT_NE(common, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_NE(common, english);
    EXPECT_EQ(manager.getTextureCount("default"), 1u);
    EXPECT_EQ(manager.getTextureCount("en"), 1u);
    manager.update();
    std::vector<uint8_t> pixels = textest::readTexture(english->getHandle(), 8, 8);
    EXPECT_EQ(pixels, red);

    // Releasing one package's texture leaves the other's.
    english->addRef();
    manager.release(english);
    EXPECT_EQ(manager.findTexture("flag", "en"), nullptr);
    EXPECT_EQ(manager.findTexture("flag", "default"), common);
    // One 8 x 8 texture remains: 256 bytes of the 512 that both took.
    EXPECT_EQ(manager.getTotalMemory(), 8u * 8 * 4);
}

TEST_F(TextureManagerTest, EachFormatUploadsItsPixels) {
    const uint32_t w = 32, h = 16;
    std::vector<uint8_t> rgba = pattern(w, h);
    std::vector<uint8_t> png, tkt, tktPalette;
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), w, h, png));
    ASSERT_TRUE(TktWriter::writeRgba(rgba.data(), w, h, tkt));
    std::vector<uint8_t> fewColours(rgba.size());
    // Makes 64 different colours, few enough for a palette image. Pixel 1 is (4, 5, 6, 7) and
    // pixel 63 is (252, 253, 254, 255), so nothing overflows a byte; pixel 64 starts again at (0,
    // 1, 2, 3).
    for (size_t i = 0; i < fewColours.size(); ++i)
        fewColours[i] = uint8_t((i / 4) % 64 * 4 + i % 4);
    ASSERT_TRUE(TktWriter::writePalette(fewColours.data(), w, h, tktPalette));
    // DXT5 is lossy, so the expected pixels are these blocks decoded again, not the original rgba.
    std::vector<uint8_t> blocks = ImageWriter::encodeDxt5(rgba.data(), w, h);
    std::vector<uint8_t> dxtDecoded(rgba.size());
    decodeDxt5(blocks.data(), w, h, dxtDecoded.data());
    addFile("png", png);
    addFile("tkt", tkt);
    addFile("tkt_palette", tktPalette);
    addFile("dds", ImageWriter::buildDds(w, h, 0x4, "DXT5", blocks));

    struct Case {
        const char* name;
        const std::vector<uint8_t>* expected;
        bool softwareDxt;
    };
    // "dds" appears twice: once with the flag off and once with software decoding forced. The
    // second run depends on the release at the end of the loop body.
    const Case cases[] = {{"png", &rgba, false},
                          {"tkt", &rgba, false},
                          {"tkt_palette", &fewColours, false},
                          {"dds", &dxtDecoded, false},
                          {"dds", &dxtDecoded, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.softwareDxt ? " (software DXT5)" : ""));
        // Set before the request, so that the whole path from loading to upload runs under the
        // same setting.
        Texture::setSoftwareDxtForced(c.softwareDxt);
        Texture* texture = manager.getTexture(c.name, "default");
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->isReady());
        EXPECT_NE(texture->getImage(), nullptr);
        manager.update();
        EXPECT_TRUE(texture->isReady());
        EXPECT_EQ(texture->getImage(), nullptr);  // the decoded image is freed after the upload
        ASSERT_NE(texture->getHandle(), 0u);
        std::vector<uint8_t> pixels = textest::readTexture(texture->getHandle(), w, h);
        // Only the unforced DDS case gets a tolerance; the other formats and the software decoder
        // must match byte for byte.
        if (c.softwareDxt || std::string(c.name) != "dds") {
            EXPECT_EQ(pixels, *c.expected);
        } else {
            // The driver's S3TC decoder may round interpolated values differently by one.
            ASSERT_EQ(pixels.size(), c.expected->size());
            for (size_t i = 0; i < pixels.size(); ++i)
                ASSERT_LE(std::abs(int(pixels[i]) - int((*c.expected)[i])), 1) << "byte " << i;
        }
        // Takes the texture out of the table before the next case. Otherwise the second "dds"
        // request would return the texture of the first, already uploaded, and the isReady() check
        // above would fail.
        texture->addRef();
        manager.release(texture);
        manager.update();
    }
    // The flag is static and outlives the fixture, so it has to be put back for the tests that
    // follow.
    Texture::setSoftwareDxtForced(false);
    // Notes in the test report whether the card offered S3TC, which tells a reader what the
    // unforced DDS case ran on.
    RecordProperty("s3tc", Texture::isS3tcAvailable() ? "yes" : "no");
}

TEST_F(TextureManagerTest, BadImagesGiveNoTextureAndRegisterNothing) {
    std::vector<uint8_t> rgba = pattern(8, 8), png;
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 8, 8, png));
    // The closing IEND chunk of a PNG takes 12 bytes, so cutting 30 also damages the chunk before
    // it. The file still begins as a valid PNG and fails only during reading.
    png.resize(png.size() - 30);
    addFile("cut_png", png);
    addFile("gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
    // An 8 x 8 DXT1 image is 4 blocks of 8 bytes, so 32 bytes is the right size and the format
    // itself is what gets refused.
    addFile("dxt1", ImageWriter::buildDds(8, 8, 0x4, "DXT1", std::vector<uint8_t>(32)));
    addFile("bad_tkt", TktWriter::build(2, 8, 4, 128, std::vector<uint8_t>(128)));
    for (const char* name : {"cut_png", "gif", "dxt1", "bad_tkt"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the error found below belongs to this image and not to the one
        // before it.
        log.lines->clear();
        EXPECT_EQ(manager.getTexture(name, "default"), nullptr);
        EXPECT_EQ(manager.findTexture(name, "default"), nullptr);
        EXPECT_TRUE(log.lines->has("ERROR:", name));
    }
    // A failed load must leave no trace in the table, the upload list or the memory total; the
    // checks come after all four files so that leftovers would add up.
    EXPECT_EQ(manager.getTextureCount("default"), 0u);
    EXPECT_EQ(manager.getUploadListSize(), 0u);
    EXPECT_EQ(manager.getTotalMemory(), 0u);
}

TEST(TextureManagerDeath, MissingImageFileIsFatal) {
    textest::LogScope log;
    textest::FileScope files;
    TextureManager manager;
    // The call runs in a child process, which must end with status 255 and print the message to
    // standard error. The manager in this process is not changed, and no GL context is needed
    // because the exit comes before any upload.
    EXPECT_EXIT(manager.getTexture("nowhere_png", "default"), ::testing::ExitedWithCode(255),
                "ERROR: file 'nowhere_png' not found in package 'default'");
}

TEST_F(TextureManagerTest, ConcurrentRequestsForOneImageGetOneTexture) {
    addPng("shared", 64, 64);
    const int threads = 8;
    std::vector<Texture*> results(threads, nullptr);
    // A start gate: each thread lowers the counter and spins until it reaches 0, so all 8 requests
    // start as close together as possible. Starting one after another, the first thread might
    // finish before the last began, and the race would go untested.
    std::atomic<int> waiting{threads};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            --waiting;
            while (waiting.load() > 0) {
            }
            // Each thread writes only its own slot of a vector that is already full size, so the
            // results need no lock.
            results[size_t(i)] = manager.getTexture("shared", "default");
        });
    // The results may be read only after the joins, which also make the threads' writes visible
    // here.
    for (std::thread& t : pool)
        t.join();
    for (Texture* t : results)
        EXPECT_EQ(t, results[0]);
    EXPECT_EQ(manager.getTextureCount("default"), 1u);
    // One entry in the upload list and 64 x 64 x 4 = 16384 bytes show that no thread's duplicate
    // was listed or counted.
    EXPECT_EQ(manager.getUploadListSize(), 1u);
    EXPECT_EQ(manager.getTotalMemory(), 64u * 64 * 4);
}

TEST_F(TextureManagerTest, TextureRequestedFromAJobIsReadyAfterTheNextFrameEnd) {
    addPng("loading", 16, 16);
    Texture* texture = nullptr;
    // A GL context is current on one thread at a time, and this thread has none. The request can
    // therefore only decode and list the image; the GL texture waits for update() on the main
    // thread.
    std::thread job([&] { texture = manager.getTexture("loading", "default"); });
    job.join();
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isReady());
    EXPECT_EQ(texture->getHandle(), 0u);  // no GL call off the main thread
    manager.update();
    EXPECT_TRUE(texture->isReady());
    EXPECT_EQ(manager.getUploadListSize(), 0u);
}

TEST_F(TextureManagerTest, FailedCreationIsSkippedWithoutStallingThePass) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Twice the card's limit in width, so GL has to refuse it: with a limit of 16384 the width is
    // 32768. The height of 4 keeps the memory for it small.
    Texture* tooLarge = manager.createEmptyTexture(uint32_t(maxSize) * 2, 4, Texture::TF_A8R8G8B8);
    addPng("after", 4, 8);
    // Requested after the oversized texture, so it becomes ready only if the pass goes on past the
    // failure.
    Texture* after = manager.getTexture("after", "default");
    manager.update();  // must return
    EXPECT_FALSE(tooLarge->isReady());
    EXPECT_EQ(tooLarge->getHandle(), 0u);
    EXPECT_TRUE(after->isReady());
    // The failed texture leaves the list as well; the second update() below confirms that it does
    // not become ready later.
    EXPECT_EQ(manager.getUploadListSize(), 0u);
    manager.update();
    EXPECT_FALSE(tooLarge->isReady());
    uint8_t pixel[4] = {1, 2, 3, 4};
    // With no GL texture behind it, the object stays usable but refuses pixels with 1.
    EXPECT_EQ(tooLarge->updatePixels({pixel, 1, 1, IK_RGBA, 4}), 1);
}

TEST_F(TextureManagerTest, EmptyTexturesTakePixelBlocks) {
    Texture* rgba = manager.createEmptyTexture(6, 4, Texture::TF_A8R8G8B8);
    Texture* luminance = manager.createEmptyTexture(5, 3, Texture::TF_L8);
    Texture* lumAlpha = manager.createEmptyTexture(3, 3, Texture::TF_A8L8);
    EXPECT_NE(rgba->getName(), luminance->getName());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(rgba->getName().rfind("emptytexture", 0), 0u);
    EXPECT_EQ(manager.findTexture(rgba->getName(), "default"), rgba);
    // Each format is counted at 4 bytes per pixel, L8 and A8L8 too: (24 + 15 + 9) x 4 = 192.
    EXPECT_EQ(manager.getTotalMemory(), (6u * 4 + 5 * 3 + 3 * 3) * 4);
    EXPECT_FALSE(rgba->isReady());
    uint8_t one[4] = {};
    EXPECT_EQ(rgba->updatePixels({one, 1, 1, IK_RGBA, 4}), 1);  // no GL texture before the pass
    manager.update();
    ASSERT_TRUE(rgba->isReady() && luminance->isReady() && lumAlpha->isReady());

    // RGBA: a 4 x 2 block lands in the top-left corner, rows taken at the block's own width.
    std::vector<uint8_t> block = pattern(4, 2);
    ASSERT_EQ(rgba->updatePixels({block.data(), 4, 2, IK_RGBA, block.size()}), 0);
    std::vector<uint8_t> got = textest::readTexture(rgba->getHandle(), 6, 4);
    // The two sides have different row lengths: row 1 starts at byte 24 of the texture and at byte
    // 16 of the block.
    for (uint32_t y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(&got[y * 6 * 4], &block[y * 4 * 4], 16), 0) << "row " << y;

    // A block larger than the texture is cut to it.
    std::vector<uint8_t> big = pattern(8, 8);
    ASSERT_EQ(rgba->updatePixels({big.data(), 8, 8, IK_RGBA, big.size()}), 0);
    got = textest::readTexture(rgba->getHandle(), 6, 4);
    // Only 24 bytes of each 32-byte source row fit, yet the next row must still start 32 bytes on:
    // row 3 is big[96] against got[72]. Stepping by the cut width would shear the picture.
    for (uint32_t y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(&got[y * 6 * 4], &big[y * 8 * 4], 24), 0) << "row " << y;

    // Luminance rows of an odd byte width (5) must not shear.
    std::vector<uint8_t> lum(15);
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = uint8_t(i * 10);
    ASSERT_EQ(luminance->updatePixels({lum.data(), 5, 3, IK_L8, lum.size()}), 0);
    got = textest::readTexture(luminance->getHandle(), 5, 3);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(got[i * 4], lum[i]) << i;

    // Two bytes per pixel make rows of 6 bytes, again not a multiple of 4. The values fall from
    // 200 to 115 without repeating, so swapped or shifted bytes are noticed.
    std::vector<uint8_t> la(18);
    for (size_t i = 0; i < la.size(); ++i)
        la[i] = uint8_t(200 - i * 5);
    ASSERT_EQ(lumAlpha->updatePixels({la.data(), 3, 3, IK_A8L8, la.size()}), 0);
    got = textest::readTexture(lumAlpha->getHandle(), 3, 3);
    // The first byte of each pair is read back in the red channel and the second in green.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(got[i * 4], la[i * 2]) << i;
        EXPECT_EQ(got[i * 4 + 1], la[i * 2 + 1]) << i;
    }

    // Blocks that do not fit the texture's format or are shorter than they claim are refused.
    EXPECT_EQ(luminance->updatePixels({lum.data(), 5, 3, IK_A8L8, lum.size()}), 1);
    EXPECT_EQ(rgba->updatePixels({lum.data(), 5, 3, IK_L8, lum.size()}), 1);
    // One byte short of 5 x 3 = 15; the RGBA call after it offers 31 of the 32 bytes needed.
    EXPECT_EQ(luminance->updatePixels({lum.data(), 5, 3, IK_L8, 14}), 1);
    EXPECT_EQ(rgba->updatePixels({block.data(), 4, 2, IK_RGBA, block.size() - 1}), 1);
    EXPECT_EQ(rgba->updatePixels({block.data(), 4, 2, 42, block.size()}), 1);
}

TEST_F(TextureManagerTest, Dxt5TexturesTakeDxt5Blocks) {
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "S3TC");
        Texture::setSoftwareDxtForced(software);
        // Four 4 x 4 blocks of 16 bytes, 64 in all. The start content differs from the red written
        // later in both colour and alpha, so the final comparison proves the update.
        std::vector<uint8_t> blocks(dxtDataSize(8, 8, 16), 0);  // black, alpha 0
        auto* image = new DDSImage();
        std::vector<uint8_t> file = ImageWriter::buildDds(8, 8, 0x4, "DXT5", blocks);
        ASSERT_EQ(image->loadFromMemory(file.data(), file.size(), "blocks"), 0);
        // The names differ because the texture of the first round is still registered when the
        // second is made. The test does not delete the image; the texture holds it until the
        // upload.
        Texture* texture = manager.createTextureFromImage(image, software ? "sw" : "hw", "default");
        ASSERT_NE(texture, nullptr);
        manager.update();
        std::vector<uint8_t> rgba(8 * 8 * 4);
        // Opaque pure red survives DXT5 exactly: 255 and 0 are the end values of the 5- and 6-bit
        // channels. That is why both decoders can be compared for equality here, without the
        // tolerance used for the pattern.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 255;
            rgba[i + 3] = 255;
        }
        std::vector<uint8_t> red = ImageWriter::encodeDxt5(rgba.data(), 8, 8);
        EXPECT_EQ(texture->updatePixels({red.data(), 8, 8, IK_DXT5, red.size() - 1}), 1);
        ASSERT_EQ(texture->updatePixels({red.data(), 8, 8, IK_DXT5, red.size()}), 0);
        EXPECT_EQ(textest::readTexture(texture->getHandle(), 8, 8), rgba);
    }
    Texture::setSoftwareDxtForced(false);
}

TEST_F(TextureManagerTest, ImagesMadeByTheCallerAreRegistered) {
    std::vector<uint8_t> rgba = pattern(100, 60), png;
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 100, 60, png));
    auto* logo = new PngImage();
    ASSERT_EQ(logo->loadFromMemory(png.data(), png.size(), "logo"), 0);
    // Grows 100 x 60 to 128 x 64, the next powers of two, before the image is handed over; size
    // and memory total are then those of the padded image.
    ASSERT_EQ(logo->expandToPowerOfTwo(), 0);
    Texture* texture = manager.createTextureFromImage(logo, "logo", "default");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 128u);
    EXPECT_EQ(texture->getHeight(), 64u);
    EXPECT_EQ(manager.getTotalMemory(), 128u * 64 * 4);
    EXPECT_EQ(manager.findTexture("logo", "default"), texture);
    manager.update();
    std::vector<uint8_t> got = textest::readTexture(texture->getHandle(), 128, 64);
    // Compares the picture's last pixel, (99, 59). The row length is 128 in the texture but 100 in
    // the source, so the two offsets differ.
    EXPECT_EQ(std::memcmp(&got[(59 * 128 + 99) * 4], &rgba[(59 * 100 + 99) * 4], 4), 0);
    // The padding repeats the picture's edge.
    EXPECT_EQ(std::memcmp(&got[(59 * 128 + 100) * 4], &rgba[(59 * 100 + 99) * 4], 4), 0);
    // The far corner lies outside the picture in both directions and still takes the colour of its
    // last pixel.
    EXPECT_EQ(std::memcmp(&got[(63 * 128 + 127) * 4], &rgba[(59 * 100 + 99) * 4], 4), 0);

    // An image that cannot be shown gives no texture.
    auto* empty = new PngImage();
    // Nothing was loaded into this image, so it has no pixels to show.
    EXPECT_EQ(manager.createTextureFromImage(empty, "empty", "default"), nullptr);
    EXPECT_EQ(manager.findTexture("empty", "default"), nullptr);
}

TEST_F(TextureManagerTest, RenderTexturesAreNamedInOrderAndRebuiltAtAReset) {
    Application application{Application::WithoutManagers{}};
    Application* previous = gApplication;
    // Back-buffer sizes come from the window of the global application, so a local one stands in
    // for the length of the test.
    gApplication = &application;
    ConfigManager::Platform platform;
    platform.name = "pc";
    platform.resolution = Point(1726, 970);
    ConfigManager config(platform);

    struct SizeCase {
        int windowW, windowH;
        uint32_t expectedW, expectedH;
    };
    // With a configured resolution of 1726 x 970, the smaller window is used as it is, while 1920
    // x 1080 gives 1726 x 970.
    const SizeCase sizes[] = {{1024, 768, 1024, 768}, {1920, 1080, 1726, 970}};
    // -1 means no number seen yet. The first number is accepted as found, and only the step of one
    // to the next is checked.
    int lastNumber = -1;
    for (const SizeCase& c : sizes) {
        application.getWindowInfo()->clientWidth = c.windowW;
        application.getWindowInfo()->clientHeight = c.windowH;
        Texture* target = manager.createRenderTexture(Texture::TF_BACKBUFFER, 0, 0);
        int number = std::atoi(target->getName().c_str() + std::strlen("rendertexture"));
        // Rebuilding the name from the parsed number shows that nothing follows the digits, which
        // atoi would silently ignore.
        EXPECT_EQ(target->getName(), "rendertexture" + std::to_string(number));
        if (lastNumber >= 0) {
            EXPECT_EQ(number, lastNumber + 1);
        }
        lastNumber = number;
        EXPECT_EQ(target->getUsage(), Texture::TU_RENDER_TEXTURE);
        // Ready without an update(), unlike image textures: a render texture gets its GL texture
        // when it is created.
        EXPECT_TRUE(target->isReady());
        EXPECT_NE(target->getHandle(), 0u);
        EXPECT_EQ(target->getWidth(), c.expectedW);
        EXPECT_EQ(target->getHeight(), c.expectedH);
        EXPECT_EQ(target->getMemorySize(), c.expectedW * c.expectedH * 4);
        EXPECT_EQ(manager.findTexture(target->getName(), "default"), target);
    }

    Texture* fixed = manager.createRenderTexture(Texture::TF_A8R8G8B8, 64, 32);
    addPng("image", 8, 8);
    Texture* image = manager.getTexture("image", "default");
    manager.update();
    uint32_t imageHandle = image->getHandle();
    // Drops the GL textures but keeps the Texture objects and their sizes, so
    // restoreRenderTextures() can rebuild them behind the same pointers.
    manager.releaseRenderTextures();
    EXPECT_EQ(fixed->getHandle(), 0u);
    EXPECT_EQ(image->getHandle(), imageHandle);  // image textures live through resets
    manager.restoreRenderTextures();
    EXPECT_NE(fixed->getHandle(), 0u);
    EXPECT_EQ(fixed->getWidth(), 64u);
    EXPECT_TRUE(fixed->isReady());
    EXPECT_EQ(image->getHandle(), imageHandle);

    // A render texture dropped at a reset is forgotten once; a second forget is harmless.
    manager.forgetTexture(fixed);
    manager.forgetTexture(fixed);
    EXPECT_EQ(manager.getDeletionQueueSize(), 1u);
    // Empties the deletion queue without a full update(); fixed must not be used after this.
    manager.flushDestroyQueue();
    // The local application is destroyed when the test returns, so the global must stop pointing
    // to it first.
    gApplication = previous;
}

// Builds its own scopes instead of using the fixture, because the manager has to be destroyed in
// the middle of the test while the log can still be read.
TEST(TextureManagerShutdown, DestructorReportsTexturesPerPackage) {
    textest::LogScope log;
    textest::FileScope files;
    textest::TempDir dir;
    std::vector<uint8_t> rgba = pattern(4, 8), png;
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 4, 8, png));
    files.add("a", dir.write("a.png", png));
    files.add("b", dir.write("b.png", png));
    files.add("a", dir.write("a_en.png", png), "en");
    // Starts before the manager exists, so output from loading and from the destructor would both
    // be caught.
    testing::internal::CaptureStdout();
    {
        TextureManager manager;
        ASSERT_NE(manager.getTexture("a", "default"), nullptr);
        ASSERT_NE(manager.getTexture("b", "default"), nullptr);
        ASSERT_NE(manager.getTexture("a", "en"), nullptr);
        // Drops the lines written while loading; what is counted below comes from the destructor
        // alone.
        log.lines->clear();
    }
    // A line of the log: standard output is the program's own.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // One line per package and no more. The two counts below then tie the totals to their
    // packages: a and b in default, a in en.
    EXPECT_EQ(log.lines->count("total textures"), 2);
    EXPECT_EQ(log.lines->count("total textures 2 in package default"), 1);
    EXPECT_EQ(log.lines->count("total textures 1 in package en"), 1);
}

}  // namespace
