// The colour step's content in the shipped level scene: colourings, recolourable bodies, paint textures and
// counters of the spray vehicles, the spray tool template and the two HUD panels with their bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/Car.h"
#include "game/flow/CarColoring.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeablePainterMove.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "game/paint/PaintCountSetter.h"
#include "game/paint/RotationCont.h"
#include "game/paint/UISprayController.h"
#include "kit/OrinButton.h"
#include "platform/core/Enum.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/paint/PaintSpray.h"
#include "platform/paint/Paintable.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Slider.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using namespace Orin::Velmora;

namespace {

constexpr const char* CAR_FOLDER = "Garage/CarFolder/";
const std::vector<CarType> SPRAY_VEHICLES = {CarType::Mercedes_GLA, CarType::Hummer_H3, CarType::Police_Buick,
                                             CarType::Shelby_Cobra};

bool IsSpray(CarType type, const Car& car) {
    return car.colorSprayEnabled() ||
           std::find(SPRAY_VEHICLES.begin(), SPRAY_VEHICLES.end(), type) != SPRAY_VEHICLES.end();
}

class PaintContent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
        ASSERT_TRUE(t.world.Scenes().LoadNow("Level_00001"));
    }
    SceneObject* Vehicle(CarType type) const { return t.Find(CAR_FOLDER + std::string(EnumName(type))); }

    Testing::TestWorld t;
};

TEST_F(PaintContent, EveryVehicleOffersFiveColouringsWithOneOrTwoBehindAVideo) {
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        SCOPED_TRACE(EnumName(type));
        const Car* car = Vehicle(type)->Get<Car>();
        ASSERT_NE(car, nullptr);
        ASSERT_GE(car->colorings.size(), 5u);
        int rewards = 0;
        for (const auto& coloring : car->colorings) {
            ASSERT_TRUE(coloring);
            EXPECT_TRUE(coloring->Owner().IsDescendantOf(*Vehicle(type)));
            rewards += coloring->IsRewardColor() ? 1 : 0;
        }
        EXPECT_GE(rewards, 1);
        EXPECT_LE(rewards, 2);
        EXPECT_FALSE(car->colorings.front()->IsRewardColor()) << "the starting spray colour is free";
    }
}

TEST_F(PaintContent, EveryBodyPanelIsRecolourable) {
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        SCOPED_TRACE(EnumName(type));
        SceneObject* vehicle = Vehicle(type);
        vehicle->SetActive(true);
        t.Step();
        int panels = 0;
        for (MeshRenderer* r : vehicle->GetAllInChildren<MeshRenderer>()) {
            if (r->Owner().Name().rfind("Body", 0) != 0) continue;
            ++panels;
            const auto* body = r->Owner().Get<ColorChangeable>();
            ASSERT_NE(body, nullptr) << r->Owner().Path();
            EXPECT_TRUE(body->BodyMaterial()) << r->Owner().Path();
        }
        EXPECT_GT(panels, 0);
        vehicle->SetActive(false);
    }
}

// With the counters' threshold at one half, a colouring counts only where it takes some channel across it.
TEST_F(PaintContent, SprayVehiclesCountEveryPanelAndPartAndEveryColouringShows) {
    int sprayVehicles = 0;
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        SCOPED_TRACE(EnumName(type));
        SceneObject* vehicle = Vehicle(type);
        const Car* car = vehicle->Get<Car>();
        const bool spray = IsSpray(type, *car);
        SceneObject* parts = vehicle->FindChild("Parts");
        for (MeshCollider* collider : vehicle->GetAllInChildren<MeshCollider>(true)) {
            SceneObject& panel = collider->Owner();
            EXPECT_EQ(panel.Get<Paintable>() != nullptr, spray) << panel.Path();
            if (!spray) continue;
            const auto* setter = panel.Get<PaintCountSetter>();
            ASSERT_TRUE(setter && panel.Get<ChannelCounter>()) << panel.Path();
            EXPECT_FALSE(setter->isPlayerActionObject);
            EXPECT_GT(setter->paintableMaxCount, 0);
        }
        if (!spray) continue;
        ++sprayVehicles;
        for (PaintCountSetter* setter : parts->GetAllInChildren<PaintCountSetter>(true)) {
            EXPECT_TRUE(setter->isPlayerActionObject) << setter->Owner().Path();
            EXPECT_FALSE(setter->Owner().Get<Paintable>()->colliders.empty()) << setter->Owner().Path();
        }
        const Color start = vehicle->FindChild("Head/BodyHead")->Get<Paintable>()->color;
        for (const auto& coloring : car->colorings) {
            const Color c = coloring->albedoColor;
            const bool crosses = (c.r >= 0.5f) != (start.r >= 0.5f) || (c.g >= 0.5f) != (start.g >= 0.5f) ||
                                 (c.b >= 0.5f) != (start.b >= 0.5f);
            EXPECT_TRUE(crosses) << c.r << " " << c.g << " " << c.b;
        }
    }
    EXPECT_EQ(sprayVehicles, static_cast<int>(SPRAY_VEHICLES.size()));
}

