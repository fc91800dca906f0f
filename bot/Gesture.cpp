/*
 * Builds pointer gestures as lists of frames and plays them back through a driver. The builders
 * lay out every frame beforehand, and playback only walks an index forward, so a gesture runs
 * once. Taps, drags and non-empty sweeps move to their start in the frame that presses and release
 * in a frame of their own.
 */
#include "bot/Gesture.h"

#include <algorithm>
#include <cmath>

namespace Orin::Velmora {

namespace {

/// Well past the HUD's drag threshold (15 reference pixels, scaled up on large screens).
constexpr float FIRST_DRAG_STEP_PX = 48;

Platform::Vec2 Lerp(Platform::Vec2 a, Platform::Vec2 b, float t) { return a + (b - a) * t; }

} // namespace

Gesture Gesture::Tap(Platform::Vec2 at) {
    Gesture g;
    g.mFrames.push_back({{Kind::Move, at}, {Kind::Press, at}});
    g.mFrames.push_back({{Kind::Release, at}});
    return g;
}

Gesture Gesture::Drag(Platform::Vec2 from, Platform::Vec2 to, int frames, int holdFrames) {
    Gesture g;
    g.mFrames.push_back({{Kind::Move, from}, {Kind::Press, from}});
    frames = std::max(frames, 1);
    const Platform::Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A long drag spends one of its frames on the first step: 336 pixels over 5 frames go 48, then
    // 4 steps of 72. Up to 96 pixels the steps are even, which also keeps a zero length out of the
    // division.
    if (length > FIRST_DRAG_STEP_PX * 2) {
        g.mFrames.push_back({{Kind::Move, Lerp(from, to, FIRST_DRAG_STEP_PX / length)}});
        frames = std::max(frames - 1, 1);
    }
    const Platform::Vec2 start = g.mFrames.size() > 1 ? g.mFrames.back().front().at : from;
    for (int i = 1; i <= frames; ++i)
        g.mFrames.push_back({{Kind::Move, Lerp(start, to, static_cast<float>(i) / static_cast<float>(frames))}});
    for (int i = 0; i < holdFrames; ++i) g.mFrames.push_back({{Kind::Move, to}});
    g.mFrames.push_back({{Kind::Release, to}});
    return g;
}

Gesture Gesture::Sweep(const std::vector<Platform::Vec2>& path) {
    Gesture g;
    // An empty path gives a gesture without frames, which is done at once; front() and back()
    // below need a point.
    if (path.empty()) return g;
    g.mFrames.push_back({{Kind::Move, path.front()}, {Kind::Press, path.front()}});
    for (std::size_t i = 1; i < path.size(); ++i) g.mFrames.push_back({{Kind::Move, path[i]}});
    g.mFrames.push_back({{Kind::Release, path.back()}});
    return g;
}

Gesture& Gesture::Wait(int frames) {
    for (int i = 0; i < frames; ++i) mFrames.emplace_back();
    return *this;
}

void Gesture::PlayFrame(PointerDriver& driver) {
    if (Done()) return;
    // A waiting frame holds no actions, so it only advances the index.
    for (const Action& a : mFrames[mNext]) {
        switch (a.kind) {
        case Kind::Move:
            driver.Move(a.at);
            break;
        case Kind::Press:
            driver.Press(a.at);
            break;
        case Kind::Release:
            driver.Release(a.at);
            break;
        }
    }
    ++mNext;
}

} // namespace Orin::Velmora
