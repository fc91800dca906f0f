// The bot's hands without a window: every action goes into the world's pointer input, exactly where the
// window's mouse events would go, and is applied at the start of the next frame.
#pragma once

#include "bot/PointerDriver.h"

namespace Platform {
class World;
}

namespace Orin::Velmora {

class HeadlessPointerDriver final : public PointerDriver {
public:
    explicit HeadlessPointerDriver(Platform::World& world) : mWorld(world) {}

    void Press(Platform::Vec2 screen) override;
    void Move(Platform::Vec2 screen) override;
    void Release(Platform::Vec2 screen) override;

private:
    Platform::World& mWorld;
};

} // namespace Orin::Velmora
