// A shower of confetti over the screen each time its object becomes live: copies of the hidden `piece`
// picture, tinted from a bright set, fall from above the top edge, sway, spin and fade. They fall in this
// object's rect, which should fill the screen. Decoration only: it changes nothing the game reads.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class ConfettiBurst : public Platform::Behaviour {
    VELMORA_COMPONENT(ConfettiBurst, Platform::Behaviour)
public:
    /// The picture copied for each piece; kept hidden itself.
    Platform::Handle<Platform::SceneObject> piece;
    std::int32_t count = 60;
    /// Seconds over which pieces set off, and how long each one falls.
    float spawnTime = 1.2f;
    float fallTime = 2.4f;
    bool playOnEnable = true;

    void Fields(Platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Play();
    bool IsPlaying() const { return mPlaying; }

private:
    struct Bit {
        Platform::Handle<Platform::SceneObject> object;
        float delay = 0;
        float x = 0;
        float sway = 0;
        float phase = 0;
        float spin = 0;
        float speed = 0;
    };
    void Hide();

    std::vector<Bit> mBits;
    Platform::Random mRandom{0xC0FE77Eull};
    float mTime = 0;
    bool mPlaying = false;
    bool mPending = false;
};

} // namespace Orin
