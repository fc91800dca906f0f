/*
 * Plays the level scene in a real window as a state machine, then writes out the pictures it took.
 * RunShowcase checks the output folder and the display, builds a world on a scratch save folder
 * and hangs Showcase::Tick on the window's frame hook. Each Tick does a small piece of the current
 * step, and Go moves on to another step. The garage is toured once, after the first reload; a
 * further reload separates one vehicle from the next. Pictures stay in memory until the run has
 * ended, so a run that stops midway writes none of them.
 */
#include "app/Showcase.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/Window.h"
#include "bot/Bot.h"
#include "bot/Sight.h"
#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "game/level/GameLoopManager.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeableManager.h"
#include "kit/OrinButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Enum.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/gl/ScreenCapture.h"
#include "platform/paint/Paintable.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"

using namespace Orin::Velmora;

namespace {

/// The stage the profile is put at: past the tutorial levels, so that the garage opens from the selection.
constexpr std::int32_t SHOWCASE_STAGE = 20;
/// The level's screens fade and slide in within this after a load.
constexpr double LEVEL_SETTLE_SECONDS = 1.2;
/// A garage viewpoint is pictured this long after its camera came to rest.
constexpr double GARAGE_SETTLE_SECONDS = 0.6;
/// The palette's fade takes half a second; the picture waits a little longer.
constexpr double PAINT_SECONDS = 0.8;
/// Squared RGB distance under which a palette colour counts as the body's own.
constexpr float SAME_COLOUR_DISTANCE = 0.06f;
/// The camera state the stretch flies on to once its wide view of the stretched vehicle is reached (with
/// _short, _low and _short_low variants).
constexpr const char* PAN_AFTER_STRETCH = "camera_cs_lf_pan";

// ActiveInHierarchy rather than the object's own flag: a screen under a switched-off parent does
// not count as shown. Null counts as not shown.
bool Shown(const Platform::SceneObject* o) { return o && o->ActiveInHierarchy(); }

// The enum's own name with underscores turned into spaces, so A_B reads "A B". Used for sheet
// captions; the file names keep the underscores.
std::string VehicleName(CarType type) {
    std::string name(Platform::EnumName(type));
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

// Indexed by the numeric value of Showcase::Step with no bounds check, so the names must stay in
// the enum's order and number: a step added to the enum needs its name at the same place here. The
// words are chosen to fit the message "stuck ... for 60 s".
const char* StepName(int step) {
    static const char* const NAMES[] = {"setting up the profile",
                                        "waiting for the level",
                                        "opening the garage",
                                        "picturing the garage",
                                        "closing the garage",
                                        "selecting a vehicle",
                                        "stretching",
                                        "waiting for the wide view",
                                        "painting",
                                        "done"};
    return NAMES[step];
}

/// Makes `out`; false with one line on stderr when it is not a folder or cannot be made.
bool PrepareOut(const std::filesystem::path& out) {
    // The path comes from the command line, so it goes through LogSafe before it is printed; the
    // unaltered path is still the one used for the file calls.
    const std::string shown = Platform::LogSafe(out.string());
    std::error_code error;
    // A path that does not exist yet is fine here: exists() is then false and the folder is made
    // below. Only something that exists and is not a folder is refused at this point.
    const std::filesystem::file_status status = std::filesystem::status(out, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        std::fprintf(stderr, "velmora showcase: --out %s is not a folder\n", shown.c_str());
        return false;
    }
    std::filesystem::create_directories(out, error);
    // A folder can exist and still refuse files, so a 1x1 PNG is really written before minutes of
    // play depend on it. When only that write fails, `error` is unset and the message ends after
    // the path, without a reason.
    if (error || !std::filesystem::is_directory(out, error) ||
        !Platform::ScreenCapture::WritePng(Platform::Texture(1, 1), out / ".velmora-write-test")) {
        std::fprintf(stderr, "velmora showcase: cannot write into --out %s%s%s\n", shown.c_str(), error ? ": " : "",
                     error ? error.message().c_str() : "");
        return false;
    }
    // Only the test file goes; the folder stays. A failed removal is ignored, since the write
    // itself has already been proved.
    std::filesystem::remove(out / ".velmora-write-test", error);
    return true;
}

/// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchData {
public:
    // mkdtemp replaces the XXXXXX in the string's own buffer and creates the folder in the same
    // call, so the name cannot clash with another run. On failure mPath stays empty, which callers
    // must check through Path().
    ScratchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-showcase-XXXXXX").string();
        if (::mkdtemp(pattern.data())) mPath = pattern;
    }
    ~ScratchData() {
        std::error_code error;
        // The empty check keeps a failed construction from removing anything. The error_code
        // overload is used because a destructor must not throw; a folder that cannot be removed is
        // simply left behind.
        if (!mPath.empty()) std::filesystem::remove_all(mPath, error);
    }
    // Not copyable: two owners of one path would mean the folder is deleted while the other still
    // uses it.
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

/// As `velmora play` prepares its world, with an ad network that fills nothing: no banner covers the
/// pictures and no interstitial holds them up.
bool PrepareWorld(Platform::World& world, const std::filesystem::path& dataDir) {
    // The scope has to be open before the services are installed and the first scene loads,
    // because game code finds its managers through static calls such as Inst() that take no world.
    // Tick opens its own scope for the same reason.
    Platform::WorldScope scope(world);
    world.SetService(std::make_unique<Platform::SaveStore>(dataDir));
    Platform::ServiceSettings settings;
    settings.dataDir = dataDir;
    settings.ads.fillRate = 0;
    settings.ads.autoClose = false;
    Platform::Services::Install(world, settings);
    // The empty check also guards front() below, which needs at least one scene in the build list.
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return false;
    world.Boot();
    return world.Scenes().LoadNow(world.Scenes().BuildList().front());
}

// Prints the reason itself and only returns false, so that the caller can go on to the next
// picture.
bool Write(const Platform::Texture& picture, const std::filesystem::path& file) {
    std::string why;
    if (Platform::ScreenCapture::WritePng(picture, file, &why)) return true;
    std::fprintf(stderr, "velmora showcase: %s\n", Platform::LogSafe(why).c_str());
    return false;
}

} // namespace

