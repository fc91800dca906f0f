// The shipped level scene's screens on a small and on a tall phone: a level played through the pointer (vehicle,
// garage with every viewpoint and the buy dialog of every part, stretch, placement, colour step, offer, clear
// screen, unlock gauge), and on every screen each shown button lies wholly on the screen with nothing over it: a
// press anywhere on it reaches it. Screens a player sees for a moment while things slide in are looked at once
// they stand still.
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
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/economy/GarageParts.h"
#include "game/economy/GaragePartsFolder.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/GaugeType.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/economy/UIGauge.h"
#include "game/flow/ProfileStore.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UIResultController.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/hud/UIUtil.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/ScrollView.h"
#include "tests/game/hud/RecordingAnalytics.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

namespace Orin::Velmora {
namespace {

using Platform::SceneObject;
using Platform::UiRect;
using Platform::Vec2;

constexpr float FRAME = Platform::FIXED_STEP_SECONDS;
constexpr const char* GARAGE = "Canvas/GaragePanel/";
/// Enough for every vehicle, length and garage part, so that every price shows its attention mark and every
/// part opens its buy dialog.
constexpr std::int32_t RICH = 100000;

struct Phone {
    const char* name;
    Platform::ScreenSize screen;
};
void PrintTo(const Phone& phone, std::ostream* out) { *out << phone.name; }

class HudLayout : public ::testing::TestWithParam<Phone> {
protected:
    void TearDown() override {
        t.reset();
        mScratch.reset();
    }

    /// Loads the level for a player at `stage` holding `money`, on the phone's screen.
    void Start(std::int32_t stage, std::int32_t money) {
        t.reset();
        mDir = mScratch.emplace().Path();
        {
            Platform::SaveStore store(mDir);
            UserData u = DefaultProfile();
            u.SetStage(stage);
            u.AddMoney(money - u.Money());
            ASSERT_TRUE(SaveProfile(store, u));
        }
        t = std::make_unique<Testing::TestWorld>();
        t->world.Screen() = GetParam().screen;
        Testing::InstallServices(t->world, mDir, Testing::HeadlessSettings(mDir));
        Platform::Services::Of(t->world).Replace(std::make_unique<HudTest::RecordingAnalytics>(events));
        ASSERT_TRUE(t->world.Scenes().LoadBuildList());
        t->world.Boot();
        ASSERT_TRUE(t->world.Scenes().LoadNow(t->world.Scenes().BuildList().front()));
        t->Step();
        ASSERT_NE(GameLoopManager::Inst(), nullptr) << "the level scene has lost its flow";
        ASSERT_TRUE(StepUntil([&] { return Reaches(Item(0)); }, 5)) << "the selector never takes a tap";
    }

    // ---- looking ----

