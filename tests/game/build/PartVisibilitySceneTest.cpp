// What a player sees of the part models in the shipped level scene, chosen and stretched through the HUD
// selector: nothing of a part before it is dragged, nothing of another length's parts, placed parts and
// the section's ghosts only. Every vehicle of the selector at every length, on a profile that owns them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/ChooseCarManager.h"
#include "game/build/LimoRecipe.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePart.h"
#include "game/build/PlaceablePartSet.h"
#include "game/build/SectionRecipe.h"
#include "game/flow/ProfileStore.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "kit/OrinButton.h"
#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/ScrollView.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::SceneObject;
using Platform::Vec2;

// Length of one world step, by which StepUntil turns a time limit in seconds into a number of
// steps.
constexpr float FRAME = Platform::FIXED_STEP_SECONDS;
/// Every vehicle offers all three lengths from here, and Next shows during placement.
constexpr std::int32_t STAGE = 6;

// One test case. The length is an index into StretchButtons for this vehicle at STAGE, so it means
// nothing at another stage.
struct Choice {
    ChooseCarManager::LayoutRow row;
    std::size_t length; // stretch button
};

// Collects the cases for the parameterised test when the tests are registered, with no world
// loaded, so it may use only static data of the managers.
std::vector<Choice> EveryChoice() {
    std::vector<Choice> all;
    for (const ChooseCarManager::LayoutRow& row : ChooseCarManager::LAYOUT)
        for (std::size_t i = 0; i < MoveRearManager::StretchButtons(row.type, STAGE).size(); ++i)
            all.push_back({row, i});
    return all;
}

// Joins the vehicle's and the recipe's enum names with an underscore. The test framework needs the
// names to differ, and the pair does as long as no vehicle offers one recipe twice.
std::string Name(const Choice& c) {
    const auto lengths = MoveRearManager::StretchButtons(c.row.type, STAGE);
    return std::string(Platform::EnumName(c.row.type)) + "_" +
           std::string(Platform::EnumName(lengths[c.length].recipe));
}

/// Whether any renderer of `o` or below it is drawn: enabled on an object active in the hierarchy.
bool Drawn(const SceneObject& o) {
    // An object without any renderer counts as not drawn. The activity test covers the whole chain
    // of parents, so a model under a hidden parent is not drawn even when its own renderer is
    // enabled.
    for (const Platform::Renderer* r : o.GetAllInChildren<Platform::Renderer>(true))
        if (r->Enabled() && r->Owner().ActiveInHierarchy()) return true;
    return false;
}

class ShippedLevel : public ::testing::Test {
protected:
    // The world goes before the directory its services were given. Left to the destructor the
    // order would be the reverse, since mScratch is declared after t and members are destroyed
    // from last to first.
    void TearDown() override {
        t.reset();
        mScratch.reset();
    }

    /// A player at `STAGE` who owns every vehicle and every length; `beforeStart` edits the loaded scene before
    /// its first frame.
    void Start(const std::function<void()>& beforeStart = {}) {
        mDir = mScratch.emplace().Path();
        {
            // The inner block closes this store before the services are installed on the same
            // directory.
            Platform::SaveStore store(mDir);
            UserData u = DefaultProfile();
            u.SetStage(STAGE);
            // Unlocks the body and all three stretch parts for each car number below Max, so
            // neither the vehicle nor the length chosen later is held back by a lock.
            for (int car = 0; car < static_cast<int>(CarType::Max); ++car)
                for (PartType part :
                     {PartType::CarBase, PartType::StretchP050, PartType::StretchP075, PartType::StretchP100})
                    u.Unlock({static_cast<CarType>(car), part});
            ASSERT_TRUE(SaveProfile(store, u));
        }
        t = std::make_unique<Testing::TestWorld>();
        Testing::InstallServices(t->world, mDir, Testing::HeadlessSettings(mDir));
        ASSERT_TRUE(t->world.Scenes().LoadBuildList());
        t->world.Boot();
        ASSERT_TRUE(t->world.Scenes().LoadNow(t->world.Scenes().BuildList().front()));
        // The scene's objects exist by now but no frame has run, so a change made here is in place
        // before the game's first step.
        if (beforeStart) beforeStart();
        t->Step();
        ASSERT_NE(GameLoopManager::Inst(), nullptr);
        // Waits up to 5 seconds for the first button to take a tap; from then on the helpers below
        // can work on the selector.
        ASSERT_TRUE(StepUntil([&] { return Reaches(Item(0)); }, 5)) << "the selector never takes a tap";
    }

