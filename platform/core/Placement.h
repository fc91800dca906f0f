// An object's placement: local position, rotation and scale under its parent, and the world pose derived
// from the chain of parents. The UI's rect placement derives from it.
#pragma once

#include <memory>

#include "platform/core/Math.h"

namespace Platform {

class FieldVisitor;
class SceneObject;

enum class Space { World, Self };

class Placement {
public:
    explicit Placement(SceneObject& owner) : mOwner(&owner) {}
    virtual ~Placement() = default;
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    SceneObject& Owner() const { return *mOwner; }

    const Vec3& LocalPosition() const { return mLocalPosition; }
    const Quat& LocalRotation() const { return mLocalRotation; }
    const Vec3& LocalScale() const { return mLocalScale; }
    void SetLocalPosition(const Vec3& p) {
        if (p != mLocalPosition) Changed();
        mLocalPosition = p;
    }
    void SetLocalRotation(const Quat& q) {
        if (q != mLocalRotation) Changed();
        mLocalRotation = q;
    }
    void SetLocalScale(const Vec3& s) {
        if (s != mLocalScale) Changed();
        mLocalScale = s;
    }
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const;
    /// The scale of the whole chain, ignoring any skew.
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees);

    Vec3 Forward() const;
    Vec3 Up() const;
    Vec3 Right() const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3{0, 1, 0});

    /// Position, rotation and scale as one matrix (relative to the parent).
    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    /// Scene-data fields beyond position, rotation and scale (the rect placement adds its own).
    virtual void Fields(FieldVisitor& visitor);
    /// Copies the local values of another placement of the same kind.
    virtual void CopyFrom(const Placement& other);
    virtual bool IsRect() const { return false; }
    /// A new placement of the same kind for `owner` (cloning keeps the kind).
    virtual std::unique_ptr<Placement> MakeSame(SceneObject& owner) const;

protected:
    const Placement* ParentPlacement() const;
    /// Tells the owner's world that something derived from placements may be out of date.
    void Changed() const;

private:
    SceneObject* mOwner;
    Vec3 mLocalPosition{0, 0, 0};
    Quat mLocalRotation{1, 0, 0, 0};
    Vec3 mLocalScale{1, 1, 1};
};

} // namespace Platform
