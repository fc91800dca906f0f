// A dynamic_cast of a component answered from a memo per dynamic type. Walks that ask the same few
// questions of every component each frame (the HUD's layout, pointer routing) would otherwise spend most
// of their time in the runtime's cast, which compares type names.
#pragma once

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Component.h"

namespace Platform {

template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t NOT_A_T = std::numeric_limits<std::ptrdiff_t>::min();
    // The offset from the component to its T part is fixed per dynamic type. One memo per thread: worlds
    // may run on several threads at once.
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> memo;
    const std::type_info* type = &typeid(*c);
    auto it = memo.find(type);
    if (it == memo.end()) {
        T* t = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : NOT_A_T;
        it = memo.emplace(type, offset).first;
    }
    if (it->second == NOT_A_T) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

/// The first component of type T on `o` that is not being destroyed (SceneObject::Get, memoized).
template <class T, class Object>
T* FirstComponent(const Object& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (c->IsDestroyPending()) continue;
        if (T* t = ComponentCast<T>(c)) return t;
    }
    return nullptr;
}

} // namespace Platform
