/*
 * Runs coroutines as routines that are driven by the frame loop. Start takes over a coroutine's
 * frame and runs it to its first wait; each awaiter then stores a RoutineWait and the suspended
 * coroutine in the shared RoutineState. RunPass resumes the states whose wait is due in the given
 * phase, and Finish destroys the frame once the routine is done or stopped. Routines that await
 * other routines form a chain with one state, where `root` is the outermost frame and `leaf` the
 * one to resume next.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Platform {

// ---- the coroutine type ----

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this test, assigning a routine to itself would destroy its own frame.
    if (this != &other) {
        if (mHandle) mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) mHandle.destroy();
}

// An exception is not passed on to an awaiting parent or to the scheduler; it ends the process
// here.
void Routine::promise_type::unhandled_exception() const noexcept {
    std::fputs("fatal: an exception escaped a routine\n", stderr);
    std::terminate();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle self) noexcept {
    promise_type& p = self.promise();
    if (p.continuation) {
        // The parent continues within the same resume call, so `leaf` moves back to it first.
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    // Only the outermost routine gets here. The no-op handle makes resume() return to
    // RoutineScheduler::Resume, which sees `done` and calls Finish.
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(CoHandle parent) noexcept {
    promise_type& child = mHandle.promise();
    // The child shares the parent's state, so a wait made at any depth lands where the scheduler
    // looks. Returning the child's handle starts it at once, without waiting for a pass.
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = mHandle;
    return mHandle;
}

// ---- waits ----

namespace {
RoutineState& StateOf(Routine::CoHandle h) { return *h.promise().state; }

RoutineWait MakeWait(RoutineState& s, RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    // Frame and point record when the wait began; Due compares them with the present to decide
    // whether this frame may still resume it.
    w.frame = s.world->GetClock().frameCount;
    w.point = s.world->CurrentPoint();
    return w;
}
} // namespace

void RoutineState::SetWait(RoutineWait w, std::coroutine_handle<> at) {
    wait = std::move(w);
    leaf = at;
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const noexcept {
    RoutineState& s = StateOf(h);
    RoutineWait w = MakeWait(s, RoutineWait::Kind::Seconds);
    // A wait of 0 seconds still lasts until a later frame, because Due asks for one as well as for
    // the time.
    w.until = s.world->GetClock().time + seconds;
    s.SetWait(std::move(w), h);
}

void WaitSecondsRealtime::await_suspend(Routine::CoHandle h) const noexcept {
    RoutineState& s = StateOf(h);
    RoutineWait w = MakeWait(s, RoutineWait::Kind::RealSeconds);
    w.until = s.world->GetClock().unscaledTime + seconds;
    s.SetWait(std::move(w), h);
}

void NextFrame::await_suspend(Routine::CoHandle h) const noexcept {
    RoutineState& s = StateOf(h);
    s.SetWait(MakeWait(s, RoutineWait::Kind::NextFrame), h);
}

void EndOfFrame::await_suspend(Routine::CoHandle h) const noexcept {
    RoutineState& s = StateOf(h);
    RoutineWait w = MakeWait(s, RoutineWait::Kind::Phase);
    w.phase = FramePhase::EndOfFrame;
    s.SetWait(std::move(w), h);
}

void WaitUntil::await_suspend(Routine::CoHandle h) noexcept {
    RoutineState& s = StateOf(h);
    RoutineWait w = MakeWait(s, RoutineWait::Kind::Until);
    // The predicate is not tried here; its first call comes in the Update phase of a later frame.
    w.predicate = std::move(predicate);
    s.SetWait(std::move(w), h);
}

void Delay::await_suspend(Routine::CoHandle h) const noexcept {
    RoutineState& s = StateOf(h);
    RoutineWait w = MakeWait(s, RoutineWait::Kind::Seconds);
    // Game time, as in WaitSeconds: 250 milliseconds at time 10 gives 10.25.
    w.until = s.world->GetClock().time + milliseconds / 1000.0;
    s.SetWait(std::move(w), h);
}

void YieldTo::await_suspend(Routine::CoHandle h) const noexcept {
    RoutineState& s = StateOf(h);
    RoutineWait w = MakeWait(s, RoutineWait::Kind::Phase);
    w.phase = phase;
    s.SetWait(std::move(w), h);
}

// ---- the scheduler ----

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : mStates)
        if (s->root) s->root.destroy();
}

RoutineId RoutineScheduler::Start(Component& host, Routine routine, bool isTask) {
    if (!routine.Valid()) return 0;
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.id = mNextId++;
    s.world = &mWorld;
    s.host = host.Id();
    s.isTask = isTask;
    Routine::CoHandle h = routine.Release();
    // The awaiters reach the state through the promise, so this has to be set before the first
    // resume.
    h.promise().state = &s;
    s.root = h;
    s.leaf = h;
    mStates.push_back(std::move(state));
    // Raised before Resume, since a routine that never waits finishes inside that call and lowers
    // the count again.
    ++host.mRoutineCount;
    const RoutineId id = s.id;
    Resume(s);
    return id;
}

void RoutineScheduler::Resume(RoutineState& s) {
    // While this is set, Stop and StopAllOf only mark the routine. A coroutine may be destroyed
    // only while suspended, so a routine that stops itself runs on to its next suspension and is
    // finished below.
    s.running = true;
    s.wait = {};
    s.leaf.resume();
    s.running = false;
    if (s.done || s.stopped) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    // A null root marks a finished state, which makes a later call harmless. The entry itself
    // stays in the list until RunPass removes it, so index loops are not disturbed.
    if (!s.root) return;
    s.root.destroy();
    s.root = nullptr;
    s.leaf = nullptr;
    s.done = true;
    // The host is looked up by id because it may be gone by now.
    if (auto* host = ObjectCast<Component>(mWorld.Resolve(s.host)))
        if (host->mRoutineCount > 0) --host->mRoutineCount;
    ++mFinished;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& s : mStates) {
        if (s->id != id || !s->root) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
        return;
    }
}

void RoutineScheduler::StopAllOf(Component& host, bool includeTasks) {
    const ObjectId hostId = host.Id();
    // Index loop: finishing a routine destroys its frame, whose locals may stop others.
    for (std::size_t i = 0; i < mStates.size(); ++i) {
        RoutineState& s = *mStates[i];
        if (!s.root || s.host != hostId || (s.isTask && !includeTasks)) continue;
        s.stopped = true;
        if (!s.running) Finish(s);
    }
}

bool RoutineScheduler::Due(const RoutineState& s, FramePhase phase) const {
    const Clock& clock = mWorld.GetClock();
    const RoutineWait& w = s.wait;
    const bool laterFrame = clock.frameCount > w.frame;
    switch (w.kind) {
    case RoutineWait::Kind::Running:
        return false;
    case RoutineWait::Kind::NextFrame:
        return phase == FramePhase::Update && laterFrame;
    case RoutineWait::Kind::Seconds:
        // The small margin absorbs rounding: with `until` at 10.5, a clock reading 10.4999995
        // already counts as due.
        return phase == FramePhase::Update && laterFrame && clock.time + 1e-6 >= w.until;
    case RoutineWait::Kind::RealSeconds:
        return phase == FramePhase::Update && laterFrame && clock.unscaledTime + 1e-6 >= w.until;
    case RoutineWait::Kind::Until:
        return phase == FramePhase::Update && laterFrame && w.predicate && w.predicate();
    case RoutineWait::Kind::Phase: {
        if (phase != w.phase) return false;
        if (laterFrame) return true;
        const FramePoint at = phase == FramePhase::Update       ? FramePoint::UpdatePass
                              : phase == FramePhase::LateUpdate ? FramePoint::LatePass
                                                                : FramePoint::EndOfFramePass;
        // In the frame where the wait began, it is due only if the phase's pass is still ahead. A
        // wait for LateUpdate made during the late pass itself holds until the next frame.
        return w.point < at;
    }
    }
    return false;
}

void RoutineScheduler::RunPass(FramePhase phase) {
    // Routines started during the pass are appended and looked at in the same pass; their waits were
    // registered at this frame point, so only later points can resume them.
    for (std::size_t i = 0; i < mStates.size(); ++i) {
        RoutineState& s = *mStates[i];
        if (!s.root || s.running || s.stopped) continue;
        if (Due(s, phase)) Resume(s);
    }
    // Removal waits until the loop is over and finished entries exceed both 16 and half the list:
    // 20 of 30 are dropped, 20 of 50 stay.
    if (mFinished > 16 && mFinished * 2 > mStates.size()) {
        std::erase_if(mStates, [](const auto& s) { return !s->root; });
        mFinished = 0;
    }
}

// Leaves out finished states that are still in the list.
std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(mStates.begin(), mStates.end(), [](const auto& s) { return s->root != nullptr; }));
}

} // namespace Platform
