// Easing curves of the tween system: the standard family, evaluated by the tweeny library. Scene data names
// them ("InOutBounce"); Unset stands for the default curve, OutQuad.
#pragma once

#include "platform/core/Enum.h"

namespace Platform {

enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

VELMORA_ENUM_NAMES(Ease, {0, "Unset"}, {1, "Linear"}, {2, "InSine"}, {3, "OutSine"}, {4, "InOutSine"}, {5, "InQuad"},
                   {6, "OutQuad"}, {7, "InOutQuad"}, {8, "InCubic"}, {9, "OutCubic"}, {10, "InOutCubic"},
                   {11, "InQuart"}, {12, "OutQuart"}, {13, "InOutQuart"}, {14, "InQuint"}, {15, "OutQuint"},
                   {16, "InOutQuint"}, {17, "InExpo"}, {18, "OutExpo"}, {19, "InOutExpo"}, {20, "InCirc"},
                   {21, "OutCirc"}, {22, "InOutCirc"}, {23, "InElastic"}, {24, "OutElastic"}, {25, "InOutElastic"},
                   {26, "InBack"}, {27, "OutBack"}, {28, "InOutBack"}, {29, "InBounce"}, {30, "OutBounce"},
                   {31, "InOutBounce"})

/// The curve used wherever none is named.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

/// The eased fraction at time fraction `t` (clamped to 0..1): exactly 0 at 0 and exactly 1 at 1, so loops
/// land on their end values; Back and Elastic overshoot in between.
float EaseValue(Ease ease, float t);

} // namespace Platform
