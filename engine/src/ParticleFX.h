#pragma once
// One particle effect: emitters drawn around one position, with an optional sprite animation
// whose "pos" track moves the effect and whose end finishes it. Effects are read from XML files
// ("root" > "ParticleFX") and handed out as copies by TK::ParticleSystem.
#include <string>
#include <vector>

#include "ObjectFactory.h"
#include "Vector2.h"
#include "XmlIArchive.h"
#include "XmlOArchive.h"

namespace TK {

class ParticleEmitter;
class SpriteAnimation;

class ParticleFX : public FactoryObject {
public:
    ParticleFX();
    // Clones every emitter through the object factory, copies the settings, loads its own
    // animation, resets the emitters and enters the particle system's in-use list.
    ParticleFX(const ParticleFX& other);
    ParticleFX& operator=(const ParticleFX&) = delete;
    ~ParticleFX() override;

    // Loads the animation and links and resets every emitter.
    virtual void init();
    virtual void serialize(XmlIArchive& ar) { serializeFields(ar); }
    virtual void serialize(XmlOArchive& ar) { serializeFields(ar); }

    void addEmitter(ParticleEmitter* emitter);
    // Advances by dt (by 0 while inactive).
    void update(float dt);
    void render();
    // Animation time 0, every emitter restarted, active again.
    void restart();
    bool isFinished() const;
    ParticleFX& setPosition(const Vector2<float>& position);
    ParticleFX& setPosition(float x, float y) { return setPosition(Vector2<float>(x, y)); }
    ParticleFX& setAlpha(float alpha);
    void setEmitCoefficient(float coefficient);
    void setEmittersLooped(bool looped);
    // An inactive effect keeps its state: its updates advance it by no time.
    void setActive(bool active) { mActive = active; }
    bool isActive() const { return mActive; }

    // Checks every value read from a file; false (with "ERROR:" lines) when the effect is unsafe.
    bool validate() const;
    // Deletes the sprite animation (the effect goes on without it).
    void deleteAnimation();

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::vector<ParticleEmitter*>& getEmitters() const { return mParticleEmitters; }
    SpriteAnimation* getAnimation() const { return mAnimation; }

    Vector2<float> mPosition;
    bool mDestroyIfDead = false;
    std::string mAnimationFilename;
    bool mLoopedAnimation = true;

private:
    template <class Archive>
    void serializeFields(Archive& ar);
    void loadAnimation();

    std::vector<ParticleEmitter*> mParticleEmitters;
    std::string mName;
    SpriteAnimation* mAnimation = nullptr;
    bool mAnimationEnded = false;
    bool mActive = true;
};

}  // namespace TK
