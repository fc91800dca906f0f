// A link of a follow chain: its object is put where the controller's path says.
#pragma once

#include "kit/IFollower.h"
#include "platform/core/Component.h"

namespace Orin {

class Follower : public Platform::Behaviour, public IFollower {
    VELMORA_COMPONENT(Follower, Platform::Behaviour)
public:
    /// Joins the first follow controller of the scene when created.
    bool autoAttachTo1stController = false;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("autoAttachTo1stController", autoAttachTo1stController);
    }

    void MoveTo(const Platform::Vec3& next) override;

    void OnCreate() override;
};

} // namespace Orin
