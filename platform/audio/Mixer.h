// The software mixer: a fixed number of voices summed into mono float blocks at one output rate. It is ours
// (not the device's) so a headless run renders the same samples every time, with the world's fixed step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace Platform {

/// A voice as one play started it; a stale id (voice ended or stolen) matches nothing.
struct VoiceId {
    std::uint32_t index = 0;
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

struct VoiceParams {
    float volume = 1.0f;
    /// Playback speed: 2 is an octave up.
    float pitch = 1.0f;
    bool loop = false;
    /// When every voice is busy, a new play takes the oldest voice of the lowest priority not above its own.
    std::int32_t priority = 0;
};

class Mixer {
public:
    static constexpr std::size_t VOICES = 24;
    static constexpr int RATE = 22050;
    /// Samples over which a stopped voice fades out, so stopping never clicks.
    static constexpr int FADE_SAMPLES = 96;

    /// Null when the clip is empty or every voice is busy with higher-priority sounds.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
    /// Fades the voice out over FADE_SAMPLES.
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    std::size_t ActiveVoices() const;

    /// Writes `count` samples of the mix into `out` (overwriting) and moves every voice on.
    void Mix(float* out, std::size_t count);
    /// Moves every voice on by `count` samples as Mix would, without producing them (nobody listens).
    void Advance(std::size_t count);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        double step = 1;
        float volume = 1;
        bool loop = false;
        std::int32_t priority = 0;
        std::uint64_t serial = 0;
        /// Samples left of a fade-out; negative while not stopping.
        int fade = -1;
    };
    const Voice* Find(VoiceId id) const;
    Voice* Find(VoiceId id) { return const_cast<Voice*>(static_cast<const Mixer*>(this)->Find(id)); }

    std::array<Voice, VOICES> mVoices{};
    std::uint64_t mNextSerial = 1;
};

} // namespace Platform
