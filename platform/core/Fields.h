// Fields declared once. A component lists its scene-data fields in `Fields(FieldVisitor&)`; the same list
// loads scene files, copies fields when cloning (remapping references) and prints objects for debugging.
//
//     void Fields(FieldVisitor& v) override {
//         Behaviour::Fields(v);
//         v("speed", speed);
//         v("target", target);   // a Handle<T>
//         v("points", points);   // std::vector of anything visitable
//     }
//
// Visitable: int, float, bool, std::string, Vec2/Vec3/Vec4/Quat/Color, enums (by name when named),
// Handle<T>, std::vector and std::array of visitables, and structs with a `void Fields(FieldVisitor&)`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Enum.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Platform {

class Object;
class SceneObject;

/// What a reference field accepts: a check of the target's type and, for component fields, the pick of
/// the first matching component on an object named in a scene file.
struct RefKind {
    bool (*accepts)(Object* target);
    Object* (*fromObject)(SceneObject* object);
    const std::type_info* type;
};

/// The first component on `object` that `accepts` takes, or null.
Object* FirstComponentOn(SceneObject* object, bool (*accepts)(Object*));
Object* SceneObjectAsObject(SceneObject* object);

/// What a reference field of T accepts. T must be a complete type where the field is visited.
template <class T>
const RefKind& RefKindOf() {
    static const RefKind kind{[](Object* target) { return ObjectCast<T>(target) != nullptr; },
                              [](SceneObject* object) -> Object* {
                                  if constexpr (std::is_same_v<T, SceneObject>) {
                                      return SceneObjectAsObject(object);
                                  } else {
                                      return FirstComponentOn(
                                          object, [](Object* target) { return ObjectCast<T>(target) != nullptr; });
                                  }
                              },
                              &typeid(T)};
    return kind;
}

class FieldVisitor;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(const char* name, T& value);

    // The primitive kinds every visitor handles. `name` is null for the elements of a list.
    virtual void Int(const char* name, std::int32_t& value) = 0;
    virtual void Float(const char* name, float& value) = 0;
    virtual void Bool(const char* name, bool& value) = 0;
    virtual void String(const char* name, std::string& value) = 0;
    /// 2, 3 or 4 floats (vectors, quaternions as x y z w, colours as r g b a).
    virtual void Floats(const char* name, float* values, int count) = 0;
    virtual void Enum(const char* name, int& value, std::span<const EnumEntry> names) = 0;
    virtual void Reference(const char* name, HandleBase& handle, const RefKind& kind) = 0;
    /// Lists: the visitor may change `count` (readers set it from the data); elements follow when true.
    virtual bool BeginList(const char* name, std::size_t& count, bool fixedSize) = 0;
    virtual void EndList() = 0;
    virtual bool BeginStruct(const char* name) = 0;
    virtual void EndStruct() = 0;

    /// A check of loaded data that needs the whole scene (references resolved, every component attached):
    /// scene loaders run it once all objects are built and refuse the scene with the reason it returns,
    /// naming the field `name` (`where` may narrow it, "[2]"). Returns "" when the data is sound. Other
    /// visitors ignore it.
    using LoadCheck = std::function<std::string(std::string& where)>;
    virtual void Verify(const char* name, LoadCheck check) {
        (void)name;
        (void)check;
    }
};

template <class T>
concept FieldStruct = std::is_class_v<T> && requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        Bool(name, value);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        Int(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        Float(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(name, value);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        Floats(name, &value.x, 2);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        Floats(name, &value.x, 3);
    } else if constexpr (std::is_same_v<T, Vec4>) {
        Floats(name, &value.x, 4);
    } else if constexpr (std::is_same_v<T, Quat>) {
        float q[4] = {value.x, value.y, value.z, value.w};
        Floats(name, q, 4);
        value = Quat(q[3], q[0], q[1], q[2]);
    } else if constexpr (std::is_same_v<T, Color>) {
        Floats(name, &value.r, 4);
    } else if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        if constexpr (NamedEnum<T>) {
            Enum(name, raw, EnumEntries(T{}));
        } else {
            Enum(name, raw, {});
        }
        value = static_cast<T>(raw);
    } else if constexpr (std::is_base_of_v<HandleBase, T>) {
        using Target = std::remove_pointer_t<decltype(value.Get())>;
        Reference(name, value, RefKindOf<Target>());
    } else if constexpr (requires {
                             typename T::value_type;
                             value.resize(0);
                         }) {
        std::size_t count = value.size();
        if (BeginList(name, count, false)) {
            value.resize(count);
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                for (std::size_t i = 0; i < count; ++i) {
                    bool element = value[i];
                    Bool(nullptr, element);
                    value[i] = element;
                }
            } else {
                for (auto& element : value) (*this)(nullptr, element);
            }
            EndList();
        }
    } else if constexpr (requires {
                             std::tuple_size<T>::value;
                             typename T::value_type;
                         }) {
        std::size_t count = value.size();
        if (BeginList(name, count, true)) {
            for (auto& element : value) (*this)(nullptr, element);
            EndList();
        }
    } else if constexpr (FieldStruct<T>) {
        if (BeginStruct(name)) {
            value.Fields(*this);
            EndStruct();
        }
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be visited");
    }
}

} // namespace Platform
