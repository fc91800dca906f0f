/*
 * Apply works in two passes over the children. The first adds up paddings, spacings and child
 * sizes, noting where each child starts; the total then becomes the rect's length if fitSize is
 * on. The second pass turns each start into an anchored position, centring the child across the
 * strip.
 */
#include "platform/ui/LayoutFitter.h"

#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectPlacement.h"

namespace Platform {

VELMORA_REGISTER(LayoutFitter)

void LayoutFitter::Apply() {
    auto* self = Owner().PlaceAs<RectPlacement>();
    if (!self) return;
    const SceneObject& o = Owner();
    float length = horizontal ? paddingLeft : paddingTop;
    bool first = true;
    std::vector<std::pair<RectPlacement*, float>> placed; // each child with its start along the strip
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        SceneObject* child = o.Child(i);
        if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
        auto* r = child->PlaceAs<RectPlacement>();
        if (!r) continue;
        const Vec2 size = r->Size();
        // Spacing goes only between placed children: with padding 10, spacing 5 and widths 100 and
        // 50, they start at 10 and 115.
        if (!first) length += spacing;
        first = false;
        placed.emplace_back(r, length);
        length += horizontal ? size.x : size.y;
    }
    length += horizontal ? paddingRight : paddingBottom;

    if (fitSize) {
        Vec2 size = self->Size();
        (horizontal ? size.x : size.y) = length;
        self->SetSize(size);
    }
    const UiRect area = self->LocalRect();
    for (auto& [r, at] : placed) {
        // Children hang from the strip's start corner (top-left) so that a growing strip never moves them.
        const Vec2 size = r->Size();
        r->SetAnchors({0, 1}, {0, 1});
        // Writes back the size read before the anchors changed, so the child keeps it.
        r->SetSizeDelta(size);
        const Vec2 pivot = r->Pivot();
        Vec2 p;
        if (horizontal) {
            const float inner = area.Size().y - paddingTop - paddingBottom;
            const float top = paddingTop + (inner - size.y) * 0.5f;
            // Offsets run down from the top edge, hence the minus signs. A child 40 high with
            // pivot 0.5 in an unpadded strip 100 high has top 30 and y = -30 - 20 = -50.
            p = {at + pivot.x * size.x, -top - (1 - pivot.y) * size.y};
        } else {
            const float inner = area.Size().x - paddingLeft - paddingRight;
            const float left = paddingLeft + (inner - size.x) * 0.5f;
            p = {left + pivot.x * size.x, -at - (1 - pivot.y) * size.y};
        }
        r->SetAnchoredPosition(p);
    }
}

} // namespace Platform
