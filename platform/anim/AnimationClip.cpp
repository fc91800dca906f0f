/*
 * Turns a normalized time into clip seconds, and seconds into an interpolated track value.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Vec3 AnimationTrack::Sample(float seconds) const {
    if (seconds <= keys.front().x) return Vec3(keys.front().y, keys.front().z, keys.front().w);
    if (seconds >= keys.back().x) return Vec3(keys.back().y, keys.back().z, keys.back().w);
    // The returns above leave a time strictly between the first and last keys, so next has a key
    // before it. Keys at 0 and 0.5 sampled at 0.125 give f = 0.25.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), seconds, [](float s, const Vec4& k) { return s < k.x; });
    const Vec4& b = *next;
    const Vec4& a = *(next - 1);
    const float span = b.x - a.x;
    const float f = span > 0 ? (seconds - a.x) / span : 1.0f;
    return glm::mix(Vec3(a.y, a.z, a.w), Vec3(b.y, b.z, b.w), f);
}

float AnimationClip::ClipSeconds(float normalizedTime) const {
    // Looping maps 2.25 to 0.25 and exactly 1 back to 0; otherwise 2.25 becomes 1.
    const float n = loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    return n * Length();
}

} // namespace Platform
