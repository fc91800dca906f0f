// Pulses the alpha of its renderer's own materials around 0.6 (the ghost of a placement target). Added
// in code as well as in scene data; it lives outside the kit's namespace.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

class AutoAlpha_Pendulum : public Platform::Behaviour {
    VELMORA_COMPONENT(AutoAlpha_Pendulum, Platform::Behaviour)
public:
    static constexpr float TWO_PI = 6.2831855f;
    static constexpr float ORIGIN_ALPHA = 0.6f;

    float firstTimePosition = 0.6f;
    /// Seconds of one period.
    float interval = 1;
    float amplitude = 0.15f;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("firstTimePosition", firstTimePosition);
        v("interval", interval);
        v("amplitude", amplitude);
    }

    float Lapse() const { return lapse; }
    const std::vector<std::shared_ptr<Platform::Material>>& Materials() const { return materials; }

    void OnStart() override;
    void OnUpdate() override;

private:
    float lapse = 0;
    std::vector<std::shared_ptr<Platform::Material>> materials;
    float originValue = 0;
    bool mStill = false; // a period of no length: the alpha rests at its centre
};
