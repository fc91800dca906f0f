// Component look-ups for walks that ask the same few questions of every component each frame (the HUD's
// layout, pointer routing): the same answer as SceneObject::Get, through ObjectCast.
#pragma once

#include <cstddef>

#include "platform/core/Cast.h"
#include "platform/core/Component.h"

namespace Platform {

template <class T>
T* ComponentCast(Component* c) {
    return ObjectCast<T>(c);
}

/// The first component of type T on `o` that is not being destroyed (SceneObject::Get).
template <class T, class Object>
T* FirstComponent(const Object& o) {
    return o.template Get<T>();
}

} // namespace Platform
