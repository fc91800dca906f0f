// A small level scene for the level-flow tests, built in code: the profile owner, the level flow, the real
// ad gateway (no ad is due unless a test makes one due), the analytics gateway over a recording stand-in,
// the garage rank, the HUD controller with the widgets the flow shows and hides, the clear screen, the
// unlock gauge and the scene loader. The phase controllers (selection, stretching, placement, colour step,
// selling) are left out: a test plays their part by calling the flow's steps as they would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "game/level/GameLoopManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Format.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

namespace FlowTest {

/// Test-only stand-in for the main analytics SDK: keeps every event with its "Section" parameter.
class RecordingAnalytics final : public Platform::AnalyticsService {
public:
    struct Event {
        std::string name;
        std::int64_t section = -1;
    };
    explicit RecordingAnalytics(std::vector<Event>& out) : mOut(out) {}
    void LogEvent(std::string_view name, std::span<const Platform::AnalyticsParameter> parameters) override {
        Event e{std::string(name)};
        for (const auto& p : parameters)
            if (p.name == "Section")
                if (const auto* v = std::get_if<std::int64_t>(&p.value)) e.section = *v;
        mOut.push_back(e);
    }

private:
    std::vector<Event>& mOut;
};

/// The tuning values the flow reads, at values that keep the tests short and tell the cases apart.
inline Orin::Data FlowTuning() {
    Orin::Data d;
    auto& l = d._LevelDesigns;
    l.placeUIIntervalSec = 1;
    l.moneyCountTime = 1.5f;
    l.adIntervalTime = 30;
    l.pushAtStage = 3;
    l.pushTexts = {"Come back", "Your limo waits"};
    l.requireNumList = {1, 1, 1};
    l.bonusPercent = {0, 10, 20, 30};
    return d;
}

/// The catalogue: every vehicle of the free-money table with a price, Hummer_H3 with spray painting, and the
/// three special vehicles not for sale.
inline std::string FlowSceneJson() {
    return R"({"objects": [
  {"name": "Flow", "components": [
    {"type": "UserManager"},
    {"type": "GameLoopManager", "cameraAnimator": 10, "mainCanvas": 20, "carFolder": 30, "mTutorialHand": 41},
    {"type": "AdManager"},
    {"type": "AnalyticsEventManager"},
    {"type": "DesignEventManager"},
    {"type": "GarageUpgradeManager"}]},
  {"name": "Camera", "id": 10, "components": [{"type": "Animator", "defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "Pan"}, {"name": "Spray"}],
    "transitions": [{"from": "*", "trigger": "NextPan", "to": "Pan"}, {"from": "*", "trigger": "SprayPan", "to": "Spray"}]}]},
  {"name": "Hud", "id": 20, "rect": {}, "components": [{"type": "Canvas"},
    {"type": "InGameUIManager", "mNextButton": 21, "mFreeMoneyButton": 22, "mScrollView": 23, "mBonus": 24,
     "mMoney": 25, "mBonusPercentText": 27}],
    "children": [
      {"name": "Next", "id": 21, "active": false, "rect": {}},
      {"name": "FreeMoney", "id": 22, "active": false, "rect": {}},
      {"name": "Selector", "id": 23, "active": false, "rect": {}, "components": [{"type": "UIScrollViewController"}]},
      {"name": "Bonus", "id": 24, "active": false, "rect": {}, "children": [
        {"name": "Percent", "id": 27, "rect": {}, "components": [{"type": "Text"}]}]},
      {"name": "Money", "id": 25, "rect": {}, "components": [{"type": "UIMoneyController", "mRectTran": 25, "mText": 26}],
       "children": [{"name": "Amount", "id": 26, "rect": {}, "components": [{"type": "Text"}]}]}]},
  {"name": "Catalogue", "id": 30, "components": [{"type": "CarList", "cars": [31, 32, 33, 34, 35, 36, 37, 38, 39, 40]}],
   "children": [
    {"name": "Escalade", "id": 31, "components": [{"type": "Car", "carType": "Cadillac_Escalade", "costToUnlock": 0}]},
    {"name": "Aurus", "id": 32, "components": [{"type": "Car", "carType": "Aurus_Senat", "costToUnlock": 2000}]},
    {"name": "Mercedes", "id": 33, "components": [{"type": "Car", "carType": "Mercedes_GLA", "costToUnlock": 3000}]},
    {"name": "Audi", "id": 34, "components": [{"type": "Car", "carType": "Audi", "costToUnlock": 4000}]},
    {"name": "Hummer", "id": 35, "components": [{"type": "Car", "carType": "Hummer_H3", "costToUnlock": 5000, "colorSprayEnabled": true}]},
    {"name": "Cobra", "id": 36, "components": [{"type": "Car", "carType": "Shelby_Cobra", "costToUnlock": 6000}]},
    {"name": "Police", "id": 37, "components": [{"type": "Car", "carType": "Police_Buick", "costToUnlock": 7000}]},
    {"name": "Plane", "id": 38, "components": [{"type": "Car", "carType": "Plane_Cessna", "costToUnlock": -1}]},
    {"name": "Tank", "id": 39, "components": [{"type": "Car", "carType": "Abrams_M1", "costToUnlock": -1}]},
    {"name": "Bike", "id": 40, "components": [{"type": "Car", "carType": "Bike_Choper", "costToUnlock": -1}]}]},
  {"name": "Hand", "id": 41, "active": false, "components": [{"type": "HandTutorial"}]},
  {"name": "Clear", "rect": {}, "components": [{"type": "GameClearScreen", "screen": 51, "score": 52, "stars": [53, 54, 55]}],
   "children": [{"name": "Screen", "id": 51, "active": false, "rect": {}, "children": [
     {"name": "Score", "id": 52, "rect": {}, "components": [{"type": "Text"}]},
     {"name": "Star1", "id": 53, "active": false, "rect": {}},
     {"name": "Star2", "id": 54, "active": false, "rect": {}},
     {"name": "Star3", "id": 55, "active": false, "rect": {}}]}]},
  {"name": "Gauge", "rect": {}, "components": [{"type": "UIGauge", "view": 61, "frameImage": 62, "text": 63,
     "frameImageList": ["Gauge/Airplane", "Gauge/Tank", "Gauge/Bike"]}],
   "children": [{"name": "View", "id": 61, "active": false, "rect": {}, "children": [
     {"name": "Frame", "id": 62, "rect": {}, "components": [{"type": "Image"}]},
     {"name": "Percent", "id": 63, "rect": {}, "components": [{"type": "Text"}]}]}]},
  {"name": "Loader", "components": [{"type": "NextSceneLoadHandler", "blackoutImage": 72, "canvas": 71}],
   "children": [{"name": "Overlay", "id": 71, "rect": {}, "components": [{"type": "Canvas"}], "children": [
     {"name": "Blackout", "id": 72, "rect": {}, "components": [{"type": "Image"}]}]}]}
]})";
}

