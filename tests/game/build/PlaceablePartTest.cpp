// Snap search, release handling and spawning of placeable parts, driven through the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePart.h"
#include "game/build/PlaceablePartSet.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::SceneObject;
using Platform::Vec3;

// Exercises how a placeable part finds a target and what a drag does with the result. The snap
// tests give a lone part its targets directly, while DragScene builds a manager, a set, a camera
// and a drag surface, so that pointer input moves parts as in play. There a drag begins with
// SpawnPart, and releasing it either fills a target or hides the parts. Targets, completion flags
// and movable parts of a set share one index, which the checks rely on throughout.
struct SnapCase {
    const char* what;
    std::vector<Vec3> targets;
    Vec3 part;
    int expected; // -1: none
};

class PlaceablePartSnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(PlaceablePartSnapTest, PicksTheNearestOpenTargetWithinTheSnapDistance) {
    Testing::TestWorld t;
    const SnapCase& c = GetParam();
    SceneObject* holder = t.world.CreateObject("M part");
    PlaceablePart* part = holder->Add<PlaceablePart>();
    holder->Place().SetPosition(c.part);
    // Each target's index is its place in the case's list, so the index returned by the search can
    // be compared with the expected one.
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
        SceneObject* target = t.world.CreateObject("T " + std::to_string(i));
        target->Place().SetPosition(c.targets[i]);
        part->targetObjects.emplace_back(static_cast<std::int32_t>(i), target);
    }
    const std::optional<PartTarget> best = part->calcTargetInSnapDistance();
    if (c.expected < 0) {
        EXPECT_FALSE(best.has_value()) << c.what;
    } else {
        ASSERT_TRUE(best.has_value()) << c.what;
        EXPECT_EQ(best->index, c.expected) << c.what;
    }
}

// The limit of 0.8 applies to the squared distance. A target at 0.4, 0.81 gives 0.16 + 0.6561 =
// 0.8161 and is refused, whereas 0.6 and 0.3 away give 0.36 and 0.09, so the second wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceablePartSnapTest,
    ::testing::Values(SnapCase{"both beyond the snap distance", {{1, 0, 0}, {-1, 0, 0}}, {0, 0, 0}, -1},
                      SnapCase{
                          "equal near distances go to the lower index", {{0.5f, 0, 0}, {-0.5f, 0, 0}}, {0, 0, 0}, 0},
                      SnapCase{"the nearer later target wins", {{0.6f, 0, 0}, {0, 0.3f, 0}}, {0, 0, 0}, 1},
                      SnapCase{"just outside does not", {{0.4f, 0.81f, 0}}, {0, 0, 0}, -1},
                      SnapCase{"no targets", {}, {0, 0, 0}, -1}));

TEST(PlaceablePartSnapBoundaryTest, ASquaredDistanceOfExactlyTheSnapDistanceCaptures) {
    Testing::TestWorld t;
    PlaceablePart* part = t.world.CreateObject("M part")->Add<PlaceablePart>();
    ASSERT_FLOAT_EQ(part->sqrDistToSnap, 0.8f);
    // A point whose squared distance is 0.8f to the last bit, so the case sits exactly on the boundary.
    Vec3 at{0, 0, 0};
    // Few float pairs square and add up to exactly 0.8f. For each x, y starts at the rounded root
    // and is nudged by up to eight neighbouring floats, down when the sum is too big and up when
    // it is too small.
    for (float x : {0.2f, 0.4f, 0.5f, 0.6f, 0.7f}) {
        float y = std::sqrt(0.8f - x * x);
        for (int ulp = 0; ulp < 8 && x * x + y * y != 0.8f; ++ulp)
            y = std::nextafter(y, x * x + y * y > 0.8f ? 0.0f : 1.0f);
        if (x * x + y * y == 0.8f) {
            at = {x, y, 0};
            break;
        }
    }
    // Every x tried is nonzero, so a zero here means the search found nothing.
    ASSERT_NE(at.x, 0.0f) << "no exact boundary point found";
    SceneObject* target = t.world.CreateObject("T 0");
    target->Place().SetPosition(at);
    part->targetObjects.emplace_back(0, target);
    // Proves that the part computes the same sum to the last bit; otherwise the two checks below
    // would not test the boundary itself.
    ASSERT_EQ(part->sqrDistToTarget(*target), 0.8f);
    EXPECT_TRUE(part->calcTargetInSnapDistance().has_value());
    EXPECT_TRUE(part->isInSnapDistance(*target));
}

