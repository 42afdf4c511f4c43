#pragma once
// One source of particles inside an effect: a fixed pool of slots chained on a free list, one
// sprite reconfigured and drawn for every particle, the affectors that move and turn them, and
// the curves that give their life time, colour and scale. The base class places new particles
// at its own position; the shapes (ParticleEmitterShapes.h) place them over an area.
#include <string>
#include <vector>

#include "Color.h"
#include "ObjectFactory.h"
#include "TimedValueInterval.h"
#include "Vector2.h"
#include "XmlIArchive.h"
#include "XmlOArchive.h"

namespace TK {

class ParticleAffector;
class ParticleFX;
class ParticleTail;
class Sprite;

// One pool slot.
struct Particle {
    bool free = true;
    Vector2<float> position;
    float angle = 0.0f;  // degrees
    float life = 0.0f;   // remaining seconds
    float age = 0.0f;
    Color color;
    Vector2<float> scale{1.0f, 1.0f};
    ParticleTail* tail = nullptr;
    int nextFree = -1;

    // The particle's own life in whole percent: age / (age + remaining life) * 100, truncated.
    int lifePercent() const {
        const float total = age + life;
        const float t = total != 0.0f ? age / total : 0.0f;
        return static_cast<int>(t * 100.0f);
    }
};

// The emitter's tail settings as the tails read them.
struct ParticleTailBlock {
    int capacity = 9;  // ring size of each tail: "mMaxSegments" + 7
    int headSizeTex = 0;
    int headSize = 0;
    int maxSegments = 17;
    float fadeSpeed = 0.0f;
    float minDistance = 10.0f;
    Vector2<float> frameSize;
    Vector2<float> frameOrigin;
};

class ParticleEmitter : public FactoryObject {
public:
    // Largest pool and tail length an effect file may ask for.
    static constexpr int kMaxPoolSize = 100000;
    static constexpr int kMaxTailSegments = 1024;

    ParticleEmitter();
    ParticleEmitter(const ParticleEmitter& other);
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    ~ParticleEmitter() override;

    // Builds the pool, the sprite and the affectors' state, then restarts.
    virtual void reset();
    virtual void serialize(XmlIArchive& ar) { serializeFields(ar); }
    virtual void serialize(XmlOArchive& ar) { serializeFields(ar); }
    virtual std::string getTypeName() const { return "ParticleEmitter"; }
    // Sets the start offset of the new particle in that slot; the base class leaves it.
    virtual void placeParticle(int index) { (void)index; }
    // Applies a changed "mMaxParticlesCount", keeping the slots that remain.
    virtual void resizePool();

    void restart();
    void update(float dt);
    void render(const Vector2<float>& effectPosition);
    bool isFinished() const;

    void setAlpha(float alpha) { mAlpha = alpha; }
    void setEmitCoefficient(float coefficient) { mEmitCoefficient = coefficient; }
    float getAlpha() const { return mAlpha; }
    float getEmitCoefficient() const { return mEmitCoefficient; }
    void setOwner(ParticleFX* owner) { mOwner = owner; }
    ParticleFX* getOwner() const { return mOwner; }
    Vector2<float> getGlobalPosition() const;
    // The emitter's time in whole percent of its life (tenths of seconds without a life time).
    int getTimePercent() const;

    // Checks the values a file gave (pool and tail sizes, curves, affectors); false with an
    // "ERROR:" line when one is unsafe.
    virtual bool validate() const;

    // Pool access for shapes, affectors, tools and tests.
    Particle& getParticle(int index) { return mParticles[static_cast<size_t>(index)]; }
    const Particle& getParticle(int index) const { return mParticles[static_cast<size_t>(index)]; }
    int getCapacity() const { return static_cast<int>(mParticles.size()); }
    int getLiveCount() const { return mLiveCount; }
    float getTime() const { return mTime; }
    float getAccumulator() const { return mAccumulator; }
    int getFreeHead() const { return mFreeHead; }
    Sprite* getSprite() const { return mSprite; }
    const std::vector<ParticleAffector*>& getAffectors() const { return mParticleAffectors; }
    void addAffector(ParticleAffector* affector) { mParticleAffectors.push_back(affector); }
    const ParticleTailBlock& getTailBlock() const { return mTailBlock; }

    // Serialised fields (public: tools and tests build emitters directly).
    int mMinParticlesCount = 0;
    int mMaxParticlesCount = 0;
    Vector2<float> mPosition;
    TimedValueInterval<float> mEmitRate{1, 0.0f, 100.0f};
    std::string mSpriteFileName;
    std::string mSpriteTableName;
    TimedValueInterval<float> mInitialLifeTime{1, 0.0f, 5.0f};
    TimedValueInterval<Color> mParticleColor{1, Color(0, 0, 0, 0), Color(255, 255, 255, 255)};
    TimedValueInterval<float> mInitialScaleX{1, 0.0f, 2.0f};
    TimedValueInterval<float> mInitialScaleY{1, 0.0f, 2.0f};
    float mEmitterLifeTime = -1.0f;
    bool mLooped = true;
    float mEmitterDelay = 0.0f;
    int mBlendMode = 0;
    bool mGlobalCoords = false;
    bool mUseTails = false;
    int mHeadSizeTex = 0;
    int mMaxSegments = 17;
    float mFadeSpeed = 0.0f;
    float mMinDistSegments = 10.0f;
    int mHeadSize = 0;

protected:
    template <class Archive>
    void serializeFields(Archive& ar);

private:
    void emit(float dt);
    void initParticle(int index);
    void updateParticles(float dt);
    void rebuildFreeList();
    void buildTails();
    void deleteTails(size_t from);

    std::vector<ParticleAffector*> mParticleAffectors;
    std::vector<Particle> mParticles;
    int mLiveCount = 0;
    Sprite* mSprite = nullptr;
    ParticleFX* mOwner = nullptr;
    float mTime = 0.0f;
    float mAccumulator = 0.0f;
    float mEmitCoefficient = 1.0f;
    float mAlpha = 1.0f;
    int mFreeHead = -1;
    ParticleTailBlock mTailBlock;
    int mTailsBuiltWith = -1;
};

}  // namespace TK
