// The debugging keys act in developer mode only, each with its log line.
#include <gtest/gtest.h>

#include "game/level/GameEndObserver.h"
#include "kit/GameOverScreen.h"
#include "tests/game/flow/FlowTestScene.h"

namespace {

/// The flow scene with the observer and a game-over screen added.
std::string ObserverScene() {
    std::string json = FlowTest::FlowSceneJson();
    const std::string extra = R"(,
  {"name": "Observer", "components": [{"type": "GameEndObserver"}]},
  {"name": "Over", "components": [{"type": "GameOverScreen", "view": 91}], "children": [
    {"name": "View", "id": 91, "active": false}]}
]})";
    // The last "\n]}" closes the base scene's object list. Everything from there on is replaced by
    // the extra objects, whose text starts with a comma and brings its own closing brackets. If
    // the base scene stopped ending that way, rfind would find nothing or the wrong place.
    json.replace(json.rfind("\n]}"), std::string::npos, extra);
    return json;
}

template <bool Developer>
struct Observer : FlowTest::FlowSceneT<Developer> {
    // Follows the same order as the base Start: store, tuning and analytics are in place before
    // the scene loads and takes its first step. The this-> prefixes are required because the base
    // class depends on the template parameter.
    void StartWithObserver() {
        this->Store();
        Orin::Data::Override(std::make_shared<const Orin::Data>(this->tuning));
        Platform::Services::Of(this->t.world).Replace(std::make_unique<FlowTest::RecordingAnalytics>(this->events));
        ASSERT_TRUE(this->t.LoadScene(this->SCENE, ObserverScene()));
        this->t.Step();
    }
};
using DeveloperObserver = Observer<true>;
using PlayerObserver = Observer<false>;

TEST_F(DeveloperObserver, TheClearAndKillKeysCompleteTheLevelAndShowTheGameOverScreen) {
    StartWithObserver();
    t.PressKey(Platform::Key::C);
    EXPECT_EQ(t.LogCount("Cを押されたのでクリアしたことになります"), 1u);
    EXPECT_TRUE(t.Logged("Complete!"));
    EXPECT_TRUE(Shown("Clear/Screen"));
    t.PressKey(Platform::Key::K);
    EXPECT_EQ(t.LogCount("Kを押されたのでゲームオーバーになります"), 1u);
    EXPECT_TRUE(Shown("Over/View"));
}

TEST_F(DeveloperObserver, TheRetryKeyReloadsTheScene) {
    StartWithObserver();
    // The handle tests false once the old flow is destroyed, which lets the wait below tell a
    // reloaded flow from the one still running.
    const Platform::Handle<Orin::Velmora::GameLoopManager> before(Flow());
    t.PressKey(Platform::Key::R);
    EXPECT_EQ(t.LogCount("Rを押されたので再読込します"), 1u);
    // StepUntil returns a negative value if five seconds of game time pass without a new flow, so
    // zero or more means the reload happened.
    EXPECT_GE(StepUntil([&] { return !before && Flow(); }, 5), 0);
}

TEST_F(PlayerObserver, OnAPlayersMachineTheKeysDoNothing) {
    StartWithObserver();
    for (Platform::Key key :
         {Platform::Key::R, Platform::Key::N, Platform::Key::C, Platform::Key::K, Platform::Key::A, Platform::Key::S})
        t.PressKey(key);
    // This fragment is shared by the clear, kill and retry log lines, so one check covers them
    // together.
    EXPECT_FALSE(t.Logged("を押されたので"));
    EXPECT_FALSE(t.Logged("Complete!"));
    EXPECT_FALSE(Shown("Over/View"));
}

} // namespace
