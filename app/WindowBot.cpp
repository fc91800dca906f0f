/*
 * Connects the autoplay bot to the play window and takes the pictures of a level. The command line
 * fills the options, from which a hook is built that ticks the bot once per call. Separately, the
 * current phase is worked out from the scene's controllers after each frame and handed to the
 * picture taker, which times how long it has shown. While a picture is settling, the taker reports
 * that it is waiting, and the window's loop then leaves the hook uncalled.
 */
#include "app/WindowBot.h"

#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "bot/Bot.h"
#include "bot/BotPolicy.h"
#include "game/build/ChooseCarManager.h"
#include "game/build/PlacePartsManager.h"
#include "game/economy/SellingManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/economy/UIGauge.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "kit/GameClearScreen.h"
#include "platform/core/Enum.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"

using namespace Orin::Velmora;

namespace {

// A handle whose object is gone counts as not shown, as does an object hidden by an inactive
// parent.
bool Shown(const Platform::Handle<Platform::SceneObject>& view) {
    const Platform::SceneObject* o = view.Get();
    return o && o->ActiveInHierarchy();
}

} // namespace

void AddWindowBotOptions(CLI::App& play, WindowBotOptions& options) {
    play.add_option("--bot", options.policy, "Let the autoplay bot play in the window with this policy")
        ->check(PolicyName());
    play.add_option("--seed", options.seed, "The bot's random seed (default 1)")->check(SeedNumber());
    play.add_option("--shots", options.shotsDir,
                    "Save a picture of each phase of the level into this folder (01_select.png … 07_gauge.png)");
    // Zero cannot be typed, so a stored 0 means that the option was left out.
    play.add_option("--levels", options.levels,
                    "Close the window after this many levels (default: no limit); without a display, the levels "
                    "the bot plays headless")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    play.add_option("--vehicle", options.vehicle,
                    "The bot chooses this vehicle (e.g. Mercedes_GLA) whenever it is owned or affordable");
}

FrameHook MakeBotHook(Platform::World& world, PointerDriver& driver, const WindowBotOptions& options) {
    const std::optional<BotPolicy> policy = ParseBotPolicy(options.policy);
    if (!policy) {
        Platform::LogError("velmora play --bot {0}: no such policy (perfect, casual, spender); the window is left to "
                           "the player",
                           options.policy);
        return {};
    }
    // The window closes after `levels` reloads itself; the bot just keeps playing until then.
    BotOptions botOptions;
    // Without a limit the bot gets the largest int, so its own level count does not end the run
    // early.
    botOptions.levels = options.levels > 0 ? options.levels : std::numeric_limits<int>::max();
    botOptions.watchAds = options.watchAds;
    // Shared because `std::function` needs a callable that can be copied. The bot acts through
    // `driver` on later calls, so the driver must outlive the hook.
    auto bot = std::make_shared<Bot>(world, driver, *policy, options.seed, botOptions);
    if (!options.vehicle.empty()) {
        // An unknown name is only logged: the bot still plays, without a preferred vehicle.
        if (const std::optional<CarType> type = Platform::EnumFromName<CarType>(options.vehicle))
            bot->PreferVehicle(*type);
        else
            Platform::LogError("velmora play --vehicle {0}: no such vehicle; the policy chooses", options.vehicle);
    }
    return [bot] {
        if (bot->Done()) return false;
        bot->Tick();
        return true;
    };
}