    static InGameUIManager& Hud() { return *InGameUIManager::Inst(); }
    static UIScrollViewController& Selector() { return *Hud().mScrollView; }
    static SceneObject& Item(int i) { return Selector().Button(i)->mButton->Owner(); }
    static GameLoopManager& Loop() { return *GameLoopManager::Inst(); }
    static bool Shown(const SceneObject* o) { return o && o->ActiveInHierarchy(); }
    /// The colour panel's button, "Next" during placement, "Done" at the colour step.
    static SceneObject* NextButton() {
        const UIColorSliderController* panel = Hud().mColorSlider.Get();
        return panel && panel->DoneButton() ? &panel->DoneButton()->Owner() : nullptr;
    }
    SceneObject& Find(const std::string& path) {
        SceneObject* o = t->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    static UiRect Bounds(const SceneObject& o) { return o.PlaceAs<Platform::RectPlacement>()->ScreenBounds(); }
    static Vec2 Centre(const SceneObject& o) {
        const UiRect r = Bounds(o);
        return (r.min + r.max) * 0.5f;
    }
    Platform::PointerRouter& Router() { return t->world.Ensure<Platform::PointerRouter>(); }
    bool Reaches(const SceneObject& o) {
        const Platform::Graphic* hit = Router().HitTest(Centre(o));
        return hit && (&hit->Owner() == &o || hit->Owner().IsDescendantOf(o));
    }

    /// The viewport of the scroll strip `o` sits on, if it sits on one.
    static const SceneObject* ScrollViewportOf(const SceneObject& o) {
        for (const SceneObject* p = o.Parent(); p; p = p->Parent())
            if (const auto* scroll = p->Get<Platform::ScrollView>(); scroll && scroll->content)
                if (o.IsDescendantOf(*scroll->content)) return p;
        return nullptr;
    }

    /// The buttons a player can press below `roots`: shown, their plate taking the pointer.
    static std::vector<OrinButton*> ButtonsBelow(const std::vector<SceneObject*>& roots) {
        std::vector<OrinButton*> out;
        for (SceneObject* root : roots)
            for (OrinButton* b : root->GetAllInChildren<OrinButton>(false)) {
                const Platform::Graphic* plate = b->Owner().Get<Platform::Graphic>();
                if (b->Enabled() && plate && plate->receivesPointer && plate->Enabled()) out.push_back(b);
            }
        return out;
    }

    /// Every shown button below `roots` lies wholly on the screen, and a press on any point of it (a grid over
    /// the rect) lands on it. A button on a scroll strip is looked at where the strip shows it; one the strip
    /// has scrolled away, or that stands wholly off the screen (a price over a part the camera does not see),
    /// is not shown. Returns the buttons that passed.
    std::set<const SceneObject*> ExpectFits(const std::string& screenName, const std::vector<SceneObject*>& roots) {
        SCOPED_TRACE(std::string(GetParam().name) + ", " + screenName);
        std::set<const SceneObject*> fine;
        Router().BuildDrawList();
        const Platform::ScreenSize& s = t->world.Screen();
        const UiRect screen{{0, 0}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
        const std::vector<OrinButton*> buttons = ButtonsBelow(roots);
        EXPECT_FALSE(buttons.empty()) << "a screen with nothing to press";
        for (OrinButton* button : buttons) {
            const SceneObject& o = button->Owner();
            UiRect r = Bounds(o);
            if (const SceneObject* viewport = ScrollViewportOf(o)) {
                const UiRect v = Bounds(*viewport);
                r = {glm::max(r.min, v.min), glm::max(glm::min(r.max, v.max), glm::max(r.min, v.min))};
                if (r.Size().x < 1 || r.Size().y < 1) continue;
            }
            const bool touchesScreen =
                r.max.x > screen.min.x && r.min.x < screen.max.x && r.max.y > screen.min.y && r.min.y < screen.max.y;
            if (!touchesScreen) continue;
            constexpr float SLACK = 0.5f;
            const bool inside = r.min.x >= -SLACK && r.min.y >= -SLACK && r.max.x <= screen.max.x + SLACK &&
                                r.max.y <= screen.max.y + SLACK;
            EXPECT_TRUE(inside) << o.Path() << " is cut by the screen's edge: (" << r.min.x << ", " << r.min.y
                                << ") – (" << r.max.x << ", " << r.max.y << ") on " << s.width << " × " << s.height;
            bool reached = inside;
            for (float fy : {0.08f, 0.5f, 0.92f})
                for (float fx : {0.08f, 0.5f, 0.92f}) {
                    const Vec2 at = r.min + r.Size() * Vec2{fx, fy};
                    if (!screen.Contains(at)) continue;
                    const Platform::Graphic* hit = Router().HitTest(at);
                    const bool onIt = hit && (&hit->Owner() == &o || hit->Owner().IsDescendantOf(o));
                    if (!onIt && reached)
                        ADD_FAILURE() << o.Path() << " is covered at (" << at.x << ", " << at.y << ") by "
                                      << (hit ? hit->Owner().Path() : std::string("nothing that takes a press"));
                    reached = reached && onIt;
                }
            if (reached) fine.insert(&o);
        }
        return fine;
    }
    std::set<const SceneObject*> ExpectFits(const std::string& screenName) {
        return ExpectFits(screenName, {&Find("Canvas")});
    }

    // ---- acting ----

    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME) && !done(); ++i) t->Step();
        return done();
    }
    void Tap(const SceneObject& o) {
        Router().BuildDrawList();
        t->Tap(Centre(o));
    }
    void TapPath(const std::string& path) {
        SceneObject& o = Find(path);
        ASSERT_TRUE(Shown(&o)) << path;
        Tap(o);
    }

