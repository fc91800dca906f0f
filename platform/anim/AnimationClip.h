// Keyframed placement animation: a clip is a length, a loop flag and tracks; a track drives one property
// (local position, local Euler rotation or local scale) of an object at a path below the animated object,
// interpolating linearly between keys.
//
// Scene data: {"length": 1, "loop": false, "tracks": [{"path": "Arm", "property": "Rotation",
//              "keys": [[0, 0, 0, 0], [0.5, 0, 90, 0]]}]}   — each key is [time in seconds, x, y, z].
#pragma once

#include <string>
#include <vector>

#include "platform/core/Enum.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Platform {

enum class AnimatedProperty { Position, Rotation, Scale };
VELMORA_ENUM_NAMES(AnimatedProperty, {0, "Position"}, {1, "Rotation"}, {2, "Scale"})

struct AnimationTrack {
    /// "A/B" below the animated object; empty for the object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    /// (time in seconds, x, y, z), in time order; Euler angles in degrees for rotations.
    std::vector<Vec4> keys;

    /// The value at `seconds`, holding the first and last keys outside their range. Needs a key.
    Vec3 Sample(float seconds) const;

    void Fields(FieldVisitor& v) {
        v("path", path);
        v("property", property);
        v("keys", keys);
    }
};

struct AnimationClip {
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// The length in use: a length that is not above 0 counts as 1 s.
    float Length() const { return length > 0 ? length : 1.0f; }
    /// Seconds into the clip at `normalizedTime` (1 = one pass): looping clips wrap, others hold the end.
    float ClipSeconds(float normalizedTime) const;

    void Fields(FieldVisitor& v) {
        v("length", length);
        v("loop", loop);
        v("tracks", tracks);
    }
};

} // namespace Platform
