#include "bot/Sight.h"

#include <algorithm>
#include <charconv>

#include "kit/OrinButton.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectPlacement.h"

namespace Orin::Velmora::Sight {

bool Shown(const Platform::SceneObject* object) { return object && object->ActiveInHierarchy(); }

bool Pressable(const Orin::OrinButton* button) { return button && button->Enabled() && Shown(&button->Owner()); }

std::optional<Platform::Vec2> ScreenCenter(const Platform::SceneObject& object) {
    const auto* rect = object.PlaceAs<Platform::RectPlacement>();
    if (!rect) return std::nullopt;
    const Platform::UiRect r = rect->ScreenBounds();
    return (r.min + r.max) * 0.5f;
}

namespace {

/// Whether `hit` is `object` or something inside it.
bool IsOn(const Platform::Graphic* hit, const Platform::SceneObject& object) {
    // Children count as well, since a press on a button often hits a label or icon inside it.
    return hit && (&hit->Owner() == &object || hit->Owner().IsDescendantOf(object));
}

template <class H>
bool Handles(const Platform::SceneObject& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Platform::Component* c = o.ComponentAt(i);
        if (c->IsLive() && !c->IsDestroyPending() && Platform::ComponentCast<H>(c)) return true;
    }
    return false;
}

/// The object an event of kind H goes to from `hit`: the first from it up through its parents that takes H,
/// as the router finds it.
template <class H>
const Platform::SceneObject* HandlerOf(const Platform::Graphic* hit) {
    for (const Platform::SceneObject* o = hit ? &hit->Owner() : nullptr; o; o = o->Parent())
        if (Handles<H>(*o)) return o;
    return nullptr;
}

/// Whether an event of kind H that `object` takes goes to `object` from `hit`; `takes` says whether it
/// takes H at all.
template <class H>
bool GoesTo(const Platform::Graphic* hit, const Platform::SceneObject& object, bool& takes) {
    if (!Handles<H>(object)) return true;
    takes = true;
    return HandlerOf<H>(hit) == &object;
}

/// Whether the router hands every kind of tap event `object` takes (press, release, click) to `object`
/// itself: a badge or another button inside it, or anything over it, takes the tap otherwise. An object
/// that takes none of them is reached where a press lands on it.
bool Reaches(const Platform::Graphic* hit, const Platform::SceneObject& object) {
    if (!IsOn(hit, object)) return false;
    bool takes = false;
    const bool pressed = GoesTo<Platform::IPointerPressed>(hit, object, takes);
    const bool released = GoesTo<Platform::IPointerReleased>(hit, object, takes);
    const bool clicked = GoesTo<Platform::IPointerClicked>(hit, object, takes);
    return !takes || (pressed && released && clicked);
}

/// Points of a rectangle to try, the centre first and then outwards: a finger aims at the middle of what it
/// wants and moves off to a side only where something else lies over the middle.
std::vector<Platform::Vec2> CandidatePoints(const Platform::UiRect& r) {
    constexpr int GRID = 7;
    const Platform::Vec2 c = (r.min + r.max) * 0.5f;
    const Platform::Vec2 size = r.max - r.min;
    std::vector<Platform::Vec2> points{c};
    for (int y = 0; y < GRID; ++y)
        for (int x = 0; x < GRID; ++x)
            if (x != GRID / 2 || y != GRID / 2)
                points.push_back(r.min + size * Platform::Vec2{(static_cast<float>(x) + 0.5f) / GRID,
                                                               (static_cast<float>(y) + 0.5f) / GRID});
    // Stable: equally far points keep the grid's order, so the same layout gives the same point.
    std::stable_sort(points.begin() + 1, points.end(), [&](Platform::Vec2 a, Platform::Vec2 b) {
        return glm::length((a - c) / glm::max(size, Platform::Vec2{1, 1})) <
               glm::length((b - c) / glm::max(size, Platform::Vec2{1, 1}));
    });
    return points;
}

std::optional<Platform::Vec2> FindTouchPoint(Platform::World& world, const Platform::SceneObject& object,
                                             bool landingOnly) {
    const auto* rect = object.PlaceAs<Platform::RectPlacement>();
    if (!rect) return std::nullopt;
    // The router keeps its draw list, so every point tried is tested against one layout.
    Platform::PointerRouter& router = world.Ensure<Platform::PointerRouter>();
    std::optional<Platform::Vec2> fallback;
    for (const Platform::Vec2 p : CandidatePoints(rect->ScreenBounds())) {
        if (!OnScreen(world, p)) continue;
        if (!fallback) fallback = p;
        if (Reaches(router.HitTest(p), object)) return p;
    }
    return landingOnly ? std::nullopt : fallback;
}

} // namespace

std::optional<Platform::Vec2> TouchPoint(Platform::World& world, const Platform::SceneObject& object) {
    return FindTouchPoint(world, object, false);
}