    // These shortcuts dereference the managers without a check, so they may be used only after
    // Start has succeeded.
    static InGameUIManager& Hud() { return *InGameUIManager::Inst(); }
    // The same strip serves the whole level: its buttons are the vehicles first, then the lengths,
    // then the part sets of the running section. What index i means therefore depends on how far
    // the level has come.
    static SceneObject& Item(int i) { return Hud().mScrollView->Button(i)->mButton->Owner(); }
    static GameLoopManager& Loop() { return *GameLoopManager::Inst(); }
    static PlacePartsManager& Placer() { return *PlacePartsManager::Inst(); }
    static Car& Vehicle(CarType type) { return *Loop().carFolder->Find(type); }

    // The middle of the object's bounds on screen: corners (100, 40) and (300, 80) give (200, 60).
    static Vec2 Centre(const SceneObject& o) {
        const Platform::UiRect r = o.PlaceAs<Platform::RectPlacement>()->ScreenBounds();
        return (r.min + r.max) * 0.5f;
    }
    // Asks the router what a tap at the centre would hit. A child of the button, such as its icon,
    // counts as the button; anything lying over it makes this false.
    bool Reaches(const SceneObject& o) const {
        const Platform::Graphic* hit = t->world.Ensure<Platform::PointerRouter>().HitTest(Centre(o));
        return hit && (&hit->Owner() == &o || hit->Owner().IsDescendantOf(o));
    }
    // The condition is checked before each step and once more at the end. If it already holds, no
    // frame runs, and if it comes true in the last step that still counts as success.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME) && !done(); ++i) t->Step();
        return done();
    }

    /// Drags the selector strip, slowly and held still before the release, until button `i` takes a tap.
    bool ScrollTo(int i) {
        Platform::ScrollView* scroll = Hud().mScrollView->Owner().GetInChildren<Platform::ScrollView>();
        if (!scroll) return false;
        const Platform::UiRect view = scroll->Viewport().PlaceAs<Platform::RectPlacement>()->ScreenBounds();
        Platform::Input& input = t->world.Ensure<Platform::Input>();
        // One drag may be too short, since its length is limited, so up to 8 are made, each
        // measured afresh from where the button is now.
        for (int attempt = 0; attempt < 8 && !Reaches(Item(i)); ++attempt) {
            const float centreX = (view.min.x + view.max.x) * 0.5f;
            // The distance that would bring the button to the middle, limited to 80 percent of the
            // view's width. With a view from 0 to 1000 and a button at 1700, the wanted -1200
            // becomes -800. The pointer then starts at 900 and ends at 100, so the whole drag
            // stays inside the view.
            const float shift = std::clamp(centreX - Centre(Item(i)).x, -view.Size().x * 0.8f, view.Size().x * 0.8f);
            const Vec2 from{centreX - shift * 0.5f, (view.min.y + view.max.y) * 0.5f};
            input.QueuePointerMove(from);
            input.QueuePointerDown(from);
            t->Step();
            // Spreads the drag over 16 frames, 50 pixels a frame for a shift of 800.
            for (int step = 1; step <= 16; ++step) {
                input.QueuePointerMove({from.x + shift * static_cast<float>(step) / 16.0f, from.y});
                t->Step();
            }
            t->Step(4);
            input.QueuePointerUp({from.x + shift, from.y});
            // Lets the strip come to rest before the next attempt measures it or the result is
            // read.
            t->Step(10);
        }
        return Reaches(Item(i));
    }

    /// Taps the vehicle's button; true once it is the level's vehicle and the stretch buttons take a tap.
    bool Choose(const ChooseCarManager::LayoutRow& row) {
        if (!ScrollTo(row.pos)) return false;
        t->Tap(Centre(Item(row.pos)));
        // The tap alone does not prove the choice: the level must have its vehicle, and the
        // stretch step must be ready to take the next tap.
        return StepUntil([] { return Loop().chosenCar && MoveRearManager::Inst()->CanProcess(); }, 3);
    }
    // The length's index is also its button's index on the strip. It first waits for that button
    // to take a tap, because the strip showed vehicles until now.
    bool StretchAndWaitForSection0(std::size_t length) {
        const int button = static_cast<int>(length);
        if (!StepUntil([&] { return Reaches(Item(button)); }, 3)) return false;
        t->Tap(Centre(Item(button)));
        return SectionRuns(0);
    }
    // True once section n takes input: it is the current one, it is not completed yet, and its
    // first part button is shown and can be tapped. The 30 seconds leave room for whatever runs
    // before it, such as the stretch or the end of the section before.
    bool SectionRuns(int n) {
        return StepUntil(
            [&] {
                return Placer().currentSectionNum == n && !Placer().completedFlag &&
                       Hud().mScrollView->Owner().ActiveInHierarchy() && Item(0).ActiveInHierarchy() &&
                       Reaches(Item(0));
            },
            30);
    }

    /// Drags from set button `setIndex` onto target `k` of that set, following the ghost on screen.
    void Fill(int setIndex, int k) {
        // Worked out anew at each call, so the drag still ends on the target if the camera or the
        // vehicle moves between frames.
        auto to = [&] {
            const PlaceablePartSet& set = *Placer().currentRequiredSets[static_cast<std::size_t>(setIndex)];
            const auto s = Platform::Camera::Main(t->world)->WorldToScreenPoint(
                set.targets[static_cast<std::size_t>(k)]->Place().Position());
            return Vec2{s.x, s.y};
        };
        Platform::Input& input = t->world.Ensure<Platform::Input>();
        const Vec2 from = Centre(Item(setIndex));
        input.QueuePointerMove(from);
        input.QueuePointerDown(from);
        t->Step();
        // The first move jumps 48 pixels toward the target, so that it counts as a drag at once.
        // At a distance of 480 the factor is 0.1; at less than 48 it is 1, which goes straight to
        // the target and also avoids dividing by zero.
        const Vec2 start = from + (to() - from) * (48.0f / std::max(48.0f, glm::length(to() - from)));
        input.QueuePointerMove(start);
        t->Step();
        // Ten even steps from that point, each aimed at the target's present position.
        for (int step = 1; step <= 10; ++step) {
            input.QueuePointerMove(start + (to() - start) * (static_cast<float>(step) / 10.0f));
            t->Step();
        }
        // The target is looked up once more after the last step, so the release happens over where
        // it is now.
        input.QueuePointerMove(to());
        t->Step();
        input.QueuePointerUp(to());
        t->Step(3);
    }

    std::unique_ptr<Testing::TestWorld> t;

