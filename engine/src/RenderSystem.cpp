#include "RenderSystem.h"

namespace TK {

RenderSystem::RenderSystem(Application* application) : mApplication(application) {}
RenderSystem::~RenderSystem() = default;
int RenderSystem::init() { return 0; }
void RenderSystem::reset() {}
void RenderSystem::releaseBatchData() {}
void RenderSystem::beginFrame() {}
void RenderSystem::endFrame() {}
void RenderSystem::present() {}

}  // namespace TK
