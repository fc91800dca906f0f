/*
 * Turns icon and portrait numbers into sprites and palette indexes into colours, without keeping
 * any state. Both sprite getters build a path in Load and ask the resources of the running world,
 * so they return null when no world is running.
 */
#include "game/hud/UIUtil.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace Orin::Velmora {

namespace {

// The pattern pads the number to three digits, so part 7 is looked up as
// "Texture/Parts/icon_Part_007".
std::shared_ptr<const Platform::Sprite> Load(std::string_view pattern, std::int32_t index) {
    const std::string path = Platform::Format(pattern, index);
    Platform::World* world = Platform::World::Current();
    if (!world) {
        Platform::LogError("UIUtil: no running world to load '{0}' from", path);
        return nullptr;
    }
    // A missing file is reported by the resources themselves, once per path.
    return Platform::Resources::Of(*world).LoadSprite(path);
}

} // namespace

std::shared_ptr<const Platform::Sprite> UIUtil::GetCharacterSprite(std::int32_t index) {
    if (index < MIN_CHARACTER_PASS || index > MAX_CHARACTER_PASS) {
        Platform::LogError("UIUtil.GetCharacterSprite: portrait {0} is outside {1}..{2}; no portrait", index,
                           MIN_CHARACTER_PASS, MAX_CHARACTER_PASS);
        return nullptr;
    }
    return Load(CHARACTER_TEXTURE_PASS, index);
}

// Has no range check, unlike the portraits: an unknown number simply becomes a path that is not
// found.
std::shared_ptr<const Platform::Sprite> UIUtil::GetPartsSprite(std::int32_t index) {
    return Load(PARTS_TEXTURE_PASS, index);
}

Platform::Color UIUtil::GetColor(std::int32_t index, CarType chosenCarType) {
    // Only the Mercedes has its own red and blue; every other vehicle shares one palette.
    const bool mercedes = chosenCarType == CarType::Mercedes_GLA;
    switch (index) {
    case 0:
        return {0.05f, 0.05f, 0.05f, 1};
    case 1:
        return Platform::Color::White();
    case 2:
        // By its values, index 2 is a mid grey on the Mercedes and a dark red elsewhere; index 3
        // is cyan against a dark blue.
        return mercedes ? Platform::Color{0.45f, 0.45f, 0.45f, 1} : Platform::Color{0.7f, 0, 0, 1};
    case 3:
        return mercedes ? Platform::Color{0, 0.85f, 0.85f, 1} : Platform::Color{0, 0.1f, 0.3f, 1};
    default:
        return Platform::Color::White();
    }
}

} // namespace Orin::Velmora
