// The autoplay bot: plays the level scene through the player's input only. Every frame it looks at the
// HUD (buttons by their objects, texts, badges) and the world (targets through the main camera), decides
// one thing and does it through a PointerDriver, as a finger would. It follows the level flow's phases:
// vehicle (and, for the spender, the garage), stretch, three placement sections, colour step, sale,
// completion, going on (gauge or reload).
//
// Use it from a frame loop, headless or in the window:
//
//     Orin::Velmora::HeadlessPointerDriver driver(world);   // the window passes its own driver
//     Orin::Velmora::Bot bot(world, driver, Orin::Velmora::BotPolicy::Perfect, seed, {.levels = 10});
//     while (!bot.Done()) { bot.Tick(); world.Step(); }
//
// Tick makes the world current for its look, so it may be called outside Step. It never steps the world.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bot/BotPolicy.h"
#include "bot/Gesture.h"
#include "bot/LevelResult.h"
#include "game/flow/CatalogTypes.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace Platform {
class World;
class SceneObject;
} // namespace Platform

namespace Orin {
class OrinButton;
}

namespace Orin::Velmora {

class PointerDriver;
class UIScrollViewController;

struct BotOptions {
    /// Levels to complete before Done.
    int levels = 1;
    /// Watch rewarded videos where they are offered (free money, video lengths, haggles, best offers).
    bool watchAds = false;
    /// Game seconds one phase may last before the bot gives up (nothing it can do moves the level on).
    float stallSeconds = 600;
    /// Log every gesture the bot starts (what it aims at and what the press lands on).
    bool trace = false;
};

class Bot {
public:
    enum class Phase { Waiting, Selecting, Garage, Stretching, Placing, Painting, Selling, Completing, GoingOn };

    Bot(Platform::World& world, PointerDriver& driver, BotPolicy policy, std::uint64_t seed, BotOptions options = {});

    /// Look, decide, act: at most one frame of pointer input.
    void Tick();
    /// Every level asked for completed, or given up.
    bool Done() const { return mFailed || static_cast<int>(mResults.size()) >= mOptions.levels; }
    /// From now on `type` is chosen whenever it is owned or affordable (a picture of a sprayed vehicle).
    void PreferVehicle(CarType type) { mVehicle = type; }
    bool Failed() const { return mFailed; }
    const std::string& FailReason() const { return mFailReason; }
    const std::vector<LevelResult>& Results() const { return mResults; }
    Phase CurrentPhase() const { return mPhase; }
    static std::string_view PhaseName(Phase phase);

    /// Called with every finished level.
    std::function<void(const LevelResult&)> onLevel;

private:
    /// Per-level memory, cleared when the scene loads again.
    struct LevelMemory {
        bool freeMoneyTried = false;
        bool garageVisited = false;
        bool inGarage = false;
        int garageTaps = 0;
        /// Viewpoints flown on to in the garage this visit.
        int garageSteps = 0;
        /// Parts whose confirm dialog ran out of reach, by viewpoint and part object.
        std::set<std::pair<std::int32_t, std::uint64_t>> unreachableParts;
        int selectTries = 0;
        bool colourPicked = false;
        int sweeps = 0;
        std::optional<float> sprayGoal;
        /// The best covered share seen and the sweep count when it was reached.
        float bestPaint = 0;
        int sweepsAtBest = 0;
        std::int32_t haggledOffer = -1;
        std::int32_t nextTriedOffer = -1;
        bool accepted = false;
        bool recorded = false;
        /// Frame of the last tap on Next: one tap goes on (an interstitial may come first); a second is
        /// made only when nothing happened for a long while.
        std::int64_t nextTappedAt = -1;
        /// Targets given up on (casual misses, or ones a drag does not fill), by object id.
        std::set<std::uint64_t> skipped;
        std::set<std::uint64_t> rolled;
        std::vector<std::pair<std::uint64_t, int>> dragTries;
    };

    void Fail(std::string reason);
    void ObserveScene();
    void FinishLevel();
    void SetPhase(Phase phase);
    bool Act();

    bool Select();
    bool Garage();
    bool Stretch();
    bool Place();
    bool Paint();
    bool Sell();
    bool Complete();
    bool GoOn();

    bool Tap(const Platform::SceneObject& object, int settleFrames);
    bool TapButton(const Orin::OrinButton* button, int settleFrames);
    /// Drags the selector's strip so that button `index` comes into its viewport; false when it is in view.
    bool ScrollIntoView(UIScrollViewController& selector, std::int32_t index);
    Orin::OrinButton* DoneButton() const;
    int& DragTries(std::uint64_t id);
    /// A full-screen ad covers the game.
    bool AdOnScreen() const;
    /// This bot watches videos and one can be shown now.
    bool VideoReady() const;
    /// Whether this bot takes a stretch length of that price (0 owned, negative by video) with `money`.
    bool TakesLength(std::int32_t price, std::int32_t money) const;
    /// Whether the stretch phase of `car` will offer a length this bot takes once it holds `money`.
    bool HasLengthFor(CarType car, std::int32_t money) const;
    void Trace(std::string_view what, const Platform::SceneObject* aim, Platform::Vec2 at);

    Platform::World& mWorld;
    PointerDriver& mDriver;
    BotPolicy mPolicy;
    BotOptions mOptions;
    std::optional<CarType> mVehicle;
    Platform::Random mRandom;

    Phase mPhase = Phase::Waiting;
    std::int64_t mFrame = 0;
    std::int64_t mPhaseSince = 0;
    std::int64_t mLevelSince = 0;
    std::uint64_t mSeenLoads = 0;
    bool mSceneSeen = false;
    std::optional<Gesture> mGesture;
    int mSettle = 0;
    LevelMemory mLevel;
    std::optional<LevelResult> mPending;
    std::vector<LevelResult> mResults;
    bool mFailed = false;
    std::string mFailReason;
};

} // namespace Orin::Velmora
