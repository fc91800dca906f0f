/*
 * Caches its own placement and the main camera's object, then turns the object from the camera's
 * current placement on each late update.
 */
#include "kit/Billboard.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace Orin {

VELMORA_REGISTER(Billboard)

void Billboard::OnLateUpdate() {
    if (!transform) transform = &Place();
    if (!m_CameraTransform) {
        Platform::Camera* camera = Platform::Camera::Main(GetWorld());
        if (!camera) {
            // The error is logged once, but the camera is looked for again on each update, so one
            // that appears later is picked up.
            if (!mReportedNoCamera)
                Platform::LogError("Billboard on '{0}': there is no main camera to face", Owner().Path());
            mReportedNoCamera = true;
            return;
        }
        m_CameraTransform = &camera->Owner();
    }
    const Platform::Placement& cam = m_CameraTransform->Place();
    if (unholdY) {
        transform->LookAt(cam.Position());
    } else {
        transform->LookAt(transform->Position() + cam.Forward(), cam.Up());
    }
}

} // namespace Orin
