/*
 * Forwards play and stop requests by name to the current world's audio system; without a current
 * world both do nothing.
 */
#include "game/flow/GameSound.h"

#include "platform/audio/AudioSystem.h"

namespace Orin::Velmora {

void PlaySound(std::string_view name) {
    if (Platform::World* world = Platform::World::Current()) Platform::AudioSystem::Of(*world).Play(name);
}

void StopSound(std::string_view name) {
    if (Platform::World* world = Platform::World::Current()) Platform::AudioSystem::Of(*world).Stop(name);
}

} // namespace Orin::Velmora
