/*
 * Keeps one hook list per thread and registers both test components, Recorder with its Ping
 * operation.
 */
#include "tests/platform/core/Recorder.h"

namespace Testing {

std::vector<std::string>& Hooks() {
    static thread_local std::vector<std::string> hooks;
    return hooks;
}

VELMORA_REGISTER_WITH(Recorder, [](auto& t) { t.Operation("Ping", &Recorder::Ping); })
VELMORA_REGISTER(Plain)

} // namespace Testing
