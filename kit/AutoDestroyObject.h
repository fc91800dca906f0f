// Destroys (or only hides) its object a while after creation. Every countdown pauses while the component
// is disabled and goes on with the time it had left when it comes back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Orin {

class AutoDestroyObject : public Platform::Behaviour {
    VELMORA_COMPONENT(AutoDestroyObject, Platform::Behaviour)
public:
    /// Seconds of game time; the countdown of creation starts only when this is above 0.
    float autoDestroy_sec = 1;
    /// Hide the object instead of destroying it.
    bool JustInactive = false;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("autoDestroy_sec", autoDestroy_sec);
        v("JustInactive", JustInactive);
    }

    /// The property AutoDestroySec: sets the delay and starts another countdown beside any running one.
    void SetAutoDestroySec(float seconds);
    /// Countdowns not yet run out.
    std::size_t PendingCountdowns() const { return mCountdowns.size(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Countdown {
        std::uint64_t id;
        float remaining;
        double resumedAt = 0;
        Platform::RoutineId routine = 0; // 0: paused
    };

    void Add(float seconds);
    void Resume(Countdown& countdown);
    Platform::Routine Co_Countdown(std::uint64_t id, float seconds);

    std::vector<Countdown> mCountdowns;
    std::uint64_t mNextId = 1;
};

} // namespace Orin
