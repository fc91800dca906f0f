/*
 * Resolves each track of a clip to a scene object once, then writes sampled values to those
 * objects on every pose. The two steps share mTargets, which is matched to the clip's tracks by
 * index, so Apply has to be given the clip that Bind saw. Until Bind has run there are no targets
 * and Apply does nothing.
 */
#include "platform/anim/ClipBinding.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Platform {

void ClipBinding::Bind(const AnimationClip& clip, const SceneObject& root, std::string_view place) {
    mTargets.clear();
    mTargets.reserve(clip.tracks.size());
    for (const AnimationTrack& track : clip.tracks) {
        // An empty path means the animated object itself; the cast is needed because Apply will
        // move it.
        SceneObject* target = track.path.empty() ? const_cast<SceneObject*>(&root) : root.FindChild(track.path);
        if (!target) LogError("{0} track '{1}': no object '{1}' below '{2}'", place, track.path, root.Path());
        // Cleared after the check above, so a missing object is logged even for a keyless track.
        if (track.keys.empty()) target = nullptr;
        // Empty handles are stored too, or later tracks would drive the wrong objects.
        mTargets.emplace_back(target);
    }
    mBound = true;
}

void ClipBinding::Apply(const AnimationClip& clip, float seconds) const {
    const std::size_t n = std::min(mTargets.size(), clip.tracks.size());
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject* target = mTargets[i].Get();
        if (!target) continue;
        const AnimationTrack& track = clip.tracks[i];
        const Vec3 value = track.Sample(seconds);
        // Tracks are written in order, so of two that drive the same property of one object the
        // later wins.
        switch (track.property) {
        case AnimatedProperty::Position:
            target->Place().SetLocalPosition(value);
            break;
        case AnimatedProperty::Rotation:
            target->Place().SetLocalEulerAngles(value);
            break;
        case AnimatedProperty::Scale:
            target->Place().SetLocalScale(value);
            break;
        }
    }
}

} // namespace Platform
