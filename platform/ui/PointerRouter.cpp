#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/core/ComponentCast.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace Platform {

namespace {

template <class... H>
bool IsHandler(Component& c) {
    return c.IsLive() && !c.IsDestroyPending() && ((ComponentCast<H>(&c) != nullptr) || ...);
}

/// The first object from `from` up through its parents with a live handler of any of the kinds H.
template <class... H>
SceneObject* FindHandlerObject(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->Parent())
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
            if (IsHandler<H...>(*o->ComponentAt(i))) return o;
    return nullptr;
}

/// Calls `fn` on every live handler H of the target object; each is re-checked before its call, since an
/// earlier handler may have switched it off or deactivated the object.
template <class H, class Fn>
void Deliver(const Handle<SceneObject>& target, Fn&& fn) {
    SceneObject* o = target.Get();
    if (!o || !o->ActiveInHierarchy() || o->IsDestroyPending()) return;
    std::vector<Handle<Component>> handlers;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i)
        if (IsHandler<H>(*o->ComponentAt(i))) handlers.emplace_back(o->ComponentAt(i));
    for (const Handle<Component>& h : handlers) {
        Component* c = h.Get();
        if (!c || !IsHandler<H>(*c)) continue;
        fn(*ComponentCast<H>(c));
    }
}

} // namespace

PointerRouter::PointerRouter(World& world) : mWorld(world) {
    // The input's frame hook must run before ours.
    mWorld.Ensure<Input>();
    mWorld.AddSystem(*this);
}

PointerRouter::~PointerRouter() { mWorld.RemoveSystem(*this); }

PointerRouter& PointerRouter::Get() {
    World* world = World::Current();
    VELMORA_CHECK(world != nullptr, "pointer router used with no current world");
    return world->Ensure<PointerRouter>();
}

void PointerRouter::AddCanvas(Canvas& canvas) {
    for (const auto& c : mCanvases)
        if (c.Get() == &canvas) return;
    mCanvases.emplace_back(&canvas);
    mItemsStamp = 0;
}

void PointerRouter::RemoveCanvas(Canvas& canvas) {
    std::erase_if(mCanvases, [&](const Handle<Canvas>& c) { return !c || c.Get() == &canvas; });
    mItemsStamp = 0;
}

float PointerRouter::DragThresholdPixels() const {
    return DRAG_THRESHOLD_REFERENCE_PX * Canvas::ScaleFor(mWorld.Screen());
}

bool PointerRouter::DrawListCurrent() const {
    if (mItemsStamp != mWorld.ChangeStamp()) return false;
    const ScreenSize& screen = mWorld.Screen();
    if (screen.width != mItemsScreen.width || screen.height != mItemsScreen.height) return false;
    // An unchanged stamp means no canvas was destroyed, so the recorded ones can be read.
    if (mItemsOrder.size() != mCanvases.size()) return false;
    for (std::size_t i = 0; i < mCanvases.size(); ++i)
        if (mCanvases[i].Get() != mItemsOrder[i].first || mItemsOrder[i].first->sortOrder != mItemsOrder[i].second)
            return false;
    return mItemsInputs.Hold();
}

const std::vector<UiDrawItem>& PointerRouter::BuildDrawList() {
    if (DrawListCurrent()) return mItems;
    WorldScope scope(mWorld);
    std::erase_if(mCanvases, [](const Handle<Canvas>& c) { return !c; });
    mItemsOrder.clear();
    std::vector<Canvas*> order;
    for (const auto& c : mCanvases) {
        order.push_back(c.Get());
        mItemsOrder.emplace_back(c.Get(), c->sortOrder);
    }
    std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    mItems.clear();
    mItemsInputs.Clear();
    const std::uint64_t before = mWorld.ChangeStamp();
    for (Canvas* c : order) c->CollectDrawItems(mItems, &mItemsInputs);
    // A walk that moved something (a strip fitted to a child fitted later in the walk) may move more the
    // next time: keep the list only once a walk changes nothing.
    mItemsStamp = mWorld.ChangeStamp() == before ? before : 0;
    mItemsScreen = mWorld.Screen();
    return mItems;
}

Graphic* PointerRouter::HitTest(Vec2 screen) {
    const std::vector<UiDrawItem>& items = BuildDrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->receivesPointer) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (g->ContainsScreenPoint(screen)) return g;
    }
    return nullptr;
}

