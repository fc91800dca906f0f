// The head of a follow chain: records the path it moves along (in its local coordinates) and places up to
// five followers one `eachDistance` apart along it, the first nearest, after every per-frame update.
#pragma once

#include <vector>

#include "kit/IFollower.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Orin {

class FollowController : public Platform::Behaviour {
    VELMORA_COMPONENT(FollowController, Platform::Behaviour)
public:
    static constexpr int MAX_FOLLOWER = 5;
    /// Below this squared distance the controller has not moved.
    static constexpr float MIN_SQR_MOVE = 9.9999994e-11f;

    float eachDistance = 1;
    /// The path, oldest first.
    std::vector<Platform::Vec3> recordPoints;
    /// recordDistances[k]: from recordPoints[k - 1] to recordPoints[k]; the first entry is 0.
    std::vector<float> recordDistances;

    // The chain is built at run time (Add, or Follower's auto-attach), so it is not scene data.
    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("eachDistance", eachDistance);
        v("recordPoints", recordPoints);
        v("recordDistances", recordDistances);
    }

    /// The chain, first = nearest; followers destroyed meanwhile are left out.
    std::vector<IFollower*> FollowerList() const;
    /// Appends; a sixth follower pushes the first one out.
    void Add(IFollower& follower);
    /// The removed first / last follower; null (and a log line) when the chain is empty.
    IFollower* RemoveHead();
    IFollower* RemoveTail();

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    // A follower that is a component is held by handle, so that its destruction drops it from the chain.
    struct FollowerRef {
        Platform::HandleBase object;
        IFollower* follower = nullptr;
        IFollower* Get() const { return !object.Id() || object.GetObject() ? follower : nullptr; }
    };

    void DropDestroyed();
    void PlaceFollowers(const Platform::Vec3& current, float each);
    void ExtendPath(const Platform::Vec3& current, float each);
    IFollower* Remove(bool head);

    std::vector<FollowerRef> followerList;
    bool mReportedDistance = false;
};

} // namespace Orin
