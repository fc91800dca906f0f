// The level's sounds from game code that raises no scene event: each is an AudioSource on an object of that
// name under the scene's "Audio" root, so content decides what it sounds like.
#pragma once

#include <string_view>

namespace Orin::Velmora {

/// Plays the sound `name` in the current world; a scene without it stays quiet.
void PlaySound(std::string_view name);
/// Stops the sound `name` (a loop such as the spray's hiss).
void StopSound(std::string_view name);

} // namespace Orin::Velmora
