// The bot with rewarded videos, through the shipped level scene: it waits while an ad is on screen, as a
// player must, so what a video pays lands before the bot goes on; and it takes a video only where one can
// be shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "bot/Simulation.h"
#include "game/economy/SellingManager.h"
#include "game/flow/ProfileStore.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "tests/harness/ScratchDir.h"

namespace Orin::Velmora {
namespace {

// Both tests build a world over a fresh data directory, let the bot play it to the end, destroy
// the world and then read the profile back from disk. What they check last is therefore what was
// really stored, not what the running game held in memory.
class BotWithAds : public ::testing::Test {
protected:
    // Returns null when the scene does not load. The function returns a value, so it can use only
    // the non-fatal EXPECT checks; the caller has to ASSERT on the result before it uses the
    // world.
    std::unique_ptr<Platform::World> MakeWorld(const Platform::LocalAdSettings& ads) {
        std::unique_ptr<Platform::World> world =
            MakePlayerWorld({.dataDir = mDir, .seed = 4, .adSettings = ads, .echoLog = false});
        EXPECT_NE(world, nullptr);
        if (world) {
            EXPECT_TRUE(HasLevelFlow(*world)) << "the level scene has no GameLoopManager";
        }
        return world;
    }

    // Opens its own read-only store on the data directory, so looking at the profile cannot change
    // it. Call it after the world has been reset.
    UserData SavedProfile() const {
        Platform::SaveStore store(mDir, {.readOnly = true});
        return LoadProfile(store);
    }

    Testing::ScratchDir mScratch;
    // Built from mScratch, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path mDir = mScratch / "data";
};

TEST_F(BotWithAds, AHaggledSaleIsCreditedAtTheHaggledPriceAndEveryVideoIsCounted) {
    constexpr int LEVELS = 4;
    std::unique_ptr<Platform::World> world = MakeWorld({});
    ASSERT_TRUE(world && HasLevelFlow(*world));
    HeadlessPointerDriver driver(*world);
    Bot bot(*world, driver, BotPolicy::Perfect, 4, {.levels = LEVELS, .watchAds = true});

    // Filled while the bot plays and compared with the results afterwards, because the sale's own
    // price is gone by then.
    std::map<int, std::int32_t> haggledPrice; // by level
    int videos = 0;
    bool videoUp = false;
    while (!bot.Done()) {
        bot.Tick();
        world->Step();
        Platform::WorldScope scope(*world);
        const Platform::LocalAdService* ads = Platform::Services::Of(*world).LocalAds();
        ASSERT_NE(ads, nullptr);
        const bool up = ads->OnScreen() && ads->OnScreen()->format == Platform::AdFormat::Rewarded;
        // Counts the moment a video comes up, not the frames it stays: one that is on screen for
        // 40 frames adds 1, and the next one counts only after a frame without a video.
        if (up && !videoUp) ++videos;
        videoUp = up;
        // Results holds the finished levels, so the sale on screen belongs to the level after
        // them: with 2 results it is filed under 3. Later frames overwrite the entry, which leaves
        // the last price seen.
        if (const SellingManager* sale = SellingManager::Inst(); sale && sale->IsHaggled())
            haggledPrice[static_cast<int>(bot.Results().size()) + 1] = sale->HaggledPrice();
    }
    ASSERT_FALSE(bot.Failed()) << bot.FailReason();
    ASSERT_EQ(bot.Results().size(), static_cast<std::size_t>(LEVELS));
    for (const LevelResult& r : bot.Results()) {
        SCOPED_TRACE(r.level);
        ASSERT_TRUE(haggledPrice.count(r.level)) << "the perfect bot haggles whenever a video can be shown";
        EXPECT_EQ(r.earned, haggledPrice[r.level]) << "the sale is credited at the haggled price";
        // The free-money video pays while the vehicles are chosen, never in the middle of placing.
        EXPECT_EQ(r.stars, 3);
    }
    // With 4 levels this asks for at least 5 videos, so the haggles alone, one a level, are not
    // enough.
    EXPECT_GT(videos, LEVELS) << "a haggle every level and the free money besides";
    world.reset();
    EXPECT_EQ(SavedProfile().seenRewardAdCount(), videos);
}

TEST_F(BotWithAds, WithoutAVideoToShowTheSpenderPlaysOnWithWhatItCanAfford) {
    constexpr int LEVELS = 6;
    Platform::LocalAdSettings noFill;
    // No request for an ad is filled. The bot below still has watchAds on, so it is the lack of a
    // video that keeps it from watching, not its own settings.
    noFill.fillRate = 0;
    std::unique_ptr<Platform::World> world = MakeWorld(noFill);
    ASSERT_TRUE(world && HasLevelFlow(*world));
    HeadlessPointerDriver driver(*world);
    Bot bot(*world, driver, BotPolicy::Spender, 1, {.levels = LEVELS, .watchAds = true});
    ASSERT_TRUE(RunBot(*world, bot)) << bot.FailReason() << " (phase " << Bot::PhaseName(bot.CurrentPhase()) << ")";
    ASSERT_EQ(bot.Results().size(), static_cast<std::size_t>(LEVELS));
    world.reset();
    const UserData profile = SavedProfile();
    // Both counts come from the stored profile, so a video that was credited without being shown
    // would turn up here as well.
    EXPECT_EQ(profile.seenRewardAdCount(), 0);
    EXPECT_EQ(profile.unlockedWAdCount(), 0) << "no length was unlocked by a video";
}

} // namespace
} // namespace Orin::Velmora
