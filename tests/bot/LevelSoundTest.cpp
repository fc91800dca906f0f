// The bot plays the shipped level headless into a WAV file: the file lasts the level's game time, the snap
// sounds start in exactly the frames where a part snapped (the frames the snap's haptic pulse marks, which
// the sound code does not touch) and are heard nowhere else, and with the sound switch off the file is
// silent throughout. The unlock fanfare sounds when the gauge's fill completes the vehicle, not when the
// gauge screen opens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "game/economy/UIGauge.h"
#include "game/flow/ProfileStore.h"
#include "kit/OrinButton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/FileRead.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/HapticsService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "tests/harness/ScratchDir.h"

namespace Orin::Velmora {
namespace {

constexpr std::size_t SAMPLES_PER_FRAME = 735; // 22050 Hz at the fixed 1/30 s step

class CountingHaptics final : public Platform::HapticsService {
public:
    void PlayConstant(float, float, float) override { ++count; }
    int count = 0;
};

constexpr std::size_t NEVER = SIZE_MAX;

struct LevelSound {
    std::vector<float> samples;
    /// Frame index of every haptic pulse (a visible snap with vibration on).
    std::vector<std::size_t> pulseFrames;
    /// The first frames that end with the unlock gauge's screen shown, and with its fill complete (its
    /// button up); NEVER when the level showed no gauge.
    std::size_t gaugeShownFrame = NEVER;
    std::size_t gaugeFilledFrame = NEVER;
    std::size_t frames = 0;
    bool completed = false;
};

bool Shown(const Platform::SceneObject* object) { return object && object->ActiveInHierarchy(); }

/// One perfect level from a fresh profile (or `profile`, when given), mixed into a WAV and read back.
/// `volume` is the shipped `source`'s volume for this run.
LevelSound PlayLevel(const std::string& source, float volume, const UserData* profile = nullptr) {
    const Testing::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.Path();
    if (profile) {
        Platform::SaveStore store(dir);
        EXPECT_TRUE(SaveProfile(store, *profile));
    }
    const std::filesystem::path wav = dir / "level.wav";
    LevelSound out;
    {
        std::unique_ptr<Platform::World> world =
            MakePlayerWorld({.dataDir = dir, .seed = 1, .adSettings = {}, .echoLog = false});
        if (!world) {
            ADD_FAILURE() << "the level scene does not load";
            return out;
        }
        Platform::WorldScope scope(*world);
        Platform::AudioSystem& audio = Platform::AudioSystem::Of(*world);
        Platform::AudioSource* sound = audio.Find(source);
        if (!sound) {
            ADD_FAILURE() << "the level scene has no " << source << " sound";
            return out;
        }
        sound->volume = volume;
        audio.SetOutput(std::make_unique<Platform::WavFileOutput>(wav));
        auto haptics = std::make_unique<CountingHaptics>();
        CountingHaptics* pulses = haptics.get();
        Platform::Services::Of(*world).Replace(std::move(haptics));

        HeadlessPointerDriver driver(*world);
        Bot bot(*world, driver, BotPolicy::Perfect, 1, {.levels = 1});
        while (!bot.Done()) {
            bot.Tick();
            const int before = pulses->count;
            world->Step();
            if (pulses->count > before) out.pulseFrames.push_back(out.frames);
            if (const UIGauge* gauge = UIGauge::Inst()) {
                if (out.gaugeShownFrame == NEVER && Shown(gauge->view.Get())) out.gaugeShownFrame = out.frames;
                const Orin::OrinButton* button = gauge->button.Get();
                if (out.gaugeFilledFrame == NEVER && button && Shown(&button->Owner()))
                    out.gaugeFilledFrame = out.frames;
            }
            ++out.frames;
        }
        out.completed = !bot.Failed() && bot.Results().size() == 1;
        EXPECT_TRUE(audio.Finish());
    }
    const Platform::FileText file = Platform::ReadRegularFile(wav, std::size_t{64} << 20);
    std::string error;
    if (std::optional<Platform::AudioClip> clip = file.Ok() ? Platform::DecodeWav(file.text, error) : std::nullopt) {
        EXPECT_EQ(clip->sampleRate, Platform::Mixer::RATE);
        out.samples = std::move(clip->samples);
    } else {
        ADD_FAILURE() << "the WAV file does not read back: " << Platform::Describe(file.status) << " " << error;
    }
    return out;
}

TEST(LevelSoundTest, TheSnapsSoundInTheSnapFramesAndNowhereElse) {
    const LevelSound all = PlayLevel("Snap", 1.0f);
    const LevelSound quiet = PlayLevel("Snap", 0.0f);
    ASSERT_TRUE(all.completed);
    ASSERT_FALSE(all.pulseFrames.empty()) << "no part snapped in the level";
    // The file lasts the level's game time, to the sample.
    ASSERT_EQ(all.samples.size(), all.frames * SAMPLES_PER_FRAME);
    ASSERT_EQ(quiet.samples.size(), all.samples.size());
    EXPECT_EQ(quiet.pulseFrames, all.pulseFrames);

    const std::shared_ptr<const Platform::AudioClip> clip = Platform::LoadClip(VELMORA_CONTENT_DIR, "Audio/snap.wav");
    ASSERT_NE(clip, nullptr);
    const std::size_t length = clip->samples.size();
    // The same run without the snap's voice: what differs is the snaps alone.
    std::vector<bool> inSnap(all.samples.size(), false);
    for (std::size_t frame : all.pulseFrames) {
        const std::size_t start = frame * SAMPLES_PER_FRAME;
        float loudest = 0;
        for (std::size_t i = start; i < std::min(start + length, all.samples.size()); ++i) {
            inSnap[i] = true;
            loudest = std::max(loudest, std::fabs(all.samples[i] - quiet.samples[i]));
        }
        EXPECT_GT(loudest, 0.2f) << "no snap heard at frame " << frame;
        // It starts in its frame, not before.
        if (start >= SAMPLES_PER_FRAME && !inSnap[start - 1]) {
            EXPECT_EQ(all.samples[start - 1], quiet.samples[start - 1]) << "frame " << frame;
        }
    }
    std::size_t stray = 0;
    for (std::size_t i = 0; i < all.samples.size(); ++i)
        if (!inSnap[i] && all.samples[i] != quiet.samples[i]) ++stray;
    EXPECT_EQ(stray, 0u) << "snap sound outside the snap frames";
    // The level is heard besides the snaps (music, taps, the sale).
    float loudest = 0;
    for (float s : quiet.samples) loudest = std::max(loudest, std::fabs(s));
    EXPECT_GT(loudest, 0.05f);
}

TEST(LevelSoundTest, WithTheSoundSwitchOffNothingIsHeard) {
    UserData profile = DefaultProfile();
    profile.SetSoundEnabled(false);
    const LevelSound run = PlayLevel("Snap", 1.0f, &profile);
    ASSERT_TRUE(run.completed);
    ASSERT_FALSE(run.pulseFrames.empty());
    ASSERT_EQ(run.samples.size(), run.frames * SAMPLES_PER_FRAME);
    std::size_t heard = 0;
    for (float s : run.samples)
        if (s != 0.0f) ++heard;
    EXPECT_EQ(heard, 0u);
}

TEST(LevelSoundTest, TheUnlockFanfareSoundsAsTheGaugeFillCompletesTheVehicle) {
    // Half way to the plane: this level's gauge fills to the end and unlocks it.
    UserData profile = DefaultProfile();
    profile.SetGaugeProgress(50);
    const LevelSound all = PlayLevel("Unlock", 1.0f, &profile);
    const LevelSound quiet = PlayLevel("Unlock", 0.0f, &profile);
    ASSERT_TRUE(all.completed);
    ASSERT_NE(all.gaugeShownFrame, NEVER) << "the level showed no unlock gauge";
    ASSERT_NE(all.gaugeFilledFrame, NEVER) << "the unlock gauge never completed its fill";
    ASSERT_GT(all.gaugeFilledFrame, all.gaugeShownFrame + 30) << "the fill took no time";
    ASSERT_EQ(quiet.samples.size(), all.samples.size());
    ASSERT_EQ(quiet.gaugeFilledFrame, all.gaugeFilledFrame);

    // The same run without the fanfare's voice: what differs is the fanfare alone.
    std::size_t first = NEVER;
    std::size_t loudestAt = 0;
    float loudest = 0;
    for (std::size_t i = 0; i < all.samples.size(); ++i) {
        const float difference = std::fabs(all.samples[i] - quiet.samples[i]);
        if (difference > 0 && first == NEVER) first = i;
        if (difference > loudest) {
            loudest = difference;
            loudestAt = i;
        }
    }
    ASSERT_NE(first, NEVER) << "no fanfare heard";
    EXPECT_GT(loudest, 0.2f);
    const std::size_t filled = all.gaugeFilledFrame * SAMPLES_PER_FRAME;
    EXPECT_EQ(first / SAMPLES_PER_FRAME, all.gaugeFilledFrame)
        << "the fanfare starts at frame " << first / SAMPLES_PER_FRAME << "; the gauge opened at frame "
        << all.gaugeShownFrame << " and filled at frame " << all.gaugeFilledFrame;
    const std::shared_ptr<const Platform::AudioClip> clip = Platform::LoadClip(VELMORA_CONTENT_DIR, "Audio/unlock.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(loudestAt, filled);
    EXPECT_LT(loudestAt, filled + clip->samples.size()) << "the fanfare's loud moment is not in its play";
}

} // namespace
} // namespace Orin::Velmora
