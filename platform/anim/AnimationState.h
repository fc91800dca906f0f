// A named state of an animator or an animation player: a clip played at a speed.
//   {"name": "Pan", "speed": 1, "clip": {"length": 2, "tracks": [...]}}
#pragma once

#include <string>

#include "platform/anim/AnimationClip.h"

namespace Platform {

struct AnimationState {
    std::string name;
    float speed = 1;
    AnimationClip clip;

    void Fields(FieldVisitor& v) {
        v("name", name);
        v("speed", speed);
        v("clip", clip);
    }
};

} // namespace Platform
