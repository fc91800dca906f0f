// A particle effect as state and emission parameters; the drawer animates the particles from them. Nothing
// moves headless: playing is a flag and a start time in the world's scaled clock.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class ParticleEmitter : public Behaviour {
    VELMORA_COMPONENT(ParticleEmitter, Behaviour)
public:
    /// Play each time the emitter becomes live.
    bool playOnActivation = true;
    /// Emit again and again; otherwise one cycle of `duration`.
    bool looping = true;
    float duration = 1.0f;
    Color startColor = Color::White();
    /// Particles per second while emitting.
    float rate = 10.0f;
    /// Particles emitted at once when play starts.
    std::int32_t burst = 0;
    float lifetime = 1.0f;
    /// Start speed in units per second, along the object's forward within `spread`.
    float speed = 1.0f;
    float size = 0.1f;
    /// Half-angle in degrees of the cone particles leave in.
    float spread = 25.0f;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts a new cycle (restarting a running one). Does nothing on an emitter that is not live.
    void Play();
    /// Stops emitting; the particles in flight fade out on screen.
    void Stop();
    /// Played and not stopped, and — when not looping — some particle of the cycle may still be alive.
    bool IsPlaying() const;
    /// Still emitting new particles.
    bool IsEmitting() const;
    /// Seconds of game time since the last Play.
    float PlayTime() const;
    /// Counts Play calls: the drawer starts a fresh cycle when it changes.
    std::uint32_t PlayCount() const { return mPlayCount; }

private:
    double Now() const;

    bool mPlaying = false;
    double mStartTime = 0;
    std::uint32_t mPlayCount = 0;
};

} // namespace Platform
