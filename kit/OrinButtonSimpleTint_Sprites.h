// OrinButtonSimpleTint that also tints sprites shown in the world (after the HUD graphics).
#pragma once

#include <vector>

#include "kit/OrinButtonSimpleTint.h"
#include "platform/render/SpriteRenderer.h"

namespace Orin {

class OrinButtonSimpleTint_Sprites : public OrinButtonSimpleTint {
    VELMORA_COMPONENT(OrinButtonSimpleTint_Sprites, OrinButtonSimpleTint)
public:
    std::vector<Platform::Handle<Platform::SpriteRenderer>> sprites;

    void Fields(Platform::FieldVisitor& v) override {
        OrinButtonSimpleTint::Fields(v);
        v("sprites", sprites);
    }

protected:
    std::size_t ColorCount() const override { return graphics.size() + sprites.size(); }
    bool ReadColor(std::size_t i, Platform::Color& out) const override;
    void WriteColor(std::size_t i, const Platform::Color& c) override;
};

} // namespace Orin