    /// The selector position of the first vehicle bought for money whose colour step sprays (or picks a
    /// colour from the palette).
    int VehicleThatSprays(bool sprays) {
        const CarList* list = t->FindComponent<CarList>("Garage/CarFolder");
        EXPECT_NE(list, nullptr);
        for (const ChooseCarManager::LayoutRow& row : ChooseCarManager::LAYOUT) {
            const Car* car = list ? list->Find(row.type) : nullptr;
            if (!car || car->colorSprayEnabled() != sprays) continue;
            if (row.type == CarType::Plane_Cessna || row.type == CarType::Abrams_M1 || row.type == CarType::Bike_Choper)
                continue; // unlocked by the gauge, not bought
            return row.pos;
        }
        ADD_FAILURE() << "no vehicle " << (sprays ? "sprays" : "picks from the palette");
        return 0;
    }

    /// From vehicle selection: every garage viewpoint with its prices, and every part's buy dialog, opened
    /// through its price and closed with NO. Every part shows a reachable price from some viewpoint.
    void VisitGarage() {
        TapPath(std::string(GARAGE) + "OpenButton");
        GarageUpgradeManager& garage = *GarageUpgradeManager::Inst();
        std::set<const GarageParts*> reachable;
        const std::size_t views = garage.cameraPositions().size();
        ASSERT_GT(views, 1u);
        for (std::size_t v = 0; v < views; ++v) {
            ASSERT_TRUE(StepUntil([&] { return Shown(&Find(std::string(GARAGE) + "View")); }, 3));
            t->StepSeconds(0.5f);
            const std::string where = Platform::Format("garage viewpoint {0}", v);
            const std::set<const SceneObject*> fine = ExpectFits(where);
            for (const auto& part : GaragePartsFolder::Inst()->list) {
                SceneObject* plate = part->ui.Get();
                if (!plate || !fine.count(plate)) continue;
                reachable.insert(part.Get());
                SCOPED_TRACE(where + ", " + part->Owner().Name());
                Tap(*plate);
                t->Step(2);
                SceneObject& confirm = Find(std::string(GARAGE) + "Confirm");
                EXPECT_TRUE(Shown(&confirm)) << "a press on an affordable price opens its dialog";
                if (!Shown(&confirm)) continue;
                ExpectFits(where + ", buy dialog of " + part->Owner().Name(), {&confirm});
                TapPath(std::string(GARAGE) + "Confirm/Window/CancelButton");
                t->Step(2);
            }
            TapPath(std::string(GARAGE) + "View/RightButton");
            t->Step();
        }
        for (const auto& part : GaragePartsFolder::Inst()->list)
            EXPECT_TRUE(reachable.count(part.Get()))
                << GetParam().name << ": no viewpoint shows a reachable price for " << part->Owner().Name();
        ASSERT_TRUE(StepUntil([&] { return Shown(&Find(std::string(GARAGE) + "View")); }, 3));
        TapPath(std::string(GARAGE) + "View/CloseButton");
        ASSERT_TRUE(StepUntil([&] { return !garage.moving && Reaches(Item(0)); }, 3));
        t->StepSeconds(0.5f);
    }

