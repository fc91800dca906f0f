/*
 * Puts an object wherever its follow controller says and, if asked to, enlists it at creation with
 * the first FollowController found, searching the scene roots in order. Finding none is logged and
 * leaves the object unattached.
 */
#include "kit/Follower.h"

#include "kit/FollowController.h"
#include "platform/core/Log.h"
#include "platform/core/Placement.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Orin {

VELMORA_REGISTER(Follower)

void Follower::MoveTo(const Platform::Vec3& next) { Place().SetLocalPosition(next); }

void Follower::OnCreate() {
    if (!autoAttachTo1stController) return;
    for (const auto& root : GetWorld().Roots()) {
        if (FollowController* controller = root->GetInChildren<FollowController>()) {
            controller->Add(*this);
            return;
        }
    }
    Platform::LogError("Follower on '{0}': there is no follow controller in the scene to join", Owner().Path());
}

} // namespace Orin
