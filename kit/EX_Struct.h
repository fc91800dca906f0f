// Copies of a vector with one component replaced.
#pragma once

#include "platform/core/Math.h"

namespace Orin::EX_Struct {

inline Platform::Vec2 SetX(Platform::Vec2 v, float x) { return {x, v.y}; }
inline Platform::Vec2 SetY(Platform::Vec2 v, float y) { return {v.x, y}; }
inline Platform::Vec3 SetX(Platform::Vec3 v, float x) { return {x, v.y, v.z}; }
inline Platform::Vec3 SetY(Platform::Vec3 v, float y) { return {v.x, y, v.z}; }
inline Platform::Vec3 SetZ(Platform::Vec3 v, float z) { return {v.x, v.y, z}; }

} // namespace Orin::EX_Struct
