// Scene-object operations, each for a component (acting on its object) and for an object directly.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Orin::EX_SceneObject {

/// Sets the own active flag only when it differs, so no activation notifications run otherwise.
inline void SetActiveSelf(Platform::SceneObject& o, bool flg) {
    if (o.ActiveSelf() != flg) o.SetActive(flg);
}
inline void SetActiveSelf(Platform::Component& c, bool flg) { SetActiveSelf(c.Owner(), flg); }

inline void SetEnable(Platform::Component& mb, bool flg) { mb.SetEnabled(flg); }

inline void SetLayer(Platform::SceneObject& o, int number, bool applyChildren) {
    o.SetLayer(number);
    if (!applyChildren) return;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) SetLayer(*o.Child(i), number, true);
}
inline void SetLayer(Platform::Component& c, int number, bool applyChildren) {
    SetLayer(c.Owner(), number, applyChildren);
}

inline void DestroyComponent(Platform::Component& c) { c.GetWorld().Destroy(&c); }
inline void DestroyInstance(Platform::Component& c) { c.GetWorld().Destroy(&c.Owner()); }
inline void DestroyInstance(Platform::SceneObject& o) { o.GetWorld().Destroy(&o); }

} // namespace Orin::EX_SceneObject
