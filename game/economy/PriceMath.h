// Float-to-money conversions of the sale and the garage: single precision as tuned, held at the int32
// limits so that absurd data gives an absurd price instead of undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Orin::Velmora::PriceMath {

/// `value` truncated toward zero, saturated to int32 (NaN gives 0).
inline std::int32_t TruncToInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

/// The smallest integer >= `value`, saturated to int32.
inline std::int32_t CeilToInt32(float value) { return TruncToInt32(std::ceil(value)); }

} // namespace Orin::Velmora::PriceMath
