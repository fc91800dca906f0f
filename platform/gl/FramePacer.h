// The real clock of the window: how much time a frame hands the world (long frames clamped, so a pause in
// the debugger does not fling the game forward) and how long to wait to hold the target frame rate. Times
// are seconds of a steady clock, passed in, so that the arithmetic stays testable.
#pragma once

namespace Platform {

class FramePacer {
public:
    explicit FramePacer(float maxFrameSeconds = 0.1f);

    /// Starts a frame at `now`: the world's delta since the previous frame's start, in 0..maxFrameSeconds.
    /// The first frame gets the target's frame time (the headless step when there is no target).
    float BeginFrame(double now, int targetFrameRate);
    /// Seconds to sleep at `now`, after the frame's work, before the next frame starts (0 for no target).
    double SleepBeforeNext(double now, int targetFrameRate);

    float MaxFrameSeconds() const { return mMax; }

private:
    float mMax;
    bool mStarted = false;
    double mLastStart = 0;
    /// When the next frame is due; kept on a fixed grid so small oversleeps do not add up.
    double mDue = 0;
};

} // namespace Platform
