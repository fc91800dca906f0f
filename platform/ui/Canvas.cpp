/*
 * Turns a canvas's object tree into a flat list of graphics with screen corners and clip rects,
 * and works out the scale between reference units and screen pixels. An enabled canvas is listed
 * with the world's PointerRouter, whose BuildDrawList calls CollectDrawItems. That sends a Walker
 * depth-first from the owner, applying fitters and emitting graphics in the same pass. The walk
 * also records the fitter and scroll settings it met in UiLayoutInputs, so that Hold can tell
 * later whether the list may be reused.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/ComponentCast.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutFitter.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/ScrollView.h"

namespace Platform {

VELMORA_REGISTER(Canvas)

float Canvas::ScaleFor(const ScreenSize& screen) {
    // The floor of 1 keeps the scale above zero, since ReferenceSize divides by it.
    const float w = static_cast<float>(std::max(screen.width, 1));
    const float h = static_cast<float>(std::max(screen.height, 1));
    return std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
}

float Canvas::ScaleFactor() const { return ScaleFor(GetWorld().Screen()); }

// On a 1440 × 1920 screen the scale is min(1.33, 1) = 1, giving 1440 × 1920 units.
Vec2 Canvas::ReferenceSize() const {
    const ScreenSize& screen = GetWorld().Screen();
    const float s = ScaleFor(screen);
    return {static_cast<float>(std::max(screen.width, 1)) / s, static_cast<float>(std::max(screen.height, 1)) / s};
}

void Canvas::OnCreate() {
    if (!Owner().Place().IsRect())
        LogError("Canvas: '{0}' has no rect placement (give it \"rect\": {} in scene data); nothing on it is shown "
                 "or touched",
                 Owner().Path());
}

void Canvas::OnEnable() { GetWorld().Ensure<PointerRouter>().AddCanvas(*this); }

void Canvas::OnDisable() {
    // During the world's teardown the router may already be gone; do not make a new one.
    if (auto* router = GetWorld().Service<PointerRouter>()) router->RemoveCanvas(*this);
}

namespace {

using Fitter = UiLayoutInputs::Fitter;

UiRect Intersect(const UiRect& a, const UiRect& b) {
    UiRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    // Rects that do not overlap leave max below min; raising it makes the result empty: spans
    // 0..10 and 20..30 give min 20 and max 10, raised to 20.
    r.max = glm::max(r.max, r.min);
    return r;
}

// The walk and Hold both copy settings through here. A new setting that Apply reads must be added
// here and to Fitter, or changing it leaves a stale list in use.
Fitter Record(const LayoutFitter& f) {
    return {&f, f.horizontal, f.fitSize, f.spacing, {f.paddingLeft, f.paddingRight, f.paddingTop, f.paddingBottom}};
}

} // namespace

void UiLayoutInputs::Clear() {
    fitters.clear();
    scrolls.clear();
}

bool UiLayoutInputs::Hold() const {
    for (const Fitter& f : fitters)
        if (!(Record(*f.fitter) == f)) return false;
    for (const Scroll& s : scrolls)
        if (&s.scroll->Viewport() != s.viewport) return false;
    return true;
}

namespace {

struct Walker {
    std::vector<UiDrawItem>& out;
    UiLayoutInputs* inputs;
    // Viewports of the scroll views seen above the current object; a viewport clips its whole subtree.
    std::vector<const SceneObject*> viewports;

    void Visit(SceneObject& o, bool clipped, UiRect clip) {
        if (!o.ActiveInHierarchy()) return;
        if (!o.Place().IsRect()) return; // plain objects under a canvas are not part of the layout
        auto* rect = static_cast<RectPlacement*>(&o.Place());
        rect->Refresh();
        // The strip is laid out before its children are visited, so they are listed where it put
        // them. A fitter further down may still resize a child, which this strip takes up only on
        // the next walk.
        if (auto* fitter = FirstComponent<LayoutFitter>(o)) {
            if (inputs) inputs->fitters.push_back(Record(*fitter));
            if (fitter->IsLive()) fitter->Apply();
        }

        const std::size_t viewportMark = viewports.size();
        if (auto* scroll = FirstComponent<ScrollView>(o)) {
            viewports.push_back(&scroll->Viewport());
            if (inputs) inputs->scrolls.push_back({scroll, viewports.back()});
        }
        // Tested after the push above, so a scroll view that is its own viewport clips too. Nested
        // viewports narrow the clip to their overlap.
        if (std::find(viewports.begin(), viewports.end(), &o) != viewports.end()) {
            const UiRect bounds = rect->ScreenBounds();
            clip = clipped ? Intersect(clip, bounds) : bounds;
            clipped = true;
        }
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* g = ComponentCast<Graphic>(o.ComponentAt(i));
            if (!g || !g->IsLive() || g->IsDestroyPending()) continue;
            out.push_back({g, rect->WorldCorners(), clipped, clip});
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), clipped, clip);
        // Forgets the viewports pushed here, so they are not looked for among siblings.
        viewports.resize(viewportMark);
    }
};

} // namespace

void Canvas::CollectDrawItems(std::vector<UiDrawItem>& out, UiLayoutInputs* inputs) {
    if (!IsLive() || !Owner().Place().IsRect()) return;
    Walker walker{out, inputs, {}};
    walker.Visit(Owner(), false, {});
}

} // namespace Platform