private:
    std::optional<Testing::ScratchDir> mScratch;
    std::filesystem::path mDir;
};

/// Every set the vehicle carries, whichever length it belongs to.
std::vector<PlaceablePartSet*> AllSets(Car& car) { return car.Owner().GetAllInChildren<PlaceablePartSet>(true); }

// The sets used by one length, over all its sections. Empty when the vehicle has no such recipe;
// empty handles are skipped.
std::set<const PlaceablePartSet*> SetsOfRecipe(const Car& car, RecipeType recipe) {
    std::set<const PlaceablePartSet*> sets;
    if (const LimoRecipe* r = car.GetRecipe(recipe))
        for (const auto& section : r->sectionRecipes)
            if (section)
                for (const auto& set : section->sets)
                    if (set) sets.insert(set.Get());
    return sets;
}

/// Every model of every set: the ones it places and the ones it puts away.
std::vector<SceneObject*> ModelsOf(const PlaceablePartSet& set) {
    // Takes both lists, because a model that is put away must stay hidden just as one that is not
    // placed yet.
    std::vector<SceneObject*> all;
    for (const auto& m : set.models)
        if (m) all.push_back(m.Get());
    for (const auto& m : set.unusedModels)
        if (m) all.push_back(m.Get());
    return all;
}

class PartsInTheShippedLevel : public ShippedLevel, public ::testing::WithParamInterface<Choice> {};

