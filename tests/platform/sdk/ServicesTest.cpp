/*
 * Checks the set of platform services that belongs to a world, and the local implementations
 * behind it. Services::Of gives the same set for the same world and another one for another world,
 * so replacing a service in one leaves the other alone. Work that completes later is driven by
 * stepping the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/LocalHapticsService.h"
#include "platform/sdk/LocalSocialService.h"
#include "platform/sdk/Services.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

TEST(Services, EachWorldHasItsOwnAndTheyCanBeReplaced) {
    Testing::TestWorld a;
    Testing::TestWorld b;
    Services& sa = Services::Of(a.world);
    EXPECT_EQ(&Services::Of(a.world), &sa);
    EXPECT_NE(&Services::Of(b.world), &sa);
    EXPECT_NE(sa.LocalAds(), nullptr);

    class SilentHaptics final : public HapticsService {
    public:
        void PlayConstant(float, float, float) override { ++plays; }
        int plays = 0;
    };
    auto replacement = std::make_unique<SilentHaptics>();
    // Taken before the move below, since the services own the object afterwards; the reference
    // holds as long as they keep it.
    SilentHaptics& silent = *replacement;
    sa.Replace(std::unique_ptr<HapticsService>(std::move(replacement)));
    sa.Haptics().PlayConstant(1, 1, 0.01f);
    EXPECT_EQ(silent.plays, 1);
    // The cast to a reference throws std::bad_cast if the other world no longer has its local
    // haptics, and the count of 0 shows that the play did not reach it.
    EXPECT_EQ(dynamic_cast<LocalHapticsService&>(Services::Of(b.world).Haptics()).PlayCount(), 0);
}

TEST(Services, WithoutADataFolderNothingIsWrittenAndAllStillAnswer) {
    Testing::TestWorld t;
    Services& s = Services::Of(t.world);
    EXPECT_TRUE(s.Settings().dataDir.empty());
    s.Analytics().LogEvent(AnalyticsEvents::LEVEL_START, {});
    s.Notifications().Schedule(Notification{}, "c");
    EXPECT_EQ(s.Notifications().Pending().size(), 1u);
    // Asked twice on purpose: the id has to stay the same even with no folder to keep it in.
    EXPECT_EQ(s.DeviceId().Identifier(), s.DeviceId().Identifier());
}

TEST(Haptics, PlaysAreCountedWithTheirLastValues) {
    LocalHapticsService haptics;
    haptics.PlayConstant(0.5f, 0.25f, 1.0f);
    haptics.PlayConstant(1.0f, 1.0f, 0.01f);
    EXPECT_EQ(haptics.PlayCount(), 2);
    EXPECT_FLOAT_EQ(haptics.Last().amplitude, 1.0f);
    EXPECT_FLOAT_EQ(haptics.Last().frequency, 1.0f);
    EXPECT_FLOAT_EQ(haptics.Last().durationSeconds, 0.01f);
}

TEST(Social, CompletesInALaterFrame) {
    Testing::TestWorld t;
    LocalSocialService social(t.world);
    int done = 0;
    social.Initialize([&] { ++done; });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(done, 0);
    t.Step();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(done, 1);
    // More frames must not run the callback again.
    t.Step(3);
    EXPECT_EQ(done, 1);
}

TEST(Lifecycle, PauseAndResumeReachTheListenersThatAreStillThere) {
    Testing::TestWorld t;
    AppLifecycle& lifecycle = Services::Of(t.world).Lifecycle();
    std::vector<bool> got;
    Connection kept = lifecycle.OnPause([&](bool paused) { got.push_back(paused); });
    {
        // The connection ends with the block, before the first pause is raised, so this listener
        // must never run.
        Connection gone = lifecycle.OnPause([&](bool) { ADD_FAILURE() << "a dropped listener was called"; });
    }
    lifecycle.RaisePause(true);
    EXPECT_TRUE(lifecycle.Paused());
    lifecycle.RaisePause(false);
    // A repeated resume is passed on as well, which gives the second false in the list below.
    lifecycle.RaisePause(false);
    EXPECT_FALSE(lifecycle.Paused());
    EXPECT_EQ(got, (std::vector<bool>{true, false, false}));
}

} // namespace