std::optional<Platform::Vec2> LandingPoint(Platform::World& world, const Platform::SceneObject& object) {
    return FindTouchPoint(world, object, true);
}

bool Lands(Platform::World& world, const Platform::SceneObject& object, Platform::Vec2 point) {
    return Reaches(world.Ensure<Platform::PointerRouter>().HitTest(point), object);
}

std::string HitPath(Platform::World& world, Platform::Vec2 point) {
    const Platform::Graphic* hit = world.Ensure<Platform::PointerRouter>().HitTest(point);
    return hit ? hit->Owner().Path() : std::string("nothing");
}

bool OnScreen(const Platform::World& world, Platform::Vec2 p) {
    const Platform::ScreenSize& s = const_cast<Platform::World&>(world).Screen();
    // The edges count as on screen, so x may equal the width.
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(s.width) && p.y <= static_cast<float>(s.height);
}

std::optional<Platform::Vec2> WorldToScreen(Platform::World& world, const Platform::Vec3& point) {
    const Platform::Camera* camera = Platform::Camera::Main(world);
    if (!camera) return std::nullopt;
    const Platform::Vec3 s = camera->WorldToScreenPoint(point);
    // A point at or behind the camera plane has no meaningful screen position, though x and y
    // could still look valid, so depth is checked first.
    if (s.z <= 0) return std::nullopt;
    const Platform::Vec2 p{s.x, s.y};
    if (!OnScreen(world, p)) return std::nullopt;
    return p;
}

std::optional<std::pair<Platform::Vec2, Platform::Vec2>> ScreenBox(Platform::World& world,
                                                                   const Platform::SceneObject& root) {
    const Platform::Camera* camera = Platform::Camera::Main(world);
    if (!camera) return std::nullopt;
    bool any = false;
    Platform::Vec2 lo{0, 0};
    Platform::Vec2 hi{0, 0};
    // Grows a box around the projected corners of each enabled renderer's world bounds. It
    // encloses those bounds and not the exact shape, so a point inside the box need not lie on the
    // object.
    for (Platform::Renderer* r : root.GetAllInChildren<Platform::Renderer>()) {
        if (!r->Enabled()) continue;
        const Platform::Bounds b = r->WorldBounds();
        const Platform::Vec3 mn = b.Min();
        const Platform::Vec3 mx = b.Max();
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of the corner number choose the maximum on x, y and z: corner 5 is
            // (max x, min y, max z).
            const Platform::Vec3 c{(corner & 1) ? mx.x : mn.x, (corner & 2) ? mx.y : mn.y, (corner & 4) ? mx.z : mn.z};
            const Platform::Vec3 s = camera->WorldToScreenPoint(c);
            if (s.z <= 0) continue;
            const Platform::Vec2 p{s.x, s.y};
            // The first point replaces the starting zeros; otherwise the box would always reach to
            // the screen's origin.
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    if (!any) return std::nullopt;
    const Platform::ScreenSize& size = world.Screen();
    lo = glm::max(lo, Platform::Vec2{0, 0});
    hi = glm::min(hi, Platform::Vec2{static_cast<float>(size.width), static_cast<float>(size.height)});
    // Clipping turns a box that is wholly outside inside out: x from -300 to -50 becomes 0 to -50
    // and is rejected here. A box without width or height is rejected too.
    if (lo.x >= hi.x || lo.y >= hi.y) return std::nullopt;
    return std::make_pair(lo, hi);
}

std::vector<Orin::OrinButton*> BoundButtons(Platform::World& world, std::string_view component,
                                            std::string_view operation) {
    std::vector<Orin::OrinButton*> out;
    for (const auto& root : world.Roots()) {
        for (Orin::OrinButton* b : root->GetAllInChildren<Orin::OrinButton>()) {
            // One matching call among a button's handlers is enough, and any_of keeps a button
            // with several from being listed twice.
            const bool bound = std::any_of(b->onClick.calls.begin(), b->onClick.calls.end(), [&](const auto& call) {
                return call.component == component && call.operation == operation;
            });
            if (bound) out.push_back(b);
        }
    }
    return out;
}

Orin::OrinButton* PressableBoundButton(Platform::World& world, std::string_view component, std::string_view operation) {
    // Buttons come in the order of the world's roots, so with several pressable ones the earliest
    // root wins.
    for (Orin::OrinButton* b : BoundButtons(world, component, operation))
        if (Pressable(b)) return b;
    return nullptr;
}

std::optional<int> ParsePrice(std::string_view text) {
    if (text.empty()) return 0;
    // A lone "$" has no digits and is no price, unlike the empty text above.
    if (text.front() != '$' || text.size() < 2) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + 1, end, value);
    // The whole text has to be used up, so "$12a" gives none, as does a number too large for an
    // int. from_chars accepts a minus sign, so "$-5" parses and is turned away by the sign check.
    if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

} // namespace Orin::Velmora::Sight
