// Registers the channel counter of one paintable object of the vehicle with the spray HUD, with the texel
// count that stands for fully painted and the texture number that shares a baseline.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/paint/ChannelCounter.h"

namespace Orin::Velmora {

class PaintCountSetter : public Platform::Behaviour {
    VELMORA_COMPONENT(PaintCountSetter, Platform::Behaviour)
public:
    /// The channel counter on this object, looked up by CounterAdd.
    Platform::Handle<Platform::ChannelCounter> _counter;
    /// Placed parts register when placed; the rest when the component starts.
    bool isPlayerActionObject = false;
    std::int32_t paintableMaxCount = 0;
    std::int32_t textureType = 0;

    void CounterAdd();

    void OnStart() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("_counter", _counter);
        v("isPlayerActionObject", isPlayerActionObject);
        v("paintableMaxCount", paintableMaxCount);
        v("textureType", textureType);
    }
};

} // namespace Orin::Velmora