    /// Chooses the vehicle at `pos`, looks at the stretch screen, takes the first length and looks at the
    /// placement sections, ending each with the Next button as a player may; `sections` of them (the tutorial
    /// stage has no Next button: its first section only).
    void ChooseStretchAndPlace(int pos, int sections = 3) {
        Tap(Item(pos));
        ASSERT_TRUE(StepUntil([] { return Loop().chosenCar && MoveRearManager::Inst()->CanProcess(); }, 3))
            << "the vehicle at " << pos << " is not taken";
        ASSERT_TRUE(StepUntil([&] { return Reaches(Item(0)); }, 3));
        t->StepSeconds(0.5f);
        ExpectFits(Platform::Format("stretch lengths of {0}", Loop().chosenCar->Owner().Name()));
        Tap(Item(0));
        for (int section = 0; section < sections; ++section) {
            ASSERT_TRUE(StepUntil(
                [&] {
                    PlacePartsManager& p = *PlacePartsManager::Inst();
                    return p.currentSectionNum == section && !p.completedFlag && Shown(&Selector().Owner()) &&
                           Reaches(Item(0)) && (sections == 1 || Shown(NextButton()));
                },
                30))
                << "section " << section << " never runs";
            t->StepSeconds(0.5f);
            ExpectFits(Platform::Format("placement section {0}", section));
            if (sections > 1) Tap(*NextButton());
        }
    }

    std::unique_ptr<Testing::TestWorld> t;
    std::vector<std::string> events;

private:
    std::optional<Testing::ScratchDir> mScratch;
    std::filesystem::path mDir;
};

TEST_P(HudLayout, ALevelWithThePaletteTheGarageTheSaleAndTheGauge) {
    Start(3, RICH);
    t->StepSeconds(0.5f);
    ExpectFits("vehicle selection");
    VisitGarage();
    ExpectFits("vehicle selection after the garage");

    ChooseStretchAndPlace(VehicleThatSprays(false));
    ASSERT_TRUE(StepUntil([&] { return Loop().isColorStep() && Reaches(Item(0)) && Shown(NextButton()); }, 15))
        << "the colour step never offers its colours";
    t->StepSeconds(1);
    ExpectFits("colour palette");
    Tap(Item(0));
    t->StepSeconds(1);
    ExpectFits("colour palette, a colour picked");
    ASSERT_TRUE(Shown(NextButton()));
    Tap(*NextButton());

    UIResultController* offer = Hud().mResult.Get();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Shown(&offer->Owner()) && offer->CanExecute(); }, 10)) << "no offer";
    t->StepSeconds(1);
    ExpectFits("the offer", {&offer->Owner()});
    Tap(offer->AcceptButton()->Owner());

    ASSERT_TRUE(StepUntil([&] { return Shown(Hud().mNextButton.Get()) && Reaches(*Hud().mNextButton); }, 15))
        << "the clear screen never offers Next";
    t->StepSeconds(1);
    ExpectFits("the clear screen");

    UIGauge& gauge = *UIGauge::Inst();
    for (GaugeType type : {GaugeType::Airplane, GaugeType::Tank, GaugeType::Bike}) {
        gauge.StartGauge(40, 100, type);
        t->StepSeconds(2.5f);
        ExpectFits(Platform::Format("unlock gauge {0}", Platform::EnumName(type)), {&Find("Canvas/GaugeScreen")});
    }
}

TEST_P(HudLayout, ALevelWithTheSpray) {
    Start(3, RICH);
    ChooseStretchAndPlace(VehicleThatSprays(true));
    ASSERT_TRUE(StepUntil(
        [] {
            const ColorChangeableSprayMode* spray = ColorChangeableSprayMode::Inst();
            return spray && spray->currentPaintState() == ColorChangeableSprayMode::PaintState::PaintingMode;
        },
        10))
        << "the spray never starts";
    t->StepSeconds(1);
    ExpectFits("spraying");
    // Done shows once the coverage is reached; it must fit then too.
    Hud().SetColorSliderActive(true);
    t->StepSeconds(0.5f);
    ExpectFits("spraying, coverage reached");
}

TEST_P(HudLayout, ANewPlayersFirstLevelUpToThePlacement) {
    Start(1, 0);
    t->StepSeconds(0.5f);
    ExpectFits("a new player's vehicle selection");
    ChooseStretchAndPlace(0, 1);
}

