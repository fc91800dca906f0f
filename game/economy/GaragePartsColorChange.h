// A garage part that changes a material when bought instead of swapping its looks.
#pragma once

#include <cstdint>
#include <string>

#include "game/economy/GarageParts.h"

namespace Platform {
class Renderer;
}

namespace Orin::Velmora {

class GaragePartsColorChange : public GarageParts {
    VELMORA_COMPONENT(GaragePartsColorChange, GarageParts)
public:
    Platform::Handle<Platform::Renderer> rend;
    /// Name of the material (in the world's material libraries) the renderer wears once bought.
    std::string materialAfter;

    void Fields(Platform::FieldVisitor& v) override;

    void Init(std::int32_t index) override;
    void OnClickUnlockButton() override;
    void SetColor();
};

} // namespace Orin::Velmora
