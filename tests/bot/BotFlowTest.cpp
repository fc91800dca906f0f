// The bot against the level flow of a small scene: it waits while nothing is for it and goes on with the
// Next button only through the pointer, recording the level as the HUD and profile show it.
#include <gtest/gtest.h>

#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "tests/game/flow/FlowTestScene.h"

namespace Orin::Velmora {
namespace {

class BotFlowTest : public FlowTest::FlowScene {
protected:
    /// The flow scene with a real Next button bound to the level flow, as the HUD's is.
    void StartWithNextButton() {
        std::string json = FlowTest::FlowSceneJson();
        Replace(json, R"({"name": "Flow", "components")", R"({"name": "Flow", "id": 1, "components")");
        Replace(
            json, R"({"name": "Next", "id": 21, "active": false, "rect": {}})",
            R"({"name": "Next", "id": 21, "active": false, "rect": {"anchoredPosition": [0, -400]}, "components": [{"type": "Image"},
                    {"type": "OrinButton", "onClick": {"calls": [
                      {"target": 1, "component": "GameLoopManager", "operation": "GoToNextLevel"}]}}]})");
        Store();
        Orin::Data::Override(std::make_shared<const Orin::Data>(tuning));
        Platform::Services::Of(t.world).Replace(std::make_unique<FlowTest::RecordingAnalytics>(events));
        ASSERT_TRUE(t.LoadScene(SCENE, json));
        t.Step();
        ASSERT_NE(Flow(), nullptr);
    }

    void CompleteAudiLevel() {
        Choose(CarType::Audi, RecipeType::P075_Default);
        for (int s = 0; s < 3; ++s) Flow()->SetPlaceSectionScore(s, 1);
        Flow()->earnedMoney = 1500;
        Flow()->CompleteLevel();
    }

    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

TEST_F(BotFlowTest, WithoutATapTheLevelWaitsAtTheNextButton) {
    StartWithNextButton();
    CompleteAudiLevel();
    t.StepSeconds(8);
    EXPECT_TRUE(Shown("Hud/Next"));
    EXPECT_FALSE(Shown("Gauge/View"));
    EXPECT_EQ(Profile().gaugeProgress(), 0);
}

TEST_F(BotFlowTest, TapsNextThroughThePointerAndRecordsTheLevel) {
    StartWithNextButton();
    CompleteAudiLevel();
    HeadlessPointerDriver driver(t.world);
    Bot bot(t.world, driver, BotPolicy::Perfect, 7, {.levels = 1});
    const double took = StepUntil(
        [&] {
            bot.Tick();
            return Shown("Gauge/View");
        },
        15);
    ASSERT_GE(took, 0) << "the bot never went on; phase " << Bot::PhaseName(bot.CurrentPhase());
    EXPECT_GT(took, 3) << "the Next button appears only after the clear screen";
    EXPECT_FALSE(bot.Failed()) << bot.FailReason();
    EXPECT_EQ(bot.CurrentPhase(), Bot::Phase::GoingOn);
    EXPECT_EQ(Profile().Stage(), 2);
    EXPECT_EQ(Profile().gaugeProgress(), 50) << "the plane's gauge took its first step";
    EXPECT_TRUE(bot.Results().empty()) << "a level counts once the next one has started";
    EXPECT_FALSE(bot.Done());

    // The next level starts: the level is recorded with the gauge going on stored.
    Reload();
    bot.Tick();
    ASSERT_EQ(bot.Results().size(), 1u);
    const LevelResult& r = bot.Results().front();
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.vehicle, CarType::Audi);
    EXPECT_EQ(r.length, RecipeType::P075_Default);
    EXPECT_EQ(r.earned, 1500);
    EXPECT_EQ(r.gauge, 50);
    EXPECT_FALSE(r.planeUnlocked);
    EXPECT_TRUE(bot.Done());
}

TEST_F(BotFlowTest, GivesUpWithAReasonWhenNothingMovesTheLevelOn) {
    StartWithNextButton();
    Choose(CarType::Audi, RecipeType::P075_Default); // placement never starts: the scene has no placement
    HeadlessPointerDriver driver(t.world);
    Bot bot(t.world, driver, BotPolicy::Casual, 7, {.levels = 1, .stallSeconds = 2});
    for (int i = 0; i < 200 && !bot.Done(); ++i) {
        bot.Tick();
        t.Step();
    }
    EXPECT_TRUE(bot.Failed());
    EXPECT_NE(bot.FailReason().find("no progress"), std::string::npos) << bot.FailReason();
    EXPECT_TRUE(t.Logged("Bot: gave up at level 1 (placing)"));
}

} // namespace
} // namespace Orin::Velmora
