// Base of everything a canvas draws: a tint colour and whether the pointer can hit it. A graphic is drawn
// and hit only while live (enabled, object active) and only on an object with a rect placement.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectPlacement.h"

namespace Platform {

class Graphic : public Behaviour {
    VELMORA_BASE(Graphic, Behaviour)

public:
    Color color = Color::White();
    /// Off for decorations that must let touches through to what lies below.
    bool receivesPointer = true;

    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    RectPlacement* Rect() const { return Owner().PlaceAs<RectPlacement>(); }
    /// Whether a screen point falls on this graphic (its rect; clipping is the canvas walk's business).
    virtual bool ContainsScreenPoint(Vec2 screen) const;

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("color", color);
        v("receivesPointer", receivesPointer);
    }
};

} // namespace Platform
