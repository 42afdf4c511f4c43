#pragma once
// Effect files for tests that draw particles: one point emitter of the bundled opaque white
// block sprite ("particle_block" of "particle_sprites", 32 pixels), whose particles live long
// and stay where they are born.
#include <string>

#include "Color.h"
#include "ParticleEmitterShapes.h"
#include "ParticleFX.h"
#include "TimedValueInterval.h"
#include "XmlOArchive.h"

namespace testsupport {

std::string blockEffectText(float rate, int pool);

}  // namespace testsupport