// Tests run from the most specific state to the least, and the first match wins, so their order
// matters. A chosen car, for instance, is still set during placement and painting, and so means
// Stretch only after those are ruled out.
WindowPhase DetectPhase(Platform::World& world) {
    Platform::WorldScope scope(world);
    const GameLoopManager* flow = GameLoopManager::Inst();
    if (!flow) return WindowPhase::None;
    // Nothing of the level shows through a full-screen ad.
    if (const Platform::LocalAdService* ads = Platform::Services::Of(world).LocalAds(); ads && ads->OnScreen())
        return WindowPhase::None;
    // Latest first: the screens over the level win over the level's own phase.
    if (const UIGauge* gauge = UIGauge::Inst(); gauge && Shown(gauge->view)) return WindowPhase::Gauge;
    if (const UIGarageUpgrade* garage = UIGarageUpgrade::Inst(); garage && Shown(garage->view))
        return WindowPhase::Garage;
    if (const Orin::GameClearScreen* clear = Orin::GameClearScreen::Inst(); clear && Shown(clear->screen))
        return WindowPhase::Clear;
    // A base price above zero is the sign that an offer is being made.
    if (const SellingManager* selling = SellingManager::Inst(); selling && selling->BasePrice() > 0)
        return WindowPhase::Offer;
    // Tested before the placement section, so that a section number still set cannot hide the
    // colour step. A vehicle that is not sprayed counts as Spray at once; a sprayed one stays in
    // Place until its tool leaves the None state.
    if (flow->isColorStep()) {
        const Car* car = flow->chosenCar.Get();
        const ColorChangeableSprayMode* spray = ColorChangeableSprayMode::Inst();
        // A sprayed vehicle's step starts once the spray tool is ready (after the camera's pan).
        if (car && car->colorSprayEnabled() &&
            (!spray || spray->currentPaintState() == ColorChangeableSprayMode::PaintState::None))
            return WindowPhase::Place;
        return WindowPhase::Spray;
    }
    if (const PlacePartsManager* place = PlacePartsManager::Inst(); place && place->currentSectionNum >= 0)
        return WindowPhase::Place;
    if (flow->chosenCar.Get()) return WindowPhase::Stretch;
    return WindowPhase::Select;
}

// The numbers follow the order of a level. Clear has no picture, so Offer (05) is followed by
// Garage (06).
const char* ShotName(WindowPhase phase) {
    switch (phase) {
    case WindowPhase::Select:
        return "01_select.png";
    case WindowPhase::Stretch:
        return "02_stretch.png";
    case WindowPhase::Place:
        return "03_place.png";
    case WindowPhase::Spray:
        return "04_spray.png";
    case WindowPhase::Offer:
        return "05_offer.png";
    case WindowPhase::Garage:
        return "06_garage.png";
    case WindowPhase::Gauge:
        return "07_gauge.png";
    case WindowPhase::None:
    case WindowPhase::Clear:
        break;
    }
    return nullptr;
}

ShotTiming PhaseShots::TimingOf(WindowPhase phase) {
    switch (phase) {
    case WindowPhase::Place:
    case WindowPhase::Gauge:
        return {LONG_SETTLE_SECONDS, true};
    // The bot must keep acting here: held still, it would make no strokes to picture.
    case WindowPhase::Spray:
        return {SPRAYING_SECONDS, false};
    default:
        return {SETTLE_SECONDS, true};
    }
}

PhaseShots::PhaseShots(std::filesystem::path folder) : mFolder(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(mFolder, error);
    if (error || !std::filesystem::is_directory(mFolder, error)) {
        Platform::LogError("--shots {0}: the folder cannot be made ({1}); no pictures are saved", mFolder.string(),
                           error ? error.message() : "not a folder");
        // Turns off the pictures alone; the run goes on, and the bot is never asked to wait.
        mEnabled = false;
    }
}

void PhaseShots::AfterFrame(Platform::GameWindow& window, WindowPhase phase, double seconds) {
    // Every change of phase restarts the clock, so an ad that covers a settling phase makes it
    // settle anew. A phase left too early stays untaken and gets its picture on a later visit.
    if (phase != mPhase) {
        mPhase = phase;
        mSince = seconds;
    }
    // Cleared on each call, so the bot is released as soon as the phase is pictured, has no
    // picture or changes to one that needs none.
    mWaiting = false;
    const char* name = ShotName(phase);
    // Indexed by the enum's value: `mTaken` needs one entry for each `WindowPhase`, None included.
    auto& taken = mTaken[static_cast<std::size_t>(phase)];
    if (!mEnabled || !name || taken) return;
    const ShotTiming timing = TimingOf(phase);
    // A gauge first seen at 10.0 s is still settling at 12.0 (2.0 < 2.3) and is pictured at 12.5.
    if (seconds - mSince < timing.settle) {
        mWaiting = timing.botWaits;
        return;
    }
    // Set before the capture, so a failed one is not tried again on every following frame.
    taken = true;
    const std::filesystem::path file = mFolder / name;
    if (!window.CaptureScreen(file)) return; // logged by the window
    mSaved.push_back(file);
    Platform::LogInfo("saved {0}", file.string());
}
