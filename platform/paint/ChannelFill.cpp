/*
 * Adds up one channel's counts and the texels taking part, then divides once, so larger surfaces
 * weigh more; handles that resolve to nothing are skipped.
 */
#include "platform/paint/ChannelFill.h"

#include <cstdint>

#include "platform/core/SceneObject.h"

namespace Platform {

VELMORA_REGISTER_WITH(ChannelFill, [](auto& t) { t.Operation("ClearCounters", &ChannelFill::ClearCounters); })

void ChannelFill::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("channel", channel);
    v("counters", counters);
}

float ChannelFill::Ratio() const {
    std::int64_t counted = 0, total = 0;
    for (const auto& h : counters)
        if (const ChannelCounter* c = h.Get()) {
            counted += c->Count(channel);
            total += c->CountedTexels();
        }
    // Counts of 30 in 100 and 10 in 300 give 40 / 400 = 0.1.
    return total > 0 ? static_cast<float>(static_cast<double>(counted) / static_cast<double>(total)) : 0.0f;
}

} // namespace Platform