/// The pixels of the length number on a card's picture: its yellow, as drawn on every length card.
UiRect NumberOnPicture(const Platform::Texture& picture) {
    UiRect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Platform::Rgba8 p = picture.Pixel(x, y);
            if (p.a > 200 && p.r > 230 && p.g > 150 && p.g < 210 && p.b < 80) {
                box.min = glm::min(box.min, Vec2{static_cast<float>(x), static_cast<float>(y)});
                box.max = glm::max(box.max, Vec2{static_cast<float>(x + 1), static_cast<float>(y + 1)});
            }
        }
    return box;
}

bool SamePicture(const Platform::Sprite* a, const Platform::Sprite* b) {
    if (!a || !b) return false;
    const auto da = a->GetTexture()->Data(), db = b->GetTexture()->Data();
    return std::equal(da.begin(), da.end(), db.begin(), db.end());
}

TEST_P(HudLayout, EveryLengthCardShowsTheLengthItGivesWithItsNumberClearOfTheBadges) {
    // Before stage 5 the first vehicle offers 75 and 100 % only; from it on, every length.
    for (std::int32_t stage : {3, 5}) {
        Start(stage, RICH);
        // The pictures named for 50, 75 and 100 % in the icon numbering; every vehicle's cards show one of these.
        const std::shared_ptr<const Platform::Sprite> pictures[] = {
            UIUtil::GetPartsSprite(16), UIUtil::GetPartsSprite(17), UIUtil::GetPartsSprite(18)};
        for (const auto& p : pictures) ASSERT_NE(p, nullptr);
        const CarList* list = t->FindComponent<CarList>("Garage/CarFolder");
        ASSERT_NE(list, nullptr);
        for (const auto& car : list->cars) {
            Loop().SetChosenCar(car.Get());
            MoveRearManager::Inst()->Initialize(nullptr);
            t->Step(2);
            Router().BuildDrawList();
            std::vector<int> shown;
            for (int i = 0; i < Selector().buttonCount(); ++i)
                if (Shown(&Item(i))) shown.push_back(i);
            ASSERT_GE(shown.size(), 2u) << car->Owner().Name();
            // The cards run from the shortest length offered to 100 %.
            const std::size_t first = 3 - shown.size();
            for (std::size_t k = 0; k < shown.size(); ++k) {
                const UIScrollViewButtonController& card = *Selector().Button(shown[k]);
                const int percent[] = {50, 75, 100};
                SCOPED_TRACE(Platform::Format("{0} at stage {1}, the {2} % card", car->Owner().Name(), stage,
                                              percent[first + k]));
                const auto picture = card.mImage->GetSprite();
                EXPECT_TRUE(SamePicture(picture.get(), pictures[first + k].get()))
                    << "shows " << card.mImage->SpritePath();
                if (!picture) continue;
                // Where the number lands on the screen, and no badge shown over it.
                const Platform::Texture& texture = *picture->GetTexture();
                const UiRect number = NumberOnPicture(texture);
                ASSERT_LT(number.min.x, number.max.x) << "a length card without its number";
                const UiRect icon = Bounds(card.mImage->Owner());
                const Vec2 scale =
                    icon.Size() / Vec2{static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
                const UiRect onScreen{icon.min + number.min * scale, icon.min + number.max * scale};
                for (const auto* badge : {&card.mStoreButton, &card.mVideoButton, &card.mBangButton}) {
                    if (!*badge || !Shown(&(*badge)->Owner())) continue;
                    const UiRect b = Bounds((*badge)->Owner());
                    const bool overlaps = b.min.x < onScreen.max.x && b.max.x > onScreen.min.x &&
                                          b.min.y < onScreen.max.y && b.max.y > onScreen.min.y;
                    EXPECT_FALSE(overlaps) << (*badge)->Owner().Name() << " covers the number";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, HudLayout,
                         ::testing::Values(Phone{"540 × 960", {540, 960}}, Phone{"1080 × 2400", {1080, 2400}}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                             return Platform::Format("{0}x{1}", info.param.screen.width, info.param.screen.height);
                         });

} // namespace
} // namespace Orin::Velmora
