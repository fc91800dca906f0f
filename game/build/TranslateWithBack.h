// Marks a part model that sits on the rear section and moves with it when the limousine is shorter.
#pragma once

#include "platform/core/Component.h"

class TranslateWithBack : public Platform::Behaviour {
    VELMORA_COMPONENT(TranslateWithBack, Platform::Behaviour)
};
