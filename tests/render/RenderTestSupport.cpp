#include "RenderTestSupport.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "VertexFormat.h"

namespace rendertest {

HookApplication* RenderDeviceTest::sApplication = nullptr;
TK::RenderSystem* RenderDeviceTest::sDevice = nullptr;
TK::LogSystem* RenderDeviceTest::sLog = nullptr;
TK::ConfigManager* RenderDeviceTest::sConfig = nullptr;
TK::TextureManager* RenderDeviceTest::sTextures = nullptr;

std::string writePng(const Image& image, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(PELLORAN_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

namespace {

Image readBound(int width, int height, bool bottomUp) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * height * 4);
    std::vector<uint8_t> raw(image.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    for (int y = 0; y < height; ++y) {
        int src = bottomUp ? height - 1 - y : y;
        std::copy(raw.begin() + size_t(src) * width * 4, raw.begin() + size_t(src + 1) * width * 4,
                  image.rgba.begin() + size_t(y) * width * 4);
    }
    return image;
}

}  // namespace

Image readFrame() {
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rs->getFrameTarget().getName());
    Image image = readBound(rs->getFrameTarget().getWidth(), rs->getFrameTarget().getHeight(), false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return image;
}

Image readBackBuffer() {
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    const WindowInfo* info = rs->getApplication()->getWindowInfo();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    Image image = readBound(info->clientWidth, info->clientHeight, true);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return image;
}

::testing::AssertionResult pixelNear(const Image& image, int x, int y, Rgba e, int tolerance) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") outside " << image.width << " x "
                                             << image.height;
    const uint8_t* p = image.at(x, y);
    auto near = [&](int a, int b) { return b < 0 || std::abs(a - b) <= tolerance; };
    if (near(p[0], e.r) && near(p[1], e.g) && near(p[2], e.b) && near(p[3], e.a))
        return ::testing::AssertionSuccess();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "pixel";
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::string path = writePng(image, name);
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", "
                                         << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3]) << "), expected ("
                                         << e.r << ", " << e.g << ", " << e.b << ", " << e.a
                                         << "); frame written to " << path;
}

TK::ConfigManager::Platform& platform() {
    return const_cast<TK::ConfigManager::Platform&>(TK::ConfigManager::getInstance()->getCurrentPlatform());
}

void setDesign(int width, int height, int fitType, float minimalAspect, float zoom) {
    TK::ConfigManager::Platform& p = platform();
    p.resolution = TK::Point(width, height);
    p.fullscreenFitType = fitType;
    p.fullscreenMinimalAspect = minimalAspect;
    p.workspaceZoom = zoom;
}

void setQuad(TK::RenderData& data, float x0, float y0, float x1, float y1, uint32_t argb, float u1, float v1) {
    TK::VertexBuffer* vb = data.getVertexBuffer();
    if (!vb || vb->getCount() != 4)
        vb = data.createVertexBuffer(4);
    const float x[4] = {x0, x1, x1, x0};
    const float y[4] = {y0, y0, y1, y1};
    const float u[4] = {0.0f, u1, u1, 0.0f};
    const float v[4] = {0.0f, 0.0f, v1, v1};
    for (uint32_t i = 0; i < 4; ++i) {
        vb->position(i)[0] = x[i];
        vb->position(i)[1] = y[i];
        vb->position(i)[2] = 0.0f;
        *vb->color(i) = argb;
        vb->texCoord(i)[0] = u[i];
        vb->texCoord(i)[1] = v[i];
    }
}

std::unique_ptr<TK::RenderData> makeQuad(float x0, float y0, float x1, float y1, uint32_t argb,
                                         TK::Texture* texture) {
    auto data = std::make_unique<TK::RenderData>();
    setQuad(*data, x0, y0, x1, y1, argb);
    data->addTexture(texture);
    return data;
}

TestTexture::TestTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.setHandle(name, uint32_t(width), uint32_t(height));
}

TestTexture::~TestTexture() {
    texture.setHandle(0, 0, 0);
    glDeleteTextures(1, &name);
}

void RenderDeviceTest::SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    sLog = new TK::LogSystem();
    TK::EngineNotificationDispatcher::create();
    TK::ConfigManager::Platform pc;
    pc.name = "pc";
    pc.resolution = TK::Point(128, 64);
    sConfig = new TK::ConfigManager(pc);
    sTextures = new TK::TextureManager();
    setDesign(128, 64);
    sApplication = new HookApplication();
    WindowInfo* info = sApplication->getWindowInfo();
    info->clientWidth = 128;
    info->clientHeight = 64;
    info->window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 128, 64,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(info->window, nullptr) << SDL_GetError();
    sDevice = new TK::RenderSystem(sApplication);
    sDevice->init();
}

void RenderDeviceTest::TearDownTestSuite() {
    if (sDevice) {
        sDevice->releaseBatchData();
        delete sDevice;
        sDevice = nullptr;
    }
    if (sApplication) {
        SDL_DestroyWindow(sApplication->getWindowInfo()->window);
        delete sApplication;
        sApplication = nullptr;
    }
    delete sTextures;
    delete sConfig;
    TK::EngineNotificationDispatcher::destroy();
    delete sLog;
    sTextures = nullptr;
    sConfig = nullptr;
    sLog = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderDeviceTest::SetUp() {
    // Every test starts from the suite's geometry and the device's defaults.
    WindowInfo* info = sApplication->getWindowInfo();
    bool resize = info->clientWidth != 128 || info->clientHeight != 64 || platform().resolution != TK::Point(128, 64);
    setDesign(128, 64);
    if (resize)
        resizeWindow(128, 64);
    sDevice->setFadeLevel(1.0f);
    sDevice->setWireframe(false);
    sDevice->setOverdrawCounting(false);
    sDevice->setClearColor(TK::Color());
    sDevice->setTransform(TK::Transform2D());
    sDevice->setCullMode(0);
    sApplication->calls.clear();
    sApplication->cursor = nullptr;
}

void RenderDeviceTest::TearDown() {
    if (sDevice->isFrameOpen() || sDevice->isDeviceLost()) {
        sDevice->endFrame();
    }
    // Nothing the device did in the test was an invalid GL call.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

void RenderDeviceTest::resizeWindow(int width, int height) {
    // The offscreen video driver keeps a window's surface at its first size: a new window of
    // the size stands for the resized one (the device adopts the window record's window).
    WindowInfo* info = sApplication->getWindowInfo();
    SDL_Window* old = info->window;
    info->window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(info->window, nullptr) << SDL_GetError();
    info->clientWidth = width;
    info->clientHeight = height;
    sDevice->reset();
    SDL_DestroyWindow(old);
}

}  // namespace rendertest
