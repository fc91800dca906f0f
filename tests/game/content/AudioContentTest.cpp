// The sounds of the shipped level scene: every sound the game code and the clear screen name is there, with
// a clip that loads, the music loops above the effects, and every button taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/GameClearScreen.h"
#include "kit/OrinButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

class AudioContent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
        ASSERT_TRUE(t.world.Scenes().LoadNow("Level_00001"));
    }
    Testing::TestWorld t;
};

TEST_F(AudioContent, EverySoundTheGameNamesIsThereWithAClipThatLoads) {
    // The names game code plays (PlaySound) and what each must be.
    const struct {
        const char* name;
        bool loop;
    } sounds[] = {{"Music", true}, {"Tap", false},     {"PickUp", false}, {"Snap", false},      {"Miss", false},
                  {"Saw", true},   {"Stretch", false}, {"Spray", true},   {"PaintDone", false}, {"Coin", false},
                  {"Cash", false}, {"RankUp", false},  {"Unlock", false}, {"Reward", false}};
    AudioSystem& audio = AudioSystem::Of(t.world);
    const std::size_t errors = t.ErrorCount();
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const AudioSource* source = audio.Find(s.name);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->loop, s.loop);
        const std::shared_ptr<const AudioClip> clip = audio.Clip(source->clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Seconds(), 0.02);
    }
    EXPECT_EQ(t.ErrorCount(), errors);
    const AudioSource* music = audio.Find("Music");
    EXPECT_TRUE(music->playOnEnable);
    EXPECT_TRUE(music->IsPlaying()) << "the music starts with the scene";
    for (const auto& s : sounds)
        if (std::string(s.name) != "Music") {
            EXPECT_GT(music->priority, audio.Find(s.name)->priority) << s.name;
        }
}

TEST_F(AudioContent, TheClearScreenCheersAndRingsEachStar) {
    auto* clear = Orin::GameClearScreen::Inst();
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(clear->cheerSound);
    EXPECT_TRUE(clear->cheerSound->playOnEnable);
    EXPECT_NE(AudioSystem::Of(t.world).Clip(clear->cheerSound->clip), nullptr);
    ASSERT_TRUE(clear->countTick);
    float delay = -1;
    for (const Handle<SceneObject>& star : clear->stars) {
        const auto* ring = star->Get<AudioSource>();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->playOnEnable);
        EXPECT_GT(ring->delay, delay) << "the stars ring one after another";
        delay = ring->delay;
    }
}

TEST_F(AudioContent, EveryButtonTaps) {
    std::vector<Orin::OrinButton*> buttons;
    for (const auto& root : t.world.Roots()) root->GetAllInChildren(buttons, true);
    ASSERT_FALSE(buttons.empty());
    for (const Orin::OrinButton* button : buttons) {
        std::size_t taps = 0;
        for (const UiCall& call : button->onClick.calls)
            if (call.component == "AudioSource" && call.operation == "PlayOneShot" && call.target &&
                call.target->Name() == "Tap")
                ++taps;
        EXPECT_EQ(taps, 1u) << button->Owner().Path();
    }
}

} // namespace
