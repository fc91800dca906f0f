/*
 * Lays out a HUD rectangle inside its parent's and maps points between its local space and the
 * screen. The position is held twice, as the anchored position and as the base local position:
 * Absorb() carries an outside move into the first, WriteLocal() derives the second. Setters that
 * move the anchor reference therefore absorb, change the field, then write. Screen look-ups go
 * through Current(), which refreshes the rect and its parents, then keeps the result until the
 * world's change stamp or screen size differs.
 */
#include "platform/ui/RectPlacement.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/ComponentCast.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace Platform {

namespace {

const bool kRectKindRegistered = (RegisterPlacementKind("rect",
                                                        [](SceneObject& owner) -> std::unique_ptr<Placement> {
                                                            return std::make_unique<RectPlacement>(owner);
                                                        }),
                                  true);

Vec2 Xy(const Vec3& v) { return {v.x, v.y}; }

const Canvas* CanvasOn(const SceneObject& o) { return FirstComponent<Canvas>(o); }

} // namespace

RectPlacement::RectPlacement(SceneObject& owner) : Placement(owner) {}

SceneObject* RectPlacement::CreateObject(World& world, std::string name, SceneObject* parent) {
    (void)kRectKindRegistered;
    // Objects get their placement kind only from scene data, so a rect object is built from a one-line scene.
    static const std::shared_ptr<const SceneData> kTemplate =
        SceneData::Parse(R"({"objects": [{"name": "Rect", "rect": {}}]})", "rect object", nullptr);
    WorldScope scope(world);
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::string error;
    // The template must yield exactly one root, since only the front one is named and handed to
    // the world.
    if (!kTemplate || !BuildObjects(world, *kTemplate, roots, &error) || roots.size() != 1) {
        world.GetLog().Error("RectPlacement::CreateObject: " + error);
        return nullptr;
    }
    roots.front()->SetName(std::move(name));
    return world.AddBuilt(std::move(roots.front()), parent);
}

// Null for a root or under a parent that is not a rect; the layout code then uses a parent rect of
// zero size at the origin.
const RectPlacement* RectPlacement::ParentRect() const {
    const Placement* parent = ParentPlacement();
    return parent && parent->IsRect() ? static_cast<const RectPlacement*>(parent) : nullptr;
}

void RectPlacement::Touched() const {
    if (Owner().HasWorld()) Owner().GetWorld().NoteChange();
}

// Stamp 0 marks a record that was never filled in, or was made without a world, so such a rect is
// recomputed on each look-up.
bool RectPlacement::DerivedCurrent() const {
    if (mDerived.stamp == 0 || !Owner().HasWorld()) return false;
    World& world = Owner().GetWorld();
    const ScreenSize& screen = world.Screen();
    return mDerived.stamp == world.ChangeStamp() && mDerived.screenWidth == screen.width &&
           mDerived.screenHeight == screen.height;
}

const RectPlacement::Derived& RectPlacement::Current() const {
    if (DerivedCurrent()) return mDerived;
    // A parent whose record is current has had its chain refreshed since the last change.
    const RectPlacement* parentRect = ParentRect();
    // With the parent up to date only this rect needs a refresh; otherwise the whole chain is
    // redone from the top. Either way it comes before the matrices are read, because it may
    // rewrite the local position.
    if (parentRect && parentRect->DerivedCurrent()) {
        const_cast<RectPlacement*>(this)->Refresh();
    } else {
        const_cast<RectPlacement*>(this)->RefreshChain();
    }
    Derived d;
    // The same product as LocalToWorld(), taking the parent's matrix from its own record.
    if (parentRect) {
        d.toScreen = parentRect->Current().toScreen * LocalMatrix();
    } else {
        d.toScreen = LocalToWorld();
    }
    // With a z scale of 1, x and y scales of 0.001 give 1e-6 and still invert, while 1e-7 each
    // gives 1e-14 and counts as singular. fromScreen then stays the identity, so callers must test
    // the flag first.
    d.singular = std::abs(glm::determinant(d.toScreen)) < 1e-12f;
    if (!d.singular) d.fromScreen = glm::inverse(d.toScreen);
    d.size = ComputeSize();
    d.local = ComputeLocalRect();
    if (Owner().HasWorld()) {
        World& world = Owner().GetWorld();
        // The stamp is read last because the refresh above can itself change the world; an earlier
        // value could be out of date at once.
        d.stamp = world.ChangeStamp();
        d.screenWidth = world.Screen().width;
        d.screenHeight = world.Screen().height;
    }
    mDerived = d;
    return mDerived;
}

// A parent 800 wide, anchors 0 to 1 and a size delta of -20 give a width of 780. With equal
// anchors the size is just the delta.
Vec2 RectPlacement::ComputeSize() const {
    if (const Canvas* canvas = CanvasOn(Owner())) return canvas->ReferenceSize();
    const RectPlacement* parent = ParentRect();
    const Vec2 parentSize = parent ? parent->Size() : Vec2{0, 0};
    return parentSize * (mAnchorMax - mAnchorMin) + mSizeDelta;
}

