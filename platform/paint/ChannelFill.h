// A fill indicator over channel counters: the share of their counted texels that one channel counts, summed
// over every counter in the list. The spray HUD keeps one and empties its list when it resets. Scene data:
//   {"type": "ChannelFill", "channel": "Red", "counters": [40, 41]}
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/paint/ChannelCounter.h"

namespace Platform {

class ChannelFill : public Behaviour {
    VELMORA_COMPONENT(ChannelFill, Behaviour)
public:
    PaintChannel channel = PaintChannel::Red;
    std::vector<Handle<ChannelCounter>> counters;

    void Fields(FieldVisitor& v) override;

    void AddCounter(ChannelCounter& counter) { counters.emplace_back(&counter); }
    void ClearCounters() { counters.clear(); }
    /// 0..1 over the counters still present; 0 when they count no texels.
    float Ratio() const;
};

} // namespace Platform
