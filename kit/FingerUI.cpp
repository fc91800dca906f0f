/*
 * Moves and animates the cursor's parts from the pointer state on each late update. OnStart
 * deactivates the object outside Capture mode, and otherwise logs each handle that is not set.
 * OnLateUpdate tests every handle by itself, so a missing part does not stop the others.
 */
#include "kit/FingerUI.h"

#include "kit/EX_SceneObject.h"
#include "kit/KitSettings.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiTweens.h"

namespace Orin {

VELMORA_REGISTER_WITH(FingerUI, [](auto& t) { t.Operation("FadeOut", &FingerUI::FadeOut); })

void FingerUI::OnStart() {
    if (KitSettings::Of(GetWorld()).gameMode != KitSettings::GameMode::Capture) {
        EX_SceneObject::SetActiveSelf(*this, false);
        return;
    }
    auto missing = [&](bool present, const char* field) {
        if (!present)
            Platform::LogError("FingerUI on '{0}': no {1}; that part of the cursor is left out", Owner().Path(), field);
    };
    missing(static_cast<bool>(viewTf), "viewTf");
    missing(static_cast<bool>(fingerTf), "fingerTf");
    missing(static_cast<bool>(circle), "circle");
    missing(static_cast<bool>(finger), "finger");
}

void FingerUI::OnLateUpdate() {
    const Platform::Input& input = GetWorld().Ensure<Platform::Input>();
    const bool pressed = input.PointerHeld();
    // Both smoothings are per frame, as the cursor was tuned at a fixed frame rate.
    if (Platform::SceneObject* f = fingerTf.Get()) {
        const Platform::Quat target = glm::angleAxis(pressed ? PRESSED_TILT_RAD : 0.0f, Platform::Vec3{0, 0, 1});
        // Covers a fifth of the remaining angle each frame: towards the 30 degree tilt the finger
        // reaches 6, then 10.8 degrees. On release the same step leads back to no rotation.
        f->Place().SetRotation(glm::slerp(f->Place().Rotation(), target, TILT_FACTOR));
    }
    if (Platform::Image* c = circle.Get()) {
        const float target = pressed ? PRESSED_CIRCLE_ALPHA : 0.0f;
        // Covers a tenth of the gap each frame: pressed from alpha 0, it goes to 0.05, then 0.095.
        c->SetAlpha(c->color.a + (target - c->color.a) * CIRCLE_FACTOR);
    }
    if (Platform::SceneObject* view = viewTf.Get()) {
        const Platform::Vec2 p = input.PointerPosition();
        view->Place().SetPosition({p.x, p.y, 0});
    }
}

void FingerUI::FadeOut() {
    // The enabled flag doubles as the "already faded" mark, so a cursor disabled elsewhere does
    // not fade either.
    if (!Enabled()) return;
    SetEnabled(false);
    if (Platform::Image* f = finger.Get()) Platform::TweenAlpha(*f, 0, FADE_OUT_SEC);
}

} // namespace Orin
