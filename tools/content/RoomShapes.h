// The showroom's own generated shapes: oval bands swept round a stage (its bevelled rim and top, the halo
// on the floor around it).
#pragma once

#include <span>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace Orin::Velmora::Content {

/// A band swept round an oval whose outer edge has the half-sizes `halfX` and `halfZ`, on the ground, centred
/// on the origin. Each profile point is (inset from the outer edge in metres, height); a negative inset lies
/// outside the oval. Every profile step is one flat-shaded strip (a crisp bevel); around the oval it is
/// smooth. Faces point away from the oval's inside and up. UVs: x runs 0 → 1 along the profile, y 0 → 1
/// round the oval.
Platform::Mesh::Data OvalBand(float halfX, float halfZ, std::span<const Platform::Vec2> profile, int segments);

} // namespace Orin::Velmora::Content
