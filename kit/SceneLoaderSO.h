// Loads one named scene; a button in scene data binds its LoadScene.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Orin {

class SceneLoaderSO : public Platform::Component {
    VELMORA_COMPONENT(SceneLoaderSO, Platform::Component)
public:
    std::string SceneName;

    void Fields(Platform::FieldVisitor& v) override;

    /// Requests the load of `SceneName` at the end of the frame.
    void LoadScene();
};

} // namespace Orin
