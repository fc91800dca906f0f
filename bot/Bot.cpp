#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bot/PointerDriver.h"
#include "bot/Sight.h"
#include "game/build/ChooseCarManager.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePartSet.h"
#include "game/economy/GarageParts.h"
#include "game/economy/GaragePriceTag.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/SellingManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/economy/UIGauge.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UIResultController.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/hud/UISprayController.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/ColorChangeableManager.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "kit/OrinButton.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"

namespace Orin::Velmora {

namespace {

// Frames to let the game answer an action before looking again (a button's handler, a tween's start).
constexpr int SETTLE_TAP = 4;
constexpr int SETTLE_DRAG = 3;
constexpr int SETTLE_COVERED = 3;
constexpr int DRAG_FRAMES = 10;
constexpr int MAX_DRAG_TRIES = 3;
constexpr int MAX_SELECT_TRIES = 4;
constexpr int MAX_GARAGE_TAPS = 24;
constexpr int MAX_SWEEPS = 120;
constexpr std::int64_t NEXT_RETAP_FRAMES = 15 * 30;
/// Frames a player waiting for a video gives it to load (three seconds).
constexpr std::int64_t VIDEO_LOAD_WAIT_FRAMES = 3 * 30;
constexpr int SWEEP_ROWS = 6;
// Intervals rather than points: the loop in Paint runs from 0 to 12 inclusive and so lays 13
// points per row.
constexpr int SWEEP_POINTS_PER_ROW = 12;
/// Frames of one turning hold at the screen edge (a second).
constexpr int TURN_FRAMES = 30;
// Rolled once per target, not once per look; see the rolled set in Place.
constexpr float CASUAL_MISS_CHANCE = 0.15f;
constexpr float CASUAL_NEXT_OFFER_CHANCE = 0.3f;

// Packs both halves of the id into one number, generation on top: generation 2, index 5 gives
// 0x200000005. An object that takes over an index under a new generation therefore gets a
// different key, and tries or skips noted for the old one do not carry over.
std::uint64_t Key(const Platform::SceneObject& o) {
    const Platform::ObjectId id = o.Id();
    return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

// A button without a text component reads as an empty string, so callers can pass the result
// straight to the price parser.
std::string TextOf(const UIScrollViewButtonController& b) { return b.mText ? b.mText->text : std::string(); }

// An unset badge handle counts as not shown.
bool BadgeShown(const Platform::Handle<OrinButton>& badge) { return badge && Sight::Shown(&badge->Owner()); }

/// Longer limousines sell for more: P100 before P075 before P050.
int LengthRank(RecipeType r) {
    // The numbers serve only for comparison in Stretch. An unlisted recipe ranks 0, so it is
    // picked only when none of the three lengths is on offer.
    switch (r) {
    case RecipeType::P100_Default:
        return 3;
    case RecipeType::P075_Default:
        return 2;
    case RecipeType::P050_Default:
        return 1;
    default:
        return 0;
    }
}

// These types are scored in Select by a fixed high worth instead of their catalogue cost.
bool IsSpecial(CarType t) { return t == CarType::Plane_Cessna || t == CarType::Abrams_M1 || t == CarType::Bike_Choper; }

} // namespace

// The casual player's chances and the random picks all draw from the one generator seeded here, so
// adding or reordering a draw shifts every later choice made from the same seed.
Bot::Bot(Platform::World& world, PointerDriver& driver, BotPolicy policy, std::uint64_t seed, BotOptions options)
    : mWorld(world), mDriver(driver), mPolicy(policy), mOptions(options), mRandom(seed) {}

std::string_view Bot::PhaseName(Phase phase) {
    switch (phase) {
    case Phase::Waiting:
        return "waiting";
    case Phase::Selecting:
        return "selecting";
    case Phase::Garage:
        return "garage";
    case Phase::Stretching:
        return "stretching";
    case Phase::Placing:
        return "placing";
    case Phase::Painting:
        return "painting";
    case Phase::Selling:
        return "selling";
    case Phase::Completing:
        return "completing";
    case Phase::GoingOn:
        return "going on";
    }
    // The switch has no default; this is reached only for a value outside the cases above.
    return "waiting";
}

// The first reason wins and later calls are ignored, so the log names the original cause. The
// level number is the count of finished levels plus one: with two results stored, the failure is
// reported at level 3.
void Bot::Fail(std::string reason) {
    if (mFailed) return;
    mFailed = true;
    mFailReason = std::move(reason);
    Platform::LogError("Bot: gave up at level {0} ({1}): {2}", mResults.size() + 1, PhaseName(mPhase), mFailReason);
}

// Setting the phase already held leaves mPhaseSince alone. Act sets the phase again on nearly
// every pass, and restarting the clock each time would keep the stall check in Tick from ever
// firing.
void Bot::SetPhase(Phase phase) {
    if (phase == mPhase) return;
    mPhase = phase;
    mPhaseSince = mFrame;
}

void Bot::Tick() {
    if (Done()) return;
    Platform::WorldScope scope(mWorld);
    ++mFrame;
    ObserveScene();
    if (Done()) return;
    if (mGesture && !mGesture->Done()) {
        // Held where it is under an ad; the rest of the gesture plays once the ad has closed.
        if (!AdOnScreen()) mGesture->PlayFrame(mDriver);
        return;
    }
    mGesture.reset();
    // A full-screen ad covers the game: a player waits for it to close (headless it closes itself), and
    // for what it pays to land, as the window's bot does.
    if (AdOnScreen()) {
        mSettle = std::max(mSettle, SETTLE_TAP);
        return;
    }
    if (mSettle > 0) {
        --mSettle;
        return;
    }
    Act();
    const auto stallFrames = static_cast<std::int64_t>(mOptions.stallSeconds / Platform::FIXED_STEP_SECONDS);
    if (mFrame - mPhaseSince > stallFrames)
        Fail(Platform::Format("no progress for {0} s of play", mOptions.stallSeconds));
}

// Detects a new scene by a change in the load counter. The first call merely stores the count, so
// loads from before the bot began are not taken for the end of a level.
void Bot::ObserveScene() {
    const std::uint64_t loads = mWorld.Scenes().LoadCount();
    if (!mSceneSeen) {
        mSceneSeen = true;
        mSeenLoads = loads;
        mLevelSince = mFrame;
        return;
    }
    if (loads == mSeenLoads) return;
    mSeenLoads = loads;
    // A reload: the level before it is over once it was completed; otherwise it was a retry.
    FinishLevel();
    // Must come after FinishLevel, which still needs the old mLevelSince to count the level's
    // frames. Clearing the memory resets tries, skips, the garage visit and the spray goal
    // together, so a new per-level field belongs in LevelMemory.
    mLevel = LevelMemory{};
    mGesture.reset();
    mSettle = 0;
    mLevelSince = mFrame;
    SetPhase(Phase::Waiting);
}

// mPending is filled by Complete alone, so a reload without it, such as a retry, adds no result.
void Bot::FinishLevel() {
    if (!mPending) return;
    LevelResult r = *mPending;
    mPending.reset();
    // The new scene's profile holds what going on stored (the gauge, an unlock).
    if (const UserData* p = UserManager::Current()) {
        // Replaces the money noted by Complete with the amount the profile holds after the load.
        r.gauge = p->gaugeProgress();
        r.money = p->Money();
        r.planeUnlocked = p->IsUnlocked(CarPartPair(CarType::Plane_Cessna, PartType::CarBase));
        r.tankUnlocked = p->IsUnlocked(CarPartPair(CarType::Abrams_M1, PartType::CarBase));
        r.bikeUnlocked = p->IsUnlocked(CarPartPair(CarType::Bike_Choper, PartType::CarBase));
    }
    r.frames = mFrame - mLevelSince;
    // Stored before the callback runs, so onLevel finds the new result already in mResults.
    mResults.push_back(r);
    if (onLevel) onLevel(mResults.back());
}

// Asks for the latest screens first and works back to the earliest step, so a screen lying over
// the game is dealt with before the steps beneath it. A false result means nothing could be done
// this time; Tick does not use it and simply asks again on a later frame.
bool Bot::Act() {
    GameLoopManager* loop = GameLoopManager::Inst();
    if (!loop) {
        SetPhase(Phase::Waiting);
        return false;
    }
    if (GoOn()) return true;
    if (Complete()) return true;
    // The level is over for the bot. It waits here until ObserveScene sees the next load and puts
    // the phase back to Waiting.
    if (mPhase == Phase::Completing || mPhase == Phase::GoingOn) return false;
    if (Sell()) return true;
    if (mLevel.accepted) {
        // The money counts up and the clear screen shows before the Next button comes.
        SetPhase(Phase::Completing);
        return false;
    }
    // The sale has begun but its panel is not ready for a tap. Without this stop the checks below
    // would lead back to an earlier step.
    if (mPhase == Phase::Selling) return false;
    if (loop->isColorStep()) {
        SetPhase(Phase::Painting);
        return Paint();
    }
    if (!loop->chosenCar) {
        // Once inside, only Garage acts until its close button has been tapped. Outside, it gets
        // the first say, and false from it lets the vehicle choice go ahead.
        if (mLevel.inGarage) return Garage();
        if (Garage()) return true;
        SetPhase(Phase::Selecting);
        return Select();
    }
    if (loop->chosenRecipeType == RecipeType::None) {
        SetPhase(Phase::Stretching);
        return Stretch();
    }
    SetPhase(Phase::Placing);
    return Place();
}

// ---- pointer ----

void Bot::Trace(std::string_view what, const Platform::SceneObject* aim, Platform::Vec2 at) {
    // Returns before the object path and the hit test are worked out, so they cost nothing with
    // tracing off.
    if (!mOptions.trace) return;
    Platform::LogInfo("Bot: frame {0} ({1}): {2} {3} at ({4}, {5}), landing on {6}", mFrame, PhaseName(mPhase), what,
                      aim ? aim->Path() : std::string("-"), at.x, at.y, Sight::HitPath(mWorld, at));
}

// Aims at a point where the touch really lands on the object, plays the first frame at once and
// leaves the rest to Tick. False means no gesture was started, so callers that set their state
// after a true result simply try again later.
bool Bot::Tap(const Platform::SceneObject& object, int settleFrames) {
    const std::optional<Platform::Vec2> at = Sight::LandingPoint(mWorld, object);
    // Covered (the scene's fade, a screen sliding over it): a finger waits a moment for it to clear.
    if (!at) {
        mSettle = SETTLE_COVERED;
        return false;
    }
    Trace("tap", &object, *at);
    mGesture = Gesture::Tap(*at);
    mGesture->PlayFrame(mDriver);
    mSettle = settleFrames;
    return true;
}

bool Bot::TapButton(const OrinButton* button, int settleFrames) {
    // The order guards the dereference: the button's owner is read only after Pressable has
    // accepted it.
    return Sight::Pressable(button) && Tap(button->Owner(), settleFrames);
}

// Returns true only if a drag was started, and the caller then has to come back another time to
// tap. False covers both a button already in view and a strip that could not be measured.
bool Bot::ScrollIntoView(UIScrollViewController& selector, std::int32_t index) {
    UIScrollViewButtonController* target = selector.Button(index);
    if (!target || !target->mButton) return false;
    Platform::ScrollView* scroll = selector.Owner().GetInChildren<Platform::ScrollView>();
    if (!scroll) return false;
    const auto* viewport = scroll->Viewport().PlaceAs<Platform::RectPlacement>();
    const std::optional<Platform::Vec2> at = Sight::ScreenCenter(target->mButton->Owner());
    if (!viewport || !at) return false;
    const Platform::UiRect view = viewport->ScreenBounds();
    // At most 40 units, less on a narrow strip: a viewport 300 wide gets a margin of 30. A button
    // whose centre is closer to the edge than this counts as out of view.
    const float margin = std::min(40.0f, view.Size().x * 0.1f);
    if (at->x >= view.min.x + margin && at->x <= view.max.x - margin) return false;
    // Drag on a button in view: it hands the drag to the strip. Slowly, and held still before the
    // release, so that no inertia carries the strip past the button.
    const float centreX = (view.min.x + view.max.x) * 0.5f;
    // Limited to 80% of the viewport so both ends of the drag stay inside it. For a view from 0 to
    // 1000 and a button at 1500, the wanted shift of -1000 becomes -800 and the finger goes from
    // 900 to 100. A button further off takes several drags, one per call.
    const float shift = std::clamp(centreX - at->x, -view.Size().x * 0.8f, view.Size().x * 0.8f);
    const float y = (view.min.y + view.max.y) * 0.5f;
    const Platform::Vec2 from{centreX - shift * 0.5f, y};
    Trace("scroll towards", &target->mButton->Owner(), from);
    mGesture = Gesture::Drag(from, {from.x + shift, y}, 16, 4);
    mGesture->PlayFrame(mDriver);
    mSettle = SETTLE_DRAG;
    return true;
}

// Null also stands for a button that exists but cannot be pressed yet. Place and Paint read that
// as "this step may not be ended now".
OrinButton* Bot::DoneButton() const {
    InGameUIManager* hud = InGameUIManager::Inst();
    UIColorSliderController* panel = hud ? hud->mColorSlider.Get() : nullptr;
    OrinButton* done = panel ? panel->DoneButton() : nullptr;
    return Sight::Pressable(done) ? done : nullptr;
}

// Adds the target with a count of 0 on first sight. Use the returned reference at once, since
// adding another target may move the entries.
int& Bot::DragTries(std::uint64_t id) {
    for (auto& [key, tries] : mLevel.dragTries)
        if (key == id) return tries;
    mLevel.dragTries.emplace_back(id, 0);
    return mLevel.dragTries.back().second;
}

bool Bot::AdOnScreen() const {
    const Platform::LocalAdService* ads = Platform::Services::Of(mWorld).LocalAds();
    return ads && ads->OnScreen();
}

bool Bot::VideoReady() const {
    const AdManager* ads = AdManager::Inst();
    return mOptions.watchAds && ads && ads->CanShowRewardAd();
}

bool Bot::TakesLength(std::int32_t price, std::int32_t money) const {
    // A video length only while a video can be shown: without one the button does nothing.
    if (price < 0) return mPolicy != BotPolicy::Casual && VideoReady();
    return price == 0 || (mPolicy == BotPolicy::Spender && price <= money);
}

// With no manager or profile to ask, the answer is true, so a vehicle is not ruled out for lack of
// information.
bool Bot::HasLengthFor(CarType car, std::int32_t money) const {
    const MoveRearManager* rear = MoveRearManager::Inst();
    const UserData* profile = UserManager::Current();
    if (!rear || !profile) return true;
    for (const MoveRearManager::StretchButton& s : MoveRearManager::StretchButtons(car, profile->Stage()))
        if (TakesLength(rear->GetUnlockStretchPrice(car, s.recipe), money)) return true;
    return false;
}

// ---- phases ----

bool Bot::Select() {
    ChooseCarManager* chooser = ChooseCarManager::Inst();
    InGameUIManager* hud = InGameUIManager::Inst();
    GameLoopManager* loop = GameLoopManager::Inst();
    if (!chooser || !hud || chooser->IsUnlocking()) return false;
    if (mOptions.watchAds && !mLevel.freeMoneyTried) {
        if (OrinButton* grant = Sight::PressableBoundButton(mWorld, "GameLoopManager", "GrantMoney")) {
            if (VideoReady()) {
                mLevel.freeMoneyTried = true;
                return TapButton(grant, SETTLE_TAP);
            }
            // The level's first video may still be loading; without one in a moment, play on without it.
            if (mFrame - mLevelSince < VIDEO_LOAD_WAIT_FRAMES) return false;
            mLevel.freeMoneyTried = true;
        }
    }
    UIScrollViewController* selector = hud->mScrollView.Get();
    if (!selector || !Sight::Shown(&selector->Owner())) return false;
    const UserData* profile = UserManager::Current();
    const std::int32_t money = profile ? profile->Money() : 0;

    // Owned vehicles are worth their catalogue price; won vehicles more than any that can be bought.
    std::int32_t bestPos = -1;
    long long bestScore = std::numeric_limits<long long>::min();
    std::vector<std::int32_t> owned;
    for (const ChooseCarManager::LayoutRow& row : ChooseCarManager::LAYOUT) {
        UIScrollViewButtonController* b = selector->Button(row.pos);
        if (!b || !Sight::Shown(&b->Owner()) || !b->mButton) continue;
        const std::optional<int> price = Sight::ParsePrice(TextOf(*b));
        if (!price) continue;
        // A vehicle whose every length is locked beyond this player's means is no choice (a won plane
        // whose lengths cost money or a video).
        if (!HasLengthFor(row.type, money - *price)) continue;
        const Car* car = loop->GetCar(row.type);
        const long long worth = IsSpecial(row.type) ? (1ll << 40) : (car ? car->costToUnlock() : 0);
        long long score = std::numeric_limits<long long>::min();
        if (*price == 0) {
            owned.push_back(row.pos);
            score = worth;
        } else if (mPolicy == BotPolicy::Spender && *price <= money) {
            score = worth + (1ll << 41); // buying beats any owned vehicle
        }
        if (mVehicle == row.type && *price <= money) score = std::numeric_limits<long long>::max();
        if (score > bestScore) {
            bestScore = score;
            bestPos = row.pos;
        }
    }
    if (mPolicy == BotPolicy::Casual && !owned.empty())
        bestPos = owned[static_cast<std::size_t>(mRandom.Range(0, static_cast<int>(owned.size())))];
    if (bestPos < 0) return false;
    if (ScrollIntoView(*selector, bestPos)) return true;
    if (++mLevel.selectTries > MAX_SELECT_TRIES * 8) {
        const Platform::SceneObject& button = selector->Button(bestPos)->mButton->Owner();
        const std::optional<Platform::Vec2> at = Sight::TouchPoint(mWorld, button);
        Fail(Platform::Format("the vehicle buttons do not answer (a tap on {0} lands on {1})", button.Path(),
                              at ? Sight::HitPath(mWorld, *at) : std::string("no point on screen")));
        return false;
    }
    return TapButton(selector->Button(bestPos)->mButton.Get(), SETTLE_TAP * 3);
}

bool Bot::Garage() {
    UIGarageUpgrade* screens = UIGarageUpgrade::Inst();
    GarageUpgradeManager* garage = GarageUpgradeManager::Inst();
    if (!screens || !garage) return false;
    if (!mLevel.inGarage) {
        // The stage-2 introduction darkens the screen until the garage is opened: every player opens it then.
        const bool intro = screens->blackoutBG && Sight::Shown(&screens->blackoutBG->Owner());
        const bool shopping = mPolicy == BotPolicy::Spender && garage->GetCanBuy();
        if (mLevel.garageVisited || !(intro || shopping) || !Sight::Shown(screens->viewStartButton.Get())) return false;
        OrinButton* open = Sight::PressableBoundButton(mWorld, "UIGarageUpgrade", "OnClickOpen");
        if (!TapButton(open, SETTLE_TAP * 2)) return false;
        mLevel.garageVisited = true;
        mLevel.inGarage = true;
        SetPhase(Phase::Garage);
        return true;
    }
    if (garage->moving) return false;
    if (Sight::Shown(screens->confirmScreen.Get())) {
        OrinButton* confirm = Sight::PressableBoundButton(mWorld, "UIGarageUpgrade", "OnClickConfirm");
        if (confirm && Sight::LandingPoint(mWorld, confirm->Owner())) {
            ++mLevel.garageTaps;
            return TapButton(confirm, SETTLE_TAP * 2);
        }
        // The dialog stands where the part is on screen and may run off its edge: say no and buy that part
        // from another viewpoint.
        if (const GarageParts* part = screens->current.Get())
            mLevel.unreachableParts.emplace(garage->currentCameraPos, Key(part->Owner()));
        OrinButton* no = Sight::PressableBoundButton(mWorld, "UIGarageUpgrade", "CloseConfirmScreen");
        if (no && Sight::LandingPoint(mWorld, no->Owner())) {
            ++mLevel.garageTaps;
            return TapButton(no, SETTLE_TAP * 2);
        }
        if (++mLevel.garageTaps > MAX_GARAGE_TAPS * 2)
            Fail("the garage's confirm dialog has no button a finger can reach");
        mSettle = SETTLE_COVERED;
        return false;
    }
    if (mPolicy == BotPolicy::Spender && garage->GetCanBuy() && mLevel.garageTaps < MAX_GARAGE_TAPS) {
        // A price tag stands over each part seen from this viewpoint; a tap opens the confirm dialog. A tag
        // that the view's own buttons and header cover all over takes no tap from here: the part is bought
        // from another viewpoint.
        for (OrinButton* b : Sight::BoundButtons(mWorld, "GaragePriceTag", "OnClickPrice")) {
            if (!Sight::Pressable(b)) continue;
            for (const auto& call : b->onClick.calls) {
                Platform::SceneObject* target = call.target.Get();
                GaragePriceTag* tag = target ? target->Get<GaragePriceTag>() : nullptr;
                GarageParts* part = tag ? tag->part.Get() : nullptr;
                if (part && !part->unlocked && part->CanBuy() &&
                    !mLevel.unreachableParts.count({garage->currentCameraPos, Key(part->Owner())}) &&
                    Sight::LandingPoint(mWorld, b->Owner())) {
                    ++mLevel.garageTaps;
                    return TapButton(b, SETTLE_TAP * 2);
                }
            }
        }
        // None affordable in view: fly on to the next viewpoint, once round the garage.
        const auto viewpoints = static_cast<int>(garage->cameraPositions().size());
        if (mLevel.garageSteps + 1 < viewpoints) {
            if (OrinButton* right = Sight::PressableBoundButton(mWorld, "UIGarageUpgrade", "OnClickRight")) {
                ++mLevel.garageSteps;
                ++mLevel.garageTaps;
                return TapButton(right, SETTLE_TAP * 2);
            }
        }
    }
    // The view (and its close button) shows only once the camera stands still.
    if (!TapButton(Sight::PressableBoundButton(mWorld, "UIGarageUpgrade", "OnClickClose"), SETTLE_TAP * 2))
        return false;
    mLevel.inGarage = false;
    SetPhase(Phase::Selecting);
    return true;
}

// Chooses one length from those the player would take. False while the strip is not ready or
// nothing suits leaves the phase unchanged, so the stall clock keeps running.
bool Bot::Stretch() {
    MoveRearManager* rear = MoveRearManager::Inst();
    InGameUIManager* hud = InGameUIManager::Inst();
    GameLoopManager* loop = GameLoopManager::Inst();
    if (!rear || !hud || !rear->CanProcess() || !loop->chosenCar) return false;
    UIScrollViewController* selector = hud->mScrollView.Get();
    if (!selector || !Sight::Shown(&selector->Owner())) return false;
    const UserData* profile = UserManager::Current();
    const std::int32_t money = profile ? profile->Money() : 0;
    const std::int32_t stage = profile ? profile->Stage() : 1;

    std::vector<std::pair<std::int32_t, int>> choices; // button, length rank
    for (const MoveRearManager::StretchButton& s : MoveRearManager::StretchButtons(loop->chosenCar->type(), stage)) {
        UIScrollViewButtonController* b = selector->Button(s.index);
        if (!b || !Sight::Shown(&b->Owner()) || !b->mButton) continue;
        // The video badge is looked at before the text, as a video length need not show a price
        // that can be read.
        const bool video = BadgeShown(b->mVideoButton);
        const std::optional<int> price = Sight::ParsePrice(TextOf(*b));
        if (!video && !price) continue;
        if (TakesLength(video ? -1 : *price, money)) choices.emplace_back(s.index, LengthRank(s.recipe));
    }
    if (choices.empty()) return false;
    std::int32_t pick = choices.front().first;
    if (mPolicy == BotPolicy::Casual) {
        pick = choices[static_cast<std::size_t>(mRandom.Range(0, static_cast<int>(choices.size())))].first;
    } else {
        // Of two buttons with the same rank the first listed wins.
        pick = std::max_element(choices.begin(), choices.end(), [](const auto& a, const auto& b) {
                   return a.second < b.second;
               })->first;
    }
    if (ScrollIntoView(*selector, pick)) return true;
    return TapButton(selector->Button(pick)->mButton.Get(), SETTLE_TAP * 3);
}

// Looks for the first open target and starts a single drag from its part's button to it, then
// returns; the next call searches afresh, so a target that took its part drops out by itself.
// Button i of the strip belongs to required set i.
bool Bot::Place() {
    PlacePartsManager* placer = PlacePartsManager::Inst();
    InGameUIManager* hud = InGameUIManager::Inst();
    if (!placer || !hud || placer->completedFlag) return false;
    UIScrollViewController* selector = hud->mScrollView.Get();
    if (!selector || !Sight::Shown(&selector->Owner())) return false;
    OrinButton* done = DoneButton();

    // Set for any shown target without a part, skipped ones included. If none is open, Done is
    // left alone and the method waits.
    bool anyOpen = false;
    for (std::size_t i = 0; i < placer->currentRequiredSets.size(); ++i) {
        PlaceablePartSet* set = placer->currentRequiredSets[i].Get();
        if (!set) continue;
        UIScrollViewButtonController* button = selector->Button(static_cast<std::int32_t>(i));
        for (std::size_t k = 0; k < set->targets.size() && k < set->completedTargets.size(); ++k) {
            Platform::SceneObject* target = set->targets[k].Get();
            if (set->completedTargets[k] || !Sight::Shown(target)) continue;
            anyOpen = true;
            const std::uint64_t key = Key(*target);
            if (mLevel.skipped.count(key)) continue;
            // A casual player overlooks a target now and then, where the HUD lets the section end early.
            if (mPolicy == BotPolicy::Casual && done && mLevel.rolled.insert(key).second &&
                mRandom.Value() < CASUAL_MISS_CHANCE) {
                // rolled gives each target one chance of being missed. Without it the search would
                // roll again on every pass, and in the end nearly every target would be
                // overlooked.
                mLevel.skipped.insert(key);
                continue;
            }
            const std::optional<Platform::Vec2> to = Sight::WorldToScreen(mWorld, target->Place().Position());
            if (!button || !button->mButton || !Sight::Pressable(button->mButton.Get()) || !to) continue;
            const std::optional<Platform::Vec2> from = Sight::ScreenCenter(button->mButton->Owner());
            if (!from) continue;
            // Counts the drag about to be made: counts 1 to 3 go ahead, the fourth gives the
            // target up so that one stubborn spot cannot hold the level.
            if (++DragTries(key) > MAX_DRAG_TRIES) {
                Platform::LogInfo("Bot: target {0} does not take a part; left open", target->Path());
                mLevel.skipped.insert(key);
                continue;
            }
            Trace("drag to", target, *from);
            mGesture = Gesture::Drag(*from, *to, DRAG_FRAMES);
            mGesture->PlayFrame(mDriver);
            mSettle = SETTLE_DRAG;
            return true;
        }
    }
    // Only targets given up on remain: end the section with the HUD's button.
    if (anyOpen && done) return TapButton(done, SETTLE_TAP * 2);
    return false;
}

bool Bot::Paint() {
    GameLoopManager* loop = GameLoopManager::Inst();
    InGameUIManager* hud = InGameUIManager::Inst();
    Car* car = loop->chosenCar.Get();
    if (!car || !hud) return false;
    if (!car->colorSprayEnabled()) {
        ColorChangeableManager* palette = ColorChangeableManager::Inst();
        if (!palette || palette->colorChangeComplete) return false;
        // Pick a free colour once (a video colour only with ads), then finish.
        if (!mLevel.colourPicked && mPolicy != BotPolicy::Perfect) {
            mLevel.colourPicked = true;
            if (UIScrollViewController* selector = hud->mScrollView.Get();
                selector && Sight::Shown(&selector->Owner())) {
                std::vector<std::int32_t> free;
                for (std::int32_t i = 0; i < selector->buttonCount(); ++i) {
                    UIScrollViewButtonController* b = selector->Button(i);
                    if (!b || !Sight::Shown(&b->Owner()) || !Sight::Pressable(b->mButton.Get())) continue;
                    if (BadgeShown(b->mVideoButton) && !VideoReady()) continue;
                    free.push_back(i);
                }
                if (!free.empty()) {
                    const std::int32_t pick =
                        free[static_cast<std::size_t>(mRandom.Range(0, static_cast<int>(free.size())))];
                    if (!ScrollIntoView(*selector, pick))
                        return TapButton(selector->Button(pick)->mButton.Get(), SETTLE_TAP * 5);
                    return true;
                }
            }
        }
        return TapButton(DoneButton(), SETTLE_TAP * 2);
    }

    ColorChangeableSprayMode* spray = ColorChangeableSprayMode::Inst();
    if (!spray || spray->currentPaintState() != ColorChangeableSprayMode::PaintState::PaintingMode) return false;
    if (!mLevel.sprayGoal) {
        // The paint score is the covered share itself: a careful player covers the whole body, past the
        // share that lets Done show; a casual one stops somewhere short of it (Done comes at that share).
        UISprayController* meter = hud->mSprayRate.Get();
        const float ratio = meter ? meter->PaintCompleteRatio : 1.0f;
        mLevel.sprayGoal = mPolicy == BotPolicy::Casual ? ratio * mRandom.Range(0.5f, 0.95f) : 1.0f;
    }
    if (spray->paintRatio > mLevel.bestPaint) {
        mLevel.bestPaint = spray->paintRatio;
        mLevel.sweepsAtBest = mLevel.sweeps;
    }
    // Covered all it can reach: three rounds of bands and turns without any gain.
    const bool noGain = mLevel.sweeps - mLevel.sweepsAtBest >= (SWEEP_ROWS + 1) * 6;
    if (spray->paintRatio >= *mLevel.sprayGoal || noGain || mLevel.sweeps >= MAX_SWEEPS) {
        if (OrinButton* done = DoneButton()) return TapButton(done, SETTLE_TAP * 2);
        if (mLevel.sweeps >= MAX_SWEEPS) return false;
    }
    const auto box = Sight::ScreenBox(mWorld, car->Owner());
    if (!box) return false;
    // Rows across the body, a different band each sweep so the whole of it gets covered over time.
    const auto [lo, hi] = *box;
    std::vector<Platform::Vec2> path;
    if (mLevel.sweeps % (SWEEP_ROWS + 1) == SWEEP_ROWS) {
        // After each round of bands, hold at the screen's edge to turn the body and bring its other faces
        // round: the vehicle turns by the pointer's offset from the centre.
        const Platform::Vec2 edge{static_cast<float>(mWorld.Screen().width) - 1, (lo.y + hi.y) * 0.5f};
        path.assign(TURN_FRAMES, edge);
        ++mLevel.sweeps;
        Trace("turn", &car->Owner(), edge);
        mGesture = Gesture::Sweep(path);
        mGesture->PlayFrame(mDriver);
        mSettle = 1;
        return true;
    }
    const int band = mLevel.sweeps % SWEEP_ROWS;
    for (int row = 0; row < 2; ++row) {
        const float v = (static_cast<float>(band) + 0.25f + 0.5f * static_cast<float>(row)) / SWEEP_ROWS;
        const float y = lo.y + (hi.y - lo.y) * v;
        for (int i = 0; i <= SWEEP_POINTS_PER_ROW; ++i) {
            float u = static_cast<float>(i) / SWEEP_POINTS_PER_ROW;
            if (row % 2 == 1) u = 1 - u;
            path.push_back({lo.x + (hi.x - lo.x) * u, y});
        }
    }
    ++mLevel.sweeps;
    Trace("sweep", &car->Owner(), path.front());
    mGesture = Gesture::Sweep(path);
    mGesture->PlayFrame(mDriver);
    mSettle = 1;
    return true;
}

bool Bot::Sell() {
    InGameUIManager* hud = InGameUIManager::Inst();
    SellingManager* sale = SellingManager::Inst();
    UIResultController* panel = hud ? hud->mResult.Get() : nullptr;
    if (!sale || !panel || !Sight::Shown(&panel->Owner())) return false;
    SetPhase(Phase::Selling);
    if (mLevel.accepted || !panel->CanExecute()) return false;
    const std::int32_t offer = sale->OfferCount();
    OrinButton* haggle = panel->HaggleButton().Get();
    OrinButton* next = panel->NextOfferButton().Get();
    if (mPolicy != BotPolicy::Casual && VideoReady() && !sale->IsHaggled() && mLevel.haggledOffer != offer &&
        Sight::Pressable(haggle)) {
        mLevel.haggledOffer = offer;
        return TapButton(haggle, SETTLE_TAP * 3);
    }
    if (mPolicy == BotPolicy::Casual && mLevel.nextTriedOffer != offer && Sight::Pressable(next)) {
        mLevel.nextTriedOffer = offer;
        if (mRandom.Value() < CASUAL_NEXT_OFFER_CHANCE) return TapButton(next, SETTLE_TAP * 3);
    }
    if (!TapButton(panel->AcceptButton().Get(), SETTLE_TAP * 3)) return false;
    mLevel.accepted = true;
    return true;
}

// A pressable Next button is the sign that the level is complete.
bool Bot::Complete() {
    OrinButton* next = Sight::PressableBoundButton(mWorld, "GameLoopManager", "GoToNextLevel");
    if (!next) return false;
    SetPhase(Phase::Completing);
    // Recorded once, on first sight of the button, so pressing Next again does not overwrite it.
    // The car and the recipe have to be read now, before the load replaces the scene.
    if (!mLevel.recorded) {
        mLevel.recorded = true;
        GameLoopManager* loop = GameLoopManager::Inst();
        LevelResult r;
        r.level = static_cast<std::int32_t>(mResults.size()) + 1;
        if (const UserData* p = UserManager::Current()) {
            r.stage = p->Stage() - 1; // already raised and saved by the completion
            r.money = p->Money();
        }
        if (const Car* car = loop->chosenCar.Get()) r.vehicle = car->type();
        r.length = loop->chosenRecipeType;
        r.stars = loop->starScore();
        r.earned = loop->earnedMoney;
        if (GarageUpgradeManager* garage = GarageUpgradeManager::Inst())
            r.garageRank = static_cast<std::int32_t>(garage->GetRank());
        mPending = r;
    }
    SetPhase(Phase::GoingOn);
    // True without a tap: the press is still being answered, and Act should do nothing else
    // meanwhile. A negative nextTappedAt means no tap has been made in this level.
    if (mLevel.nextTappedAt >= 0 && mFrame - mLevel.nextTappedAt < NEXT_RETAP_FRAMES) return true;
    if (!TapButton(next, SETTLE_TAP * 2)) return false;
    mLevel.nextTappedAt = mFrame;
    return true;
}

// Returns true for as long as the gauge screen shows, whether or not the tap came off, so Act does
// not reach for anything behind it.
bool Bot::GoOn() {
    UIGauge* gauge = UIGauge::Inst();
    if (!gauge || !Sight::Shown(gauge->view.Get())) return false;
    SetPhase(Phase::GoingOn);
    // Its button comes once the gauge has filled; till then the screen covers the rest.
    TapButton(gauge->button.Get(), SETTLE_TAP * 2);
    return true;
}

} // namespace Orin::Velmora
