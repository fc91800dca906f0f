/*
 * Switches the vehicle between its resting and painting layouts and turns it about the vertical
 * axis while the pointer is held. OnUpdate polls the spray mode: the first PaintingMode frame runs
 * ToPaintSetting, the first PaintFin frame after it runs ToInitialSetting, and isRequiredReturn
 * keeps either from repeating. Both moves are tweens kept in mLayoutTweens and settled before the
 * next move starts. The slides are relative, so the way back must subtract the same
 * sliderValue_select that GetCollSizeNum picked on the way in.
 */
#include "game/paint/RotationCont.h"

#include "game/paint/ColorChangeableSprayMode.h"
#include "game/paint/PaintLinks.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/ui/PointerRouter.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(RotationCont, [](auto& t) {
    t.Operation("ToPaintSetting", &RotationCont::ToPaintSetting);
    t.Operation("ToInitialSetting", &RotationCont::ToInitialSetting);
})

using PaintState = ColorChangeableSprayMode::PaintState;

void RotationCont::OnStart() {
    // Taken once, before any turning, as the rotation that ToInitialSetting tweens back to.
    if (const Platform::SceneObject* target = rotationTarget.Get()) initialRotation = target->Place().Rotation();
    if (Platform::SceneObject* colliders = object_sprayCollider.Get()) colliders->SetActive(false);
}

void RotationCont::OnUpdate() {
    const ColorChangeableSprayMode* mode = ColorChangeableSprayMode::Inst();
    if (!mode) return;
    const PaintState state = mode->currentPaintState();
    if (state == PaintState::PaintFin) {
        // The flag is cleared before the undo, so later PaintFin frames do nothing. A second undo
        // would subtract the slide again and push the parts past their resting place.
        if (isRequiredReturn) {
            isRequiredReturn = false;
            ToInitialSetting();
        }
        return;
    }
    if (state != PaintState::PaintingMode) return;
    if (!isRequiredReturn) {
        isRequiredReturn = true;
        ToPaintSetting();
    }
    // A pointer on the HUD neither turns the vehicle nor changes the stored positions.
    if (Platform::PointerRouter::Get().IsPointerOverUi()) return;
    Platform::Input& input = Platform::Input::Get();
    const Platform::Vec2 pointer = input.PointerPosition();
    if (input.PointerPressed()) PrePosition = {pointer.x, pointer.y, 0};
    if (input.PointerHeld()) {
        AftPosition = {pointer.x, pointer.y, 0};
        if (Platform::SceneObject* target = rotationTarget.Get()) {
            // The offset runs from about -0.5 at the left edge to 0.5 at the right, and the width
            // check avoids a division by zero. With width 1080, rotationRate 4 and the pointer at
            // x = 810, the offset is (810 - 540) / 1080 = 0.25, so yaw drops by 1 degree this
            // frame.
            const int width = Platform::Screen::Width();
            const float offset =
                (pointer.x - static_cast<float>(width / 2)) / static_cast<float>(width > 0 ? width : 1);
            const float yaw = Platform::ToEulerDegrees(target->Place().Rotation()).y - offset * rotationRate;
            // Pitch and roll are forced to zero, so only the yaw survives a turn.
            target->Place().SetEulerAngles({0, yaw, 0});
        }
        PrePosition = AftPosition;
    } else if (input.PointerReleased()) {
        PrePosition = {0, 0, 0};
        AftPosition = {0, 0, 0};
    }
}

// Besides returning the child index, this stores the matching slide in sliderValue_select, so it
// has to run before the slides that read it.
std::int32_t RotationCont::GetCollSizeNum() {
    switch (PaintLinks::ChosenRecipeType()) {
    case RecipeType::P100_Default:
        sliderValue_select = sliderValue_long;
        return 2;
    case RecipeType::P075_Default:
        sliderValue_select = sliderValue_mid;
        return 1;
    case RecipeType::P050_Default:
        sliderValue_select = sliderValue_short;
        return 0;
    default:
        return 2;
    }
}

void RotationCont::SetCollidersActive(std::int32_t index, bool active) {
    Platform::SceneObject* sets = trans_colliders.Get();
    if (!sets) return;
    // The index is checked against the scene's actual children, so a set that is absent is logged
    // instead of being read out of range.
    if (index < 0 || static_cast<std::size_t>(index) >= sets->ChildCount()) {
        Platform::LogError("RotationCont on {0}: trans_colliders has no collider set {1}", Owner().Path(), index);
        return;
    }
    sets->Child(static_cast<std::size_t>(index))->SetActive(active);
}

void RotationCont::SettleLayout() {
    // A relative slide that is cut short would leave the vehicle off by what was left of it.
    std::vector<Platform::Tween> running;
    // Swapping the list out first leaves mLayoutTweens empty while the tweens are completed, so
    // nothing that happens during completion can disturb this loop.
    running.swap(mLayoutTweens);
    for (Platform::Tween& tween : running)
        if (tween.IsActive()) tween.Complete();
}

void RotationCont::ToPaintSetting() {
    // Settling comes before the colliders are switched on and initial_y is read. A height read in
    // the middle of a tween would become the wrong resting height.
    SettleLayout();
    if (Platform::SceneObject* colliders = object_sprayCollider.Get()) colliders->SetActive(true);
    SetCollidersActive(GetCollSizeNum(), true);
    if (Platform::SceneObject* target = rotationTarget.Get()) {
        initial_y = target->Place().LocalPosition().y;
        // UpDistance_y is the local height to reach, not an amount added to initial_y.
        mLayoutTweens.push_back(Platform::TweenLocalY(target->Place(), UpDistance_y, UpTime));
    }
    if (Platform::SceneObject* sets = trans_colliders.Get())
        mLayoutTweens.push_back(Platform::TweenLocalPosition(sets->Place(), sliderValue_select, UpTime).SetRelative());
    for (const auto& slide : slideObjects)
        if (Platform::SceneObject* o = slide.Get())
            mLayoutTweens.push_back(Platform::TweenLocalPosition(o->Place(), sliderValue_select, UpTime).SetRelative());
}

void RotationCont::ToInitialSetting() {
    SettleLayout();
    if (Platform::SceneObject* sets = trans_colliders.Get())
        mLayoutTweens.push_back(Platform::TweenLocalPosition(sets->Place(), -sliderValue_select, UpTime).SetRelative());
    for (const auto& slide : slideObjects)
        if (Platform::SceneObject* o = slide.Get())
            mLayoutTweens.push_back(
                Platform::TweenLocalPosition(o->Place(), -sliderValue_select, UpTime).SetRelative());
    Platform::SceneObject* target = rotationTarget.Get();
    if (!target) return;
    mLayoutTweens.push_back(Platform::TweenLocalY(target->Place(), initial_y, UpTime));
    // The callback holds a handle instead of this, so it can tell when the component is gone by
    // the time the tween ends.
    const Platform::Handle<RotationCont> self(this);
    mLayoutTweens.push_back(Platform::TweenLocalRotation(target->Place(), Platform::ToEulerDegrees(initialRotation),
                                                         UpTime, Platform::RotateMode::Fast)
                                .OnComplete([self] {
                                    RotationCont* rotation = self.Get();
                                    if (!rotation) return;
                                    // The colliders are switched off when the rotation tween
                                    // completes, not when the undo begins.
                                    rotation->SetCollidersActive(rotation->GetCollSizeNum(), false);
                                    if (Platform::SceneObject* colliders = rotation->object_sprayCollider.Get())
                                        colliders->SetActive(false);
                                }));
}

} // namespace Orin::Velmora
