// The scene's garage parts. A part's place in `list` (with `others` appended) is its garage-part index,
// the key of its entry in the saved profile, so the order must never change between versions.
#pragma once

#include <vector>

#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"

namespace Orin::Velmora {

class GarageParts;

class GaragePartsFolder : public Orin::SceneSingleton<GaragePartsFolder> {
    VELMORA_COMPONENT(GaragePartsFolder, Orin::SceneSingleton<GaragePartsFolder>)
public:
    std::vector<Platform::Handle<GarageParts>> list;
    std::vector<Platform::Handle<GarageParts>> others;

    void Fields(Platform::FieldVisitor& v) override;

protected:
    void OnSingletonAwake() override;
};

} // namespace Orin::Velmora
