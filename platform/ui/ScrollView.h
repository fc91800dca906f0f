// A scroll area: a content rect moved inside a viewport rect by drags, kept inside it (no overscroll), with
// a little inertia after release. The viewport clips what is hit (and drawn) below it. Horizontal strips
// are what the game uses; vertical works the same way.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

class ScrollView : public Behaviour, public IDragBegan, public IDragging, public IDragEnded {
    VELMORA_COMPONENT(ScrollView, Behaviour)
public:
    /// The moving rect (usually a child of the viewport).
    Handle<SceneObject> content;
    /// The visible window; empty means this object.
    Handle<SceneObject> viewport;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    /// Share of the release speed kept after one second.
    float decelerationRate = 0.135f;
    /// The normalized position after every move (0 = start, 1 = end, per axis).
    UiEvent<Vec2> onValueChanged;

    SceneObject& Viewport() const;
    RectPlacement* ContentRect() const;
    /// 0 when the content's left (bottom) edge is at the viewport's, 1 when its right (top) edge is.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    Vec2 Velocity() const { return mVelocity; }
    void StopMovement() { mVelocity = {0, 0}; }

    void OnDragBegan(const PointerEvent& e) override;
    void OnDragging(const PointerEvent& e) override;
    void OnDragEnded(const PointerEvent& e) override;
    void OnLateUpdate() override;
    void OnDisable() override;

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("onValueChanged", onValueChanged);
    }

private:
    struct Bounds {
        UiRect content;
        UiRect view;
    };
    /// Content and viewport rects in the space of the content's parent.
    bool GetBounds(Bounds& out) const;
    /// Moves the content by `delta` (content-parent units) on the enabled axes, kept inside the viewport.
    /// Returns the movement actually made.
    Vec2 Move(Vec2 delta);
    Vec2 PointerInContentParent(Vec2 screen) const;

    bool mDragging = false;
    Vec2 mDragStartPointer{0, 0};
    Vec2 mDragStartContent{0, 0};
    Vec2 mVelocity{0, 0};
};

} // namespace Platform
