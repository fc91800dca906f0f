// Trigger identifiers of the main camera's animation controller, used by the level flow.
#pragma once

#include <cstdint>

#include "platform/anim/Animator.h"

namespace Orin::Velmora {

class Animations {
public:
    Animations() = delete;

    class Params {
    public:
        Params() = delete;
        /// Pan to the next placement section or to selling.
        static constexpr std::int32_t NextPan = Platform::Animator::StringToHash("NextPan");
        /// Pan to the spray painting view.
        static constexpr std::int32_t SprayPan = Platform::Animator::StringToHash("SprayPan");
    };
};

} // namespace Orin::Velmora
