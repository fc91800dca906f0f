// The animation pass of one world: advances every live animator and animation player by the scaled frame
// time at the tween point of the frame (after the updates, their routines and delayed calls; before the
// late updates), so late updates and the renderer see this frame's poses.
#pragma once

#include <vector>

#include "platform/core/World.h"

namespace Platform {

class Animator;
class AnimationPlayer;

class AnimationSystem final : public FrameSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& Of(World& world);

    // Live components register themselves (enable) and leave (disable).
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(AnimationPlayer& player);
    void Remove(AnimationPlayer& player);

    void OnTweens() override;

private:
    template <class T>
    void Run(std::vector<T*>& list, float deltaTime, std::uint64_t frame);
    template <class T>
    void Drop(std::vector<T*>& list, T& item);

    World& mWorld;
    std::vector<Animator*> mAnimators;
    std::vector<AnimationPlayer*> mPlayers;
    bool mRunning = false; // removals during the pass leave holes, closed after it
};

} // namespace Platform
