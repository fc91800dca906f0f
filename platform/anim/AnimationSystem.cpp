/*
 * Keeps one list of animators and one of players and advances both in each tween pass. Outside a
 * pass a removal erases its entry at once; during one it writes null, and these holes are skipped
 * by Run and erased when both lists are done. The lists hold bare pointers, so a component must be
 * removed before it is destroyed.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"

namespace Platform {

namespace {
// Made before the first frame, so that it never joins the world's systems while they are being run.
const bool kInstalled = (World::RegisterStartup([](World& world) { AnimationSystem::Of(world); }), true);
} // namespace

AnimationSystem::AnimationSystem(World& world) : mWorld(world) { mWorld.AddSystem(*this); }
AnimationSystem::~AnimationSystem() { mWorld.RemoveSystem(*this); }

AnimationSystem& AnimationSystem::Of(World& world) { return world.Ensure<AnimationSystem>(); }

void AnimationSystem::Add(Animator& animator) {
    // A second entry would advance the animator twice per pass, and Drop removes just the first
    // match.
    if (std::find(mAnimators.begin(), mAnimators.end(), &animator) == mAnimators.end()) mAnimators.push_back(&animator);
}
void AnimationSystem::Remove(Animator& animator) { Drop(mAnimators, animator); }
void AnimationSystem::Add(AnimationPlayer& player) {
    if (std::find(mPlayers.begin(), mPlayers.end(), &player) == mPlayers.end()) mPlayers.push_back(&player);
}
void AnimationSystem::Remove(AnimationPlayer& player) { Drop(mPlayers, player); }

template <class T>
void AnimationSystem::Drop(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    // With [A, B, C] and B removing A, an erase would move C to index 1 and leave Run reading
    // index 2 past the end.
    if (mRunning) {
        *it = nullptr;
    } else {
        list.erase(it);
    }
}

template <class T>
void AnimationSystem::Run(std::vector<T*>& list, float deltaTime, std::uint64_t frame) {
    // Components enabled during the pass join from the next frame.
    const std::size_t count = list.size();
    // Walks by index, since an Add made inside Advance may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i)
        if (T* item = list[i]) item->Advance(deltaTime, frame);
}

void AnimationSystem::OnTweens() {
    const Clock& clock = mWorld.GetClock();
    // One flag guards both lists, so a player removed while the animators run also leaves a hole.
    mRunning = true;
    Run(mAnimators, clock.deltaTime, clock.frameCount);
    Run(mPlayers, clock.deltaTime, clock.frameCount);
    mRunning = false;
    std::erase(mAnimators, nullptr);
    std::erase(mPlayers, nullptr);
}

} // namespace Platform