// A 200 x 100 rect with its pivot at (0.5, 0.5) spans (-100, -50) to (100, 50). A canvas has its
// origin at its lower-left corner.
UiRect RectPlacement::ComputeLocalRect() const {
    const Vec2 size = ComputeSize();
    const Vec2 pivot = CanvasOn(Owner()) ? Vec2{0, 0} : mPivot;
    UiRect r;
    r.min = -pivot * size;
    r.max = r.min + size;
    return r;
}

// Size() and LocalRect() never start a refresh, so Refresh() can use the parent's through
// AnchorReference() without recursing into Current().
Vec2 RectPlacement::Size() const { return DerivedCurrent() ? mDerived.size : ComputeSize(); }

UiRect RectPlacement::LocalRect() const { return DerivedCurrent() ? mDerived.local : ComputeLocalRect(); }

// For a parent spanning x -400 to 400, anchors 0 to 0.5 and pivot 0.5, the fraction is 0.25 and
// the reference x is -200.
Vec2 RectPlacement::AnchorReference() const {
    const RectPlacement* parent = ParentRect();
    const UiRect p = parent ? parent->LocalRect() : UiRect{};
    const Vec2 point = mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot;
    return p.min + p.Size() * point;
}

// Must run while the old anchors and pivot still hold, as the outside position is measured against
// them. If the position is still the one written last, the anchored position stands, which lets
// the rect follow a resized parent.
void RectPlacement::Absorb() const {
    const Vec3& local = LocalPosition();
    if (mHasWritten && local == mWritten) return;
    mAnchoredPosition = Xy(local) - AnchorReference();
    mWritten = local;
    mHasWritten = true;
}

void RectPlacement::WriteLocal() {
    const Vec2 p = AnchorReference() + mAnchoredPosition;
    const Vec3 local{p.x, p.y, LocalPosition().z};
    SetLocalPosition(local);
    // Remembering the value keeps the next Absorb() from taking this write for an outside move.
    mWritten = local;
    mHasWritten = true;
}

void RectPlacement::Refresh() {
    if (const Canvas* canvas = CanvasOn(Owner())) {
        // A screen-space canvas owns its root: bottom-left at the screen's origin, scaled to the screen.
        const float s = canvas->ScaleFactor();
        const Vec2 size = canvas->ReferenceSize();
        // Only a real difference is reported; noting a change on every refresh would keep making
        // the derived records stale.
        if (mAnchorMin != Vec2{0, 0} || mAnchorMax != Vec2{0, 0} || mPivot != Vec2{0, 0} || mSizeDelta != size)
            Touched();
        mAnchorMin = mAnchorMax = mPivot = {0, 0};
        mSizeDelta = size;
        mAnchoredPosition = {0, 0};
        SetLocalRotation(Quat(1, 0, 0, 0));
        SetLocalScale({s, s, 1});
        const Vec3 local{0, 0, 0};
        SetLocalPosition(local);
        mWritten = local;
        mHasWritten = true;
        return;
    }
    // In the other order an outside move would be overwritten before it was taken over.
    Absorb();
    WriteLocal();
}

// Parents go first because a canvas sets its own size and pivot in Refresh(), and its children are
// placed from those.
void RectPlacement::RefreshChain() {
    if (const RectPlacement* parent = ParentRect()) const_cast<RectPlacement*>(parent)->RefreshChain();
    Refresh();
}

Vec2 RectPlacement::AnchoredPosition() const {
    Absorb();
    return mAnchoredPosition;
}

// No Absorb() here: the new value replaces any pending outside x and y, while WriteLocal() keeps
// the depth.
void RectPlacement::SetAnchoredPosition(Vec2 v) {
    mAnchoredPosition = v;
    WriteLocal();
}

// The anchor reference does not depend on the rect's own size, so the local position needs no
// rewrite.
void RectPlacement::SetSizeDelta(Vec2 v) {
    if (v != mSizeDelta) Touched();
    mSizeDelta = v;
}

void RectPlacement::SetAnchorMin(Vec2 v) {
    Absorb();
    if (v != mAnchorMin) Touched();
    mAnchorMin = v;
    WriteLocal();
}

void RectPlacement::SetAnchorMax(Vec2 v) {
    Absorb();
    if (v != mAnchorMax) Touched();
    mAnchorMax = v;
    WriteLocal();
}

void RectPlacement::SetAnchors(Vec2 min, Vec2 max) {
    Absorb();
    if (min != mAnchorMin || max != mAnchorMax) Touched();
    mAnchorMin = min;
    mAnchorMax = max;
    WriteLocal();
}

// With equal anchors the pivot point stays put and the rect shifts around it: going from pivot x
// 0.5 to 0 at width 100 moves the left edge 50 to the right.
void RectPlacement::SetPivot(Vec2 v) {
    Absorb();
    if (v != mPivot) Touched();
    mPivot = v;
    WriteLocal();
}