// CLI11 keeps references to the fields of `options` and fills them while parsing, so the struct
// must outlive the parse.
CLI::App* AddShowcaseCommand(CLI::App& app, ShowcaseOptions& options) {
    CLI::App* command = app.add_subcommand(
        "showcase", "Picture every vehicle and the garage in the window, then a contact sheet (temporary profile)");
    command->add_option("--out", options.out, "Folder of contact_sheet.png, garage_top.png and the single pictures")
        ->required();
    AddWindowOptions(*command, options.window);
    return command;
}

Showcase::Showcase(Platform::World& world, WindowRun& run) : mWorld(world), mRun(run) {}

// Defined here and not in the header because the header only forward-declares Bot, and destroying
// the unique_ptr to it needs the complete type.
Showcase::~Showcase() = default;

// Steps, settling times and the step limit are all measured on this one clock. It is the unscaled
// time, so a game that slows or stops its time scale does not stretch the waits.
double Showcase::Now() const { return mWorld.GetClock().unscaledTime; }

// Every change of step goes through here, so that the step limit and the settling wait both start
// afresh. A mStillSince of -1 means that nothing has been seen at rest yet in this step.
void Showcase::Go(Step step) {
    mStep = step;
    mStepSince = Now();
    mStillSince = -1;
}

// Keeps the first reason. A caller may therefore add a general one after a method has failed with
// a precise one: a profile that could not be saved is still reported as such, although Tick then
// calls Fail again.
void Showcase::Fail(std::string reason) {
    if (mFailReason.empty()) mFailReason = std::move(reason);
}

// True means that the tap has begun, not that the button has reacted. Only the first frame of the
// gesture is played here; Tick plays the rest before it looks at the step again.
bool Showcase::TapBound(const char* component, const char* operation) {
    Orin::OrinButton* button = Sight::PressableBoundButton(mWorld, component, operation);
    const std::optional<Platform::Vec2> at = button ? Sight::LandingPoint(mWorld, button->Owner()) : std::nullopt;
    if (!at) return false;
    mGesture = Gesture::Tap(*at);
    mGesture->PlayFrame(mRun.Pointer());
    return true;
}

