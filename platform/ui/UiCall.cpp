/*
 * Resolves a listener bound by name in scene data, either to run it or to explain why it cannot
 * run. Both methods look up the target, then its first matching component, then the operation on
 * that component's type. UiEvent uses Problem() to verify its calls and Run() to deliver them;
 * names are looked up again on every run, so nothing is cached.
 */
#include "platform/ui/UiCall.h"

#include "platform/core/Log.h"

namespace Platform {

void UiCall::Run(const OperationArg& eventValue) const {
    SceneObject* object = target.Get();
    if (!object) return;
    Component* found = nullptr;
    for (std::size_t i = 0; i < object->ComponentCount() && !found; ++i) {
        Component* c = object->ComponentAt(i);
        // A component about to be destroyed is passed over, so a later one of the same type can
        // take the call.
        if (!c->IsDestroyPending() && c->Type().Name() == component) found = c;
    }
    if (!found) {
        LogError("UiEvent: object '{0}' has no component '{1}' for the bound call '{2}'", object->Path(), component,
                 operation);
        return;
    }
    const Operation* op = found->Type().FindOperation(operation);
    if (!op) {
        LogError("UiEvent: component '{0}' on '{1}' has no operation '{2}'", component, object->Path(), operation);
        return;
    }
    // The argument's kind is not compared with the operation's here; Problem() does that.
    switch (argument) {
    case UiArgument::Event:
        op->call(*found, eventValue);
        break;
    case UiArgument::None:
        op->call(*found, {});
        break;
    case UiArgument::Int:
        op->call(*found, OperationArg{static_cast<int>(intValue)});
        break;
    case UiArgument::Float:
        op->call(*found, OperationArg{floatValue});
        break;
    case UiArgument::Bool:
        op->call(*found, OperationArg{boolValue});
        break;
    case UiArgument::Text:
        op->call(*found, OperationArg{textValue});
        break;
    }
}

// Follows the same look-up as Run() and must stay in step with it, except that an empty target is
// reported here.
std::string UiCall::Problem(ArgKind eventArg) const {
    const SceneObject* object = target.Get();
    if (!object) return "the call to '" + operation + "' has no target object";
    const Component* found = nullptr;
    for (std::size_t i = 0; i < object->ComponentCount() && !found; ++i) {
        const Component* c = object->ComponentAt(i);
        if (!c->IsDestroyPending() && c->Type().Name() == component) found = c;
    }
    if (!found) {
        // Tells a misspelt or unregistered type from a known one the object lacks.
        if (!TypeInfo::Find(component))
            return "unknown component type '" + component + "' for the call '" + operation + "'";
        return "object '" + object->Path() + "' has no component '" + component + "' for the call '" + operation + "'";
    }
    const Operation* op = found->Type().FindOperation(operation);
    if (!op) return "component '" + component + "' has no operation '" + operation + "'";
    ArgKind passed = ArgKind::None;
    switch (argument) {
    case UiArgument::Event:
        passed = eventArg;
        break;
    case UiArgument::None:
        passed = ArgKind::None;
        break;
    case UiArgument::Int:
        passed = ArgKind::Int;
        break;
    case UiArgument::Float:
        passed = ArgKind::Float;
        break;
    case UiArgument::Bool:
        passed = ArgKind::Bool;
        break;
    case UiArgument::Text:
        passed = ArgKind::Text;
        break;
    }
    // Kinds must match exactly: an Int passed to an operation taking a Float is reported, not
    // converted.
    if (passed == op->arg) return {};
    return "'" + component + "." + operation + "' takes " + ArgKindName(op->arg) + ", the call passes " +
           ArgKindName(passed);
}

} // namespace Platform
