// A transition of an animator's state machine, authored in scene data:
//   {"from": "Idle", "trigger": "NextPan", "to": "Pan"}   fires when the trigger is set (and consumes it)
//   {"from": "Pan", "to": "Idle", "exitTime": 1}          fires when Pan's normalized time reaches 1
//   {"from": "*", "trigger": "Reset", "to": "Idle"}        from any state (needs a trigger)
// With both a trigger and an exit time, both must hold. Without either, the exit time is 1.
#pragma once

#include <string>

#include "platform/core/Fields.h"

namespace Platform {

struct AnimatorTransition {
    /// The state it leaves, or "*" for any state.
    std::string from;
    std::string to;
    /// Empty: no trigger.
    std::string trigger;
    /// Normalized time of `from` at which it may fire; negative: none.
    float exitTime = -1;

    void Fields(FieldVisitor& v) {
        v("from", from);
        v("to", to);
        v("trigger", trigger);
        v("exitTime", exitTime);
    }
};

} // namespace Platform
