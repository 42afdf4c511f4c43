// The bundled images load in all three formats through the real reader chain (package archive,
// zip archive, loose files) and the TKT files are what the writer makes of the PNG files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ConfigManager.h"
#include "ContentDirectory.h"
#include "FileSystem.h"
#include "ImageWriter.h"
#include "PngImage.h"
#include "TextureManager.h"
#include "TextureTestSupport.h"
#include "TktWriter.h"
#include "support/TempContent.h"

using namespace TK;

namespace {

// Each name stands for three textures of package "default", with the endings _png, _dds and _tkt,
// and for a .png and a .tkt file in media/textures, so an image added here needs all of them.
const char* const kImages[] = {"numbered_atlas", "soft_mask", "normal_map"};

class BundledTextures : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here skips the test's body, but TearDown still runs; resetting the pointers
        // not yet filled does nothing.
        ASSERT_TRUE(gl.ok());
        // The real start-up path: "/config.lua" and the file lists name every bundled image.
        files = std::make_unique<FileSystem>();
        config = std::make_unique<ConfigManager>();
        files->loadFilesLocation();
    }
    void TearDown() override {
        // The textures go first, while the file system and the GL context, a member that outlives
        // this body, still exist.
        manager.reset();
        config.reset();
        files.reset();
    }

    // Declared first and so destroyed last: the content directory stays set for the life of the
    // other members.
    testsupport::ContentDirectoryScope content{"./media/"};
    textest::LogScope log;
    textest::GlContext gl;
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<ConfigManager> config;
    // Made with the fixture, after gl because it is declared below it, and before SetUp makes the
    // file system.
    std::unique_ptr<TextureManager> manager = std::make_unique<TextureManager>();
};

TEST_F(BundledTextures, EveryImageLoadsFromPngDdsAndTkt) {
    for (const char* image : kImages) {
        SCOPED_TRACE(image);
        std::string name = image;
        Texture* png = manager->getTexture(name + "_png", "default");
        Texture* dds = manager->getTexture(name + "_dds", "default");
        Texture* tkt = manager->getTexture(name + "_tkt", "default");
        ASSERT_TRUE(png && dds && tkt);
        // One update has to be enough to make all three ready.
        manager->update();
        ASSERT_TRUE(png->isReady() && dds->isReady() && tkt->isReady());
        EXPECT_EQ(png->getWidth(), dds->getWidth());
        EXPECT_EQ(png->getHeight(), tkt->getHeight());
        uint32_t w = png->getWidth(), h = png->getHeight();
        // All three are read at the size of the PNG, so the buffers can be compared index by
        // index.
        std::vector<uint8_t> a = textest::readTexture(png->getHandle(), w, h);
        std::vector<uint8_t> b = textest::readTexture(tkt->getHandle(), w, h);
        std::vector<uint8_t> c = textest::readTexture(dds->getHandle(), w, h);
        EXPECT_EQ(a, b);  // TKT is lossless
        // DXT5 is lossy: the mean error per channel stays small.
        double error = 0;
        for (size_t i = 0; i < a.size(); ++i)
            error += std::abs(int(a[i]) - int(c[i]));
        // The mean is over all bytes: for 1000 of them the summed error has to stay under 4000.
        EXPECT_LT(error / double(a.size()), 4.0);
    }
}

TEST_F(BundledTextures, TktFilesMatchTheWriterOutput) {
    for (const char* image : kImages) {
        SCOPED_TRACE(image);
        std::vector<uint8_t> png, tkt, made;
        ASSERT_TRUE(ImageWriter::readFile(std::string("media/textures/") + image + ".png", png));
        ASSERT_TRUE(ImageWriter::readFile(std::string("media/textures/") + image + ".tkt", tkt));
        PngImage decoded;
        // Here 0 means success, unlike the bool results around it.
        ASSERT_EQ(decoded.loadFromMemory(png.data(), png.size(), image), 0);
        // Guards the read of byte 4 below.
        ASSERT_TRUE(tkt.size() > 8);
        // The file itself selects the writer: a 3 in this byte means the palette form, any other
        // value RGBA.
        if (tkt[4] == 3)
            ASSERT_TRUE(TktWriter::writePalette(decoded.getData(), decoded.getWidth(), decoded.getHeight(), made));
        else
            ASSERT_TRUE(TktWriter::writeRgba(decoded.getData(), decoded.getWidth(), decoded.getHeight(), made));
        // Compared as whole files, so a change in what the writer puts out fails here until the
        // bundled TKT files are made again.
        EXPECT_EQ(made, tkt);
    }
}

}  // namespace