// Follows one level from the choice to the end of section 1 and checks at each stop what is drawn:
// after the choice, at the start of section 0, after filling it, and after a section ended with
// one part missing.
TEST_P(PartsInTheShippedLevel, OnlyPlacedPartsAndTheRunningSectionsGhostsAreDrawn) {
    const Choice c = GetParam();
    const RecipeType recipe = MoveRearManager::StretchButtons(c.row.type, STAGE)[c.length].recipe;
    Start();
    ASSERT_TRUE(Choose(c.row));
    Car& car = Vehicle(c.row.type);
    ASSERT_EQ(Loop().chosenCar.Get(), &car);
    // Holds the sets of all lengths, not just the chosen one, so a part of another length that
    // shows by mistake is found too.
    const std::vector<PlaceablePartSet*> sets = AllSets(car);
    ASSERT_FALSE(sets.empty());
    // Uses EXPECT so that one run lists each model that is drawn too early, with its path.
    auto expectNoModelDrawn = [&](const char* when) {
        for (const PlaceablePartSet* set : sets)
            for (const SceneObject* model : ModelsOf(*set))
                EXPECT_FALSE(Drawn(*model)) << when << ": " << model->Path();
    };
    expectNoModelDrawn("chosen");

    ASSERT_TRUE(StretchAndWaitForSection0(c.length)) << "the placement never starts";
    ASSERT_EQ(Loop().chosenRecipeType, recipe);
    expectNoModelDrawn("section 0");
    const std::set<const PlaceablePartSet*> chosen = SetsOfRecipe(car, recipe);
    // A copy of the pointers, because the placer's own list holds the next section's sets once
    // section 1 runs, and section 0 is checked again at the end.
    const std::vector<PlaceablePartSet*> section0 = [&] {
        std::vector<PlaceablePartSet*> v;
        for (const auto& h : Placer().currentRequiredSets) v.push_back(h.Get());
        return v;
    }();
    for (const PlaceablePartSet* set : section0)
        for (const auto& target : set->targets) EXPECT_TRUE(Drawn(*target)) << "the ghost shows: " << target->Path();

    // Section 0 filled: its parts show where they were placed, nothing else does.
    for (std::size_t i = 0; i < section0.size(); ++i)
        for (std::size_t k = 0; k < section0[i]->targets.size(); ++k) {
            // Checked right after its drag, so a drop that did not take is reported at its own
            // target and not later as a missing model.
            Fill(static_cast<int>(i), static_cast<int>(k));
            ASSERT_TRUE(section0[i]->completedTargets[k]) << section0[i]->targets[k]->Path();
        }
    t->Step();
    for (const PlaceablePartSet* set : sets) {
        // Decides what is expected of the set's models: drawn for a set of section 0, which has
        // just been filled, and hidden for the sets of later sections and other lengths.
        const bool placedNow = std::find(section0.begin(), section0.end(), set) != section0.end();
        for (std::size_t k = 0; k < set->models.size(); ++k)
            EXPECT_EQ(Drawn(*set->models[k]), placedNow) << set->models[k]->Path();
        for (const auto& model : set->unusedModels) EXPECT_FALSE(Drawn(*model)) << model->Path();
        // The ghosts of the chosen length are left out here. Those of section 0 are checked at the
        // end of the test.
        if (chosen.contains(set)) continue;
        for (const auto& target : set->targets)
            EXPECT_FALSE(Drawn(*target)) << "another length's ghost: " << target->Path();
    }

    // Section 1 with its last target left open: Next flashes that ghost red, and it vanishes.
    ASSERT_TRUE(SectionRuns(1));
    // The references are taken before the section ends, so they still name the same objects once
    // the placer has moved on. The last model belongs to the last target, as both lists share
    // their index.
    PlaceablePartSet& last = *Placer().currentRequiredSets.back();
    SceneObject& missed = *last.targets.back();
    SceneObject& unplaced = *last.models.back();
    for (std::size_t i = 0; i < Placer().currentRequiredSets.size(); ++i) {
        const PlaceablePartSet& set = *Placer().currentRequiredSets[i];
        // Compares addresses, so exactly that one target is skipped even if others look the same.
        for (std::size_t k = 0; k < set.targets.size(); ++k)
            if (set.targets[k].Get() != &missed) Fill(static_cast<int>(i), static_cast<int>(k));
    }
    OrinButton* next = Hud().mColorSlider->DoneButton();
    ASSERT_TRUE(next && next->Owner().ActiveInHierarchy());
    t->StepSeconds(0.6f); // the last flash ends
    t->Tap(Centre(next->Owner()));
    // The section counts as completed although one target is open: Next ends it with the part
    // missing.
    ASSERT_TRUE(Placer().completedFlag);
    t->Step(3);
    // One material is enough. It must have its emission switched on, since the colour has no
    // effect otherwise, and red must be above both green and blue: (0.8, 0.1, 0.1) passes, while
    // white does not.
    bool reddish = false;
    for (Platform::Renderer* r : missed.GetAllInChildren<Platform::Renderer>())
        for (const auto& m : r->Materials())
            if (m && m->IsKeywordEnabled("_EMISSION")) {
                const Platform::Color e = m->GetColor("_EmissionColor");
                reddish = reddish || (e.r > e.g && e.r > e.b);
            }
    EXPECT_TRUE(Drawn(missed)) << "the missed ghost shows";
    EXPECT_TRUE(reddish) << "and flashes red";
    EXPECT_FALSE(Drawn(unplaced)) << "the part itself stays hidden";
    // Long enough for the flash to end; the ghost was still drawn three frames after the tap.
    t->StepSeconds(0.7f);
    EXPECT_FALSE(Drawn(missed)) << "the miss vanished after its flash";
    for (const PlaceablePartSet* set : section0)
        for (const auto& target : set->targets) EXPECT_FALSE(Drawn(*target)) << "filled: " << target->Path();
}