std::shared_ptr<Platform::Texture> Showcase::Capture(bool hud) {
    // Drawn again as the world is now, nothing stepped: the HUD is put away only for this one picture.
    std::vector<Platform::Canvas*> hidden;
    // Only canvases that are enabled now are switched off and remembered, so one that the game had
    // disabled itself is not turned on by the restore below.
    if (!hud)
        for (const auto& root : mWorld.Roots())
            for (Platform::Canvas* canvas : root->GetAllInChildren<Platform::Canvas>())
                if (canvas->Enabled()) {
                    canvas->SetEnabled(false);
                    hidden.push_back(canvas);
                }
    std::shared_ptr<Platform::Texture> picture = mRun.Window().ReadScreen();
    // Restored before the picture is checked, so the HUD comes back even when the read failed.
    for (Platform::Canvas* canvas : hidden) canvas->SetEnabled(true);
    if (!picture) Fail("the window could not be read back");
    return picture;
}

// False either when a manager is missing or when the save failed; only the second sets a reason
// here, and Tick supplies the other.
bool Showcase::SetUpProfile() {
    UserManager* users = UserManager::Inst();
    GarageUpgradeManager* garage = GarageUpgradeManager::Inst();
    if (!users || !garage) return false;
    UserData& profile = users->UserData();
    profile.SetStage(SHOWCASE_STAGE);
    // Walks the enum's values from 0 up to but not including Max, as Tick does with mVehicle, so
    // both rely on CarType having no gaps. Each vehicle needs its base to be usable and its 100 %
    // length so that the bot has it to choose.
    for (std::int32_t car = 0; car < static_cast<std::int32_t>(CarType::Max); ++car) {
        profile.Unlock({static_cast<CarType>(car), PartType::CarBase});
        profile.Unlock({static_cast<CarType>(car), PartType::StretchP100});
    }
    const auto parts = static_cast<std::int32_t>(garage->garagePartsList().size());
    for (std::int32_t i = 0; i < parts; ++i) profile.UnlockGarageParts(i);
    if (!users->Save()) {
        Fail("the profile could not be saved in the temporary data folder");
        return false;
    }
    return true;
}

// A missing loop, a missing car folder and a type that the folder does not hold all end in the
// same failure. The HUD is optional: without it only the hiding of the legal UI is skipped.
bool Showcase::SelectVehicle(CarType type) {
    GameLoopManager* loop = GameLoopManager::Inst();
    Car* car = loop && loop->carFolder ? loop->carFolder->Find(type) : nullptr;
    if (!car) {
        Fail(Platform::Format("the catalogue has no {0}", type));
        return false;
    }
    // What the selection does with the vehicle tapped (its routine runs only from its buttons, and the
    // selector has no button for every vehicle of the catalogue).
    car->ShowPrepared();
    loop->SetChosenCar(car);
    if (InGameUIManager* hud = InGameUIManager::Inst()) hud->HideLegalUI();
    loop->StartMoveRear();
    return true;
}

// Chooses the colour and, for a sprayed vehicle, applies it at once. For a fading one it only
// records the colour, and Tick's Paint step hands it to the palette. Call it after the unpainted
// picture is taken, since spraying changes the body immediately.
void Showcase::StartPaint() {
    GameLoopManager* loop = GameLoopManager::Inst();
    Car* car = loop ? loop->chosenCar.Get() : nullptr;
    if (!car) return Fail("the chosen vehicle went away before painting");
    std::vector<const CarColoring*> free;
    for (const auto& handle : car->colorings)
        if (const CarColoring* coloring = handle.Get(); coloring && !coloring->IsRewardColor())
            free.push_back(coloring);
    if (free.empty()) return Fail(Platform::Format("{0} has no free colour in its palette", car->type()));
    mFading = !car->colorSprayEnabled();
    // A different colour of the palette from one vehicle to the next, so that the sheet shows them, and not
    // the colour the body has already.
    std::optional<Platform::Color> now;
    // The colour the body has now is read from the first usable body part. If none is found, `now`
    // stays unset and the search below is skipped, leaving the colour chosen by position.
    if (mFading) {
        for (ColorChangeable* body : car->Owner().GetAllInChildren<ColorChangeable>())
            if (body->TryGetMaterialInstance() && body->BodyMaterial()) {
                now = body->BodyMaterial()->MainColor();
                break;
            }
    } else {
        for (Platform::Paintable* paintable : car->Owner().GetAllInChildren<Platform::Paintable>())
            if (paintable->IsLive()) {
                now = paintable->color;
                break;
            }
    }
    // The starting colour rotates with the vehicle's index: vehicle 7 with 5 free colours starts
    // at 7 % 5 = 2. The loop then tries 2, 3, 4, 0, 1 and stops at the first that differs enough.
    // If none does, the starting colour is kept.
    mColour = free[mVehicle % free.size()]->albedoColor;
    for (std::size_t i = 0; i < free.size() && now; ++i) {
        const Platform::Color c = free[(mVehicle + i) % free.size()]->albedoColor;
        const float dr = c.r - now->r, dg = c.g - now->g, db = c.b - now->b;
        // Squared distance, so no root is needed. A difference of 0.2 in a single channel gives
        // 0.04 and is passed over; 0.3 gives 0.09 and is accepted.
        if (dr * dr + dg * dg + db * db > SAME_COLOUR_DISTANCE) {
            mColour = c;
            break;
        }
    }
    if (mFading) return;
    // A sprayed vehicle: every paint texture of its body covered by one stamp that reaches all of it.
    int painted = 0;
    for (Platform::Paintable* paintable : car->Owner().GetAllInChildren<Platform::Paintable>()) {
        // Paintables that are not live are left out and not counted, so a body with none live
        // fails below instead of being pictured unpainted.
        if (!paintable->IsLive()) continue;
        paintable->PaintSphere(paintable->Owner().Place().Position(), COVER_ALL_RADIUS, 1.0f, 1.0f, mColour);
        ++painted;
    }
    if (painted == 0) Fail(Platform::Format("{0} is sprayed but has no paint texture to paint", car->type()));
}

