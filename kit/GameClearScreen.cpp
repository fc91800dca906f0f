/*
 * Fills in and reveals the end screen, and supplies a tween that counts the score. Show sets the
 * label, score and stars first and activates the screen last, so they are ready when it appears. A
 * label, star or screen that is not set is logged and the remaining steps still run. DOScoreText
 * is a separate call that writes to the same text as Show, replacing what it put there.
 */
#include "kit/GameClearScreen.h"

#include <cmath>
#include <memory>

#include "kit/EX_SceneObject.h"
#include "kit/FingerUI.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenEngine.h"

namespace Orin {

using namespace Platform;

void GameClearScreen::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("newRecord", newRecord);
    v("score", score);
    v("screen", screen);
    v("stars", stars);
    v("effects", effects);
    v("cheer", cheer);
    v("cheerSound", cheerSound);
    v("countTick", countTick);
}

void GameClearScreen::Show(bool isNewRecord, std::string scoreText, std::int32_t starCount) {
    if (FingerUI* cursor = FingerUI::Inst()) cursor->FadeOut();

    if (Text* label = newRecord.Get())
        EX_SceneObject::SetActiveSelf(*label, isNewRecord);
    else
        LogError("GameClearScreen on {0}: newRecord is not set", Owner().Path());

    if (Text* label = score.Get())
        label->SetText(std::move(scoreText));
    else
        LogError("GameClearScreen on {0}: score is not set", Owner().Path());

    for (std::size_t i = 0; i < stars.size(); ++i) {
        // Compared as signed numbers: a starCount of 2 switches on stars 0 and 1, and a negative
        // one switches them all off instead of wrapping.
        if (SceneObject* star = stars[i].Get())
            EX_SceneObject::SetActiveSelf(*star, static_cast<std::int64_t>(i) < starCount);
        else
            LogError("GameClearScreen on {0}: stars[{1}] is not set", Owner().Path(), i);
    }

    // Before the screen appears: an effect or cheer inside it would otherwise start playing on that very
    // activation, whatever is switched off afterwards.
    if (starCount <= 1) {
        if (SceneObject* celebration = effects.Get()) EX_SceneObject::SetActiveSelf(*celebration, false);
        if (ParticleEmitter* burst = cheer.Get()) burst->playOnActivation = false;
        if (AudioSource* sound = cheerSound.Get()) sound->playOnEnable = false;
    }

    if (SceneObject* whole = screen.Get())
        EX_SceneObject::SetActiveSelf(*whole, true);
    else
        LogError("GameClearScreen on {0}: screen is not set; nothing is shown", Owner().Path());
}

void GameClearScreen::Show() { Show(false, std::string(), 3); }

Tween GameClearScreen::DOScoreText(std::int32_t start, std::int32_t end, float duration) {
    Text* label = score.Get();
    if (!label) {
        LogError("GameClearScreen on {0}: score is not set; no score count", Owner().Path());
        return {};
    }
    // The callback holds handles, not pointers, so a label or sound destroyed during the count is
    // skipped.
    const Handle<Text> target(label);
    const Handle<AudioSource> tick = countTick;
    // A tick each time the count passes another of TICKS even steps, however long the count runs.
    constexpr float TICKS = 12;
    // Shared, so that copies of the callback go on from the same tick number.
    auto lastTick = std::make_shared<int>(0);
    // Subtracted as floats because the difference of two far-apart integers could overflow.
    const float span = static_cast<float>(end) - static_cast<float>(start);
    return TweenEngine::Of(GetWorld())
        .Float(label, static_cast<float>(start), static_cast<float>(end), duration,
               [target, tick, lastTick, start, span](float value) {
                   if (Text* text = target.Get())
                       text->SetText("$" + std::to_string(static_cast<long long>(std::ceil(value))));
                   // From 0 to 600, a value of 125 gives 2.5, cut to step 2. Counting down works
                   // too, as both differences are then negative; equal ends stay at step 0 and
                   // make no tick.
                   const int step =
                       span != 0 ? static_cast<int>((value - static_cast<float>(start)) / span * TICKS) : 0;
                   // An update that passes several steps at once plays a single tick.
                   if (step > *lastTick) {
                       *lastTick = step;
                       if (AudioSource* sound = tick.Get()) sound->PlayOneShot();
                   }
               })
        .SetEase(Ease::Linear);
}

VELMORA_REGISTER_WITH(GameClearScreen, [](auto& t) {
    // The cast picks the Show without arguments from the two overloads.
    t.Operation("Show", static_cast<void (GameClearScreen::*)()>(&GameClearScreen::Show));
})

} // namespace Orin
