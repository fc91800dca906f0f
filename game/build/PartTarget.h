// One open target a dragged part may snap to: its index in the set and the target object.
#pragma once

#include <cstdint>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

class PartTarget {
public:
    std::int32_t index = -1;
    Platform::Handle<Platform::SceneObject> targetObject;

    PartTarget(std::int32_t index_, Platform::SceneObject* targetObject_)
        : index(index_), targetObject(targetObject_) {}
};

} // namespace Orin::Velmora
