// The mix of one frame on the main thread (budget: 0.5 ms): every voice busy, at the window's 60 frames a
// second and at the headless 1/30 s step, and the shipped level's sounds through a world's audio system.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/World.h"

using namespace Platform;

namespace {

std::shared_ptr<const AudioClip> Tone(std::size_t samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.resize(samples);
    for (std::size_t i = 0; i < samples; ++i) clip->samples[i] = static_cast<float>((i * 37) % 200) / 400.0f - 0.25f;
    return clip;
}

/// All voices playing looping clips at assorted pitches: the most a frame can ask of the mixer.
void BM_MixEveryVoiceBusy(benchmark::State& state) {
    Mixer mixer;
    const std::shared_ptr<const AudioClip> clip = Tone(Mixer::RATE);
    for (std::size_t i = 0; i < Mixer::VOICES; ++i)
        mixer.Play(clip, {.volume = 0.05f, .pitch = 0.75f + 0.05f * static_cast<float>(i), .loop = true});
    const auto samples = static_cast<std::size_t>(state.range(0));
    std::vector<float> block(samples);
    for (auto _ : state) {
        mixer.Mix(block.data(), samples);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 368 samples: a 60 Hz window frame; 735: the headless step.
BENCHMARK(BM_MixEveryVoiceBusy)->Arg(368)->Arg(735)->Unit(benchmark::kMicrosecond);

/// A world's end-of-frame audio with the shipped clips: music and a burst of effects over it.
void BM_WorldFrameWithTheLevelsSounds(benchmark::State& state) {
    WorldOptions options;
    options.echoLog = false;
    World world(options);
    WorldScope scope(world);
    AudioSystem& audio = AudioSystem::Of(world);
    const char* clips[] = {"Audio/music.wav", "Audio/spray.wav", "Audio/saw.wav", "Audio/coin.wav",
                           "Audio/snap.wav",  "Audio/cash.wav",  "Audio/star.wav"};
    for (const char* name : clips) audio.GetMixer().Play(audio.Clip(name), {.volume = 0.3f, .loop = true});
    for (auto _ : state) audio.Render(735);
    state.SetItemsProcessed(state.iterations() * 735);
}
BENCHMARK(BM_WorldFrameWithTheLevelsSounds)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
