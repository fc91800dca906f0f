// Makes its button an on/off switch: each click flips the state, shows the objects of the new state and
// sends ON or OFF to the button's looks.
#pragma once

#include <vector>

#include "kit/OrinButton_ExtraFunction.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class OrinButtonToggle : public OrinButton_ExtraFunction {
    VELMORA_COMPONENT(OrinButtonToggle, OrinButton_ExtraFunction)
public:
    bool defaultState = false;
    bool currentState = false;
    std::vector<Platform::Handle<Platform::SceneObject>> activesIf_ON_;
    std::vector<Platform::Handle<Platform::SceneObject>> activesIf_OFF_;

    void OnStart() override;
    void OnClick() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("defaultState", defaultState);
        v("currentState", currentState);
        v("activesIf_ON_", activesIf_ON_);
        v("activesIf_OFF_", activesIf_OFF_);
    }

private:
    void Apply();
};

} // namespace Orin
