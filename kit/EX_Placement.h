// Set one component of a placement and keep the others. The Add forms add to the local position.
#pragma once

#include "platform/core/Placement.h"

namespace Orin::EX_Placement {

// Each helper reads a whole vector from the placement, changes one component and hands the vector
// back through the setter. The read gives a copy, so nothing changes until the setter runs, and
// each call writes all three components. To change several components at once, one read and one
// write by the caller does the same with fewer setter calls.
inline void SetLocalScaleX(Platform::Placement& p, float v) {
    auto s = p.LocalScale();
    s.x = v;
    p.SetLocalScale(s);
}
inline void SetLocalScaleY(Platform::Placement& p, float v) {
    auto s = p.LocalScale();
    s.y = v;
    p.SetLocalScale(s);
}
inline void SetLocalScaleZ(Platform::Placement& p, float v) {
    auto s = p.LocalScale();
    s.z = v;
    p.SetLocalScale(s);
}

inline void SetLocalPositionX(Platform::Placement& p, float v) {
    auto q = p.LocalPosition();
    q.x = v;
    p.SetLocalPosition(q);
}
inline void SetLocalPositionY(Platform::Placement& p, float v) {
    auto q = p.LocalPosition();
    q.y = v;
    p.SetLocalPosition(q);
}
inline void SetLocalPositionZ(Platform::Placement& p, float v) {
    auto q = p.LocalPosition();
    q.z = v;
    p.SetLocalPosition(q);
}

// Reads and writes Position, not LocalPosition, so the two coordinates it keeps are those of the
// world position.
inline void SetPositionX(Platform::Placement& p, float v) {
    auto q = p.Position();
    q.x = v;
    p.SetPosition(q);
}
inline void SetPositionY(Platform::Placement& p, float v) {
    auto q = p.Position();
    q.y = v;
    p.SetPosition(q);
}
inline void SetPositionZ(Platform::Placement& p, float v) {
    auto q = p.Position();
    q.z = v;
    p.SetPosition(q);
}

// Relative, so repeated calls add up: from a local x of 2, two calls with 3 give 8.
inline void AddPositionX(Platform::Placement& p, float v) {
    auto q = p.LocalPosition();
    q.x += v;
    p.SetLocalPosition(q);
}
inline void AddPositionY(Platform::Placement& p, float v) {
    auto q = p.LocalPosition();
    q.y += v;
    p.SetLocalPosition(q);
}
inline void AddPositionZ(Platform::Placement& p, float v) {
    auto q = p.LocalPosition();
    q.z += v;
    p.SetLocalPosition(q);
}

} // namespace Orin::EX_Placement
