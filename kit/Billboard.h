// Keeps its object facing the main camera, after every per-frame update: parallel to the screen, or, with
// `unholdY`, turned towards the camera's position.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Placement.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class Billboard : public Platform::Behaviour {
    VELMORA_COMPONENT(Billboard, Platform::Behaviour)
public:
    bool unholdY = false;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("unholdY", unholdY);
    }

    void OnLateUpdate() override;

private:
    // Found on first use; looked up again only once that camera is gone.
    Platform::Handle<Platform::SceneObject> m_CameraTransform;
    Platform::Placement* transform = nullptr;
    bool mReportedNoCamera = false;
};

} // namespace Orin
