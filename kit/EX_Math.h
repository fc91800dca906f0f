// Signs and absolute values with the edge behaviour the kit relies on.
#pragma once

#include <cmath>
#include <cstdlib>

namespace Orin::EX_Math {

inline int AsP1M1(bool value) { return value ? 1 : -1; }
inline int AsP1M1(int value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
inline float AsP1M1(float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; }

/// Both positive, both negative, or both zero.
inline bool IsSameSign(int a, int b) { return AsP1M1(a) == AsP1M1(b); }

inline int Abs(int value) { return std::abs(value); }
inline float Abs(float value) { return std::fabs(value); }

} // namespace Orin::EX_Math