/// `Developer`: the world runs in developer mode (the debugging keys act).
template <bool Developer = false>
struct FlowSceneT : ::testing::Test {
    static constexpr const char* SCENE = "Level_00001";

    static Platform::WorldOptions Options() {
        Platform::WorldOptions o = Testing::QuietOptions();
        o.developerMode = Developer;
        return o;
    }

    Testing::ScratchDir scratch;
    Testing::TestWorld t{Options()};
    std::filesystem::path dir = scratch / "data";
    std::vector<RecordingAnalytics::Event> events;
    Orin::Data tuning = FlowTuning();

    /// The world's save store (made on first use).
    Platform::SaveStore& Store() {
        if (auto* s = t.world.Service<Platform::SaveStore>()) return *s;
        return t.world.SetService(std::make_unique<Platform::SaveStore>(dir));
    }
    /// Writes `edit`'s changes to a default profile into the store before the scene loads.
    void StoreProfile(const std::function<void(Orin::Velmora::UserData&)>& edit) {
        Orin::Velmora::UserData u = Orin::Velmora::LoadProfile(Store());
        edit(u);
        ASSERT_TRUE(Orin::Velmora::SaveProfile(Store(), u));
    }
    /// Loads the scene and runs its first frame (every controller started, vehicle selection opened).
    void Start() {
        Store();
        Orin::Data::Override(std::make_shared<const Orin::Data>(tuning));
        Platform::Services::Of(t.world).Replace(std::make_unique<RecordingAnalytics>(events));
        ASSERT_TRUE(t.LoadScene(SCENE, FlowSceneJson()));
        t.Step();
        ASSERT_NE(Flow(), nullptr);
        ASSERT_NE(Users(), nullptr);
    }

    Orin::Velmora::GameLoopManager* Flow() const { return Orin::Velmora::GameLoopManager::Inst(); }
    Orin::Velmora::UserManager* Users() const { return Orin::Velmora::UserManager::Inst(); }
    Orin::Velmora::UserData& Profile() const { return Users()->UserData(); }
    Orin::Velmora::Car* CarOf(Orin::Velmora::CarType type) const { return Flow()->GetCar(type); }
    bool Shown(std::string_view path) const {
        Platform::SceneObject* o = t.Find(path);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(std::string_view path) const {
        auto* text = t.FindComponent<Platform::Text>(path);
        return text ? text->text : "<no text>";
    }
    Platform::Animator& Camera() const { return *t.FindComponent<Platform::Animator>("Camera"); }
    double Now() const { return t.world.GetClock().time; }

    /// The "Section" values of the section-start events, in order.
    std::vector<std::int64_t> Sections() const {
        std::vector<std::int64_t> out;
        for (const auto& e : events)
            if (e.name == Platform::AnalyticsEvents::LEVEL_UP) out.push_back(e.section);
        return out;
    }
    std::size_t EventCount(std::string_view name) const {
        std::size_t n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }

    /// Steps frames until `done` holds; the game time that passed, or a negative value after `limit` seconds.
    double StepUntil(const std::function<bool()>& done, double limit = 20) {
        const double start = Now();
        while (!done()) {
            if (Now() - start > limit) return -1;
            t.Step();
        }
        return Now() - start;
    }

    /// Chooses `type` as the vehicle selection would, and the stretch length as stretching would.
    void Choose(Orin::Velmora::CarType type, Orin::Velmora::RecipeType recipe) {
        Flow()->SetChosenCar(CarOf(type));
        ASSERT_TRUE(Flow()->chosenCar);
        Flow()->StartMoveRear();
        Flow()->chosenRecipeType = recipe;
        Flow()->StartPlaceParts();
    }
    /// Loads the scene again, as the next level or a retry would, and runs its first frame.
    void Reload() {
        ASSERT_TRUE(t.world.Scenes().LoadNow(SCENE));
        t.Step();
    }
};

using FlowScene = FlowSceneT<false>;

} // namespace FlowTest
