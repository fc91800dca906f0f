/*
 * Places followers by walking a recorded path backwards from the controller's position. Each late
 * update with enough movement first places the followers, then lets ExtendPath append the new
 * position and trim the old end. recordPoints and recordDistances are parallel lists, so entries
 * must be added and erased in both together. The chain does not own its followers; DropDestroyed
 * clears out dead entries before the chain is walked or shortened.
 */
#include "kit/FollowController.h"

#include <algorithm>
#include <cmath>

#include "kit/EX_List.h"
#include "platform/core/Log.h"
#include "platform/core/Placement.h"
#include "platform/core/SceneObject.h"

namespace Orin {

VELMORA_REGISTER(FollowController)

std::vector<IFollower*> FollowController::FollowerList() const {
    std::vector<IFollower*> out;
    for (const FollowerRef& ref : followerList)
        if (IFollower* f = ref.Get()) out.push_back(f);
    return out;
}

void FollowController::Add(IFollower& follower) {
    FollowerRef ref;
    ref.follower = &follower;
    // Only a follower that is also a platform object gets a handle. For any other, Get keeps
    // returning the raw pointer, so it must stay alive while it is in the chain.
    if (const auto* object = dynamic_cast<const Platform::Object*>(&follower))
        ref.object = Platform::HandleBase(object);
    followerList.push_back(ref);
    if (followerList.size() > static_cast<std::size_t>(MAX_FOLLOWER)) EX_List::RemoveHead(followerList);
}

IFollower* FollowController::RemoveHead() { return Remove(true); }
IFollower* FollowController::RemoveTail() { return Remove(false); }

IFollower* FollowController::Remove(bool head) {
    // Done first so that the emptiness test and the choice of head or tail count live followers
    // only.
    DropDestroyed();
    if (followerList.empty()) {
        Platform::LogError("FollowController.{0} on '{1}': the chain is empty; nothing removed",
                           head ? "RemoveHead" : "RemoveTail", Owner().Path());
        return nullptr;
    }
    return (head ? EX_List::RemoveHead(followerList) : EX_List::RemoveTail(followerList)).follower;
}

void FollowController::DropDestroyed() {
    std::erase_if(followerList, [](const FollowerRef& ref) { return ref.Get() == nullptr; });
}

void FollowController::OnCreate() {
    if (recordDistances.size() != recordPoints.size()) {
        Platform::LogError("FollowController on '{0}': {1} recorded points but {2} distances; the distances are cut "
                           "or padded with 0 to match",
                           Owner().Path(), recordPoints.size(), recordDistances.size());
        recordDistances.resize(recordPoints.size(), 0.0f);
    }
    // Gives the first late update a newest point to measure movement from, even when the scene
    // data holds no path.
    recordPoints.push_back(Place().LocalPosition());
    recordDistances.push_back(0);
}

void FollowController::OnLateUpdate() {
    const Platform::Vec3 current = Place().LocalPosition();
    if (recordPoints.empty()) {
        // Only scene data that emptied the path gets here; start it again from where the controller is.
        recordPoints.push_back(current);
        recordDistances.assign(1, 0.0f);
        return;
    }
    const Platform::Vec3 d = current - recordPoints.back();
    // The newest point stays as it is here, so very slow movement adds up over several frames
    // until it passes the threshold.
    if (glm::dot(d, d) < MIN_SQR_MOVE) return;

    float each = eachDistance;
    // Written as a negation so that NaN is caught along with negative values.
    if (!(each >= 0)) {
        if (!mReportedDistance)
            Platform::LogError("FollowController on '{0}': eachDistance {1} is no distance; the followers close up",
                               Owner().Path(), eachDistance);
        mReportedDistance = true;
        each = 0;
    }
    PlaceFollowers(current, each);
    ExtendPath(current, each);
}

void FollowController::PlaceFollowers(const Platform::Vec3& current, float each) {
    DropDestroyed();
    // Both lists come from scene data too; walk only the part they share.
    const std::size_t count = std::min(recordPoints.size(), recordDistances.size());
    long long index = static_cast<long long>(count) - 1;
    Platform::Vec3 cur = current;
    bool carry = false;
    float rest = 0;
    // MoveTo may change the chain; walk a copy.
    const std::vector<FollowerRef> chain = followerList;
    for (const FollowerRef& ref : chain) {
        float acc = 0;
        Platform::Vec3 target;
        for (;;) {
            // The path is used up, so this follower goes to the oldest point. The index stays
            // below 0, which sends the followers after it there too.
            if (index < 0) {
                target = recordPoints.front();
                break;
            }
            const Platform::Vec3 p = recordPoints[static_cast<std::size_t>(index)];
            // The segment ending at a point is measured with that point's recorded distance; for steady
            // motion this is exactly the segment's length.
            const float seg = carry ? rest : recordDistances[static_cast<std::size_t>(index)];
            // acc never exceeds each, so passing this test means seg is above 0 and the division
            // below is defined.
            if (acc + seg > each) {
                // With points at 0, 0.4 and 0.8, the controller at 1.2 and a spacing of 0.5, the
                // first segment uses up 0.4. The next needs 0.1 of its 0.4, so u is 0.25 and the
                // target is 0.7. The unused 0.3 is carried over, and the next follower goes on
                // from there in the same segment.
                const float u = std::clamp((each - acc) / seg, 0.0f, 1.0f);
                cur = cur + (p - cur) * u;
                rest = seg - (each - acc);
                carry = true;
                target = cur;
                break;
            }
            acc += seg;
            cur = p;
            carry = false;
            --index;
        }
        // Asked again for each follower, because an earlier MoveTo may have destroyed this one.
        if (IFollower* f = ref.Get()) f->MoveTo(target);
    }
}

void FollowController::ExtendPath(const Platform::Vec3& current, float each) {
    // Evens out lists of different length before appending, so that the erasing below can use one
    // index for both.
    recordDistances.resize(recordPoints.size(), 0.0f);
    recordDistances.push_back(glm::distance(current, recordPoints.back()));
    recordPoints.push_back(current);

    // Keep about five spacings of path. The newest point always stays: after a jump longer than that the
    // path would otherwise be empty.
    const float limit = each * static_cast<float>(MAX_FOLLOWER);
    float sum = 0;
    for (std::size_t k = recordDistances.size(); k-- > 0;) {
        sum += recordDistances[k];
        if (sum > limit) {
            // Entry k is the one that went over the limit, so it goes along with everything older.
            // With a spacing of 1 and steps of 1, the sixth entry from the end brings the sum to
            // 6, above 5, and the newest five stay.
            const std::size_t keepFrom = std::min(k + 1, recordDistances.size() - 1);
            recordPoints.erase(recordPoints.begin(), recordPoints.begin() + static_cast<std::ptrdiff_t>(keepFrom));
            recordDistances.erase(recordDistances.begin(),
                                  recordDistances.begin() + static_cast<std::ptrdiff_t>(keepFrom));
            break;
        }
    }
}

} // namespace Orin
