// What a component implements to receive pointer events from the HUD. The router delivers each event to
// the first object, from the hit object up through its parents, that carries a live handler for it, and
// there to every live handler of that kind, in component order.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

struct PointerEvent {
    /// Screen pixels, origin bottom-left.
    Vec2 position{0, 0};
    /// Movement since the previous frame.
    Vec2 delta{0, 0};
    /// Where the pointer went down (for drags).
    Vec2 pressPosition{0, 0};
};

class IPointerEntered {
public:
    virtual ~IPointerEntered() = default;
    virtual void OnPointerEntered(const PointerEvent& e) = 0;
};

class IPointerLeft {
public:
    virtual ~IPointerLeft() = default;
    virtual void OnPointerLeft(const PointerEvent& e) = 0;
};

class IPointerPressed {
public:
    virtual ~IPointerPressed() = default;
    virtual void OnPointerPressed(const PointerEvent& e) = 0;
};

/// Goes to the handler found at press time, wherever the pointer is when it is released.
class IPointerReleased {
public:
    virtual ~IPointerReleased() = default;
    virtual void OnPointerReleased(const PointerEvent& e) = 0;
};

/// A release over the same handler object that was pressed, with no drag in between.
class IPointerClicked {
public:
    virtual ~IPointerClicked() = default;
    virtual void OnPointerClicked(const PointerEvent& e) = 0;
};

// An object with any of the three drag handlers is the drag target found at press time; once the pointer
// has moved past the drag threshold, all three events go there.
class IDragBegan {
public:
    virtual ~IDragBegan() = default;
    virtual void OnDragBegan(const PointerEvent& e) = 0;
};

class IDragging {
public:
    virtual ~IDragging() = default;
    virtual void OnDragging(const PointerEvent& e) = 0;
};

class IDragEnded {
public:
    virtual ~IDragEnded() = default;
    virtual void OnDragEnded(const PointerEvent& e) = 0;
};

} // namespace Platform