TEST_F(PaintContent, TheSprayToolAndTheLayoutAreWired) {
    auto* mode = t.FindComponent<ColorChangeableSprayMode>("Systems/ColorChangeableSprayMode");
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(mode->pf_spray_ToLine && mode->pf_spray);
    EXPECT_FALSE(mode->pf_spray_ToLine->ActiveSelf());
    const auto* tool = mode->pf_spray_ToLine->Get<ColorChangeablePainterMove>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->particle_spray && tool->particle_colorChange && tool->mPaintBrush && tool->sprayBodyRenderer &&
                tool->PaintModel && tool->trans_sprayObject);
    const auto* jet = tool->particle_spray->Owner().Get<PaintSpray>();
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->brush.Get(), tool->mPaintBrush.Get());
    EXPECT_EQ(jet->layerMask & (1 << 8), 1 << 8) << "the spray reaches the body panels' layer";

    const auto* rotation = mode->Owner().Get<RotationCont>();
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->rotationTarget.Get(), t.Find("Garage/CarFolder"));
    ASSERT_TRUE(rotation->trans_colliders);
    EXPECT_EQ(rotation->trans_colliders->ChildCount(), 3u);
    EXPECT_LT(rotation->sliderValue_short.x, rotation->sliderValue_mid.x);
    EXPECT_LT(rotation->sliderValue_mid.x, rotation->sliderValue_long.x);
    EXPECT_EQ(rotation->slideObjects.size(), SPRAY_VEHICLES.size());
}

TEST_F(PaintContent, TheColourPanelAndTheSprayMeterStartHiddenAndAreBound) {
    const SceneObject* colorPanel = t.Find("Canvas/ColorPanel");
    ASSERT_NE(colorPanel, nullptr);
    EXPECT_FALSE(colorPanel->ActiveSelf());
    for (const char* slider : {"SliderPlate/SmoothnessSlider", "SliderPlate/MetallicSlider"}) {
        const auto* s = colorPanel->FindChild(slider)->Get<Slider>();
        ASSERT_EQ(s->onValueChanged.calls.size(), 1u) << slider;
        EXPECT_EQ(s->onValueChanged.calls[0].component, "ColorChangeableManager");
    }
    // Every step sets the done button's handler while it runs: a bound one would fire in all of them.
    EXPECT_TRUE(colorPanel->FindChild("DoneButton")->Get<Orin::OrinButton>()->onClick.calls.empty());

    auto* spray = t.FindComponent<UISprayController>("Canvas/SprayPanel");
    ASSERT_NE(spray, nullptr);
    ASSERT_TRUE(spray->slider_paintRatio && spray->mp_ratio && spray->obejct_crearLine && spray->image_check &&
                spray->palletButton && spray->paintFill);
    EXPECT_FALSE(spray->slider_paintRatio->Owner().ActiveSelf());
    EXPECT_FALSE(spray->palletButton->ActiveSelf());
    const auto& calls = spray->palletButton->Get<Orin::OrinButton>()->onClick.calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "OnClick_palleButton");
    EXPECT_GT(spray->PaintCompleteRatio, 0.0f);
    EXPECT_LT(spray->PaintCompleteRatio, 1.0f);
    Resources::Of(t.world); // the game's packaged pictures, as the program has them
    for (const std::string& look : {spray->check_faile, spray->check_ok}) {
        spray->image_check->SetSprite(look);
        EXPECT_NE(spray->image_check->GetSprite(), nullptr) << look;
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

} // namespace
