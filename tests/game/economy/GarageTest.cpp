/*
 * Checks the garage by loading a small JSON scene into a test world and comparing parts, rank,
 * gauge, screen, camera and profile with what purchases and clicks should produce. Open rebuilds
 * the world, overrides the level data, loads the scene and writes purchases and money into the
 * profile, then steps so that the components run with that state in place. A test then drives the
 * manager, the screen or a part, steps time past the animation concerned and reads the result
 * back. The scratch directory and the list of extra purchases belong to the fixture and feed the
 * next Open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/economy/GarageParts.h"
#include "game/economy/GaragePartsFolder.h"
#include "game/economy/GarageRank.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "platform/core/Format.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Orin::Velmora;
using Orin::Data;

namespace {

// A garage of four parts (three in `list`, one in `others`) and three viewpoints, with its screen.
std::string GarageScene() {
    // Entries start with their own comma, because this string is appended after the Hud object and
    // just before the closing brackets.
    std::string parts;
    std::string ids;
    for (int i = 0; i < 4; ++i) {
        // Steps of ten keep a part's ids together: for i = 2 the part is 120, Ui 121, Before 122,
        // After 123, Effect 124, Price 125, Enough 126 and the name text 127. The wall uses 140
        // and 141, so a fifth part would collide with it.
        const int id = 100 + i * 10;
        // The dear part gives the tests something that neither 100 nor 1000 money can buy, beside
        // parts that 100 can.
        const int price = i == 3 ? 5000 : 100;
        // The last part has no name line on its tag: its price shows all the same.
        const bool named = i < 3;
        // nameText refers to id + 7, an object that only nameLine creates, so both strings must
        // depend on the same flag. Both bring their own comma, which keeps the JSON valid when
        // they are empty.
        const std::string nameField =
            named ? Platform::Format(R"(, "displayName": "Item {0}", "nameText": {1})", i, id + 7) : std::string();
        const std::string nameLine =
            named ? Platform::Format(
                        R"(,{{"name": "Name", "id": {0}, "rect": {{}}, "components": [{{"type": "Text"}}]}})", id + 7)
                  : std::string();
        // Doubled braces come out of Format as literal ones. Argument 9 puts the name fields
        // inside the component, argument 10 puts the name object third among the children of Ui.
        parts += Platform::Format(R"(,{{"name": "Part{0}", "id": {1}, "components": [{{"type": "GarageParts",
           "ui": {2}, "looks_prev": {3}, "looks": {4}, "effect": {5}, "priceText": {6}, "enoughMoneyIcon": {7},
           "price": {8}{9}}}], "children": [
           {{"name": "Ui", "id": {2}, "rect": {{}}, "children": [
             {{"name": "Price", "id": {6}, "rect": {{}}, "components": [{{"type": "Text"}}]}},
             {{"name": "Enough", "id": {7}}}{10}]}},
           {{"name": "Before", "id": {3}}}, {{"name": "After", "id": {4}, "active": false}},
           {{"name": "Effect", "id": {5}, "active": false}}]}})",
                                  i, id, id + 1, id + 2, id + 3, id + 4, id + 5, id + 6, price, nameField, nameLine);
    }
    // The folder's order decides the profile indexes: ids 100, 110 and 130 take 0, 1 and 2, then
    // 120 and the wall at 140 take 3 and 4.
    return std::string(R"({"objects": [
  {"name": "Users", "components": [{"type": "UserManager"}]},
  {"name": "Cam", "position": [0, 5, -10], "components": [{"type": "Camera", "main": true}]},
  {"name": "View0", "id": 1, "position": [10, 0, 0], "rotation": [0, 90, 0]},
  {"name": "View1", "id": 2, "position": [20, 0, 0], "rotation": [0, 180, 0]},
  {"name": "View2", "id": 3, "position": [30, 0, 0], "rotation": [0, 270, 0]},
  {"name": "Views", "components": [{"type": "GarageCameraPosFolder", "list": [1, 2, 3]}]},
  {"name": "Folder", "components": [{"type": "GaragePartsFolder", "list": [100, 110, 130], "others": [120, 140]}]},
  {"name": "Materials", "components": [{"type": "MaterialLibrary", "materials": [
    {"name": "Plain", "color": [1, 1, 1, 1]}, {"name": "Gold", "color": [1, 0.8, 0.2, 1]}]}]},
  {"name": "Wall", "id": 140, "components": [{"type": "GaragePartsColorChange", "price": 100, "rend": 141,
     "materialAfter": "Gold"}], "children": [
    {"name": "Mesh", "id": 141, "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box"},
       "materials": ["Plain"]}]}]},
  {"name": "Garage", "components": [{"type": "GarageUpgradeManager"}]},
  {"name": "Hud", "rect": {}, "components": [{"type": "UIGarageUpgrade", "viewStartButton": 50, "canBuyIcon": 51,
      "view": 52, "gauge": 53, "confirmScreen": 54, "rtfConfirmWindow": 55, "priceText": 56, "rankUpText": 57,
      "rankIcons": [60, 61, 62, 63], "blackoutBG": 58, "blackoutExtra": 59}], "children": [
    {"name": "Open", "id": 50, "rect": {"anchoredPosition": [100, 0]}, "children": [{"name": "CanBuy", "id": 51}]},
    {"name": "View", "id": 52, "rect": {}, "children": [
      {"name": "Gauge", "id": 53, "rect": {}, "components": [{"type": "Image", "fillType": "Horizontal"}]},
      {"name": "RankUp", "id": 57, "rect": {"anchoredPosition": [0, 200]}, "components": [{"type": "Text"}]},
      {"name": "Icon0", "id": 60}, {"name": "Icon1", "id": 61}, {"name": "Icon2", "id": 62}, {"name": "Icon3", "id": 63}]},
    {"name": "Confirm", "id": 54, "rect": {}, "active": false, "children": [
      {"name": "Window", "id": 55, "rect": {}},
      {"name": "Price", "id": 56, "rect": {}, "components": [{"type": "Text"}]}]},
    {"name": "Blackout", "id": 58, "rect": {}, "active": false, "components": [{"type": "Image"}]},
    {"name": "Extra", "id": 59}]})") +
           parts + "]}";
}

// A test may call Open several times. Component pointers taken before such a call belong to the
// old world and must be fetched again.
struct Garage : ::testing::Test {
    std::unique_ptr<Testing::TestWorld> t;
    std::optional<Testing::ScratchDir> scratch;
    std::filesystem::path dir;
    /// Garage-part indexes bought before the scene starts, besides the `bought` count.
    std::vector<std::int32_t> alsoBought;

    /// Opens the scene with `bought` garage parts already in the profile and `money` to spend.
    void Open(std::int32_t bought, std::int32_t money) {
        // Drops the world of an earlier Open; on the first call both members are empty and the
        // resets do nothing.
        TearDown();
        t = std::make_unique<Testing::TestWorld>();
        Data data;
        // These are step sizes, not totals: the ranks begin at 3, 3 + 4 = 7 and 3 + 4 + 5 = 12
        // bought parts.
        data._LevelDesigns.requireNumList = {3, 4, 5};
        // One entry per rank from None to Titanium, so reaching Gold uses the second and gives the
        // +5% expected below.
        data._LevelDesigns.bonusPercent = {0, 5, 10, 15};
        Data::Override(std::make_shared<const Data>(data));
        dir = scratch.emplace() / "data";
        t->world.SetService(std::make_unique<Platform::SaveStore>(dir));
        // ASSERT_TRUE returns from the enclosing function, so Open has to stay void; on failure
        // the profile lines below are skipped.
        ASSERT_TRUE(t->LoadScene("Garage", GarageScene()));
        // The first two purchases take indexes 0 and 1, later ones 12 and up. Open(12, ...) thus
        // fills 0, 1 and 12 to 21 and leaves 2, 3 and 4 for a test to buy.
        UserData& profile = UserManager::Inst()->UserData();
        // Past the scene's four parts: the rank counts every bought entry of the profile.
        for (std::int32_t i = 0; i < bought; ++i) profile.UnlockGarageParts(i < 2 ? i : 10 + i);
        for (std::int32_t i : alsoBought) profile.UnlockGarageParts(i);
        // Adding the difference makes the balance exactly `money`, whatever amount the profile
        // starts with.
        profile.AddMoney(money - profile.Money());
        t->Step(2);
    }
    void TearDown() override {
        // The world goes first because its SaveStore was given a path inside the scratch
        // directory. Plain member destruction would run the other way round, as scratch is
        // declared after t.
        t.reset();
        scratch.reset();
    }

    GarageUpgradeManager* Manager() { return GarageUpgradeManager::Inst(); }
    UIGarageUpgrade* Screen() { return UIGarageUpgrade::Inst(); }
    // The argument is the number in the scene name, not the profile index: Part(2) has index 3 and
    // Part(3) has index 2.
    GarageParts* Part(int i) { return t->FindComponent<GarageParts>(Platform::Format("Part{0}", i)); }
    float Fill() { return t->FindComponent<Platform::Image>("Hud/View/Gauge")->fillAmount; }
    std::string RankUp() { return t->FindComponent<Platform::Text>("Hud/View/RankUp")->text; }
    bool Shown(const std::string& path) { return t->Find(path)->ActiveSelf(); }
    // Gives -1 when no icon is active and 99 when two or more are, so a match with 0 to 3 also
    // proves that the other icons are off.
    int IconShown() {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (Shown(Platform::Format("Hud/View/Icon{0}", i))) shown = shown == -1 ? i : 99;
        return shown;
    }
    Platform::Vec3 CameraAt() { return t->Find("Cam")->Place().Position(); }
};

TEST_F(Garage, RankAndGaugeWalkTheRequirementSteps) {
    struct Case {
        std::int32_t bought;
        GarageRank rank;
        float gauge;
    };
    // The gauge is the progress inside the current step: 5 parts are Gold, which starts at 3 and
    // has 4 to go, so (5 - 3) / 4 = 0.5. With 8 parts it is (8 - 7) / 5 = 0.2. Titanium has no
    // further step and reads 1.
    const Case cases[] = {
        {0, GarageRank::None, 0.0f},      {1, GarageRank::None, 1 / 3.0f},  {2, GarageRank::None, 2 / 3.0f},
        {3, GarageRank::Gold, 0.0f},      {4, GarageRank::Gold, 0.25f},     {5, GarageRank::Gold, 0.5f},
        {6, GarageRank::Gold, 0.75f},     {7, GarageRank::Black, 0.0f},     {8, GarageRank::Black, 0.2f},
        {9, GarageRank::Black, 0.4f},     {10, GarageRank::Black, 0.6f},    {11, GarageRank::Black, 0.8f},
        {12, GarageRank::Titanium, 1.0f}, {20, GarageRank::Titanium, 1.0f},
    };
    for (const Case& c : cases) {
        Open(c.bought, 0);
        EXPECT_EQ(Manager()->GetUnlockCount(), c.bought);
        EXPECT_EQ(Manager()->GetRank(), c.rank) << c.bought << " parts";
        EXPECT_NEAR(Manager()->GetGaugeValue(c.bought, c.rank), c.gauge, 1e-6f) << c.bought << " parts";
    }
    // Measured against a lower rank the gauge is full; against a higher one empty.
    EXPECT_FLOAT_EQ(Manager()->GetGaugeValue(5, GarageRank::None), 1.0f);
    // (1 - 7) / 5 would be negative and is held at 0, just as 5 / 3 above is held at 1.
    EXPECT_FLOAT_EQ(Manager()->GetGaugeValue(1, GarageRank::Black), 0.0f);
}

TEST_F(Garage, PartsInitialiseFromTheProfileWithOthersAppended) {
    Open(2, 150);
    // `others` (Part2) follows `list`: Part0, Part1, Part3, Part2.
    EXPECT_EQ(Part(0)->index, 0);
    EXPECT_EQ(Part(1)->index, 1);
    EXPECT_EQ(Part(3)->index, 2);
    EXPECT_EQ(Part(2)->index, 3);
    EXPECT_TRUE(Part(0)->unlocked);
    EXPECT_TRUE(Shown("Part0/After"));
    EXPECT_FALSE(Shown("Part0/Before"));
    EXPECT_FALSE(Part(2)->unlocked);
    EXPECT_EQ(t->FindComponent<Platform::Text>("Part2/Ui/Price")->text, "$100");
    // The tag's name line comes from the part's data, bought or not.
    for (int i : {0, 2})
        EXPECT_EQ(t->FindComponent<Platform::Text>(Platform::Format("Part{0}/Ui/Name", i))->text,
                  Platform::Format("Item {0}", i));
    EXPECT_EQ(t->FindComponent<Platform::Text>("Part3/Ui/Price")->text, "$5000") << "a tag without a name line";
    EXPECT_TRUE(Shown("Hud/Open/CanBuy")) << "part 2 costs 100 of 150";
    EXPECT_FALSE(Shown("Part2/Ui")) << "no price display while the garage is closed";
    // Starts the garage through the manager, without the screen's button; the price tags must
    // follow all the same.
    Manager()->StartGarage();
    t->StepSeconds(1.2f);
    EXPECT_TRUE(Shown("Part2/Ui"));
    EXPECT_TRUE(Shown("Part2/Ui/Enough"));
    EXPECT_TRUE(Shown("Part3/Ui"));
    EXPECT_FALSE(Shown("Part3/Ui/Enough")) << "5000 is out of reach";
    EXPECT_FALSE(Shown("Part0/Ui")) << "bought";
}

TEST_F(Garage, APurchaseThatCompletesAStepFillsTheGaugeAndKeepsTheOldIcon) {
    Open(2, 1000);
    Screen()->OnClickOpen();
    t->StepSeconds(1.2f);
    EXPECT_NEAR(Fill(), 2 / 3.0f, 1e-5f);
    EXPECT_EQ(IconShown(), 0);
    // Read before the purchase, because the rank-up message moves this text; it has to end 50
    // lower.
    const float dropFrom = t->Find("Hud/View/RankUp")->Place().LocalPosition().y;

    // A toggle buys at once, without the confirm dialog. The price of 100 leaves 900, and the
    // profile records index 3.
    Part(2)->OnClickToggle();
    EXPECT_EQ(UserManager::Inst()->UserData().Money(), 900);
    EXPECT_TRUE(UserManager::Inst()->UserData().IsUnlockedGarageParts(3));
    EXPECT_TRUE(Part(2)->unlocked);
    EXPECT_TRUE(Shown("Part2/Effect"));
    EXPECT_TRUE(Shown("Part2/After"));
    EXPECT_FALSE(Shown("Part2/Before"));
    t->StepSeconds(1.5f);
    // The third purchase reaches Gold, yet the gauge is still measured against the old rank: 3 / 3
    // = 1, where Gold would give (3 - 3) / 4 = 0.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(RankUp(), "SALE BONUS +5%");
    EXPECT_NEAR(t->Find("Hud/View/RankUp")->Place().LocalPosition().y, dropFrom - 50, 1e-3f);
    EXPECT_EQ(IconShown(), 0) << "the old icon stays until the garage opens again";
    EXPECT_EQ(Manager()->rankPrev, GarageRank::Gold);

    Screen()->OnClickClose();
    t->StepSeconds(1.2f);
    // Reopening is what brings the icon and the gauge to the new rank.
    Screen()->OnClickOpen();
    t->StepSeconds(1.2f);
    EXPECT_EQ(IconShown(), 1);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(Garage, AtTheHighestRankAPurchaseDrawsNoGauge) {
    // Twelve purchases reach the top rank without touching index 3, so Part2 can still be bought.
    Open(12, 1000);
    Screen()->OnClickOpen();
    t->StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    Part(2)->OnClickToggle();
    t->StepSeconds(1.5f);
    EXPECT_TRUE(Part(2)->unlocked);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(RankUp(), "") << "no rank-up message";
    EXPECT_EQ(IconShown(), 3);
}

TEST_F(Garage, AnUnaffordablePartOnlyFlashesItsPrice) {
    Open(0, 100);
    Screen()->OnClickOpen();
    t->StepSeconds(1.2f);
    Platform::Text* price = t->FindComponent<Platform::Text>("Part3/Ui/Price");
    // A copy, since the flash changes the colour of this same Text.
    const Platform::Color before = price->color;
    Part(3)->OnClickToggle();
    t->StepSeconds(0.5f);
    // Green alone is enough to follow the flash: it falls to about 0 in red and returns to its
    // earlier value by 1.1 seconds.
    EXPECT_NEAR(price->color.g, 0.0f, 0.05f) << "red at the peak";
    t->StepSeconds(0.6f);
    EXPECT_NEAR(price->color.g, before.g, 1e-3f);
    EXPECT_FALSE(Part(3)->unlocked);
    EXPECT_EQ(UserManager::Inst()->UserData().Money(), 100);
}

TEST_F(Garage, ViewpointsWrapAndTheViewHidesDuringFlights) {
    Open(0, 0);
    EXPECT_FALSE(Shown("Hud/View"));
    Screen()->OnClickOpen();
    EXPECT_FALSE(Shown("Hud/Open"));
    // One step gets the flight under way, so the checks see the camera between two places.
    t->Step();
    EXPECT_TRUE(Manager()->moving);
    EXPECT_FALSE(Shown("Hud/View"));
    t->StepSeconds(1.2f);
    EXPECT_TRUE(Shown("Hud/View"));
    EXPECT_NEAR(CameraAt().x, 10, 1e-3f);

    struct Step {
        bool next;
        std::int32_t pos;
        float x;
    };
    // The walk starts at viewpoint 0. Left from 0 wraps to 2 and right from 2 wraps to 0, the
    // latter tried twice.
    for (const Step s :
         {Step{false, 2, 30}, Step{true, 0, 10}, Step{true, 1, 20}, Step{true, 2, 30}, Step{true, 0, 10}}) {
        s.next ? Screen()->OnClickRight() : Screen()->OnClickLeft();
        // The index changes with the click itself, before the camera has moved.
        EXPECT_EQ(Manager()->currentCameraPos, s.pos);
        t->Step();
        EXPECT_FALSE(Shown("Hud/View")) << "hidden while flying to " << s.pos;
        t->StepSeconds(1.2f);
        EXPECT_TRUE(Shown("Hud/View"));
        EXPECT_NEAR(CameraAt().x, s.x, 1e-3f);
    }

    Screen()->OnClickClose();
    t->Step();
    EXPECT_FALSE(Shown("Hud/View"));
    t->StepSeconds(1.2f);
    EXPECT_FALSE(Shown("Hud/View"));
    EXPECT_FALSE(Manager()->moving);
    // The three viewpoints have z = 0 and the camera began at -10, so z alone shows that it has
    // returned.
    EXPECT_NEAR(CameraAt().z, -10, 1e-3f);
    EXPECT_TRUE(Shown("Hud/Open"));
}

TEST_F(Garage, OpeningTheGarageRemovesTheIntroductionOverlay) {
    Open(0, 0);
    Screen()->ShowBlackoutAnim();
    EXPECT_TRUE(Shown("Hud/Blackout"));
    // The scene leaves Extra active, so finding it hidden is the screen's work.
    EXPECT_FALSE(Shown("Hud/Extra"));
    t->StepSeconds(0.5f);
    // Half a second falls inside the introduction, so the click has to end it midway.
    Screen()->OnClickOpen();
    EXPECT_FALSE(Shown("Hud/Blackout"));

    // Left alone, the introduction ends with the extras shown and the button back in place.
    Open(0, 0);
    // Taken before the introduction, which moves the button, so that its final place can be
    // compared.
    const float x = t->Find("Hud/Open")->Place().LocalPosition().x;
    Screen()->ShowBlackoutAnim();
    t->StepSeconds(2.2f);
    EXPECT_TRUE(Shown("Hud/Blackout"));
    EXPECT_TRUE(Shown("Hud/Extra"));
    EXPECT_NEAR(t->FindComponent<Platform::Image>("Hud/Blackout")->color.a, 0.8f, 1e-3f);
    EXPECT_NEAR(t->Find("Hud/Open")->Place().LocalPosition().x, x, 1e-3f);
}

TEST_F(Garage, TheConfirmDialogOpensOnlyForAPartThatCanBeBought) {
    Open(1, 150);
    Screen()->OnClickOpen();
    t->StepSeconds(1.2f);
    struct Case {
        int part;
        bool opens;
    };
    // Part0 is already bought, Part3 costs 5000 against 150, and Part2 costs 100. The case that
    // opens must stay last, because the checks below work on the dialog it leaves open.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{2, true}}) {
        Screen()->OpenConfirmScreen(Part(c.part));
        EXPECT_EQ(Shown("Hud/Confirm"), c.opens) << "part " << c.part;
        EXPECT_EQ(Screen()->current.Get(), c.opens ? Part(c.part) : nullptr);
    }
    // The dialog shows the bare amount, without the dollar sign of the price tag.
    EXPECT_EQ(t->FindComponent<Platform::Text>("Hud/Confirm/Price")->text, "100");
    // Confirming buys the part held in `current`, leaving 150 - 100 = 50, and then clears it.
    Screen()->OnClickConfirm();
    EXPECT_FALSE(Shown("Hud/Confirm"));
    EXPECT_EQ(Screen()->current.Get(), nullptr);
    EXPECT_TRUE(Part(2)->unlocked);
    EXPECT_EQ(UserManager::Inst()->UserData().Money(), 50);
}

TEST_F(Garage, ARecolouringPartWearsItsNewMaterialOnceBought) {
    // Looks the renderer up through t on each call, so the lambda still works after Open has
    // replaced the world.
    auto material = [&] { return t->FindComponent<Platform::MeshRenderer>("Wall/Mesh")->SharedMaterial(0)->Name(); };
    // Index 4 is the wall: `list` takes 0 to 2 and the wall is second in `others`.
    alsoBought = {4};
    Open(0, 0);
    EXPECT_TRUE(t->FindComponent<GarageParts>("Wall")->unlocked);
    // rfind from position 0 matches only at the start, so a material name that continues after
    // "Gold" passes too.
    EXPECT_EQ(material().rfind("Gold", 0), 0u) << "already bought: recoloured as the garage initialises";

    // The list outlives an Open, so it has to be emptied or the wall would start out bought again.
    alsoBought = {};
    Open(0, 300);
    EXPECT_EQ(material(), "Plain");
    // The wall carries a GaragePartsColorChange, found here as a GarageParts. The scene gives it
    // no ui, looks, effect or price text, so the purchase has to work without them.
    GarageParts* wall = t->FindComponent<GarageParts>("Wall");
    EXPECT_EQ(t->FindComponent<Platform::Text>("Part0/Ui/Price")->text, "$100");
    wall->OnClickToggle();
    EXPECT_TRUE(wall->unlocked);
    EXPECT_EQ(material().rfind("Gold", 0), 0u) << material();
    EXPECT_EQ(UserManager::Inst()->UserData().Money(), 200);
    EXPECT_TRUE(UserManager::Inst()->UserData().IsUnlockedGarageParts(4));
}

} // namespace
