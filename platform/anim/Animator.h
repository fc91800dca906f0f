// The state-machine animation controller. Named states (each a clip and a speed), a default state,
// triggers and transitions, all scene data:
//
//   {"type": "Animator", "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": {"length": 1, "loop": true, "tracks": [...]}}, {"name": "Pan", ...}],
//    "transitions": [{"from": "Idle", "trigger": "NextPan", "to": "Pan"}, {"from": "Pan", "to": "Idle"}]}
//
// Time: the animation pass (AnimationSystem) advances every live animator once per frame by the scaled
// frame time, after the updates and their routines and before the late updates. A state entered during a
// frame (Play, a transition, enabling) is current at once at normalized time 0 and starts advancing in
// the next frame. The normalized time grows by 1 per pass of the clip and keeps growing past 1 (a looping
// clip wraps only its pose, a non-looping clip holds its last pose). A state without a clip counts as 1 s.
//
// Per pass: entry notifications still due → advance → the first transition that holds (any-state ones
// first, then in list order) enters its state, at most one per pass → the current state's pose.
//
// Triggers stay set until a transition consumes them or ResetTrigger clears them, so a trigger set while
// no transition of the current state uses it fires later, from a state that does. Enabling the animator
// (again) clears the triggers and restarts the default state; a disabled animator does not advance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/anim/ClipBinding.h"
#include "platform/core/Component.h"

namespace Platform {

class Animator : public Behaviour {
    VELMORA_COMPONENT(Animator, Behaviour)

public:
    /// Listens to the entry of every state.
    static constexpr std::int32_t ANY_STATE = 0;

    /// A stable 32-bit hash of a state or trigger name (never ANY_STATE).
    static constexpr std::int32_t StringToHash(std::string_view text) {
        std::uint32_t h = 2166136261u;
        for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        if (h == 0) h = 1;
        return static_cast<std::int32_t>(h);
    }

    // Authoring by code (scene data goes through Fields).
    void AddState(AnimationState state);
    void AddTransition(AnimatorTransition transition);
    /// Empty: the first state.
    void SetDefaultState(std::string name);
    const std::vector<AnimationState>& States() const { return mStates; }

    /// Makes `state` current from the start (normalized time 0), even when it is current already.
    /// An unknown state is logged and changes nothing.
    void Play(std::string_view state);
    void Play(std::int32_t stateHash);
    /// Unknown triggers (used by no transition) are logged and ignored.
    void SetTrigger(std::string_view name);
    void SetTrigger(std::int32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(std::int32_t hash);
    bool IsTriggerSet(std::int32_t hash) const;

    /// Of the current state (0 when there is none).
    float GetCurrentStateNormalizedTime() const { return mNormalizedTime; }
    /// 0 when there is no current state.
    std::int32_t CurrentStateHash() const { return mCurrentHash; }
    /// Empty when there is no current state.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return IsInState(StringToHash(name)); }
    bool IsInState(std::int32_t hash) const { return mCurrentHash != 0 && mCurrentHash == hash; }
    bool HasState(std::string_view name) const { return HasState(StringToHash(name)); }
    bool HasState(std::int32_t hash) const;

    /// Called with the animator and the state's hash each time `stateHash` (or, with ANY_STATE, any state)
    /// is entered, from the animation pass. Dropped once `owner` is destroyed.
    using StateEnterListener = std::function<void(Animator&, std::int32_t stateHash)>;
    std::uint64_t AddStateEnterListener(const Component& owner, std::int32_t stateHash, StateEnterListener listener);
    void RemoveStateEnterListener(std::uint64_t id);
    void RemoveStateEnterListeners(const Component& owner);

    /// The animation pass: one frame of `deltaTime` scaled seconds in frame `frame`.
    void Advance(float deltaTime, std::uint64_t frame);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StateInfo {
        std::int32_t hash = 0;
        float length = 1; // checked: always > 0
        ClipBinding binding;
    };
    struct Rule {
        int from = -1; // -1: any state
        int to = 0;
        std::int32_t trigger = 0;
        float exitTime = -1;
    };
    struct Listener {
        std::uint64_t id;
        HandleBase owner;
        std::int32_t state;
        StateEnterListener call;
    };

    /// Rebuilds the look-ups after the states or transitions changed; logs what it cannot use.
    void Prepare();
    int Find(std::int32_t hash) const;
    void Enter(int state);
    void Apply();
    /// Delivers the due entry notification; false when the animator stopped being live meanwhile.
    bool Notify();
    const Rule* Due() const;
    bool KnownTrigger(std::int32_t hash) const;
    std::string Where() const;

    std::string mDefaultState;
    std::vector<AnimationState> mStates;
    std::vector<AnimatorTransition> mTransitions;

    bool mDirty = true;
    std::vector<StateInfo> mInfo; // parallel to mStates
    std::vector<Rule> mRules;
    int mDefault = -1;

    int mCurrent = -1; // index into mStates, valid after Prepare
    std::int32_t mCurrentHash = 0;
    float mNormalizedTime = 0;
    std::uint64_t mEnteredFrame = 0;
    bool mEntryDue = false;
    std::vector<std::int32_t> mTriggers;
    std::vector<Listener> mListeners;
    std::uint64_t mNextListener = 1;
};

} // namespace Platform
