#pragma once
// Shared parts of the sprite tests: the vertices of a drawn quad, and a set-up with a log system,
// the engine allocators and a file system whose only reader serves loose files below a chosen
// content directory (EngineManagers).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderData.h"
#include "Vector2.h"
#include "VertexBuffer.h"
#include "support/EngineManagers.h"

namespace spritestest {

// Position and texture coordinate of vertex k of a drawn quad.
inline TK::Vector2<float> quadPos(const TK::RenderData* quad, unsigned k) {
    const float* p = quad->getVertexBuffer()->position(k);
    return TK::Vector2<float>(p[0], p[1]);
}
inline TK::Vector2<float> quadUV(const TK::RenderData* quad, unsigned k) {
    const float* p = quad->getVertexBuffer()->texCoord(k);
    return TK::Vector2<float>(p[0], p[1]);
}

inline void expectNear(const TK::Vector2<float>& got, const TK::Vector2<float>& want, const char* what,
                       float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
}

class ContentEnvironment {
public:
    explicit ContentEnvironment(const std::string& directory) {
        EXPECT_TRUE(mManagers.open({.content = directory, .files = true}));
    }
    void map(const std::string& name, const std::string& path) { mManagers.map(name, path); }

private:
    testsupport::EngineManagers mManagers;
};

}  // namespace spritestest
