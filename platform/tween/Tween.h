// A handle to a running tween or sequence: an index into its engine's pool and a generation. It reads
// inactive once the tween is gone (completed, killed, or its target destroyed); every control on an
// inactive handle does nothing, so holding one across frames is always safe. A handle must not outlive
// the world whose engine made it.
//
// Options are fluent and take effect when the tween starts (after its delay): set them right after
// creating the tween, and before adding it to a sequence.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace Platform {

class Object;
class TweenEngine;

enum class LoopType {
    Restart, // each loop starts again from the start value
    Yoyo,    // every other loop plays backwards
};
VELMORA_ENUM_NAMES(LoopType, {0, "Restart"}, {1, "Yoyo"})

/// Where in the frame a tween advances. The world has no fixed step: Fixed runs with Normal.
enum class UpdatePhase {
    Normal, // after the frame's updates and update routines
    Late,   // after the late updates
    Fixed,
    Manual, // only through TweenEngine::ManualUpdate
};
VELMORA_ENUM_NAMES(UpdatePhase, {0, "Normal"}, {1, "Late"}, {2, "Fixed"}, {3, "Manual"})

/// How a rotation tween to Euler angles travels.
enum class RotateMode {
    Shortest, // by the shortest arc between the two orientations
    Fast,     // straight from the start angles to the given ones, each axis on its own, without wrapping
};

class Tween {
public:
    Tween() = default;

    /// Alive: not yet completed, killed or dropped with its target. Tweens inside a sequence live with it.
    bool IsActive() const;
    /// Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;

    /// Unset means the default curve.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// The end becomes an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    /// The duration becomes a speed in units (degrees for rotations) per second.
    Tween& SetSpeedBased(bool speedBased = true);
    /// `loops` plays in all; -1 (any negative) loops forever, 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on unscaled time: it plays on while the time scale is 0.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetUpdate(UpdatePhase phase);
    /// Binds the tween to an object: when the object is destroyed the tween is killed (only on-kill runs).
    Tween& SetTarget(const Object* target);

    /// After every advance, once the new value is applied.
    Tween& OnUpdate(std::function<void()> callback);
    /// When the last loop ends (or on Complete); the tween is killed right after.
    Tween& OnComplete(std::function<void()> callback);
    /// Whenever the tween ends: completed, killed or dropped with its target.
    Tween& OnKill(std::function<void()> callback);

    /// Stops without completing (on-kill runs), or completes first when `complete` is true.
    void Kill(bool complete = false);
    /// Jumps to the end (an endless tween to the end of its current loop), fires on-complete, then kills.
    void Complete();
    /// Back to the start value and paused; with `includeDelay` the delay is waited out again on Play.
    void Rewind(bool includeDelay = true);
    void Play();
    void Pause();

    /// Seconds of one loop (for a speed-based tween known once it has started).
    float Duration() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.mEngine == b.mEngine && a.mIndex == b.mIndex && a.mGeneration == b.mGeneration;
    }

protected:
    friend class TweenEngine;
    Tween(TweenEngine* engine, std::uint32_t index, std::uint32_t generation)
        : mEngine(engine), mIndex(index), mGeneration(generation) {}

    TweenEngine* mEngine = nullptr;
    std::uint32_t mIndex = 0;
    std::uint32_t mGeneration = 0;
};

} // namespace Platform