// One test for each vehicle and length, each with its own world and data directory.
INSTANTIATE_TEST_SUITE_P(EveryVehicleAndLength, PartsInTheShippedLevel, ::testing::ValuesIn(EveryChoice()),
                         [](const auto& info) { return Name(info.param); });

class SelectionInTheShippedLevel : public ShippedLevel,
                                   public ::testing::WithParamInterface<ChooseCarManager::LayoutRow> {};

// Choosing a vehicle readies it for painting: its body's mesh colliders are off and handed to the spray
// painter (which switches on, when spraying starts, those of shown parts), and a spray vehicle's paint
// counters sample as painting wants them, placed parts' counters included.
TEST_P(SelectionInTheShippedLevel, ReadiesTheVehiclesCollidersAndPaintCounters) {
    const ChooseCarManager::LayoutRow row = GetParam();
    // Counters set otherwise than the selection sets them, so that its settings show.
    Start([&] {
        for (Platform::ChannelCounter* counter :
             Vehicle(row.type).Owner().GetAllInChildren<Platform::ChannelCounter>(true)) {
            // If these two values were equal to the constants checked below, the test would pass
            // even when the selection set nothing, so they must stay different from them.
            counter->interval = 2.0f;
            counter->downsampleSteps = 0;
        }
    });
    Car& car = Vehicle(row.type);
    ASSERT_TRUE(Choose(row));
    // The first length will do, as the colliders and counters are looked up on the whole vehicle.
    ASSERT_TRUE(StretchAndWaitForSection0(0));

    const auto& registered = ColorChangeableSprayMode::Inst()->PaintColliders();
    const std::vector<Platform::MeshCollider*> colliders = car.Owner().GetAllInChildren<Platform::MeshCollider>(true);
    ASSERT_FALSE(colliders.empty());
    for (Platform::MeshCollider* collider : colliders) {
        EXPECT_FALSE(collider->Enabled()) << collider->Owner().Path();
        // Exactly one entry: a collider that was not handed over gives 0 and one registered twice
        // gives 2.
        EXPECT_EQ(
            std::count_if(registered.begin(), registered.end(), [&](const auto& h) { return h.Get() == collider; }), 1)
            << collider->Owner().Path();
    }

    const std::vector<Platform::ChannelCounter*> counters =
        car.Owner().GetAllInChildren<Platform::ChannelCounter>(true);
    // Works both ways: a spray vehicle must carry counters, and a vehicle without spraying must
    // have none. For the latter the loop below has nothing to check.
    EXPECT_EQ(car.colorSprayEnabled(), !counters.empty());
    for (const Platform::ChannelCounter* counter : counters) {
        // Compared with the constants of Car, so a change to the tuning there does not need a
        // change here.
        EXPECT_FLOAT_EQ(counter->interval, Car::PAINT_COUNTER_INTERVAL_SEC) << counter->Owner().Path();
        EXPECT_EQ(counter->downsampleSteps, Car::PAINT_COUNTER_DOWNSAMPLE_STEPS) << counter->Owner().Path();
    }
}

// Named by vehicle alone, which requires that no type stands in LAYOUT twice.
INSTANTIATE_TEST_SUITE_P(EveryVehicle, SelectionInTheShippedLevel, ::testing::ValuesIn(ChooseCarManager::LAYOUT),
                         [](const auto& info) { return std::string(Platform::EnumName(info.param.type)); });

} // namespace
} // namespace Orin::Velmora
