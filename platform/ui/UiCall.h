// A listener bound in scene data: call the registered operation `operation` of the first component named
// `component` on the object `target`, with no argument, the event's own value, or a fixed value.
//
//     "onClick": {"calls": [{"target": 12, "component": "GameLoopManager", "operation": "GoToNextLevel"},
//                           {"target": 3, "component": "Spinner", "operation": "SetSpeed",
//                            "argument": "Float", "floatValue": 2.5}]}
#pragma once

#include <string>

#include "platform/core/Enum.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace Platform {

/// What a bound call passes: `Event` is the event's own value (a slider's float), or nothing for events
/// without one.
enum class UiArgument : std::int32_t { Event, None, Int, Float, Bool, Text };
VELMORA_ENUM_NAMES(UiArgument, {0, "Event"}, {1, "None"}, {2, "Int"}, {3, "Float"}, {4, "Bool"}, {5, "Text"})

struct UiCall {
    Handle<SceneObject> target;
    std::string component;
    std::string operation;
    UiArgument argument = UiArgument::Event;
    std::int32_t intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    std::string textValue;

    /// Runs the call; `eventValue` is what an `Event` argument passes. A target that is gone is skipped
    /// quietly (it was destroyed at run time); a component or operation that does not exist is logged.
    void Run(const OperationArg& eventValue) const;
    /// Why the call cannot run as bound, or "" (checked when its scene loads): a missing target, a component
    /// the target does not carry, an operation the component does not have, or an argument of another kind
    /// than the operation takes. `eventArg` is what an `Event` argument passes.
    std::string Problem(ArgKind eventArg) const;

    void Fields(FieldVisitor& v) {
        v("target", target);
        v("component", component);
        v("operation", operation);
        v("argument", argument);
        v("intValue", intValue);
        v("floatValue", floatValue);
        v("boolValue", boolValue);
        v("textValue", textValue);
    }
};

} // namespace Platform
