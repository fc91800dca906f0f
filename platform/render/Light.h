// A light the drawer shades with: directional (along the object's forward) or point (from its position).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"

namespace Platform {

/// Stored in scene files by name.
enum class LightKind { Directional, Point };
VELMORA_ENUM_NAMES(LightKind, {0, "Directional"}, {1, "Point"})

class Light : public Behaviour {
    VELMORA_COMPONENT(Light, Behaviour)
public:
    LightKind kind = LightKind::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    /// Point lights: the distance at which the light has faded out.
    float range = 10.0f;
    bool castShadows = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