void PointerRouter::OnInput() {
    const Input& input = mWorld.Ensure<Input>();
    const Vec2 position = input.PointerPosition();
    const bool pressed = input.PointerPressed();
    const bool released = input.PointerReleased();
    const bool held = input.PointerHeld();
    // Until the pointer has done anything its position is meaningless (a touch screen before the first touch).
    const bool wasSeen = mPointerSeen;
    mPointerSeen = mPointerSeen || pressed || released || held || position != mLastPosition;

    Graphic* graphic = nullptr;
    if (mPointerSeen) {
        graphic = HitTest(position);
    } else {
        BuildDrawList(); // keep layouts current for whoever reads them
    }
    SceneObject* hit = graphic ? &graphic->Owner() : nullptr;
    mOverUi = hit != nullptr;

    PointerEvent e;
    e.position = position;
    e.delta = wasSeen ? position - mLastPosition : Vec2{0, 0};
    e.pressPosition = mPressPosition;

    const Handle<SceneObject> hover(FindHandlerObject<IPointerEntered, IPointerLeft>(hit));
    if (hover.Get() != mHover.Get()) {
        const Handle<SceneObject> old = mHover;
        mHover = hover;
        Deliver<IPointerLeft>(old, [&](IPointerLeft& h) { h.OnPointerLeft(e); });
        Deliver<IPointerEntered>(hover, [&](IPointerEntered& h) { h.OnPointerEntered(e); });
    }

    // Released and pressed again within one frame: the old press ends before the new one starts.
    const bool releaseFirst = pressed && released && held;
    if (releaseFirst && mPressActive) Release(hit, e);
    if (pressed) {
        Press(hit, e);
        e.pressPosition = mPressPosition;
    }
    if (mPressActive && (held || released)) UpdateDrag(e);
    if (released && !releaseFirst && mPressActive) Release(hit, e);

    mLastPosition = position;
}

void PointerRouter::Press(SceneObject* hit, const PointerEvent& e) {
    ClearPress();
    mPressActive = true;
    mPressPosition = e.position;
    mPressTarget = FindHandlerObject<IPointerPressed>(hit);
    mReleaseTarget = FindHandlerObject<IPointerReleased>(hit);
    mClickTarget = FindHandlerObject<IPointerClicked>(hit);
    mDragTarget = FindHandlerObject<IDragBegan, IDragging, IDragEnded>(hit);
    PointerEvent pe = e;
    pe.pressPosition = e.position;
    Deliver<IPointerPressed>(mPressTarget, [&](IPointerPressed& h) { h.OnPointerPressed(pe); });
}

void PointerRouter::UpdateDrag(const PointerEvent& e) {
    bool began = false;
    if (!mDragging && mDragTarget && glm::length(e.position - mPressPosition) >= DragThresholdPixels()) {
        mDragging = true;
        began = true;
        Deliver<IDragBegan>(mDragTarget, [&](IDragBegan& h) { h.OnDragBegan(e); });
        // A press held by something that does not drag ends here: the drag belongs to someone else now.
        if (mReleaseTarget && mReleaseTarget.Get() != mDragTarget.Get())
            Deliver<IPointerReleased>(mReleaseTarget, [&](IPointerReleased& h) { h.OnPointerReleased(e); });
        if (mReleaseTarget.Get() != mDragTarget.Get()) mReleaseTarget.Reset();
        mClickTarget.Reset();
    }
    if (mDragging && (began || e.delta != Vec2{0, 0}))
        Deliver<IDragging>(mDragTarget, [&](IDragging& h) { h.OnDragging(e); });
}

void PointerRouter::Release(SceneObject* hit, const PointerEvent& e) {
    const bool dragged = mDragging;
    const Handle<SceneObject> release = mReleaseTarget;
    const Handle<SceneObject> click = mClickTarget;
    const Handle<SceneObject> drag = mDragTarget;
    const bool clickHere = !dragged && click && FindHandlerObject<IPointerClicked>(hit) == click.Get();
    ClearPress();
    Deliver<IPointerReleased>(release, [&](IPointerReleased& h) { h.OnPointerReleased(e); });
    if (clickHere) Deliver<IPointerClicked>(click, [&](IPointerClicked& h) { h.OnPointerClicked(e); });
    if (dragged) Deliver<IDragEnded>(drag, [&](IDragEnded& h) { h.OnDragEnded(e); });
}

void PointerRouter::ClearPress() {
    mPressActive = false;
    mDragging = false;
    mPressTarget.Reset();
    mReleaseTarget.Reset();
    mClickTarget.Reset();
    mDragTarget.Reset();
}

} // namespace Platform
