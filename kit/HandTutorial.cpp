/*
 * Builds one endless sequence at start and keeps it in sec, so that Stop can end it later. A round
 * lasts 0.2 + 1.5 + 0.2 + 1.0 = 2.9 seconds, even when a hand reference is missing.
 */
#include "kit/HandTutorial.h"

#include "kit/EX_SceneObject.h"
#include "platform/core/Log.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiTweens.h"

namespace Orin {

VELMORA_REGISTER_WITH(HandTutorial, [](auto& t) { t.Operation("Stop", &HandTutorial::Stop); })

void HandTutorial::OnStart() {
    Platform::Image* image = handImage.Get();
    Platform::SceneObject* hand = handTransform.Get();
    if (!image) Platform::LogError("HandTutorial on '{0}': no handImage; the hand does not fade", Owner().Path());
    if (!hand) Platform::LogError("HandTutorial on '{0}': no handTransform; the hand does not move", Owner().Path());

    // A missing piece keeps its time in the loop, so the rhythm stays the same.
    auto fade = [&](float alpha) {
        if (image) {
            sec.Append(Platform::TweenAlpha(*image, alpha, FADE_SEC));
        } else {
            sec.AppendInterval(FADE_SEC);
        }
    };
    // The fade helper appends to sec, so the new sequence must be assigned before its first call.
    sec = Platform::TweenEngine::Of(GetWorld()).NewSequence();
    fade(1);
    if (hand) {
        sec.Append(Platform::TweenLocalPosition(hand->Place(), MOVE_TO, MOVE_SEC));
    } else {
        sec.AppendInterval(MOVE_SEC);
    }
    fade(0);
    sec.AppendInterval(PAUSE_SEC);
    sec.SetLoops(-1, Platform::LoopType::Restart);
}

void HandTutorial::Stop() {
    // The loop has no end of its own, so it is killed explicitly before the object is hidden.
    sec.Kill();
    EX_SceneObject::SetActiveSelf(*this, false);
}

} // namespace Orin
