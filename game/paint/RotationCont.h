// Lays the vehicle out for spraying (raised, the collider set of the chosen length slid in) and turns it
// about the vertical axis while the pointer is held off the screen centre; undoes the layout at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

namespace Orin::Velmora {

class RotationCont : public Platform::Behaviour {
    VELMORA_COMPONENT(RotationCont, Platform::Behaviour)
public:
    /// The vehicle root that is raised and turned.
    Platform::Handle<Platform::SceneObject> rotationTarget;
    /// Active only while painting.
    Platform::Handle<Platform::SceneObject> object_sprayCollider;
    /// Children 0, 1, 2: the collider sets of the short, middle and long stretch.
    Platform::Handle<Platform::SceneObject> trans_colliders;
    /// Degrees; half of it is the most the vehicle turns per frame.
    float rotationRate = 0;
    Platform::Vec3 PrePosition{0, 0, 0};
    Platform::Vec3 AftPosition{0, 0, 0};
    /// The painting layout is in place and must be undone at the end.
    bool isRequiredReturn = false;
    Platform::Quat initialRotation{1, 0, 0, 0};
    float UpDistance_y = 0;
    float initial_y = 0;
    float UpTime = 0.5f;
    std::vector<Platform::Handle<Platform::SceneObject>> slideObjects;
    Platform::Vec3 sliderValue_short{0, 0, 0};
    Platform::Vec3 sliderValue_mid{0, 0, 0};
    Platform::Vec3 sliderValue_long{0, 0, 0};
    Platform::Vec3 sliderValue_select{0, 0, 0};

    void ToPaintSetting();
    void ToInitialSetting();
    std::int32_t GetCollSizeNum();

    void OnStart() override;
    void OnUpdate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("rotationTarget", rotationTarget);
        v("object_sprayCollider", object_sprayCollider);
        v("trans_colliders", trans_colliders);
        v("rotationRate", rotationRate);
        v("PrePosition", PrePosition);
        v("AftPosition", AftPosition);
        v("isRequiredReturn", isRequiredReturn);
        v("initialRotation", initialRotation);
        v("UpDistance_y", UpDistance_y);
        v("initial_y", initial_y);
        v("UpTime", UpTime);
        v("slideObjects", slideObjects);
        v("sliderValue_short", sliderValue_short);
        v("sliderValue_mid", sliderValue_mid);
        v("sliderValue_long", sliderValue_long);
        v("sliderValue_select", sliderValue_select);
    }

private:
    void SetCollidersActive(std::int32_t index, bool active);
    /// Ends the running layout tweens at their ends, so that the next layout starts from a settled one.
    void SettleLayout();

    /// The tweens of the last layout change.
    std::vector<Platform::Tween> mLayoutTweens;
};

} // namespace Orin::Velmora
