// One placement section of a stretch recipe: the part sets the player places in it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Orin::Velmora {

class PlaceablePartSet;

class SectionRecipe : public Platform::Behaviour {
    VELMORA_COMPONENT(SectionRecipe, Platform::Behaviour)
public:
    /// In placement order.
    std::vector<Platform::Handle<PlaceablePartSet>> sets;

    void Fields(Platform::FieldVisitor& v) override;
};

} // namespace Orin::Velmora
