// The world's table of running routines and tasks; resumes them at the frame points they wait for.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {

class Component;

/// Where the world is within its frame; waits registered at one point resume only at a later one.
enum class FramePoint : std::uint8_t { Hooks, UpdatePass, Tweens, LateHooks, LatePass, EndOfFramePass, Finish };

struct RoutineWait {
    enum class Kind : std::uint8_t { Running, Seconds, RealSeconds, NextFrame, Until, Phase };
    Kind kind = Kind::Running;
    FramePhase phase = FramePhase::Update;
    double until = 0;
    std::function<bool()> predicate;
    std::uint64_t frame = 0;
    FramePoint point = FramePoint::Hooks;
};

struct RoutineState {
    RoutineId id = 0;
    World* world = nullptr;
    ObjectId host;
    bool isTask = false;
    bool running = false;
    bool stopped = false;
    bool done = false;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;

    void SetWait(RoutineWait w, std::coroutine_handle<> at);
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : mWorld(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component& host, Routine routine, bool isTask);
    void Stop(RoutineId id);
    /// Stops the host's routines; its tasks too when `includeTasks`.
    void StopAllOf(Component& host, bool includeTasks);
    void RunPass(FramePhase phase);
    std::size_t Count() const;

private:
    bool Due(const RoutineState& s, FramePhase phase) const;
    void Finish(RoutineState& s);
    void Resume(RoutineState& s);

    World& mWorld;
    std::vector<std::unique_ptr<RoutineState>> mStates;
    RoutineId mNextId = 1;
    std::size_t mFinished = 0;
};

} // namespace Platform
