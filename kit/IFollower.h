// Something that trails in a follow chain: told every frame where along the leader's path it now belongs.
#pragma once

#include "platform/core/Math.h"

namespace Orin {

class IFollower {
public:
    virtual ~IFollower() = default;
    /// `next` is in the follow controller's local coordinates.
    virtual void MoveTo(const Platform::Vec3& next) = 0;
};

} // namespace Orin
