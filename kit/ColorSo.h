// A shared colour: a data component on an assets object of the scene, referenced by UI statuses.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Orin {

class ColorSo : public Platform::Component {
    VELMORA_COMPONENT(ColorSo, Platform::Component)
public:
    Platform::Color color = Platform::Color::White();

    void Fields(Platform::FieldVisitor& v) override { v("color", color); }
};

} // namespace Orin
