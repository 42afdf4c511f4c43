#pragma once
#include <string>

#include "Mutex.h"
#include "Singleton.h"

namespace TK {

class ParticleFX;

// Owner of the particle effects: hands out copies of cached prototypes and advances the
// effects in use once per frame while its automatic update is on.
class ParticleSystem : public Singleton<ParticleSystem> {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Once per frame, after the input update and before the sound update.
    void update();
    void setAutoUpdate(bool on);
    bool getAutoUpdate() const { return mAutoUpdate; }

    // A new effect of the file (owned by the caller until given back); null when the file
    // cannot be read.
    ParticleFX* createParticleFX(const std::string& fileName, bool flag);
    // Gives an effect back; nothing for null.
    void releaseParticleFX(ParticleFX* effect);

private:
    Mutex mMutex;
    bool mAutoUpdate = true;
};

}  // namespace TK
