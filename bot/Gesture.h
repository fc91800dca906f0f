// A gesture is what a finger does over a few frames: taps, drags, sweeps. The bot plans one and plays it
// back one frame at a time, so the game sees the pointer exactly as a mouse would move it.
#pragma once

#include <cstddef>
#include <vector>

#include "bot/PointerDriver.h"
#include "platform/core/Math.h"

namespace Orin::Velmora {

class Gesture {
public:
    enum class Kind { Move, Press, Release };
    struct Action {
        Kind kind;
        Platform::Vec2 at;
    };

    /// Move there and press in one frame, release in the next.
    static Gesture Tap(Platform::Vec2 at);
    /// Press at `from`, move to `to` over `frames` frames, hold there `holdFrames` frames, release. The
    /// first move leaves the drag threshold behind at once, so a drag begins on the first moving frame.
    static Gesture Drag(Platform::Vec2 from, Platform::Vec2 to, int frames, int holdFrames = 2);
    /// Press at the first point, move through the others one per frame, release at the last.
    static Gesture Sweep(const std::vector<Platform::Vec2>& path);

    /// Appends `frames` frames with no pointer action.
    Gesture& Wait(int frames);

    bool Done() const { return mNext >= mFrames.size(); }
    std::size_t FrameCount() const { return mFrames.size(); }
    /// Plays the next frame's actions through `driver`.
    void PlayFrame(PointerDriver& driver);
    const std::vector<std::vector<Action>>& Frames() const { return mFrames; }

private:
    std::vector<std::vector<Action>> mFrames;
    std::size_t mNext = 0;
};

} // namespace Orin::Velmora