// A camera looking down -z at a drag plane at z = 0, two open targets of one set and a part per target.
struct DragScene {
    // Declared first, so the world is built before and destroyed after the other members, whose
    // raw pointers refer to objects inside it.
    Testing::TestWorld t;
    PlacePartsManager* manager = nullptr;
    PlaceablePartSet* set = nullptr;
    std::vector<PlaceablePart*> parts;
    Platform::Camera* camera = nullptr;

    explicit DragScene(std::vector<Vec3> targetPositions) {
        manager = t.world.CreateObject("Manager")->Add<PlacePartsManager>();
        SceneObject* cam = t.world.CreateObject("Camera");
        cam->Place().SetPosition({0, 0, 10});
        cam->Place().LookAt({0, 0, 0});
        camera = cam->Add<Platform::Camera>();
        camera->isMain = true;
        // Switching the camera off and on after setting isMain makes the enabling happen with the
        // flag already set.
        camera->SetEnabled(false);
        camera->SetEnabled(true);

        SceneObject* setObject = t.world.CreateObject("Set");
        set = setObject->Add<PlaceablePartSet>();
        SceneObject* surface = t.world.CreateObject("Surface");
        auto* box = surface->Add<Platform::BoxCollider>();
        // Wide in x and y but thin in z, so a dragged part stays close to the plane of the
        // targets.
        box->size = {40, 40, 0.1f};
        set->CollisionForDrag = surface;
        for (std::size_t i = 0; i < targetPositions.size(); ++i) {
            SceneObject* target = t.world.CreateObject("T " + std::to_string(i));
            target->Place().SetPosition(targetPositions[i]);
            // Target, completion flag and part are appended together, which keeps index i meaning
            // the same slot in all three lists.
            set->targets.emplace_back(target);
            set->completedTargets.push_back(false);
            SceneObject* movable = t.world.CreateObject("M " + std::to_string(i));
            PlaceablePart* part = movable->Add<PlaceablePart>();
            set->sequentialMovableParts.emplace_back(part);
            parts.push_back(part);
        }
        // The first part doubles as the archetype, so in a full set the archetype may itself be a
        // placed part.
        set->MovableArchtype = parts.empty() ? nullptr : parts.front();
        manager->currentRequiredSets = {set};
        manager->currentSectionNum = 0;
        manager->totalTargets = static_cast<std::int32_t>(targetPositions.size());
        t.Step();
    }

    // Drops the depth, leaving the pointer position that lies over a world point.
    Platform::Vec2 ScreenOf(const Vec3& world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Begins a drag at `from` the way the selector button does (spawn on the drag's first frame), moves
    // to `to` and releases there.
    void DragFromButton(Platform::Vec2 from, Platform::Vec2 to) {
        Platform::Input& input = t.world.Ensure<Platform::Input>();
        input.QueuePointerDown(from);
        t.Step();
        // The step before this has already processed the press, so the parts are spawned into a
        // drag that is under way.
        manager->SpawnPart(*set);
        // Eight equal moves, the last landing exactly on `to`, so the release comes where the
        // pointer already is.
        for (int i = 1; i <= 8; ++i) {
            input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 8.0f));
            t.Step();
        }
        input.QueuePointerUp(to);
        t.Step();
    }
};

// The drop point is target 1 itself and 4 units from target 0, so only the part with index 1 may
// be placed, even though part 0 was spawned as well.
TEST(PlaceablePartDragTest, ReleasingOverASiblingsTargetPlacesExactlyOnePart) {
    DragScene s({{-2, 0, 0}, {2, 0, 0}});
    s.DragFromButton({10, 10}, s.ScreenOf({2, 0, 0}));

    EXPECT_FALSE(s.parts[0]->isSet);
    EXPECT_FALSE(s.parts[0]->Owner().ActiveSelf()) << "the part of the other target steps aside";
    EXPECT_TRUE(s.parts[1]->isSet);
    EXPECT_EQ(s.manager->completedTargets, 1);
    EXPECT_EQ(s.set->completedTargets, (std::vector<bool>{false, true}));
    EXPECT_FALSE(s.set->targets[1]->ActiveSelf()) << "the ghost of the filled target disappears";
    EXPECT_FALSE(s.set->CollisionForDrag->ActiveSelf()) << "the drag surface is only there while dragging";
}

