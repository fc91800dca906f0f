// The placement of a HUD element: a rectangle laid out inside its parent's rectangle by anchors (fractions of
// the parent's size), a size beyond the anchored span, a pivot and an anchored position.
//
// The pivot's local position (the base placement's, in the parent's rect space whose origin is the parent's
// pivot) is derived from the anchored position every time the rect is refreshed, so children follow when a
// parent's size changes. A local position set from outside (a tween, SetPosition) is taken over as the new
// anchored position at the next refresh. Scene data: `"rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
// "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "offsetMin": [..], "offsetMax": [..]}`;
// offsets, when given, are applied after the other fields. The object's "position" gives only the depth (z).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Placement.h"

namespace Platform {

class World;

/// An axis-aligned rectangle.
struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectPlacement final : public Placement {
public:
    explicit RectPlacement(SceneObject& owner);

    /// A new object with a rect placement under `parent` (null: a root of the active scene).
    static SceneObject* CreateObject(World& world, std::string name, SceneObject* parent = nullptr);

    Vec2 AnchorMin() const { return mAnchorMin; }
    Vec2 AnchorMax() const { return mAnchorMax; }
    Vec2 Pivot() const { return mPivot; }
    Vec2 SizeDelta() const { return mSizeDelta; }
    /// Keep the anchored position: the rect moves with the new anchors or pivot.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    /// The pivot's position relative to the anchor reference point, in the parent's rect units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);

    /// The lower-left / upper-right corner's distance from the lower-left / upper-right anchor.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    /// The rect's size: the parent's size times the anchor span, plus the size delta.
    Vec2 Size() const;
    /// Sets the size keeping the anchors (what a layout does).
    void SetSize(Vec2 size);
    /// The rect in its own local space (relative to the pivot).
    UiRect LocalRect() const;

    /// Corners in screen pixels (origin bottom-left): lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> WorldCorners() const;
    /// The smallest screen rectangle holding the corners.
    UiRect ScreenBounds() const;
    /// A screen point in this rect's local space (relative to the pivot).
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    /// Brings this rect's local position up to date with its anchored position and its parent's size
    /// (the parent is assumed refreshed). The canvas walk calls it top-down every frame.
    void Refresh();
    /// Refreshes the chain of rects from the root down to this one (for look-ups between walks).
    void RefreshChain();

    void Fields(FieldVisitor& visitor) override;
    void CopyFrom(const Placement& other) override;
    bool IsRect() const override { return true; }
    std::unique_ptr<Placement> MakeSame(SceneObject& owner) const override;

private:
    /// The screen matrix and local rect as of the world's change stamp; recomputed when anything moved.
    struct Derived {
        std::uint64_t stamp = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        Mat4 toScreen{1.0f};
        Mat4 fromScreen{1.0f};
        bool singular = false;
        Vec2 size{0, 0};
        UiRect local;
    };
    /// Whether mDerived still holds for the world as it is now.
    bool DerivedCurrent() const;
    /// Refreshes the chain and brings mDerived up to date.
    const Derived& Current() const;
    /// Size() and LocalRect() computed afresh.
    Vec2 ComputeSize() const;
    UiRect ComputeLocalRect() const;
    void Touched() const;

    const RectPlacement* ParentRect() const;
    /// The point of the parent's rect that the anchored position is measured from.
    Vec2 AnchorReference() const;
    /// Takes over a local position moved from outside since the last refresh.
    void Absorb() const;
    void WriteLocal();

    Vec2 mAnchorMin{0.5f, 0.5f};
    Vec2 mAnchorMax{0.5f, 0.5f};
    Vec2 mPivot{0.5f, 0.5f};
    Vec2 mSizeDelta{100, 100};
    // Kept in step with the base local position lazily, also from const look-ups.
    mutable Vec2 mAnchoredPosition{0, 0};
    /// The local position this rect wrote last; anything else came from outside.
    mutable Vec3 mWritten{0, 0, 0};
    mutable bool mHasWritten = false;
    mutable Derived mDerived;
};

} // namespace Platform
