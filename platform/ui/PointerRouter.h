// Pointer routing of one world's HUD, fed by Platform::Input (made before this, so its OnInput runs
// first). Every frame it lays out the live canvases, hit-tests the top-most graphic under the pointer that
// receives the pointer (clipped by scroll viewports), and delivers entered / left / pressed / released /
// clicked / drag began / dragging / drag ended (see PointerHandlers.h). Events whose target object was
// destroyed or deactivated in the meantime are dropped.
//
// Within one frame the pointer is taken to have moved first, then gone down or up: hover changes are
// delivered before a press or release at the new position.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {

class Graphic;

class PointerRouter final : public FrameSystem {
public:
    /// A press turns into a drag once the pointer has moved this far (reference pixels, scaled like the canvas).
    static constexpr float DRAG_THRESHOLD_REFERENCE_PX = 15;

    explicit PointerRouter(World& world);
    ~PointerRouter() override;
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    /// The router of the current world (made on first use).
    static PointerRouter& Get();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// Lays out every live canvas and lists their graphics in drawing order (lower sort order first). The
    /// list is kept and handed out again until a placement, the hierarchy, an activation, a component set,
    /// the screen or a layout setting changes.
    const std::vector<UiDrawItem>& BuildDrawList();
    /// The top-most graphic at a screen point that receives the pointer, or null.
    Graphic* HitTest(Vec2 screen);

    /// Whether the pointer was over a HUD element that receives the pointer, as of this frame's input.
    bool IsPointerOverUi() const { return mOverUi; }
    SceneObject* Hovered() const { return mHover.Get(); }
    bool Dragging() const { return mDragging; }
    /// The drag threshold in screen pixels.
    float DragThresholdPixels() const;

    void OnInput() override;

private:
    void Press(SceneObject* hit, const PointerEvent& e);
    void Release(SceneObject* hit, const PointerEvent& e);
    void UpdateDrag(const PointerEvent& e);
    void ClearPress();

    /// Whether mItems is what a walk would produce now.
    bool DrawListCurrent() const;

    World& mWorld;
    std::vector<Handle<Canvas>> mCanvases;
    std::vector<UiDrawItem> mItems;
    // What the kept draw list was made from.
    std::uint64_t mItemsStamp = 0;
    ScreenSize mItemsScreen;
    std::vector<std::pair<const Canvas*, std::int32_t>> mItemsOrder;
    UiLayoutInputs mItemsInputs;

    bool mPointerSeen = false;
    bool mOverUi = false;
    Vec2 mLastPosition{0, 0};
    Handle<SceneObject> mHover;

    bool mPressActive = false;
    bool mDragging = false;
    Vec2 mPressPosition{0, 0};
    Handle<SceneObject> mPressTarget;
    Handle<SceneObject> mReleaseTarget;
    Handle<SceneObject> mClickTarget;
    Handle<SceneObject> mDragTarget;
};

} // namespace Platform
