#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Mutex.h"
#include "Singleton.h"

namespace TK {

class ParticleFX;

// Owner of the particle effects: loads each effect file once as a prototype, hands out copies,
// recycles released effects by name, advances the effects in use once per frame while its
// automatic update is on, and plays fire-and-forget effects by layer.
class ParticleSystem : public Singleton<ParticleSystem> {
public:
    // Most released effects kept per name.
    static constexpr int kDefaultPoolLimit = 16;

    // Registers the eleven emitter and affector classes with the object factory.
    ParticleSystem();
    ~ParticleSystem() override;

    // Once per frame, after the input update and before the sound update.
    void update();
    // As update, with a given frame time (tools and tests).
    void update(float dt);
    void setAutoUpdate(bool on);
    bool getAutoUpdate() const { return mAutoUpdate; }

    // An effect of the file (in use until given back), restarted. With mustExist false a
    // missing file gives null; a damaged file gives null and an "ERROR:" line.
    ParticleFX* createParticleFX(const std::string& fileName, bool mustExist);
    // A further instance of an effect the caller holds, restarted.
    ParticleFX* createParticleFX(const ParticleFX& source);
    // Gives an effect back; nothing for null.
    void releaseParticleFX(ParticleFX* effect);

    // The system takes the effect, plays it with the other effects of that layer and takes it
    // back when it has finished.
    void registerForLayer(ParticleFX* effect, int layer);
    void renderLayer(int layer, float alpha);

    // Adds an effect to the in-use list (the effect copy constructor calls it).
    void trackInUse(ParticleFX* effect);

    // State queries for tools and tests.
    bool isInUse(const ParticleFX* effect);
    size_t getPooledCount(const std::string& name);
    bool hasPrototype(const std::string& name);
    size_t getLayerCount();

private:
    void updateLayers(float dt);
    // Removes the effect from the layer list, without deleting it.
    void forgetLayerEntries(const ParticleFX* effect);

    std::multimap<std::string, ParticleFX*> mPool;
    std::vector<ParticleFX*> mInUse;
    std::map<std::string, ParticleFX*> mPrototypes;
    std::vector<std::pair<ParticleFX*, int>> mLayers;
    bool mAutoUpdate = true;
    int mPoolLimit = kDefaultPoolLimit;
    Mutex mMutex;
};

}  // namespace TK
