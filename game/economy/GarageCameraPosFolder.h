// The garage's camera viewpoints, in the order the left and right buttons walk them.
#pragma once

#include <vector>

#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

class GarageCameraPosFolder : public Orin::SceneSingleton<GarageCameraPosFolder> {
    VELMORA_COMPONENT(GarageCameraPosFolder, Orin::SceneSingleton<GarageCameraPosFolder>)
public:
    std::vector<Platform::Handle<Platform::SceneObject>> list;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("list", list);
    }

protected:
    void OnSingletonAwake() override {}
};

} // namespace Orin::Velmora
