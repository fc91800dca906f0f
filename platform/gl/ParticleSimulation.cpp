/*
 * Keeps one state per live emitter, matched by object id, and advances it once per Update: old
 * particles age and move, then the burst and the steady rate add new ones. Emitters absent from
 * the list lose their state at the end of that pass. Collect only reads the result, so it belongs
 * after Update.
 */
#include "platform/gl/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Placement.h"
#include "platform/render/ParticleEmitter.h"

namespace Platform {

namespace {

/// More than this many per frame is a data mistake (a rate of millions); the cap keeps the frame alive.
constexpr int MAX_EMIT_PER_FRAME = 512;

} // namespace

float ParticleSimulation::Next01() {
    // splitmix64: small, fast and good enough for where sparks fly.
    std::uint64_t z = (mRandom += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Adding a state can move the others, so a returned reference holds only until the next call.
ParticleSimulation::State& ParticleSimulation::StateOf(const ParticleEmitter& emitter) {
    for (State& s : mStates)
        if (s.id == emitter.Id()) return s;
    State& s = mStates.emplace_back();
    s.id = emitter.Id();
    return s;
}

void ParticleSimulation::Emit(State& state, const ParticleEmitter& e, int count, float dt) {
    // Written as a negation so that a NaN lifetime is refused too.
    if (count <= 0 || !(e.lifetime > 0)) return;
    const Placement& place = e.Place();
    const Vec3 origin = place.Position();
    Vec3 forward = place.Forward();
    if (glm::dot(forward, forward) < 1e-12f) forward = {0, 0, 1};
    forward = glm::normalize(forward);
    // The helper axis must not be nearly parallel to forward, or the cross product would shrink to
    // zero and could not be normalised.
    const Vec3 helper = std::fabs(forward.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 right = glm::normalize(glm::cross(helper, forward));
    const Vec3 up = glm::cross(forward, right);
    const float cosSpread = std::cos(glm::radians(std::clamp(e.spread, 0.0f, 180.0f)));
    const float speed = std::max(e.speed, 0.0f);

    count = std::min(count, MAX_EMIT_PER_FRAME);
    for (int i = 0; i < count; ++i) {
        if (state.particles.size() >= MAX_PER_EMITTER) break;
        // Uniform over the cap of directions within the spread.
        const float cosTheta = 1.0f - Next01() * (1.0f - cosSpread);
        // Rounding could push the difference just below zero, and the square root would then be
        // NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Next01() * 6.2831853f;
        const Vec3 dir = forward * cosTheta + (right * std::cos(phi) + up * std::sin(phi)) * sinTheta;
        // Spread births over the frame so that a steady rate does not come out in clumps.
        const float age = Next01() * dt;
        const Vec3 velocity = dir * speed;
        state.particles.push_back({origin + velocity * age, velocity, age, e.lifetime});
    }
}

void ParticleSimulation::Update(const std::vector<ParticleEmitter*>& emitters, float dt) {
    dt = std::max(dt, 0.0f);
    for (State& s : mStates) s.seen = false;
    for (ParticleEmitter* e : emitters) {
        if (!e || !e->IsLive()) continue;
        State& s = StateOf(*e);
        s.seen = true;
        s.color = e->startColor;
        s.size = std::max(e->size, 0.0f);

        // Ageing comes before emission, because newborns already get their share of this frame in
        // Emit.
        for (Particle& p : s.particles) {
            p.age += dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.lifetime; });

        if (e->PlayCount() != s.playCount) {
            // A new cycle: the burst goes out at once, the steady rate starts from nothing.
            s.playCount = e->PlayCount();
            s.debt = 0;
            // With a dt of 0 the whole burst starts at the emitter's position with age 0.
            if (e->IsEmitting()) Emit(s, *e, std::max(e->burst, 0), 0);
        }
        if (e->IsEmitting() && e->rate > 0 && dt > 0) {
            // The debt carries fractions between frames: a rate of 50 at 0.016 s owes 0.8 and
            // emits none, then owes 1.6, emits one and keeps 0.6.
            s.debt += static_cast<double>(e->rate) * dt;
            const double whole = std::floor(s.debt);
            s.debt -= whole;
            // The cap is applied before the cast, since a huge double would not fit an int; the
            // excess is dropped, not carried over.
            Emit(s, *e, static_cast<int>(std::min(whole, static_cast<double>(MAX_EMIT_PER_FRAME))), dt);
        }
    }
    std::erase_if(mStates, [](const State& s) { return !s.seen; });
}

void ParticleSimulation::Collect(std::vector<Billboard>& out) const {
    for (const State& s : mStates)
        for (const Particle& p : s.particles) {
            const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
            Color c = s.color;
            // Alpha falls linearly: at age 0.5 of a lifetime of 2, three quarters are left.
            c.a *= std::clamp(1.0f - t, 0.0f, 1.0f);
            out.push_back({p.position, s.size, c});
        }
}

std::size_t ParticleSimulation::ParticleCount() const {
    std::size_t n = 0;
    for (const State& s : mStates) n += s.particles.size();
    return n;
}

} // namespace Platform
