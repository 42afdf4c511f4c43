#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

namespace TK {

class ParticleFX;

// A particle effect drawn at the widget's place and faded with the widget. It advances with the
// widget's updates while the widget is not fully transparent.
class UIParticleFX : public UIWidget {
public:
    // The widget owns the effect: it goes back to the particle system with the widget.
    UIParticleFX(const std::string& name, ParticleFX* effect, UIWidget* parent);
    ~UIParticleFX() override;

    int32_t getType() override { return 5; }
    void render() override;
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;

    ParticleFX* getEffect() const { return mEffect; }

private:
    ParticleFX* mEffect;
};

}  // namespace TK