// Anchored x 10, width delta 100 and pivot 0.5 give offsets of -40 and 60.
Vec2 RectPlacement::OffsetMin() const { return AnchoredPosition() - mSizeDelta * mPivot; }
Vec2 RectPlacement::OffsetMax() const { return AnchoredPosition() + mSizeDelta * (Vec2{1, 1} - mPivot); }

// The opposite corner is read first and held. From offsets -40 and 60, setting the minimum to -60
// makes the delta 120 and the anchored position 0, so the maximum stays 60.
void RectPlacement::SetOffsetMin(Vec2 v) {
    const Vec2 max = OffsetMax();
    SetSizeDelta(max - v);
    mAnchoredPosition = v + mSizeDelta * mPivot;
    WriteLocal();
}

void RectPlacement::SetOffsetMax(Vec2 v) {
    const Vec2 min = OffsetMin();
    SetSizeDelta(v - min);
    mAnchoredPosition = min + mSizeDelta * mPivot;
    WriteLocal();
}

// The inverse of ComputeSize(): 780 inside an 800 wide parent with anchors 0 to 1 stores -20. With
// spread anchors the size still follows later parent changes.
void RectPlacement::SetSize(Vec2 size) {
    const RectPlacement* parent = ParentRect();
    const Vec2 parentSize = parent ? parent->Size() : Vec2{0, 0};
    SetSizeDelta(size - parentSize * (mAnchorMax - mAnchorMin));
}

std::array<Vec2, 4> RectPlacement::WorldCorners() const {
    const Derived& d = Current();
    const Mat4& m = d.toScreen;
    const UiRect& r = d.local;
    const Vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = Xy(Vec3(m * Vec4(local[i], 0, 1)));
    return out;
}

// Starts from a real corner, not a zero rect, which would pull the screen origin into the bounds.
UiRect RectPlacement::ScreenBounds() const {
    const auto c = WorldCorners();
    UiRect r{c[0], c[0]};
    for (const Vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

Vec2 RectPlacement::ScreenToLocal(Vec2 screen) const {
    const Derived& d = Current();
    // A rect scaled to nothing has no inside.
    if (d.singular) return {NAN, NAN};
    return Xy(Vec3(d.fromScreen * Vec4(screen, 0, 1)));
}

// The point is taken into local space, so rotated rects are tested exactly, edges included.
bool RectPlacement::ContainsScreenPoint(Vec2 screen) const {
    const Derived& d = Current();
    if (d.singular) return false;
    return d.local.Contains(Xy(Vec3(d.fromScreen * Vec4(screen, 0, 1))));
}

void RectPlacement::Fields(FieldVisitor& v) {
    // A rect being described may have been moved from outside since its last refresh. A rect being loaded
    // has only the loader's "position", whose x and y the anchored position replaces.
    if (mHasWritten) Absorb();
    Touched();
    v("anchorMin", mAnchorMin);
    v("anchorMax", mAnchorMax);
    v("pivot", mPivot);
    v("anchoredPosition", mAnchoredPosition);
    v("sizeDelta", mSizeDelta);
    // From here on the anchored position is the truth; the next refresh writes the local position.
    mWritten = LocalPosition();
    // Needed before the offsets are read, since OffsetMin() absorbs and would otherwise replace
    // the anchored position just loaded.
    mHasWritten = true;
    // Offsets are another view of the anchored position and size; apply them only when the data changes them.
    const Vec2 offsetMin = OffsetMin();
    const Vec2 offsetMax = OffsetMax();
    Vec2 newMin = offsetMin;
    Vec2 newMax = offsetMax;
    v("offsetMin", newMin);
    v("offsetMax", newMax);
    // When both are given, the second setter keeps the minimum set by the first, so both hold.
    if (newMin != offsetMin) SetOffsetMin(newMin);
    if (newMax != offsetMax) SetOffsetMax(newMax);
    // From here on the anchored position is the truth; the next refresh writes the local position.
    mWritten = LocalPosition();
    mHasWritten = true;
}

void RectPlacement::CopyFrom(const Placement& other) {
    Placement::CopyFrom(other);
    if (!other.IsRect()) return;
    const auto& o = static_cast<const RectPlacement&>(other);
    // Brings the source's anchored position up to date before it is copied.
    o.Absorb();
    Touched();
    mAnchorMin = o.mAnchorMin;
    mAnchorMax = o.mAnchorMax;
    mPivot = o.mPivot;
    mSizeDelta = o.mSizeDelta;
    mAnchoredPosition = o.mAnchoredPosition;
    // Marks the current local position as known, so the copied anchored position wins at the next
    // refresh.
    mWritten = LocalPosition();
    mHasWritten = true;
}

std::unique_ptr<Placement> RectPlacement::MakeSame(SceneObject& owner) const {
    return std::make_unique<RectPlacement>(owner);
}

} // namespace Platform
