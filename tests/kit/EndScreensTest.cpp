/*
 * Checks the level's clear and game-over screens: which objects they show, when the clear screen
 * celebrates, how its score counts up, and how both cope with references that are not set. The
 * fixture loads a scene in which both screens start hidden, and the tests reach the screens
 * through Inst(). Show takes effect within the call, whereas the score tween and the cursor's fade
 * need frames to run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/FingerUI.h"
#include "kit/GameClearScreen.h"
#include "kit/GameOverScreen.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::GameClearScreen;
using Orin::GameOverScreen;

namespace {

// The clear screen as a level scene lays it out: hidden, with its stars, celebration and cheer inside.
const char* CLEAR_SCENE = R"({"objects": [
  {"name": "Screens", "components": [
     {"type": "GameClearScreen", "newRecord": 2, "score": 3, "screen": 1, "stars": [4, 5, 6], "effects": 7,
      "cheer": 9},
     {"type": "GameOverScreen", "view": 10}],
   "children": [
     {"name": "Clear", "id": 1, "active": false, "rect": {}, "children": [
       {"name": "NewRecord", "id": 2, "active": false, "rect": {}, "components": [{"type": "Text"}]},
       {"name": "Score", "id": 3, "rect": {}, "components": [{"type": "Text", "text": "$0"}]},
       {"name": "Star0", "id": 4, "active": false},
       {"name": "Star1", "id": 5, "active": false},
       {"name": "Star2", "id": 6, "active": false},
       {"name": "Effects", "id": 7, "children": [
         {"name": "Confetti", "id": 8, "components": [{"type": "ParticleEmitter"}]}]},
       {"name": "Cheer", "id": 9, "components": [{"type": "ParticleEmitter"}]}]},
     {"name": "Over", "id": 10, "active": false}]},
  {"name": "Cursor", "id": 12, "rect": {}, "components": [
     {"type": "FingerUI", "viewTf": 12, "fingerTf": 11, "finger": 11, "circle": 13}], "children": [
     {"name": "Finger", "id": 11, "rect": {}, "components": [{"type": "Image"}]},
     {"name": "Circle", "id": 13, "rect": {}, "components": [{"type": "Image"}]}]}
]})";

// Loads CLEAR_SCENE for each test. SetUp may be called again to replace the scene.
struct EndScreens : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(t.LoadScene("Level_00001", CLEAR_SCENE)); }
    // The result of Find is dereferenced at once, so the path must name an object of the loaded
    // scene.
    SceneObject& At(const char* path) { return *t.Find(path); }
    ParticleEmitter& Emitter(const char* path) { return *At(path).Get<ParticleEmitter>(); }
    const std::string& ScoreText() { return At("Screens/Clear/Score").Get<Text>()->text; }

    Testing::TestWorld t;
};

} // namespace

// The celebration starts at two stars: 1 gives none, 2 does. It does not depend on the new record,
// which is varied independently. Five stars light the three that exist and cause no error.
TEST_F(EndScreens, ClearShowsTheEarnedStarsAndCelebratesOnlyAboveOneStar) {
    struct Case {
        bool newRecord;
        int stars;
        bool celebrates;
    };
    const Case cases[] = {{false, 0, false}, {true, 1, false}, {false, 2, true}, {true, 3, true}, {false, 5, true}};
    for (const Case& c : cases) {
        // Without the reload, stars and play counts of the previous case would still be there.
        SetUp(); // a fresh scene per case
        SCOPED_TRACE(c.stars);
        GameClearScreen::Inst()->Show(c.newRecord, "$1234", c.stars);

        EXPECT_TRUE(At("Screens/Clear").ActiveSelf());
        EXPECT_FALSE(Orin::FingerUI::Inst()->Enabled()); // the cursor freezes and fades out
        EXPECT_EQ(At("Screens/Clear/NewRecord").ActiveSelf(), c.newRecord);
        EXPECT_EQ(ScoreText(), "$1234");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(At(("Screens/Clear/Star" + std::to_string(i)).c_str()).ActiveSelf(), i < c.stars) << i;
        // Effects is active in the scene but sits inside the hidden Clear. If it is not earned, it
        // has to be off before Clear is activated, or the confetti would start along with the
        // screen.
        EXPECT_EQ(At("Screens/Clear/Effects").ActiveInHierarchy(), c.celebrates);
        EXPECT_EQ(Emitter("Screens/Clear/Cheer").playOnActivation, c.celebrates);
        // Nothing of the celebration may start on the screen's own activation when it is not earned.
        EXPECT_EQ(Emitter("Screens/Clear/Cheer").PlayCount(), c.celebrates ? 1u : 0u);
        EXPECT_EQ(Emitter("Screens/Clear/Effects/Confetti").PlayCount(), c.celebrates ? 1u : 0u);
    }
    EXPECT_EQ(t.ErrorCount(), 0u);
}

// Calls Show by name with an empty argument list, as a scene-bound event can. The defaults are
// then no new record, an empty score, which replaces the scene's "$0", and three stars.
TEST_F(EndScreens, ClearWithoutArgumentsShowsThreeStarsAndNoScore) {
    const Operation* show = GameClearScreen::StaticType().FindOperation("Show");
    ASSERT_NE(show, nullptr);
    show->call(*GameClearScreen::Inst(), {});
    EXPECT_TRUE(At("Screens/Clear").ActiveSelf());
    EXPECT_FALSE(At("Screens/Clear/NewRecord").ActiveSelf());
    EXPECT_EQ(ScoreText(), "");
    for (const char* star : {"Screens/Clear/Star0", "Screens/Clear/Star1", "Screens/Clear/Star2"})
        EXPECT_TRUE(At(star).ActiveSelf()) << star;
    EXPECT_TRUE(At("Screens/Clear/Effects").ActiveInHierarchy());
}

TEST_F(EndScreens, TheScoreCountsUpLinearlyShowingEachValueRoundedUp) {
    struct Case {
        int start;
        int end;
        float duration;
        // Left empty, it means that the texts are not compared one by one, only against the bounds
        // in the loop.
        std::set<std::string> between; // every text shown before the end
        const char* last;
    };
    const Case cases[] = {
        {100, 150, 1.0f, {}, "$150"},
        {0, 1, 1.0f, {"$1"}, "$1"},  // every fraction in (0, 1) rounds up to 1
        {-1, 0, 1.0f, {"$0"}, "$0"}, // and every one in (-1, 0) to 0
        {10, 10, 0.5f, {"$10"}, "$10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        const Tween tween = GameClearScreen::Inst()->DOScoreText(c.start, c.end, c.duration);
        ASSERT_TRUE(tween.IsActive());
        std::set<std::string> shown;
        int previous = c.start;
        // About 30 frames for one second. The loop stops one frame short of the end, so it sees
        // only values on the way.
        const int frames = static_cast<int>(c.duration / FIXED_STEP_SECONDS);
        for (int frame = 1; frame < frames; ++frame) {
            t.Step();
            ASSERT_EQ(ScoreText().front(), '$');
            const int value = std::stoi(ScoreText().substr(1));
            // Linear: at 100 → 150 over 1 s each frame adds about 1.67, shown rounded up.
            const float exact = c.start + (c.end - c.start) * (frame * FIXED_STEP_SECONDS / c.duration);
            // The count may not go backwards, and each value lies between the exact one and the
            // next whole number. In the first case frame 1 has about 101.67 and shows $102. The
            // margin of 0.001 absorbs float rounding.
            EXPECT_GE(value, previous);
            EXPECT_GE(value, exact - 1e-3f);
            EXPECT_LE(value, exact + 1.0f + 1e-3f);
            previous = value;
            shown.insert(ScoreText());
        }
        if (!c.between.empty()) {
            // The set has to match exactly. For −1 → 0 this also rules out "$-0", which a fraction
            // rounded up to negative zero could print.
            EXPECT_EQ(shown, c.between);
        }
        // One frame reaches the end and the other two are spare. The tween must then be finished,
        // with the exact end value on show.
        t.Step(3);
        EXPECT_EQ(ScoreText(), c.last);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(EndScreens, GameOverShowsItsView) {
    GameOverScreen::Inst()->Show();
    EXPECT_TRUE(At("Screens/Over").ActiveSelf());
    EXPECT_FALSE(At("Screens/Clear").ActiveSelf());
    EXPECT_FALSE(Orin::FingerUI::Inst()->Enabled());
    // The fade runs over frames after Show; 0.1 s more than its length is enough for the alpha to
    // be exactly 0.
    t.StepSeconds(Orin::FingerUI::FADE_OUT_SEC + 0.1f);
    EXPECT_EQ(At("Cursor/Finger").Get<Image>()->color.a, 0.0f);
}

// A reference that is not set is logged by its field name and skipped, so the screen and the first
// star still appear. The empty star slot is reported with its index. This scene has no FingerUI
// either, and both Show calls must still complete.
TEST_F(EndScreens, MissingReferencesAreReportedAndTheRestIsShown) {
    ASSERT_TRUE(t.LoadScene("Level_00002", R"({"objects": [
      {"name": "Screens", "components": [
         {"type": "GameClearScreen", "screen": 1, "stars": [4, null]}, {"type": "GameOverScreen"}], "children": [
         {"name": "Clear", "id": 1, "active": false},
         {"name": "Star0", "id": 4, "active": false}]}]})"));
    GameClearScreen::Inst()->Show(true, "$5", 2);
    EXPECT_TRUE(t.Find("Screens/Clear")->ActiveSelf());
    EXPECT_TRUE(t.Find("Screens/Star0")->ActiveSelf());
    EXPECT_TRUE(t.Logged("newRecord is not set"));
    EXPECT_TRUE(t.Logged("score is not set"));
    EXPECT_TRUE(t.Logged("stars[1] is not set"));
    // With no text to write to, the caller gets back an inactive tween.
    EXPECT_FALSE(GameClearScreen::Inst()->DOScoreText(0, 10, 1).IsActive());
    GameOverScreen::Inst()->Show();
    EXPECT_TRUE(t.Logged("view is not set"));
}
