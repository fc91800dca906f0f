/*
 * Converts between world space and screen pixels for a perspective camera, and lists the camera in
 * its world's RenderScene while it is enabled, which is where Main looks it up. Placement, field
 * of view and screen size are read again on each call, so no derived value is stored.
 * WorldToScreenPoint divides by depth and by the tangent of half the field of view;
 * DirectionThrough multiplies by that tangent to go the other way.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Placement.h"
#include "platform/core/World.h"
#include "platform/render/RenderScene.h"

namespace Platform {

VELMORA_REGISTER(Camera)

namespace {
// Keeps a point in the camera's own plane from dividing by zero.
constexpr float MIN_DEPTH = 1e-6f;
} // namespace

void Camera::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("main", isMain);
    v("fieldOfView", fieldOfView);
    v("nearClip", nearClip);
    v("farClip", farClip);
    v("background", background);
}

void Camera::OnEnable() { RenderScene::Of(GetWorld()).Add(*this); }

void Camera::OnDisable() { RenderScene::Of(GetWorld()).Remove(*this); }

Camera* Camera::Main() {
    World* world = World::Current();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(World& world) { return RenderScene::Of(world).MainCamera(); }

float Camera::Aspect() const {
    const ScreenSize& s = GetWorld().Screen();
    return s.height > 0 && s.width > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // The translation applies first and the inverse rotation second, so the camera's position is
    // at the origin before the axes turn.
    return glm::mat4_cast(glm::inverse(Place().Rotation())) * glm::translate(Mat4(1.0f), -Place().Position());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 c = glm::inverse(Place().Rotation()) * (world - Place().Position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float depth = c.z;
    // Only the divisor is clamped, keeping its sign; the z returned below is the unclamped depth.
    if (std::fabs(depth) < MIN_DEPTH) depth = depth < 0 ? -MIN_DEPTH : MIN_DEPTH;
    const float ndcX = c.x / (depth * tanHalf * Aspect());
    // At 60 degrees tanHalf is about 0.577, so a point 10 ahead and 5.77 up gives ndcY 1, the top
    // edge of the screen.
    const float ndcY = c.y / (depth * tanHalf);
    const ScreenSize& s = GetWorld().Screen();
    return {(ndcX + 1) * 0.5f * static_cast<float>(s.width), (ndcY + 1) * 0.5f * static_cast<float>(s.height), c.z};
}

Vec3 Camera::DirectionThrough(const Vec2& screen) const {
    const ScreenSize& s = GetWorld().Screen();
    const float w = s.width > 0 ? static_cast<float>(s.width) : 1.0f;
    const float h = s.height > 0 ? static_cast<float>(s.height) : 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {(screen.x / w * 2 - 1) * tanHalf * Aspect(), (screen.y / h * 2 - 1) * tanHalf, 1.0f};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // The direction has z = 1, so scaling it by screen.z reaches that depth along the forward, not
    // that distance from the camera.
    return Place().Position() + Place().Rotation() * (DirectionThrough({screen.x, screen.y}) * screen.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 d = DirectionThrough(screen);
    const Quat q = Place().Rotation();
    // The origin uses the unnormalised direction, whose z of 1 puts it exactly on the near plane.
    return {Place().Position() + q * (d * nearClip), glm::normalize(q * d)};
}

} // namespace Platform
