/*
 * Tracks when an effect was started and derives its state from the world clock; no particles are
 * simulated here. Play records the start time, and the queries compare the elapsed time with
 * duration and lifetime, so a non-looping effect ends without any update call.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/core/World.h"
#include "platform/render/RenderScene.h"

namespace Platform {

VELMORA_REGISTER_WITH(ParticleEmitter, [](auto& t) {
    t.Operation("Play", &ParticleEmitter::Play);
    t.Operation("Stop", &ParticleEmitter::Stop);
})

void ParticleEmitter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("playOnActivation", playOnActivation);
    v("looping", looping);
    v("duration", duration);
    v("startColor", startColor);
    v("rate", rate);
    v("burst", burst);
    v("lifetime", lifetime);
    v("speed", speed);
    v("size", size);
    v("spread", spread);
}

void ParticleEmitter::OnEnable() {
    RenderScene::Of(GetWorld()).Add(*this);
    if (playOnActivation) Play();
}

void ParticleEmitter::OnDisable() {
    // A deactivated effect is gone, not paused: its particles vanish with it.
    mPlaying = false;
    RenderScene::Of(GetWorld()).Remove(*this);
}

double ParticleEmitter::Now() const { return GetWorld().GetClock().time; }

void ParticleEmitter::Play() {
    if (!IsLive()) return;
    mPlaying = true;
    mStartTime = Now();
    // Counts restarts too, so a Play during playback is still noticeable.
    ++mPlayCount;
}

void ParticleEmitter::Stop() { mPlaying = false; }

bool ParticleEmitter::IsPlaying() const {
    if (!mPlaying) return false;
    // Particles born last still need their lifetime: with duration 2 and lifetime 0.5, emission
    // ends at 2 seconds and playing at 2.5.
    return looping || Now() - mStartTime < static_cast<double>(duration) + static_cast<double>(lifetime);
}

bool ParticleEmitter::IsEmitting() const {
    if (!mPlaying) return false;
    return looping || Now() - mStartTime < static_cast<double>(duration);
}

// Keeps growing after Stop, because only Play resets the start time.
float ParticleEmitter::PlayTime() const { return mPlayCount == 0 ? 0.0f : static_cast<float>(Now() - mStartTime); }

} // namespace Platform
