/*
 * Queues each pointer action on the world's input, which is looked up again on every call; the
 * driver keeps only a reference to the world, which has to outlive it.
 */
#include "bot/HeadlessPointerDriver.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace Orin::Velmora {

void HeadlessPointerDriver::Press(Platform::Vec2 screen) { mWorld.Ensure<Platform::Input>().QueuePointerDown(screen); }

void HeadlessPointerDriver::Move(Platform::Vec2 screen) { mWorld.Ensure<Platform::Input>().QueuePointerMove(screen); }

void HeadlessPointerDriver::Release(Platform::Vec2 screen) { mWorld.Ensure<Platform::Input>().QueuePointerUp(screen); }

} // namespace Orin::Velmora
