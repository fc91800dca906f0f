/*
 * Converts an object's position, rotation and scale between its parent's space and the world. Only
 * local values are stored; world values are worked out on each call by climbing the chain of
 * parents, so moving a parent moves its children with no update step. World setters go the other
 * way, turning their argument into a local value through the parent before storing it. An object
 * without a parent has equal local and world values.
 */
#include "platform/core/Placement.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Platform {

const Placement* Placement::ParentPlacement() const {
    const SceneObject* parent = mOwner->Parent();
    return parent ? &parent->Place() : nullptr;
}

// The owner may still be under construction, with no world registered to notify.
void Placement::Changed() const {
    if (mOwner->HasWorld()) mOwner->GetWorld().NoteChange();
}

Vec3 Placement::LocalEulerAngles() const { return ToEulerDegrees(mLocalRotation); }
void Placement::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

// Matrices apply right to left: scale first, then rotation, then translation.
Mat4 Placement::LocalMatrix() const {
    return glm::translate(Mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
           glm::scale(Mat4(1.0f), mLocalScale);
}

Mat4 Placement::LocalToWorld() const {
    const Mat4 local = LocalMatrix();
    const Placement* parent = ParentPlacement();
    return parent ? parent->LocalToWorld() * local : local;
}

Mat4 Placement::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Placement::Position() const {
    const Placement* parent = ParentPlacement();
    return parent ? parent->TransformPoint(mLocalPosition) : mLocalPosition;
}

Quat Placement::Rotation() const {
    const Placement* parent = ParentPlacement();
    return parent ? parent->Rotation() * mLocalRotation : mLocalRotation;
}

Vec3 Placement::EulerAngles() const { return ToEulerDegrees(Rotation()); }

// Multiplies scales axis by axis and ignores rotations between the levels, so it is approximate
// when a rotated child sits under an unevenly scaled parent.
Vec3 Placement::LossyScale() const {
    const Placement* parent = ParentPlacement();
    return parent ? parent->LossyScale() * mLocalScale : mLocalScale;
}

void Placement::SetPosition(const Vec3& p) {
    const Placement* parent = ParentPlacement();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

// World rotation is parent * local, so the local one is inverse(parent) * q, in that order.
void Placement::SetRotation(const Quat& q) {
    const Placement* parent = ParentPlacement();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Placement::SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

Vec3 Placement::Forward() const { return Rotation() * Vec3{0, 0, 1}; }
Vec3 Placement::Up() const { return Rotation() * Vec3{0, 1, 0}; }
Vec3 Placement::Right() const { return Rotation() * Vec3{1, 0, 0}; }

void Placement::Translate(const Vec3& delta, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + delta);
    } else {
        // The delta follows the object's own axes but is not scaled, so its length stays in world
        // units.
        SetPosition(Position() + Rotation() * delta);
    }
}

void Placement::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = EulerDegrees(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(mLocalRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Placement::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 dir = worldPoint - Position();
    // A target closer than about 1e-6 units gives no usable direction, and normalizing zero would
    // yield NaN, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // The left-handed variant points +Z at the target, matching Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

Vec3 Placement::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 Placement::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
// Directions use rotation only, so unlike points they are unaffected by position and scale.
Vec3 Placement::TransformDirection(const Vec3& local) const { return Rotation() * local; }
Vec3 Placement::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

void Placement::Fields(FieldVisitor&) {}

std::unique_ptr<Placement> Placement::MakeSame(SceneObject& owner) const { return std::make_unique<Placement>(owner); }

// Copies local values, so the copy sits relative to its own parent and not at the source's world
// position.
void Placement::CopyFrom(const Placement& other) {
    SetLocalPosition(other.mLocalPosition);
    SetLocalRotation(other.mLocalRotation);
    SetLocalScale(other.mLocalScale);
}

} // namespace Platform
