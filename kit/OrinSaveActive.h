// Remembers an object's own active flag as scene data (for tools that reset objects); no run-time effect.
#pragma once

#include "platform/core/Component.h"

namespace Orin {

class OrinSaveActive : public Platform::Behaviour {
    VELMORA_COMPONENT(OrinSaveActive, Platform::Behaviour)
public:
    bool SetActive = false;

    /// Stores the object's own active flag in `SetActive`.
    void Reset();

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("SetActive", SetActive);
    }
};

} // namespace Orin
