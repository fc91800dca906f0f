// Ties the tracks of a clip to the objects they drive, found once by path below the animated object.
#pragma once

#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Handle.h"

namespace Platform {

class SceneObject;

class ClipBinding {
public:
    /// Looks up every track's object below `root`; a missing one is logged once (naming `place`) and skipped.
    void Bind(const AnimationClip& clip, const SceneObject& root, std::string_view place);
    bool Bound() const { return mBound; }
    /// Poses the bound objects at `seconds` into the clip.
    void Apply(const AnimationClip& clip, float seconds) const;

private:
    std::vector<Handle<SceneObject>> mTargets; // one per track; empty when missing or keyless
    bool mBound = false;
};

} // namespace Platform