// One call does at most one piece of work and returns true to be called again. Failures are noted
// by Fail, and a step may still return true after one; the check at the top then ends the showcase
// on the next call.
bool Showcase::Tick() {
    if (mStep == Step::Done || Failed()) return false;
    Platform::WorldScope scope(mWorld);
    // A tap in progress has the frame to itself: neither the step nor its time limit is looked at
    // until the pointer has finished, so the bot and a gesture never move the shared pointer in
    // the same frame.
    if (mGesture) {
        mGesture->PlayFrame(mRun.Pointer());
        if (mGesture->Done()) mGesture.reset();
        return true;
    }
    // Counted from the last Go, not from the last progress, so the whole tour of the garage
    // viewpoints has to fit into one limit.
    if (Now() - mStepSince > STEP_LIMIT_SECONDS) {
        Fail(Platform::Format("stuck {0} for {1} s", StepName(static_cast<int>(mStep)), STEP_LIMIT_SECONDS));
        return false;
    }
    // Looked up again on each call and not kept, because a reload between two calls can replace
    // these objects. Any of them may be null while a level loads.
    GameLoopManager* loop = GameLoopManager::Inst();
    GarageUpgradeManager* garage = GarageUpgradeManager::Inst();
    UIGarageUpgrade* garageScreens = UIGarageUpgrade::Inst();
    const CarType type = static_cast<CarType>(mVehicle);
    switch (mStep) {
    case Step::SetUpProfile:
        if (!loop || Now() - mStepSince < LEVEL_SETTLE_SECONDS) return true;
        if (!SetUpProfile()) {
            Fail("the level scene has no profile or no garage");
            return false;
        }
        // Reloaded, so that every controller starts from the profile as set up.
        mLoadsSeen = mWorld.Scenes().LoadCount();
        loop->RetryLevel();
        Go(Step::AwaitLevel);
        return true;
    case Step::AwaitLevel:
        if (mWorld.Scenes().LoadCount() == mLoadsSeen || !loop) return true;
        // The settling time starts at the first frame that sees the new load, so a slow load does
        // not use it up.
        if (mStillSince < 0) mStillSince = Now();
        if (Now() - mStillSince < LEVEL_SETTLE_SECONDS) return true;
        // The first reload leads to the garage; the later ones, one between each two vehicles, go
        // straight to the selection.
        Go(mGarageDone ? Step::SelectVehicle : Step::OpenGarage);
        return true;
    case Step::OpenGarage:
        // Tried again each frame until the button can be pressed; a button that never appears is
        // caught by the step limit.
        if (TapBound("UIGarageUpgrade", "OnClickOpen")) Go(Step::GarageView);
        return true;
    case Step::GarageView: {
        if (!garage || !garageScreens) {
            Fail("the level scene has no garage");
            return false;
        }
        // Any movement, or a hidden view, restarts the wait, so the 0.6 s are counted from the
        // last frame in which the camera moved.
        if (garage->moving || !Shown(garageScreens->view.Get())) {
            mStillSince = -1;
            return true;
        }
        if (mStillSince < 0) mStillSince = Now();
        if (Now() - mStillSince < GARAGE_SETTLE_SECONDS) return true;
        mGarage.push_back(Capture(true));
        mStillSince = -1;
        // One picture for each camera position and one tap fewer to the right: with 4 positions,
        // pictures 1 to 3 are each followed by a tap on the right button and picture 4 by the
        // close button.
        if (mGarage.size() < garage->cameraPositions().size()) {
            if (!TapBound("UIGarageUpgrade", "OnClickRight")) Fail("the garage has no button to the next viewpoint");
            return true;
        }
        if (!TapBound("UIGarageUpgrade", "OnClickClose")) Fail("the garage has no close button");
        Go(Step::CloseGarage);
        return true;
    }
    case Step::CloseGarage:
        if (garage && (garage->now || garage->moving)) return true;
        if (mStillSince < 0) mStillSince = Now();
        if (Now() - mStillSince < LEVEL_SETTLE_SECONDS) return true;
        mGarageDone = true;
        Go(Step::SelectVehicle);
        return true;
    case Step::SelectVehicle:
        if (!SelectVehicle(type)) return false;
        // A new bot for each vehicle, so nothing it remembers carries over a reload.
        mBot = std::make_unique<Bot>(mWorld, mRun.Pointer(), BotPolicy::Perfect, 1);
        Go(Step::Stretch);
        return true;
    case Step::Stretch:
        if (!loop) return true;
        if (loop->chosenRecipeType == RecipeType::None) {
            // The bot taps the longest length it owns: 100 %, owned by the profile.
            mBot->Tick();
            return true;
        }
        // Dropped in the first frame that shows a chosen length, so that it does not play on and
        // place parts on a vehicle that is to be pictured bare.
        mBot.reset();
        if (loop->chosenRecipeType != RecipeType::P100_Default)
            Fail(Platform::Format("{0} was stretched to {1}, not to 100 %", type, loop->chosenRecipeType));
        Go(Step::AwaitWideView);
        return true;
    case Step::AwaitWideView: {
        Platform::Animator* camera = loop ? loop->cameraAnimator.Get() : nullptr;
        if (!camera) {
            Fail("the level has no camera controller");
            return false;
        }
        // rfind with position 0 is a test for a prefix, so "camera_cs_lf_pan" and
        // "camera_cs_lf_pan_short_low" both pass while "camera_cs_lf" does not.
        if (camera->CurrentStateName().rfind(PAN_AFTER_STRETCH, 0) != 0) return true;
        // The camera is held where the stretch left it: the whole vehicle in view. The level waits for the
        // pan and goes no further; the reload for the next vehicle ends it.
        camera->SetEnabled(false);
        // The order matters: the bare picture is taken first, then the screen box is measured with
        // the camera held, and only then is paint applied. As the camera no longer moves, the one
        // box frames both pictures.
        mVehicles.push_back({type, Capture(false), nullptr, std::nullopt});
        if (const Car* car = loop->chosenCar.Get()) mVehicles.back().region = Sight::ScreenBox(mWorld, car->Owner());
        StartPaint();
        Go(Step::Paint);
        return true;
    }
    case Step::Paint:
        // The colour is handed to the palette on each frame of the step until the picture is
        // taken. A sprayed vehicle is already painted and only waits out the same time.
        if (mFading)
            if (ColorChangeableManager* palette = ColorChangeableManager::Inst()) palette->SetColor(mColour);
        if (Now() - mStepSince < PAINT_SECONDS) return true;
        mVehicles.back().painted = Capture(false);
        // mVehicle is both the CarType being shown and the count of finished vehicles, so reaching
        // Max means that the last one has been pictured.
        if (++mVehicle >= static_cast<std::size_t>(CarType::Max)) {
            Go(Step::Done);
            return false;
        }
        mLoadsSeen = mWorld.Scenes().LoadCount();
        if (loop) loop->RetryLevel();
        Go(Step::AwaitLevel);
        return true;
    case Step::Done:
        return false;
    }
    return false;
}

