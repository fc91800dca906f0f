// The root of a heads-up display: a screen-space canvas on the HUD's root object (which needs a rect
// placement, `"rect": {}` in scene data). Its layout is authored for a 1080 × 1920 portrait reference
// screen and scaled to the world's screen so that the whole reference area fits: the scale is the smaller
// of width ÷ 1080 and height ÷ 1920. A taller screen (1080 × 2340) therefore gets extra reference height
// (1080 × 2340 units at scale 1), a wider one extra width; widths match on every phone-shaped screen.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/ui/RectPlacement.h"

namespace Platform {

class Graphic;
class LayoutFitter;
class ScrollView;
class SceneObject;

/// A graphic in drawing order, with its screen corners and the scroll viewports that clip it.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    std::array<Vec2, 4> corners{};
    bool clipped = false;
    UiRect clip;
};

/// Plain fields a layout walk read, which change without the world's change stamp noticing: a walk's
/// result still holds while the stamp and these are as they were.
struct UiLayoutInputs {
    struct Fitter {
        const LayoutFitter* fitter;
        bool horizontal;
        bool fitSize;
        float spacing;
        float padding[4];
        bool operator==(const Fitter&) const = default;
    };
    struct Scroll {
        const ScrollView* scroll;
        const SceneObject* viewport;
        bool operator==(const Scroll&) const = default;
    };
    std::vector<Fitter> fitters;
    std::vector<Scroll> scrolls;

    void Clear();
    /// Call only while the stamp is unchanged (nothing recorded can have been destroyed).
    bool Hold() const;
};

class Canvas : public Behaviour {
    VELMORA_COMPONENT(Canvas, Behaviour)
public:
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    /// Canvases with a higher order are drawn later, on top.
    std::int32_t sortOrder = 0;

    /// Screen pixels per reference unit on a screen of this size.
    static float ScaleFor(const ScreenSize& screen);
    float ScaleFactor() const;
    /// The screen's size in canvas units.
    Vec2 ReferenceSize() const;

    /// Lays out the canvas (rects, layout fitters) and lists its live graphics in drawing order: hierarchy
    /// order, a parent before its children, later siblings on top.
    void CollectDrawItems(std::vector<UiDrawItem>& out, UiLayoutInputs* inputs = nullptr);

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("sortOrder", sortOrder);
    }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
