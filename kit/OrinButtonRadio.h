// One choice of a radio group: a click asks the group to select it; selecting shows `activesOnSelect`,
// hides `activesOnUnselect` and sends ON (OFF when unselected) to the button's looks.
#pragma once

#include <vector>

#include "kit/OrinButton_ExtraFunction.h"
#include "platform/core/SceneObject.h"

namespace Orin {

class OrinButtonRadioGroup;

class OrinButtonRadio : public OrinButton_ExtraFunction {
    VELMORA_COMPONENT(OrinButtonRadio, OrinButton_ExtraFunction)
public:
    std::vector<Platform::Handle<Platform::SceneObject>> activesOnSelect;
    std::vector<Platform::Handle<Platform::SceneObject>> activesOnUnselect;
    Platform::Handle<OrinButtonRadioGroup> group;

    void Init(OrinButtonRadioGroup* radioGroup, bool select);
    void SetSelect() { Apply(true); }
    void SetUnselect() { Apply(false); }
    /// True when no radio group is among this object's parents.
    bool HasNoParent() const;
    void OnClick() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("activesOnSelect", activesOnSelect);
        v("activesOnUnselect", activesOnUnselect);
        v("group", group);
    }

private:
    friend class OrinButtonRadioGroup;
    void Apply(bool select);
};

} // namespace Orin
