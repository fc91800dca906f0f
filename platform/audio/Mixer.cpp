/*
 * Plays clips on a fixed array of voices, resampling each by linear interpolation and summing them
 * into one block. A voice is in use while it holds a clip, and resetting that pointer frees it.
 * Play hands out an index with a fresh serial, which Find checks for the later calls; Stop only
 * starts a fade, and Mix or Advance frees the voice when the fade or the clip ends.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    // Mix and Advance rely on this: an empty clip would make `last` wrap and give fmod a zero
    // length.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return {};
    Voice* chosen = nullptr;
    for (Voice& v : mVoices)
        if (!v.clip) {
            chosen = &v;
            break;
        }
    if (!chosen) {
        // With no free voice, one is taken over: a play of priority 1 facing voices of priority 0,
        // 0 and 2 takes the older of the two zeros. If all rank higher, the play is refused.
        for (Voice& v : mVoices) {
            if (v.priority > params.priority) continue;
            if (!chosen || v.priority < chosen->priority ||
                (v.priority == chosen->priority && v.serial < chosen->serial))
                chosen = &v;
        }
        if (!chosen) return {};
    }
    const float pitch = std::isfinite(params.pitch) ? std::clamp(params.pitch, 0.05f, 8.0f) : 1.0f;
    *chosen = Voice{.clip = std::move(clip),
                    .position = 0,
                    .step = 0,
                    .volume = std::isfinite(params.volume) ? std::max(params.volume, 0.0f) : 0.0f,
                    .loop = params.loop,
                    .priority = params.priority,
                    .serial = mNextSerial++,
                    .fade = -1};
    // Clip samples per output sample: a 44100 Hz clip at pitch 1 steps by 2. The rate is read
    // through the voice because `clip` has been moved from.
    chosen->step = static_cast<double>(chosen->clip->sampleRate) * static_cast<double>(pitch) / RATE;
    return {static_cast<std::uint32_t>(chosen - mVoices.data()), chosen->serial};
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    if (!id || id.index >= VOICES) return nullptr;
    const Voice& v = mVoices[id.index];
    // The serial tells this play from a later one that reuses the same place.
    return v.clip && v.serial == id.serial ? &v : nullptr;
}

void Mixer::Stop(VoiceId id) {
    // A voice already fading is left alone, since a repeated Stop would restart its fade at full
    // gain.
    if (Voice* v = Find(id); v && v->fade < 0) v->fade = FADE_SAMPLES;
}

void Mixer::StopAll() {
    for (Voice& v : mVoices)
        if (v.clip && v.fade < 0) v.fade = FADE_SAMPLES;
}

bool Mixer::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->fade < 0;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
}

std::size_t Mixer::ActiveVoices() const {
    return static_cast<std::size_t>(
        std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.clip; }));
}

void Mixer::Advance(std::size_t count) {
    for (Voice& v : mVoices) {
        if (!v.clip) continue;
        // A fade that ends within this span frees the voice, just as Mix does when its countdown
        // reaches zero.
        if (v.fade >= 0 && static_cast<std::size_t>(v.fade) <= count) {
            v.clip.reset();
            continue;
        }
        if (v.fade >= 0) v.fade -= static_cast<int>(count);
        v.position += v.step * static_cast<double>(count);
        const auto length = static_cast<double>(v.clip->samples.size());
        if (v.position < length) continue;
        if (v.loop)
            v.position = std::fmod(v.position, length);
        else
            v.clip.reset();
    }
}

void Mixer::Mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.0f);
    for (Voice& v : mVoices) {
        if (!v.clip) continue;
        const float* data = v.clip->samples.data();
        const auto length = static_cast<double>(v.clip->samples.size());
        const std::size_t last = v.clip->samples.size() - 1;
        for (std::size_t i = 0; i < count; ++i) {
            if (v.position >= length) {
                if (!v.loop) {
                    v.clip.reset();
                    break;
                }
                // fmod rather than one subtraction, because a step can exceed a short loop:
                // position 8 in a 3-sample clip wraps to 2.
                v.position = std::fmod(v.position, length);
            }
            // Splits the position into index and fraction: at 2.25, between samples 0.4 and 0.8,
            // the result is 0.4 + 0.4 * 0.25 = 0.5.
            const auto at = static_cast<std::size_t>(v.position);
            const auto frac = static_cast<float>(v.position - static_cast<double>(at));
            // A looping clip wraps to its start for the interpolation; a one-shot fades to its last sample.
            const float next = at < last ? data[at + 1] : (v.loop ? data[0] : data[at]);
            float gain = v.volume;
            if (v.fade >= 0) {
                if (v.fade == 0) {
                    v.clip.reset();
                    break;
                }
                // Gain falls linearly from 96/96 on the first faded sample to 1/96 on the last.
                gain *= static_cast<float>(v.fade) / FADE_SAMPLES;
                --v.fade;
            }
            out[i] += gain * (data[at] + (next - data[at]) * frac);
            v.position += v.step;
        }
        // A voice that has just ended frees its place now, not at the next block's first sample.
        if (v.clip && ((!v.loop && v.position >= length) || v.fade == 0)) v.clip.reset();
    }
    // A soft knee instead of a hard clip: sounds that pile up get rounder, never harsh.
    constexpr float KNEE = 0.75f;
    // Levels up to 0.75 pass unchanged; above that tanh squeezes the excess into the remaining
    // 0.25, so a sum of 1.0 comes out near 0.94 and the result does not exceed 1.
    for (std::size_t i = 0; i < count; ++i) {
        const float magnitude = std::fabs(out[i]);
        if (magnitude > KNEE)
            out[i] = std::copysign(KNEE + (1.0f - KNEE) * std::tanh((magnitude - KNEE) / (1.0f - KNEE)), out[i]);
    }
}

} // namespace Platform
