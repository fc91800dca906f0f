// The audio room: WAV files in and out, the clip cache shared by worlds, the mixer's voices (stealing,
// fades, pitch, rate) and the AudioSource component as scene data drives it frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

namespace Platform {
namespace {

// A constant level makes the mix predictable: a voice adds the value times its volume, wherever in
// the clip it is.
std::shared_ptr<const AudioClip> Constant(float value, std::size_t samples, int rate = Mixer::RATE) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.assign(samples, value);
    return clip;
}

// Mixing moves the voices on, so a second call continues where the first one ended.
std::vector<float> Render(Mixer& mixer, std::size_t count) {
    std::vector<float> out(count);
    mixer.Mix(out.data(), count);
    return out;
}

// Counts sounding samples. This gives a length as long as the clip itself holds no zeros.
std::size_t Sounding(const std::vector<float>& block) {
    std::size_t n = 0;
    for (float s : block)
        if (s != 0.0f) ++n;
    return n;
}

TEST(WavTest, A16BitMonoFileReadsBackAsWritten) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    std::string error;
    const std::optional<AudioClip> clip = DecodeWav(EncodeWav(samples, 11025), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 11025);
    ASSERT_EQ(clip->samples.size(), samples.size());
    // 16 bits store a sample in steps of 1/32767, so a value may come back up to one step off.
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(clip->samples[i], samples[i], 1.0 / 32767);
}

