/*
 * Keeps a value between 0 and 1 and shows it by moving the anchors of the fill and handle rects.
 * Pointer input becomes a fraction in SetFromPointer and goes through SetValue, which updates the
 * visuals before it notifies listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/ui/RectPlacement.h"

namespace Platform {

VELMORA_REGISTER_WITH(Slider, [](auto& t) { t.Operation("SetValue", &Slider::SetValue); })

void Slider::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Also ends the loop when a listener sets the same value again.
    if (v == value) return;
    value = v;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!interactable) return;
    SceneObject* fill = fillRect.Get();
    SceneObject* area = fill && fill->Parent() ? fill->Parent() : &Owner();
    auto* rect = area->PlaceAs<RectPlacement>();
    if (!rect) return;
    const UiRect r = rect->LocalRect();
    const float width = r.Size().x;
    if (width <= 0) return;
    // In an area from -100 to 100, a pointer at local x 50 gives 150 / 200 = 0.75.
    SetValue((rect->ScreenToLocal(e.position).x - r.min.x) / width);
}

void Slider::UpdateVisuals() {
    if (SceneObject* fill = fillRect.Get())
        if (auto* r = fill->PlaceAs<RectPlacement>())
            r->SetAnchors({r->AnchorMin().x, r->AnchorMin().y}, {value, r->AnchorMax().y});
    if (SceneObject* handle = handleRect.Get())
        if (auto* r = handle->PlaceAs<RectPlacement>())
            r->SetAnchors({value, r->AnchorMin().y}, {value, r->AnchorMax().y});
}

} // namespace Platform
