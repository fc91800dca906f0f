/*
 * Keeps the playing state as an index plus a normalized time, which Play resets and Advance moves
 * on before posing the object. Enabling joins the world's animation system, which calls Advance
 * until disabling leaves it. Clip bindings are made at a state's first pose and thrown away when
 * the state list changes, because they are matched to states by index.
 */
#include "platform/anim/AnimationPlayer.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Platform {

namespace {
const std::string kNone;
}

void AnimationPlayer::AddState(AnimationState state) {
    mStates.push_back(std::move(state));
    mBindings.clear();
}

void AnimationPlayer::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("defaultState", mDefaultState);
    v("playAutomatically", mPlayAutomatically);
    v("states", mStates);
    // A reader may have replaced the states.
    mBindings.clear();
    // A shorter list could leave the index past its end, and CurrentState and Apply use it without
    // a range check.
    if (mCurrent >= static_cast<int>(mStates.size())) {
        mCurrent = -1;
        mPlaying = false;
    }
}

int AnimationPlayer::Find(std::string_view name) const {
    for (std::size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& AnimationPlayer::CurrentState() const {
    return mCurrent >= 0 ? mStates[static_cast<std::size_t>(mCurrent)].name : kNone;
}

bool AnimationPlayer::Play(std::string_view name) {
    const int i = Find(name);
    if (i < 0) {
        LogError("AnimationPlayer on '{0}': no state '{1}' to play", Owner().Path(), name);
        return false;
    }
    mCurrent = i;
    mNormalizedTime = 0;
    mPlaying = true;
    // Lets Advance show the pose at time 0 when it runs in this same frame.
    mStartedFrame = GetWorld().GetClock().frameCount;
    return true;
}

void AnimationPlayer::Stop() { mPlaying = false; }

void AnimationPlayer::Apply() {
    const auto i = static_cast<std::size_t>(mCurrent);
    const AnimationState& state = mStates[i];
    // A clip without tracks poses nothing, yet its time still runs in Advance and it ends as
    // usual.
    if (state.clip.tracks.empty()) return;
    if (mBindings.size() != mStates.size()) mBindings.assign(mStates.size(), ClipBinding());
    ClipBinding& binding = mBindings[i];
    if (!binding.Bound())
        binding.Bind(state.clip, Owner(), Format("AnimationPlayer on '{0}' state '{1}'", Owner().Path(), state.name));
    binding.Apply(state.clip, state.clip.ClipSeconds(mNormalizedTime));
}

void AnimationPlayer::Advance(float deltaTime, std::uint64_t frame) {
    if (!mPlaying || mCurrent < 0) return;
    const AnimationState& state = mStates[static_cast<std::size_t>(mCurrent)];
    // Time counts in passes: a 2 s clip at speed 1 gains 0.25 from a 0.5 s step.
    if (mStartedFrame != frame) mNormalizedTime += deltaTime * state.speed / state.clip.Length();
    Apply();
    // Tested after posing, so the end pose is applied before playing stops. A negative speed takes
    // the time below 0.
    if (!state.clip.loop && (mNormalizedTime >= 1 || mNormalizedTime < 0)) mPlaying = false;
}

void AnimationPlayer::OnEnable() {
    AnimationSystem::Of(GetWorld()).Add(*this);
    if (mPlayAutomatically && !mDefaultState.empty()) Play(mDefaultState);
}

void AnimationPlayer::OnDisable() {
    // Looks the system up instead of ensuring it, so disabling does not create one.
    if (AnimationSystem* system = GetWorld().Service<AnimationSystem>()) system->Remove(*this);
}

VELMORA_REGISTER(AnimationPlayer)

} // namespace Platform