// Released while its grow-in still runs, a part lands small, springs to its own size and stays there: the
// grow-in does not fight the bounce, and the part's sparks fly once.
TEST(PlaceablePartDragTest, APlacedPartBouncesHomeToItsOwnSizeAndSparkles) {
    DragScene s({{2, 0, 0}});
    PlaceablePart& part = *s.parts[0];
    part.Owner().Place().SetLocalScale({2, 2, 2});
    part.defaultScale = {2, 2, 2};
    s.DragFromButton({10, 10}, s.ScreenOf({2, 0, 0}));
    ASSERT_TRUE(part.isSet);
    EXPECT_LT(part.Owner().Place().LocalScale().x, 2.0f) << "it lands a little small";
    SceneObject* sparkle = part.Owner().FindChild("PlaceSparkle");
    ASSERT_NE(sparkle, nullptr);
    ASSERT_NE(sparkle->Get<Platform::ParticleEmitter>(), nullptr);
    EXPECT_TRUE(sparkle->Get<Platform::ParticleEmitter>()->IsPlaying());
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        s.t.Step();
        peak = std::max(peak, part.Owner().Place().LocalScale().x);
    }
    EXPECT_GT(peak, 2.0f) << "it springs past its size";
    EXPECT_EQ(part.Owner().Place().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(sparkle->Get<Platform::ParticleEmitter>()->IsPlaying());
}

TEST(PlaceablePartDragTest, ReleasingAwayFromAnyTargetShrinksThePartsAway) {
    DragScene s({{-2, 0, 0}, {2, 0, 0}});
    // The drop point is a squared distance of 2 * 2 + 5 * 5 = 29 from either target, far beyond
    // 0.8.
    s.DragFromButton({10, 10}, s.ScreenOf({0, 5, 0}));
    // Shrinking takes some frames after the release, so the parts are checked only after three
    // more.
    s.t.Step(3);
    for (PlaceablePart* p : s.parts) {
        EXPECT_FALSE(p->isSet);
        EXPECT_FALSE(p->Owner().ActiveSelf());
    }
    EXPECT_EQ(s.manager->completedTargets, 0);
}

TEST(PlaceablePartDragTest, AFilledSetSpawnsOnlyTheArchetypeBelongingToNoTarget) {
    DragScene s({{-2, 0, 0}});
    // Filling the slot by hand needs both the set's flag and the part's own isSet, leaving
    // SpawnPart no open target.
    s.set->completedTargets = {true};
    s.parts[0]->isSet = true;
    s.manager->SpawnPart(*s.set);
    EXPECT_TRUE(s.t.Logged("Spawning movableArchtype"));
    PlaceablePart* spare = s.set->sparePartForSpawn.Get();
    ASSERT_NE(spare, nullptr) << "the placed archetype is cloned, never moved off its place";
    EXPECT_NE(spare, s.parts[0]);
    // An index of -1 and an empty target list mean the clone can be dragged but has no target to
    // snap to.
    EXPECT_EQ(spare->movableIndex, -1);
    EXPECT_TRUE(spare->targetObjects.empty());
    EXPECT_TRUE(spare->isDragging);
}

TEST(PlaceablePartDragTest, OnePartPerOpenTargetAndOnlyTheFirstShows) {
    DragScene s({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    s.set->completedTargets = {false, true, false};
    s.manager->SpawnPart(*s.set);
    EXPECT_TRUE(s.parts[0]->isDragging);
    EXPECT_FALSE(s.parts[1]->isDragging) << "a filled target spawns no part";
    EXPECT_TRUE(s.parts[2]->isDragging);
    EXPECT_EQ(s.parts[0]->movableIndex, 0);
    EXPECT_EQ(s.parts[2]->movableIndex, 2);
    // A spawned part knows every open target, not just its own. The filled one is left out but the
    // others keep their original numbers, so entry 1 of the list carries index 2.
    ASSERT_EQ(s.parts[2]->targetObjects.size(), 2u);
    EXPECT_EQ(s.parts[2]->targetObjects[0].index, 0);
    EXPECT_EQ(s.parts[2]->targetObjects[1].index, 2);
}

TEST(PlacePartsManagerCacheTest, AllPartsOfAFrameShareTheFirstSearch) {
    DragScene s({{0, 0, 0}});
    EXPECT_FALSE(s.manager->isFrameCacheValid());
    // No drag is started here, so the part gets its target by hand.
    s.parts[0]->targetObjects.emplace_back(0, s.set->targets[0].Get());
    const auto first = s.parts[0]->targetInSnapDistance();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(s.manager->isFrameCacheValid());
    // Another part far away asks in the same frame and gets the same answer without searching.
    s.parts[0]->Owner().Place().SetPosition({100, 0, 0});
    // The part is now 100 units away, so a new search would find nothing; the value can only come
    // from the result kept for this frame.
    EXPECT_TRUE(s.parts[0]->targetInSnapDistance().has_value());
    // A new frame drops the kept result, and the next call searches from the part's current
    // position.
    s.t.Step();
    EXPECT_FALSE(s.parts[0]->targetInSnapDistance().has_value());
}

} // namespace
} // namespace Orin::Velmora
