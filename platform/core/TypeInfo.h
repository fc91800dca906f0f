// Per-class registration of component types: the name used in scene files, a factory, which frame hooks
// the class overrides (only those are ticked), and the named operations that scene data binds to (button
// handlers) or that are called later by name (delayed calls).
//
// In the class:        VELMORA_COMPONENT(MyComponent, Behaviour)
// In its source file:  VELMORA_REGISTER(MyComponent)
//                      VELMORA_REGISTER_WITH(MyComponent, [](auto& t) { t.Operation("Go", &MyComponent::Go); })
#pragma once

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

struct Operation {
    std::string name;
    std::function<void(Component&, const OperationArg&)> call;
};

class TypeInfo {
public:
    TypeInfo(std::string name, Component* (*create)(), bool ticks, bool lateTicks);

    const std::string& Name() const { return mName; }
    Component* Create() const { return mCreate(); }
    bool Ticks() const { return mTicks; }
    bool LateTicks() const { return mLateTicks; }

    const Operation* FindOperation(std::string_view name) const;
    void AddOperation(Operation op) { mOperations.push_back(std::move(op)); }
    const std::vector<Operation>& Operations() const { return mOperations; }

    /// Registered types by scene-file name; filled before main, read-only afterwards.
    static const TypeInfo* Find(std::string_view name);
    static void Register(const TypeInfo& type);

private:
    std::string mName;
    Component* (*mCreate)();
    bool mTicks;
    bool mLateTicks;
    std::vector<Operation> mOperations;
};

/// Builds the named operations of T. Operations take no argument or one int, float, bool or text.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}

    TypeBuilder& Operation(std::string name, void (T::*fn)()) {
        mInfo.AddOperation({std::move(name), [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class R>
    requires(!std::is_void_v<R>) TypeBuilder& Operation(std::string name, R (T::*fn)()) {
        mInfo.AddOperation(
            {std::move(name), [fn](Component& c, const OperationArg&) { (void)(static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Operation(std::string name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        mInfo.AddOperation({std::move(name), [fn](Component& c, const OperationArg& arg) {
                                if (const Arg* value = std::get_if<Arg>(&arg))
                                    (static_cast<T&>(c).*fn)(*value);
                                else
                                    (static_cast<T&>(c).*fn)(Arg{});
                            }});
        return *this;
    }

    /// Takes over the operations registered for a base class.
    TypeBuilder& Inherit(const TypeInfo& base) {
        for (const auto& op : base.Operations()) mInfo.AddOperation(op);
        return *this;
    }

private:
    TypeInfo& mInfo;
};

} // namespace Platform

#define VELMORA_COMPONENT(Class, BaseClass)                                                                            \
public:                                                                                                                \
    using Super = BaseClass;                                                                                           \
    static const ::Platform::TypeInfo& StaticType();                                                                   \
    const ::Platform::TypeInfo& Type() const override { return StaticType(); }                                         \
                                                                                                                       \
private:

#define VELMORA_REGISTER_WITH(Class, ...)                                                                              \
    const ::Platform::TypeInfo& Class::StaticType() {                                                                  \
        static const ::Platform::TypeInfo info = [] {                                                                  \
            ::Platform::TypeInfo t(                                                                                    \
                #Class, []() -> ::Platform::Component* { return new Class(); },                                        \
                !std::is_same_v<decltype(&Class::OnUpdate), void (::Platform::Component::*)()>,                        \
                !std::is_same_v<decltype(&Class::OnLateUpdate), void (::Platform::Component::*)()>);                   \
            ::Platform::TypeBuilder<Class> builder(t);                                                                 \
            (__VA_ARGS__)(builder);                                                                                    \
            return t;                                                                                                  \
        }();                                                                                                           \
        return info;                                                                                                   \
    }                                                                                                                  \
    static const bool kRegistered_##Class = (::Platform::TypeInfo::Register(Class::StaticType()), true);

#define VELMORA_REGISTER(Class) VELMORA_REGISTER_WITH(Class, [](auto&) {})
