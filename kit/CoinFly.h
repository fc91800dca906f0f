// Coins that burst out around the middle of its rect and fly into a counter: a reward the eye can follow.
// Copies of the hidden `coin` picture are made once and reused; they fly in this object's rect, which should
// fill the screen. Decoration only: bound in scene data to a gain ("Play"), it changes no amount and nothing
// waits for it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class CoinFly : public Platform::Behaviour {
    VELMORA_COMPONENT(CoinFly, Platform::Behaviour)
public:
    /// The picture copied for each coin; kept hidden itself.
    Platform::Handle<Platform::SceneObject> coin;
    /// The rect the coins fly into (the counter's coin).
    Platform::Handle<Platform::SceneObject> target;
    std::int32_t count = 8;
    /// Seconds each coin flies; one leaves every `stagger` seconds.
    float duration = 0.7f;
    float stagger = 0.06f;
    /// How far from the middle, in reference pixels, the coins burst out to before they fly.
    float scatter = 220;

    void Fields(Platform::FieldVisitor& v) override;
    void OnUpdate() override;
    void OnDisable() override;

    void Play();
    /// Coins still in the air.
    bool IsFlying() const { return mFlying; }

private:
    struct Flight {
        Platform::Handle<Platform::SceneObject> object;
        Platform::Vec2 burst;
        float delay = 0;
    };
    void Hide();

    std::vector<Flight> mFlights;
    Platform::Random mRandom{0xC0115ull};
    float mTime = 0;
    bool mFlying = false;
};

} // namespace Orin
