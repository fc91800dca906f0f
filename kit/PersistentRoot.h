// The object kept across every scene load, made before the first scene by InitializeOnLoad, which also
// fixes the frame rate at 30.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace Orin {

class PersistentRoot final : public Platform::Behaviour {
    VELMORA_COMPONENT(PersistentRoot, Platform::Behaviour)

public:
    static constexpr int TARGET_FRAME_RATE = 30;

private:
    friend struct PersistentRootStartup;
    static void InitializeOnLoad(Platform::World& world);
};

} // namespace Orin