TEST(WavTest, BrokenFilesAreRefusedWithAReason) {
    const std::string good = EncodeWav(std::vector<float>{0.1f, 0.2f}, 22050);
    // Overwrites bytes without changing the length, so the file differs from a good one in that
    // one field.
    auto patched = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // The offsets are those of the 44-byte WAV header: format tag at 20, channels at 22, bits per
    // sample at 34, data chunk at 36. The two-byte strings give their length because they contain
    // a zero byte, which would otherwise end them early.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", patched(0, "RIFX")},
        {"cut off inside the data", good.substr(0, good.size() - 1)},
        {"compressed", patched(20, std::string("\x03\x00", 2))},
        {"three channels", patched(22, std::string("\x03\x00", 2))},
        {"24 bits", patched(34, std::string("\x18\x00", 2))},
        {"no data chunk", good.substr(0, 36)},
        {"data before format", patched(12, "data")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(WavTest, Stereo8BitIsMixedDownToMono) {
    std::string b = "RIFF";
    auto put32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own
        // order.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The RIFF size leaves out its own 8-byte header: 36 bytes of headers and 4 bytes of samples.
    put32(36 + 4);
    b += "WAVEfmt ";
    put32(16);
    // Format 1 is plain PCM, followed by two channels.
    b += std::string("\x01\x00\x02\x00", 4);
    put32(8000);
    // Bytes per second: 8000 frames of two one-byte samples.
    put32(16000);
    b += std::string("\x02\x00\x08\x00", 4);
    b += "data";
    put32(4);
    // 8-bit WAV samples are unsigned with silence at 128, so 0xC0 is (192 - 128) / 128 = 0.5. Each
    // pair is averaged: 0.5 and 0 give 0.25.
    b += std::string("\xC0\x80\x40\x40", 4); // (+0.5, 0) and (-0.5, -0.5)
    std::string error;
    const std::optional<AudioClip> clip = DecodeWav(b, error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->samples.size(), 2u);
    EXPECT_FLOAT_EQ(clip->samples[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->samples[1], -0.5f);
}

struct ClipFolder : ::testing::Test {
    // Must stay declared before dir, which is bound to its path.
    Testing::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.Path();
    void SetUp() override {
        std::filesystem::create_directories(dir / "Audio");
        // 2000 samples last about 91 ms, a little under three frames of 735.
        Write("Audio/dc.wav", EncodeWav(std::vector<float>(2000, 0.5f), Mixer::RATE));
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a world reads them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    WorldOptions Options() const {
        WorldOptions o = Testing::QuietOptions();
        o.contentDir = dir;
        return o;
    }
};

TEST_F(ClipFolder, AClipIsDecodedOnceAndSharedByEveryWorld) {
    Testing::TestWorld a(Options());
    const std::shared_ptr<const AudioClip> first = AudioSystem::Of(a.world).Clip("Audio/dc.wav");
    ASSERT_NE(first, nullptr);
    Testing::TestWorld b(Options());
    // Holding the first clip keeps its address from being reused, so equal pointers can only mean
    // the same decoded clip.
    EXPECT_EQ(AudioSystem::Of(b.world).Clip("Audio/dc.wav").get(), first.get());
}

TEST_F(ClipFolder, AMissingOrBrokenClipStaysSilentAfterOneErrorLine) {
    Write("Audio/broken.wav", "RIFF....WAVEjunk");
    for (const char* name : {"Audio/missing.wav", "Audio/broken.wav"}) {
        SCOPED_TRACE(name);
        Testing::TestWorld t(Options());
        EXPECT_EQ(AudioSystem::Of(t.world).Clip(name), nullptr);
        // The second request must not log again, so a failure has to be remembered as well as a
        // success.
        EXPECT_EQ(AudioSystem::Of(t.world).Clip(name), nullptr);
        EXPECT_EQ(t.ErrorCount(), 1u);
    }
}

TEST(MixerTest, WhenEveryVoiceIsBusyTheOldestOfTheLowestPriorityIsStolen) {
    Mixer mixer;
    std::vector<VoiceId> low;
    std::vector<VoiceId> high;
    for (std::size_t i = 0; i < Mixer::VOICES; ++i) {
        // Low and high alternate, so the oldest voice overall is a low one only by accident of order.
        const bool isHigh = i % 2 == 0;
        // The first voice is a high one, so stealing by age alone would take it and fail the
        // checks below.
        const VoiceId id = mixer.Play(Constant(0.01f, 100000), {.priority = isHigh ? 5 : 0});
        ASSERT_TRUE(id);
        (isHigh ? high : low).push_back(id);
    }
    // Equal priority is enough to steal: a new 0 takes the place of an old 0.
    const VoiceId tick = mixer.Play(Constant(0.01f, 100), {.priority = 0});
    ASSERT_TRUE(tick);
    EXPECT_FALSE(mixer.IsPlaying(low.front())) << "the oldest low-priority voice is taken";
    for (std::size_t i = 1; i < low.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(low[i]));
    for (VoiceId id : high) EXPECT_TRUE(mixer.IsPlaying(id)) << "a higher priority is never stolen by a lower";
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::VOICES);

    // With only higher priorities left, a low play is refused rather than cutting the music.
    Mixer full;
    for (std::size_t i = 0; i < Mixer::VOICES; ++i) ASSERT_TRUE(full.Play(Constant(0.01f, 1000), {.priority = 5}));
    EXPECT_FALSE(full.Play(Constant(0.01f, 1000), {.priority = 0}));
    // A higher priority still gets in where the low one was refused.
    EXPECT_TRUE(full.Play(Constant(0.01f, 1000), {.priority = 9}));
}

TEST(MixerTest, StoppingFadesOutWithoutAStep) {
    Mixer mixer;
    const VoiceId id = mixer.Play(Constant(0.5f, 100000), {.loop = true});
    const std::vector<float> before = Render(mixer, 100);
    EXPECT_FLOAT_EQ(before.back(), 0.5f);
    mixer.Stop(id);
    // A stopped voice no longer counts as playing, although it goes on sounding until its fade
    // ends.
    EXPECT_FALSE(mixer.IsPlaying(id));
    const std::vector<float> fade = Render(mixer, Mixer::FADE_SAMPLES + 10);
    float previous = before.back();
    for (float s : fade) {
        EXPECT_LE(s, previous);
        // The level may drop by no more than an even share of 0.5 per sample. A sudden cut would
        // be heard as a click.
        EXPECT_LE(previous - s, 0.5f / Mixer::FADE_SAMPLES + 1e-6f);
        previous = s;
    }
    EXPECT_EQ(fade.back(), 0.0f);
    // The voice is free again once the fade has run out.
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST(MixerTest, PitchAndTheClipsRateSetHowLongItSounds) {
    const struct {
        const char* name;
        int rate;
        float pitch;
        std::size_t heard;
    } cases[] = {
        {"as recorded", Mixer::RATE, 1.0f, 1000},
        {"an octave up", Mixer::RATE, 2.0f, 500},
        {"recorded at half the rate", Mixer::RATE / 2, 1.0f, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        ASSERT_TRUE(mixer.Play(Constant(0.25f, 1000, c.rate), {.pitch = c.pitch}));
        // Output length is clip length times mixer rate, divided by clip rate and pitch: 1000
        // samples last 500 at pitch 2 and 2000 at half the rate. Rendering 4000 leaves room for
        // the longest case.
        EXPECT_EQ(Sounding(Render(mixer, 4000)), c.heard);
        EXPECT_EQ(mixer.ActiveVoices(), 0u);
    }
}

TEST(MixerTest, AdvancingUnheardMovesTheVoicesOnAsMixingWould) {
    // Headless and muted worlds only advance; a loop must then resume where a heard one would be.
    std::vector<float> ramp(1000);
    // On a ramp the value tells the position. Neighbours differ by 0.0005, fifty times the
    // tolerance below, so even a small drift shows.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
    auto clip = std::make_shared<AudioClip>();
    clip->samples = ramp;
    // The skips fall at the start, inside, just before and exactly on the clip's 1000 samples, and
    // well beyond them, where the loop has wrapped and the one-shot is over.
    for (std::size_t skip : {1u, 300u, 999u, 1000u, 2500u}) {
        SCOPED_TRACE(skip);
        Mixer heard, unheard;
        for (Mixer* m : {&heard, &unheard}) {
            m->Play(clip, {.pitch = 1.3f, .loop = true});
            m->Play(clip, {});
            // Stopped straight away, so a voice in mid-fade is compared too.
            m->Stop(m->Play(clip, {.loop = true}));
        }
        Render(heard, skip);
        unheard.Advance(skip);
        EXPECT_EQ(unheard.ActiveVoices(), heard.ActiveVoices());
        const std::vector<float> a = Render(heard, 64);
        const std::vector<float> b = Render(unheard, 64);
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << i;
    }
}

TEST(MixerTest, LoudSoundsTogetherStayInsideFullScale) {
    Mixer mixer;
    // Added up plainly, the six would reach 5.4. The mix must stay within 1 and yet be louder than
    // a single one.
    for (int i = 0; i < 6; ++i) mixer.Play(Constant(0.9f, 1000), {});
    for (float s : Render(mixer, 1000)) {
        EXPECT_LE(s, 1.0f);
        EXPECT_GT(s, 0.9f);
    }
}

constexpr const char* SOURCE_SCENE = R"({"objects": [
  {"name": "Music", "id": 1, "components": [
    {"type": "AudioSource", "clip": "Audio/dc.wav", "loop": true, "playOnEnable": true, "volume": 0.5}]},
  {"name": "Star", "id": 2, "components": [
    {"type": "AudioSource", "clip": "Audio/dc.wav", "playOnEnable": true, "delay": 0.5}]},
  {"name": "Tick", "id": 3, "components": [{"type": "AudioSource", "clip": "Audio/dc.wav"}]}
]})";

// Runs the scene with its mix recorded in memory, so tests can look at the samples of chosen
// frames.
struct SourceScene : ClipFolder {
    std::unique_ptr<Testing::TestWorld> t;
    // Borrowed: the audio system owns the output, so the pointer must not be used after the world
    // is gone or the output is replaced.
    WavFileOutput* wav = nullptr;
    void SetUp() override {
        // Writes the clip that the scene plays, so it has to come first.
        ClipFolder::SetUp();
        t = std::make_unique<Testing::TestWorld>(Options());
        auto out = std::make_unique<WavFileOutput>(dir / "mix.wav");
        wav = out.get();
        // Set before the scene loads, so the recording holds the music from its first sample.
        AudioSystem::Of(t->world).SetOutput(std::move(out));
        ASSERT_TRUE(t->LoadScene("sources", SOURCE_SCENE));
    }
    /// The mix of the next `frames` frames.
    std::vector<float> Frames(int frames) {
        // The output keeps the whole mix, so the old length marks where the new frames begin.
        const std::size_t from = wav->Samples().size();
        t->Step(frames);
        return {wav->Samples().begin() + static_cast<std::ptrdiff_t>(from), wav->Samples().end()};
    }
};

TEST_F(SourceScene, EachFrameMixesItsShareOfTheFixedStep) {
    const std::vector<float> second = Frames(30);
    EXPECT_EQ(second.size(), static_cast<std::size_t>(Mixer::RATE));
    // The looping music (half of the clip's 0.5) plays from the first sample; the star joins at the start of
    // the frame its half-second delay ends in, for the clip's 2000 samples.
    EXPECT_FLOAT_EQ(second.front(), 0.25f);
    // 0.5 lies between the music alone, 0.25, and music plus star, 0.75.
    const auto star = std::find_if(second.begin(), second.end(), [](float v) { return v > 0.5f; });
    ASSERT_NE(star, second.end());
    const auto at = static_cast<std::size_t>(star - second.begin());
    EXPECT_EQ(at % 735, 0u) << "a play starts on a frame's first sample";
    // Half a second is 15 frames, or sample 11025. The tolerance lets the start fall one frame to
    // either side.
    EXPECT_NEAR(static_cast<double>(at) / Mixer::RATE, 0.5, 1.5 / 30);
    EXPECT_FLOAT_EQ(*star, 0.75f);
    EXPECT_FLOAT_EQ(second[at + 1999], 0.75f);
    // The star's last sample is number 1999, after which the music is alone again.
    EXPECT_FLOAT_EQ(second[at + 2000], 0.25f);
    EXPECT_EQ(AudioSystem::Of(t->world).SamplesWritten(), static_cast<std::uint64_t>(Mixer::RATE));
}

TEST_F(SourceScene, OneShotsOverlapAndPlayRestarts) {
    Frames(30); // past the star
    AudioSource* tick = AudioSystem::Of(t->world).Find("Tick");
    ASSERT_NE(tick, nullptr);
    // Counted relative to what is already sounding, as the music keeps a voice of its own.
    const std::size_t busy = AudioSystem::Of(t->world).GetMixer().ActiveVoices();
    tick->PlayOneShot();
    tick->PlayOneShot();
    EXPECT_EQ(AudioSystem::Of(t->world).GetMixer().ActiveVoices(), busy + 2);
    tick->Play();
    tick->Play();
    Frames(1);
    // Two one-shots and one restarted play; the first Play faded out within the frame.
    EXPECT_EQ(AudioSystem::Of(t->world).GetMixer().ActiveVoices(), busy + 3);
    EXPECT_TRUE(tick->IsPlaying());
}

TEST_F(SourceScene, ADeactivatedSourceFallsSilentAndMutingSilencesTheOutput) {
    Frames(30);
    t->Find("Music")->SetActive(false);
    const std::vector<float> after = Frames(1);
    // The fade-out on stopping fits within one frame, so the last sample is already zero.
    EXPECT_EQ(after.back(), 0.0f) << "music stopped with its object";

    // playOnEnable starts the music again when its object returns.
    t->Find("Music")->SetActive(true);
    EXPECT_GT(Sounding(Frames(1)), 0u);
    AudioSystem::Of(t->world).SetMuted(true);
    EXPECT_EQ(Sounding(Frames(5)), 0u);
    AudioSystem::Of(t->world).SetMuted(false);
    EXPECT_GT(Sounding(Frames(1)), 0u) << "the loop ran on while muted";
}

TEST_F(SourceScene, TheWavOutputWritesTheWholeMixWhenFinished) {
    Frames(3);
    ASSERT_TRUE(AudioSystem::Of(t->world).Finish());
    std::ifstream file(dir / "mix.wav", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<AudioClip> clip = DecodeWav(bytes, error);
    ASSERT_TRUE(clip) << error;
    // Three frames of 735 samples, with nothing lost or added at the end.
    EXPECT_EQ(clip->samples.size(), 3u * 735u);
    EXPECT_NEAR(clip->samples.front(), 0.25f, 1e-4f);
}

TEST(AudioOutputTest, TheOutputSpecIsSilentDeviceOrAWavFile) {
    EXPECT_NE(dynamic_cast<SilentOutput*>(OutputFromSpec("silent").get()), nullptr);
    // /dev/null takes the output without leaving a file behind.
    EXPECT_NE(dynamic_cast<WavFileOutput*>(OutputFromSpec("wav:/dev/null").get()), nullptr);
    // The prefix is case-sensitive, and a wav spec needs a path after the colon.
    for (const char* bad : {"", "wav:", "loud", "WAV:x"}) EXPECT_EQ(OutputFromSpec(bad), nullptr) << bad;
}

} // namespace
} // namespace Platform
