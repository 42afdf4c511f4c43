/*
 * Opens the window that drawing tests use, reporting failure as a gtest result, and fills the
 * four-vertex rectangles they draw.
 */
#include "support/RenderDevice.h"

namespace testsupport {

::testing::AssertionResult DeviceWindow::open(Application& application, int width, int height, const char* title,
                                              bool withoutShaders) {
    if (!mWindow.open(application, width, height, title, false, withoutShaders))
        return ::testing::AssertionFailure() << "no window: " << mWindow.error();
    return ::testing::AssertionSuccess();
}

// A buffer that already has four vertices is rewritten in place, so a quad can be moved or
// recoloured by calling this again.
void setQuad(TK::RenderData& data, float x0, float y0, float x1, float y1, uint32_t argb, float u1, float v1) {
    TK::VertexBuffer* vb = data.getVertexBuffer();
    if (!vb || vb->getCount() != 4)
        vb = data.createVertexBuffer(4);
    // Corners run round the edge: 0, 0, 32, 16 gives (0,0), (32,0), (32,16), (0,16). The u and v
    // arrays keep that order, putting (u1, v1) at (x1, y1).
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

std::unique_ptr<TK::RenderData> makeQuad(float x0, float y0, float x1, float y1, uint32_t argb, TK::Texture* texture) {
    auto data = std::make_unique<TK::RenderData>();
    setQuad(*data, x0, y0, x1, y1, argb);
    data->addTexture(texture);
    return data;
}

}  // namespace testsupport
