// A 0..1 slider: its fill rect's right anchor (and the handle's anchors) follow the value; pressing or
// dragging on it sets the value from the pointer's position across the fill's parent rect (or its own).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

class Slider : public Behaviour, public IPointerPressed, public IDragBegan, public IDragging, public IDragEnded {
    VELMORA_COMPONENT(Slider, Behaviour)
public:
    float value = 0;
    /// Off: shows the value but ignores the pointer.
    bool interactable = true;
    Handle<SceneObject> fillRect;
    Handle<SceneObject> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const { return value; }
    /// Clamps to 0..1; fires onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnCreate() override { UpdateVisuals(); }
    void OnPointerPressed(const PointerEvent& e) override { SetFromPointer(e); }
    void OnDragBegan(const PointerEvent& e) override { SetFromPointer(e); }
    void OnDragging(const PointerEvent& e) override { SetFromPointer(e); }
    void OnDragEnded(const PointerEvent&) override {}

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("value", value);
        v("interactable", interactable);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("onValueChanged", onValueChanged);
    }

private:
    void SetFromPointer(const PointerEvent& e);
    void UpdateVisuals();
};

} // namespace Platform