// Six columns hold three pairs of stretched and painted. The garage group must stay last, because
// RunShowcase takes it with back() for the separate garage sheet.
std::vector<SheetGroup> Showcase::SheetGroups() const {
    SheetGroup vehicles{{}, 6, 240, 160};
    for (const ShowcaseVehicle& v : mVehicles) {
        vehicles.cells.push_back({VehicleName(v.type) + " 100 %", v.stretched, v.region});
        vehicles.cells.push_back({VehicleName(v.type) + " painted", v.painted, v.region});
    }
    SheetGroup garage{{}, 6, 180, 320};
    for (std::size_t i = 0; i < mGarage.size(); ++i)
        garage.cells.push_back(
            {Platform::Format("Garage, top rank {0}/{1}", i + 1, mGarage.size()), mGarage[i], std::nullopt});
    return {vehicles, garage};
}

int RunShowcase(const ShowcaseOptions& options, const std::string& dataDirOption) {
    if (!dataDirOption.empty()) {
        std::fprintf(stderr, "velmora showcase: --data-dir is not taken: the showcase plays on a temporary "
                             "profile of its own, never on a saved one\n");
        return EXIT_USAGE;
    }
    std::error_code error;
    // Asked before PrepareOut makes the folder, so that without a display only a folder made by
    // this run is taken away again.
    const bool outWasThere = std::filesystem::exists(options.out, error);
    if (!PrepareOut(options.out)) return EXIT_USAGE;
    std::string why;
    if (!HasDisplay(&why)) {
        if (!outWasThere) std::filesystem::remove(options.out, error); // made just now, still empty
        std::fprintf(stderr,
                     "velmora showcase: no display here (%s): the pictures need a window; scripts/screenshots "
                     "runs one under Xvfb\n",
                     Platform::LogSafe(why).c_str());
        return 1;
    }
    // Declared before the world and the window so that it is destroyed after them: the save folder
    // must outlast everything that may still write to it.
    const ScratchData data;
    if (data.Path().empty()) {
        std::fprintf(stderr, "velmora showcase: no temporary data folder could be made\n");
        return 1;
    }
    Platform::World world;
    if (!PrepareWorld(world, data.Path())) return 1;
    WindowRun run(world);
    if (!run.Open(options.window, &why)) {
        std::fprintf(stderr, "velmora showcase: the window could not open (%s)\n", Platform::LogSafe(why).c_str());
        return 1;
    }
    Showcase showcase(world, run);
    run.SetFrameHook([&showcase] { return showcase.Tick(); });
    run.Run();
    // The run can also end without a failure reason, when the window is closed before the last
    // step.
    if (!showcase.Done()) {
        std::fprintf(stderr, "velmora showcase: %s\n",
                     showcase.Failed() ? Platform::LogSafe(showcase.FailReason()).c_str() : "the window was closed");
        return 1;
    }

    bool written = true;
    for (std::size_t i = 0; i < showcase.Vehicles().size(); ++i) {
        const ShowcaseVehicle& v = showcase.Vehicles()[i];
        const std::string stem = Platform::Format("vehicle_{0:D2}_{1}", i + 1, Platform::EnumName(v.type));
        // Write stands before `&& written`, so a failed file does not keep the following ones from
        // being tried; the flag stays false once anything has failed.
        written = Write(*v.stretched, options.out / (stem + "_stretched.png")) && written;
        written = Write(*v.painted, options.out / (stem + "_painted.png")) && written;
    }
    for (std::size_t i = 0; i < showcase.Garage().size(); ++i)
        written = Write(*showcase.Garage()[i], options.out / Platform::Format("garage_{0}.png", i + 1)) && written;

    SheetLayout layout;
    layout.fontPath = options.window.fontPath;
    const std::vector<SheetGroup> groups = showcase.SheetGroups();
    const auto sheet = ComposeSheet(groups, layout);
    // A copy with larger cells, so the contact sheet's own group is untouched. The shape stays the
    // same: 270 / 480 equals 180 / 320.
    SheetGroup garage = groups.back();
    garage.columns = 3;
    garage.cellWidth = 270;
    garage.cellHeight = 480;
    const auto garageSheet = ComposeSheet({garage}, layout);
    written = sheet && Write(*sheet, options.out / "contact_sheet.png") && written;
    written = garageSheet && Write(*garageSheet, options.out / "garage_top.png") && written;
    if (!written) return 1;
    std::printf("Pictured %zu vehicles and %zu garage viewpoints; wrote %s/contact_sheet.png and garage_top.png\n",
                showcase.Vehicles().size(), showcase.Garage().size(), options.out.string().c_str());
    return 0;
}
