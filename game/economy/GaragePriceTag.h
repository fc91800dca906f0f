// The on-screen half of a garage part's price billboard. The HUD draws only in screen space, so the part
// keeps a Billboard marker among its children (what the confirm dialog hides) and this tag stands over
// that marker's screen point, showing its board only while the marker is active and in front of the camera and
// the whole tag lies on the screen.
// A press opens the confirm dialog for a part the player can buy, and flashes the price otherwise.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Orin::Velmora {

class GarageParts;

class GaragePriceTag : public Platform::Behaviour {
    VELMORA_COMPONENT(GaragePriceTag, Platform::Behaviour)
public:
    Platform::Handle<GarageParts> part;
    /// The part's Billboard object in the garage.
    Platform::Handle<Platform::SceneObject> anchor;
    /// The tag's contents (the part's `ui` lives inside it); the tag itself stays active to keep following.
    Platform::Handle<Platform::SceneObject> board;

    void Fields(Platform::FieldVisitor& v) override;
    void OnLateUpdate() override;

    void OnClickPrice();
};

} // namespace Orin::Velmora
