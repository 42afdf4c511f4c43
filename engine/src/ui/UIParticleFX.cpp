/*
 * Ties a particle effect to a widget's drawing, updates and lifetime, and treats a null effect as
 * nothing to draw, advance or release.
 */
#include "ui/UIParticleFX.h"

#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "ui/UIManager.h"

namespace TK {

UIParticleFX::UIParticleFX(const std::string& name, ParticleFX* effect, UIWidget* parent)
    : UIWidget(name, parent), mEffect(effect) {}

UIParticleFX::~UIParticleFX() {
    if (mEffect)
        if (ParticleSystem* system = ParticleSystem::instancePointer())
            system->releaseParticleFX(mEffect);
    mEffect = nullptr;
}

void UIParticleFX::load(LuaScript2& script) { UIManager::getInstance()->loadWidgetProperties(this, script); }

void UIParticleFX::render() {
    if (!mEffect || mTransparency <= 0.01f)
        return;
    // The two factors multiply: colour alpha 0.5 at transparency 0.5 draws at 0.25.
    mEffect->setAlpha(mColor.getAlphaFloat() * mTransparency);
    mEffect->setPosition(getAbsolutePosition());
    mEffect->render();
}

void UIParticleFX::updateDerived(float dt) {
    // Up to 0.01 the effect still advances, though render skips it.
    if (mEffect && mTransparency > 0.0f)
        mEffect->update(dt);
}

}  // namespace TK
