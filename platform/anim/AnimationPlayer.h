// The simple animation player: a list of named states (clips at a speed) and Play(name), without a state
// machine. Button looks and scene statuses play states by name.
//
//   {"type": "AnimationPlayer", "defaultState": "Idle", "playAutomatically": true,
//    "states": [{"name": "Idle", "clip": {...}}, {"name": "Down", "clip": {...}}]}
//
// Advanced by the animation pass like the animator (a state played during a frame starts advancing in the
// next frame). A non-looping state stops playing at its end and holds its last pose. Enabling the player
// plays the default state when `playAutomatically` is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/ClipBinding.h"
#include "platform/core/Component.h"

namespace Platform {

class AnimationPlayer : public Behaviour {
    VELMORA_COMPONENT(AnimationPlayer, Behaviour)

public:
    void AddState(AnimationState state);
    const std::vector<AnimationState>& States() const { return mStates; }
    bool HasState(std::string_view name) const { return Find(name) >= 0; }

    /// Plays `name` from the start; false (and a log line) for an unknown state, which changes nothing.
    bool Play(std::string_view name);
    /// Stops where it is; the pose stays.
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    bool IsPlaying(std::string_view name) const { return mPlaying && CurrentState() == name; }
    /// The state played last (empty before the first Play).
    const std::string& CurrentState() const;
    float NormalizedTime() const { return mNormalizedTime; }

    /// The animation pass: one frame of `deltaTime` scaled seconds in frame `frame`.
    void Advance(float deltaTime, std::uint64_t frame);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int Find(std::string_view name) const;
    void Apply();

    std::vector<AnimationState> mStates;
    std::string mDefaultState;
    bool mPlayAutomatically = true;

    std::vector<ClipBinding> mBindings; // parallel to mStates; rebuilt after the states change
    int mCurrent = -1;
    float mNormalizedTime = 0;
    bool mPlaying = false;
    std::uint64_t mStartedFrame = 0;
};

} // namespace Platform
