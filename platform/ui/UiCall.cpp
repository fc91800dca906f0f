/*
 * Resolves a scene-bound call by name each time it runs: target object, then component, then
 * registered operation. The chosen argument kind decides which stored value, if any, is passed on.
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
        // A component about to be destroyed is passed over, so a later one of the same name can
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
    switch (argument) {
    case UiArgument::Event:
        op->call(*found, eventValue);
        break;
    case UiArgument::None:
        // An empty argument hides the event's value from the operation, unlike the Event case,
        // which forwards it.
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

} // namespace Platform
