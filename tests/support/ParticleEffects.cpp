/*
 * Builds a particle effect with a single point emitter in memory and returns it serialized as XML
 * text.
 */
#include "support/ParticleEffects.h"

#include "Color.h"
#include "ParticleEmitterShapes.h"
#include "ParticleFX.h"
#include "TimedValueInterval.h"
#include "XmlOArchive.h"

namespace testsupport {

std::string blockEffectText(float rate, int pool) {
    // Both bounds are the same value, so flat(100.0f) leaves no spread between particles.
    auto flat = [](float v) { return TK::TimedValueInterval<float>(1, v, v); };
    const TK::Color white(255, 255, 255, 255);
    TK::ParticleFX fx;
    auto* e = new TK::ParticlePointEmitter();
    e->mMaxParticlesCount = pool;
    e->mEmitRate = flat(rate);
    e->mInitialLifeTime = flat(100.0f);
    e->mParticleColor = TK::TimedValueInterval<TK::Color>(1, white, white);
    e->mInitialScaleX = flat(1.0f);
    e->mInitialScaleY = flat(1.0f);
    e->mSpriteFileName = "particle_sprites";
    e->mSpriteTableName = "particle_block";
    fx.addEmitter(e);
    // The archive is handed a pointer variable, not the object, so `fx` has to stay alive until
    // the write below is done.
    TK::ParticleFX* pointer = &fx;
    TK::XmlOArchive out;
    out & TK::make_nvp("ParticleFX", pointer);
    return out.saveToString();
}

}  // namespace testsupport
