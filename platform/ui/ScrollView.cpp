/*
 * Scrolls a content rect by changing its anchored position. Drags, the glide after release and
 * SetNormalizedPosition all end in Move, which measures content and viewport through GetBounds,
 * limits the step and fires onValueChanged if anything moved. OnDragging leaves a velocity behind,
 * which OnLateUpdate uses up once the drag is over. All distances are in the space of the
 * content's parent, which stays still while the content moves.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace Platform {

VELMORA_REGISTER(ScrollView)

namespace {
RectPlacement* RectOf(SceneObject* o) { return o ? o->PlaceAs<RectPlacement>() : nullptr; }
float Axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }
} // namespace

SceneObject& ScrollView::Viewport() const {
    SceneObject* v = viewport.Get();
    return v ? *v : Owner();
}

RectPlacement* ScrollView::ContentRect() const { return RectOf(content.Get()); }

bool ScrollView::GetBounds(Bounds& out) const {
    RectPlacement* c = ContentRect();
    if (!c) return false;
    RectPlacement* parent = RectOf(c->Owner().Parent());
    RectPlacement* view = RectOf(&Viewport());
    if (!parent || !view) return false;
    // The content's local position is read directly below, so it has to be brought up to date
    // first.
    c->RefreshChain();
    const UiRect local = c->LocalRect();
    const Vec2 pos{c->LocalPosition().x, c->LocalPosition().y};
    const Vec2 scale{c->LocalScale().x, c->LocalScale().y};
    out.content = {pos + local.min * scale, pos + local.max * scale};
    if (view == parent) {
        out.view = parent->LocalRect();
    } else {
        // A viewport elsewhere in the tree is carried over through screen space; the box around
        // its four corners stands for it in the parent's space.
        const auto corners = view->WorldCorners();
        Vec2 a = parent->ScreenToLocal(corners[0]);
        out.view = {a, a};
        for (const Vec2& p : corners) {
            a = parent->ScreenToLocal(p);
            out.view.min = glm::min(out.view.min, a);
            out.view.max = glm::max(out.view.max, a);
        }
    }
    return true;
}

// The result can differ from the request, and a zero delta can still move content that lies out of
// bounds.
Vec2 ScrollView::Move(Vec2 delta) {
    Bounds b;
    if (!GetBounds(b)) return {0, 0};
    Vec2 d{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
    const bool enabledAxis[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabledAxis[a]) continue;
        const float cMin = Axis(b.content.min, a), cMax = Axis(b.content.max, a);
        const float vMin = Axis(b.view.min, a), vMax = Axis(b.view.max, a);
        const float moved = Axis(d, a);
        if (cMax - cMin <= vMax - vMin) {
            // Content that fits rests at the start: the left edge, or the top edge of a vertical list.
            SetAxis(d, a, a == 0 ? vMin - cMin : vMax - cMax);
        } else if (cMin + moved > vMin) {
            SetAxis(d, a, vMin - cMin);
        } else if (cMax + moved < vMax) {
            // With content 0 to 500 and a view 0 to 300, a step of -250 would put the right edge
            // at 250, so it is cut to 300 - 500 = -200.
            SetAxis(d, a, vMax - cMax);
        }
    }
    if (d == Vec2{0, 0}) return d;
    RectPlacement* c = ContentRect();
    c->SetAnchoredPosition(c->AnchoredPosition() + d);
    // Computed after the move, so listeners receive the new position.
    onValueChanged.Invoke(NormalizedPosition());
    return d;
}

Vec2 ScrollView::NormalizedPosition() const {
    Bounds b;
    if (!GetBounds(b)) return {0, 0};
    Vec2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float range = Axis(b.content.Size(), a) - Axis(b.view.Size(), a);
        // Content -100 to 400 in a view 0 to 300 has a range of 200 and gives 100 / 200 = 0.5. An
        // axis with no range stays 0, which also avoids dividing by zero.
        if (range > 0) SetAxis(out, a, (Axis(b.view.min, a) - Axis(b.content.min, a)) / range);
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    Bounds b;
    if (!GetBounds(b)) return;
    Vec2 d{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float range = Axis(b.content.Size(), a) - Axis(b.view.Size(), a);
        if (range <= 0) continue;
        const float targetMin = Axis(b.view.min, a) - Axis(p, a) * range;
        SetAxis(d, a, targetMin - Axis(b.content.min, a));
    }
    // Move drops the disabled axes and limits values outside 0 to 1 to the nearest edge.
    Move(d);
}

Vec2 ScrollView::PointerInContentParent(Vec2 screen) const {
    RectPlacement* c = ContentRect();
    RectPlacement* parent = c ? RectOf(c->Owner().Parent()) : nullptr;
    return parent ? parent->ScreenToLocal(screen) : screen;
}

void ScrollView::OnDragBegan(const PointerEvent& e) {
    mDragging = true;
    mVelocity = {0, 0};
    // From the press point, so the content stays under the finger through the drag threshold.
    mDragStartPointer = PointerInContentParent(e.pressPosition);
}

void ScrollView::OnDragging(const PointerEvent& e) {
    // OnDisable clears the flag, so the rest of an interrupted drag is ignored.
    if (!mDragging) return;
    const Vec2 pointer = PointerInContentParent(e.position);
    const Vec2 moved = Move(pointer - mDragStartPointer);
    // Advances even when an edge held the content back, so reversing the drag moves the content at
    // once.
    mDragStartPointer = pointer;
    const float dt = Time::UnscaledDeltaTime();
    // Uses the movement actually made, so pushing against an edge builds up no speed.
    if (dt > 0) mVelocity = moved / dt;
}

void ScrollView::OnDragEnded(const PointerEvent&) {
    mDragging = false;
    if (!inertia) mVelocity = {0, 0};
}

void ScrollView::OnLateUpdate() {
    if (mDragging) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!inertia || dt <= 0 || mVelocity == Vec2{0, 0}) {
        Move({0, 0}); // a content that changed size is brought back inside
        return;
    }
    const Vec2 wanted = mVelocity * dt;
    const Vec2 moved = Move(wanted);
    // An edge stops the glide on that axis.
    if (std::abs(moved.x - wanted.x) > 1e-3f) mVelocity.x = 0;
    if (std::abs(moved.y - wanted.y) > 1e-3f) mVelocity.y = 0;
    // The power makes the decay independent of the frame rate: at rate 0.135, half a second leaves
    // about 0.37 of the speed, in one step or in many.
    mVelocity *= std::pow(decelerationRate, dt);
    // The decay alone would only creep towards zero, so speeds below one unit per second are cut
    // off.
    if (glm::length(mVelocity) < 1) mVelocity = {0, 0};
}

void ScrollView::OnDisable() {
    mDragging = false;
    mVelocity = {0, 0};
}

} // namespace Platform
