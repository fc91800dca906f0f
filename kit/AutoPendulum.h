// Base of the pendulums: a value of the object's placement swings sinusoidally around the value it had at
// start. With `canMoveByOther`, changes made by other code between frames move the centre of the swing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Placement.h"

namespace Orin {

class AutoPendulum : public Platform::Behaviour {
    VELMORA_BASE(AutoPendulum, Platform::Behaviour)

public:
    static constexpr float TWO_PI = 6.2831855f;

    bool canMoveByOther = false;
    /// Where in the period the swing starts, as a fraction of it.
    float firstTimePosition = 0;
    /// Seconds of one period.
    float interval = 4;
    Platform::Vec3 amplitude{0, 0, 0};

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("canMoveByOther", canMoveByOther);
        v("firstTimePosition", firstTimePosition);
        v("interval", interval);
        v("amplitude", amplitude);
    }

    float Lapse() const { return lapse; }
    const Platform::Vec3& OriginValue() const { return originValue; }

    void OnStart() override;
    void OnUpdate() override;

protected:
    explicit AutoPendulum(const Platform::Vec3& defaultAmplitude) : amplitude(defaultAmplitude) {}
    /// The swung value of the placement, and how to write it.
    virtual Platform::Vec3 Read(const Platform::Placement& p) const = 0;
    virtual void Write(Platform::Placement& p, const Platform::Vec3& value) const = 0;

private:
    float lapse = 0;
    Platform::Placement* transform = nullptr;
    Platform::Vec3 originValue{0, 0, 0};
    Platform::Vec3 lastValue{0, 0, 0};
    bool mStill = false; // a period of no length: the value rests at its centre
};

} // namespace Orin
