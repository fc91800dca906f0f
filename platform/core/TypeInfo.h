// Per-class registration of component types: the name used in scene files, a factory, the base class,
// which frame hooks the class overrides (only those are ticked), and the named operations that scene data
// binds to (button handlers) or that are called later by name (delayed calls). A type's operations include
// those of its bases.
//
// In the class:        VELMORA_COMPONENT(MyComponent, Behaviour)
// In its source file:  VELMORA_REGISTER(MyComponent)
//                      VELMORA_REGISTER_WITH(MyComponent, [](auto& t) { t.Operation("Go", &MyComponent::Go); })
// An abstract or template base between them (never named in scene data) declares itself inline instead:
//                      VELMORA_BASE(MyBase, Behaviour)
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Platform {

class Component;
class Object;

/// The argument of a named operation bound in scene data (none, or one value).
using OperationArg = std::variant<std::monostate, int, float, bool, std::string>;

/// What an operation takes, in the order of OperationArg's alternatives.
enum class ArgKind : std::uint8_t { None, Int, Float, Bool, Text };
const char* ArgKindName(ArgKind kind);

struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
};

class TypeInfo {
public:
    /// `create` is null for abstract bases; `base` is null only for Component itself.
    TypeInfo(std::string name, Component* (*create)(), bool ticks, bool lateTicks, const TypeInfo* base);
    TypeInfo(const TypeInfo& other);
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return mName; }
    Component* Create() const { return mCreate(); }
    bool Creatable() const { return mCreate != nullptr; }
    bool Ticks() const { return mTicks; }
    bool LateTicks() const { return mLateTicks; }
    const TypeInfo* Base() const { return mChain.size() > 1 ? mChain[mChain.size() - 2] : nullptr; }

    /// This type or one derived from it (constant time: each type keeps its chain of bases).
    bool IsA(const TypeInfo& base) const { return base.mDepth <= mDepth && mChain[base.mDepth] == &base; }

    /// The operation `name` of this type or, failing that, of the nearest base that has one.
    const Operation* FindOperation(std::string_view name) const;
    void AddOperation(Operation op) { mOperations.push_back(std::move(op)); }
    /// The operations registered for this type itself (not its bases).
    const std::vector<Operation>& Operations() const { return mOperations; }

    /// Registered types by scene-file name; filled before main, read-only afterwards.
    static const TypeInfo* Find(std::string_view name);
    /// Stops the program with a message when another type already has the name: a second registration
    /// would otherwise replace the first in every scene file silently.
    static void Register(const TypeInfo& type);
    /// The same, reporting a clash in `error` instead (false) and leaving the registry as it was.
    static bool TryRegister(const TypeInfo& type, std::string* error);

private:
    std::string mName;
    Component* (*mCreate)();
    bool mTicks;
    bool mLateTicks;
    std::size_t mDepth;
    std::vector<const TypeInfo*> mChain; // Component first, this type last
    std::vector<Operation> mOperations;
};

/// A class that declared itself with VELMORA_COMPONENT or VELMORA_BASE (not only inherited a declaration).
template <class T>
concept DeclaredType = requires {
    typename T::VelmoraSelf;
}
&&std::is_same_v<typename T::VelmoraSelf, std::remove_cv_t<T>>;

template <class A>
constexpr ArgKind ArgKindOf() {
    using Arg = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Arg, int>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<Arg, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<Arg, bool>) {
        return ArgKind::Bool;
    } else if constexpr (std::is_same_v<Arg, std::string>) {
        return ArgKind::Text;
    } else {
        static_assert(sizeof(Arg) == 0, "an operation takes no argument or one int, float, bool or text");
        return ArgKind::None;
    }
}

/// Builds the named operations of T. Operations take no argument or one int, float, bool or text.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}

    TypeBuilder& Operation(std::string name, void (T::*fn)()) {
        mInfo.AddOperation(
            {std::move(name), ArgKind::None, [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class R>
    requires(!std::is_void_v<R>) TypeBuilder& Operation(std::string name, R (T::*fn)()) {
        mInfo.AddOperation({std::move(name), ArgKind::None,
                            [fn](Component& c, const OperationArg&) { (void)(static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Operation(std::string name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // Scene calls are checked against the kind when the scene loads; a delayed call by name passes none.
        mInfo.AddOperation({std::move(name), ArgKindOf<A>(), [fn](Component& c, const OperationArg& arg) {
                                if (const Arg* value = std::get_if<Arg>(&arg))
                                    (static_cast<T&>(c).*fn)(*value);
                                else
                                    (static_cast<T&>(c).*fn)(Arg{});
                            }});
        return *this;
    }

private:
    TypeInfo& mInfo;
};

} // namespace Platform

#define VELMORA_COMPONENT(Class, BaseClass)                                                                            \
public:                                                                                                                \
    using Super = BaseClass;                                                                                           \
    using VelmoraSelf = Class;                                                                                         \
    static const ::Platform::TypeInfo& StaticType();                                                                   \
    /* StaticType() without the call, for look-ups; null only during static initialisation */                          \
    static const ::Platform::TypeInfo* const VelmoraType;                                                              \
    const ::Platform::TypeInfo& Type() const override { return StaticType(); }                                         \
                                                                                                                       \
private:

#define VELMORA_BASE(Class, BaseClass)                                                                                 \
public:                                                                                                                \
    using Super = BaseClass;                                                                                           \
    using VelmoraSelf = Class;                                                                                         \
    static const ::Platform::TypeInfo& StaticType() {                                                                  \
        static_assert(::Platform::DeclaredType<BaseClass>,                                                             \
                      "the base named in VELMORA_BASE must declare itself with VELMORA_COMPONENT or VELMORA_BASE");    \
        static const ::Platform::TypeInfo info(#Class, nullptr, false, false, &BaseClass::StaticType());               \
        return info;                                                                                                   \
    }                                                                                                                  \
    static inline const ::Platform::TypeInfo* const VelmoraType = &StaticType();                                       \
                                                                                                                       \
private:

#define VELMORA_REGISTER_WITH(Class, ...)                                                                              \
    const ::Platform::TypeInfo& Class::StaticType() {                                                                  \
        static_assert(::Platform::DeclaredType<Class>, #Class " must declare itself with VELMORA_COMPONENT");          \
        static_assert(                                                                                                 \
            ::Platform::DeclaredType<Class::Super>,                                                                    \
            "the base named in VELMORA_COMPONENT must declare itself with VELMORA_COMPONENT or VELMORA_BASE");         \
        static const ::Platform::TypeInfo info = [] {                                                                  \
            ::Platform::TypeInfo t(                                                                                    \
                #Class, []() -> ::Platform::Component* { return new Class(); },                                        \
                !std::is_same_v<decltype(&Class::OnUpdate), void (::Platform::Component::*)()>,                        \
                !std::is_same_v<decltype(&Class::OnLateUpdate), void (::Platform::Component::*)()>,                    \
                &Class::Super::StaticType());                                                                          \
            ::Platform::TypeBuilder<Class> builder(t);                                                                 \
            (__VA_ARGS__)(builder);                                                                                    \
            return t;                                                                                                  \
        }();                                                                                                           \
        return info;                                                                                                   \
    }                                                                                                                  \
    const ::Platform::TypeInfo* const Class::VelmoraType = &Class::StaticType();                                       \
    static const bool kRegistered_##Class = (::Platform::TypeInfo::Register(Class::StaticType()), true);

#define VELMORA_REGISTER(Class) VELMORA_REGISTER_WITH(Class, [](auto&) {})
