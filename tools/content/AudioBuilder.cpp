// The level's sounds: one object per sound under the "Audio" root, each with an AudioSource. Game code and
// the scene's events reach a sound by its object's name (AudioSystem::Play("Snap")), so what sounds where
// stays in content.
#include <string_view>
#include <vector>

#include "kit/OrinButton.h"
#include "platform/audio/AudioSource.h"
#include "tools/content/Builders.h"
#include "tools/content/UiKit.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

struct SoundLine {
    const char* object;
    const char* clip;
    float volume;
    bool loop;
    bool playOnEnable;
    std::int32_t priority;
};

// Music outranks every effect, so a burst of ticks never steals it; the spray's loop and the fanfares come
// next; taps and ticks may be stolen first.
constexpr SoundLine SOUNDS[] = {
    {"Music", "Audio/music.wav", 0.55f, true, true, 10},
    {"Tap", "Audio/tap.wav", 0.8f, false, false, 0},
    {"PickUp", "Audio/pickup.wav", 0.8f, false, false, 1},
    {"Snap", "Audio/snap.wav", 1.0f, false, false, 2},
    {"Miss", "Audio/miss.wav", 0.8f, false, false, 2},
    {"Saw", "Audio/saw.wav", 0.8f, true, false, 2},
    {"Stretch", "Audio/stretch.wav", 0.8f, false, false, 2},
    {"Spray", "Audio/spray.wav", 0.7f, true, false, 3},
    {"PaintDone", "Audio/paint_done.wav", 0.9f, false, false, 3},
    {"Coin", "Audio/coin.wav", 0.6f, false, false, 0},
    {"Cash", "Audio/cash.wav", 1.0f, false, false, 3},
    {"RankUp", "Audio/rankup.wav", 1.0f, false, false, 3},
    {"Unlock", "Audio/unlock.wav", 1.0f, false, false, 3},
    {"Reward", "Audio/reward.wav", 1.0f, false, false, 3},
};

} // namespace

void BuildAudio(SceneKit& kit, LevelObjects& level) {
    // Every button of the scene taps: a bound call on its click, so a button added later gets it by
    // being built before this builder runs.
    std::vector<OrinButton*> buttons;
    for (const auto& r : kit.GetWorld().Roots()) r->GetAllInChildren(buttons, true);
    SceneObject* root = kit.GetWorld().CreateObject("Audio");
    for (const SoundLine& line : SOUNDS) {
        SceneObject* object = kit.GetWorld().CreateObject(line.object, root);
        auto* source = object->Add<AudioSource>();
        if (std::string_view(line.object) == "Tap")
            for (OrinButton* button : buttons) UiKit::Bind(button->onClick, object, "AudioSource", "PlayOneShot");
        source->clip = line.clip;
        source->volume = line.volume;
        source->loop = line.loop;
        source->playOnEnable = line.playOnEnable;
        source->priority = line.priority;
    }
    level.extraRoots.push_back(root);
}

} // namespace Orin::Velmora::Content
