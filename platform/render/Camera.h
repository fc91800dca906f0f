// A perspective camera looking along its object's forward (+Z), up along its up (+Y); the object's scale
// plays no part. The aspect follows the world's screen size. Screen points are pixels from the bottom-left
// corner; their z is the depth along the camera's forward, in world units.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class World;

class Camera : public Behaviour {
    VELMORA_COMPONENT(Camera, Behaviour)
public:
    /// Scene data "main": the camera the game means by "the main camera".
    bool isMain = false;
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.19f, 0.3f, 0.47f, 1.0f};

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The first live main camera of the current world (of `world`), or null.
    static Camera* Main();
    static Camera* Main(World& world);

    /// Screen width ÷ height.
    float Aspect() const;
    /// World → camera space (left-handed, +Z forward).
    Mat4 ViewMatrix() const;
    /// Camera → clip space; depths from near to far map to −1..1 and clip w is the depth.
    Mat4 ProjectionMatrix() const;

    /// Pixels, and z = depth along the forward (negative behind the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at pixel (x, y) and depth z.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// From the near plane through pixel (x, y); the direction is normalised.
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }

private:
    /// Camera-space direction through a pixel, with z = 1.
    Vec3 DirectionThrough(const Vec2& screen) const;
};

} // namespace Platform
