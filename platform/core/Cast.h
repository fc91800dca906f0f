// The one way to ask whether an object is a T: scene objects by their kind, components through the chain
// of bases their registered type records, interfaces (which a registration cannot name) by a cast
// remembered per registered type. Handles, reference fields and every component look-up use it.
#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace Platform {

class Component;
class SceneObject;

template <class T>
T* ObjectCast(Object* o) {
    using U = std::remove_cv_t<T>;
    if (!o) return nullptr;
    if constexpr (std::is_same_v<U, SceneObject>) {
        return o->ComponentType() ? nullptr : static_cast<T*>(o);
    } else if constexpr (std::is_same_v<U, Object>) {
        return o;
    } else if constexpr (std::is_same_v<U, Component>) {
        return o->ComponentType() ? static_cast<T*>(o) : nullptr;
    } else if constexpr (std::is_base_of_v<Object, U>) {
        static_assert(DeclaredType<U>, "a component class that is looked up must declare itself with "
                                       "VELMORA_COMPONENT or VELMORA_BASE");
        const TypeInfo* want = U::VelmoraType;
        if (!want) want = &U::StaticType(); // asked during static initialisation
        const TypeInfo* type = o->ComponentType();
        return type && (type == want || type->IsA(*want)) ? static_cast<T*>(o) : nullptr;
    } else {
        // An interface: the offset from the object to its T part is fixed per registered type. One memo per
        // thread: worlds may run on several threads at once.
        const TypeInfo* type = o->ComponentType();
        if (!type) return nullptr;
        constexpr std::ptrdiff_t NOT_A_T = std::numeric_limits<std::ptrdiff_t>::min();
        thread_local std::unordered_map<const TypeInfo*, std::ptrdiff_t> memo;
        auto it = memo.find(type);
        if (it == memo.end()) {
            T* t = dynamic_cast<T*>(o);
            const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(o) : NOT_A_T;
            it = memo.emplace(type, offset).first;
        }
        if (it->second == NOT_A_T) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(o) + it->second);
    }
}

template <class T>
const T* ObjectCast(const Object* o) {
    return ObjectCast<const T>(const_cast<Object*>(o));
}

} // namespace Platform
