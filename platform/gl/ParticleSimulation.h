// The particles of the live emitters, simulated on the CPU from each emitter's rate, burst, lifetime, speed,
// size, spread and colour; the render data only says whether and since when an emitter plays. Particles
// leave from the emitter's position along its forward, fly straight and fade out over their lifetime. An
// emitter that stops being live takes its particles with it; one that is stopped lets them fade.
//
// The simulation draws from its own generator: the world's random sequence is the game's alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {

class ParticleEmitter;

class ParticleSimulation {
public:
    static constexpr std::size_t MAX_PER_EMITTER = 2048;

    struct Billboard {
        Vec3 position{0, 0, 0};
        /// Diameter in world units.
        float size = 0;
        Color color;
    };

    /// Advances by `dt` seconds of game time (0 while the game is paused: nothing moves).
    void Update(const std::vector<ParticleEmitter*>& emitters, float dt);
    /// Appends the particles in flight.
    void Collect(std::vector<Billboard>& out) const;
    std::size_t ParticleCount() const;
    std::size_t EmitterCount() const { return mStates.size(); }

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };
    struct State {
        ObjectId id;
        std::uint32_t playCount = 0;
        double debt = 0;
        Color color;
        float size = 0;
        bool seen = false;
        std::vector<Particle> particles;
    };

    State& StateOf(const ParticleEmitter& emitter);
    void Emit(State& state, const ParticleEmitter& emitter, int count, float dt);
    float Next01();

    std::vector<State> mStates;
    std::uint64_t mRandom = 0x9E3779B97F4A7C15ull;
};

} // namespace Platform
