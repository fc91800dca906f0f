// `velmora showcase`: every vehicle of the catalogue stretched to 100 %, pictured unpainted and painted,
// and the garage with every part bought, all drawn by the game in its window; then one contact sheet of
// them. It plays on a temporary data folder of its own, set up through the profile: the player's save is
// never opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ContactSheet.h"
#include "bot/Gesture.h"
#include "game/flow/CatalogTypes.h"
#include "platform/core/Math.h"
#include "platform/gl/WindowOptions.h"
#include "platform/render/Texture.h"

namespace CLI {
class App;
}
namespace Platform {
class World;
}
namespace Orin::Velmora {
class Bot;
}
class WindowRun;

struct ShowcaseOptions {
    /// Where the sheet and the single pictures go; required.
    std::filesystem::path out;
    Platform::WindowOptions window;
};

/// Adds the `showcase` command with `--out DIR` and `--size WxH`.
CLI::App* AddShowcaseCommand(CLI::App& app, ShowcaseOptions& options);
/// 0 when every picture was taken and the files written; 1 when the window or the game could not make
/// them; 2 when `--out` cannot be written or a data folder was named (`dataDirOption`): the showcase sets
/// up a profile of its own and would not write it over the player's. Nothing is played then.
int RunShowcase(const ShowcaseOptions& options, const std::string& dataDirOption);

/// The pictures of one vehicle: after its stretch to 100 %, before any part is placed, in the stretch's wide
/// view; and the same view once painted all over with one colour of its palette.
struct ShowcaseVehicle {
    Orin::Velmora::CarType type;
    std::shared_ptr<Platform::Texture> stretched;
    std::shared_ptr<Platform::Texture> painted;
    /// Where the vehicle stands in both pictures (screen pixels from the bottom-left); unset when it could not
    /// be found on screen.
    std::optional<std::pair<Platform::Vec2, Platform::Vec2>> region;
};

/// Drives the level scene in an open window, one call before each frame: sets up the profile (every vehicle
/// and its 100 % length owned, every garage part bought) and reloads, flies once round the garage
/// picturing each viewpoint, then for each vehicle selects it, lets the bot stretch it, pictures it,
/// paints it and reloads for the next.
class Showcase {
public:
    /// Seconds of game time a step may wait for the game before the showcase gives up.
    static constexpr double STEP_LIMIT_SECONDS = 60;
    /// World units: a paint stamp this wide covers a whole body.
    static constexpr float COVER_ALL_RADIUS = 1000.0f;

    Showcase(Platform::World& world, WindowRun& run);
    ~Showcase();
    Showcase(const Showcase&) = delete;
    Showcase& operator=(const Showcase&) = delete;

    /// False once every picture is taken or the showcase failed.
    bool Tick();
    bool Done() const { return mStep == Step::Done; }
    bool Failed() const { return !mFailReason.empty(); }
    const std::string& FailReason() const { return mFailReason; }

    const std::vector<ShowcaseVehicle>& Vehicles() const { return mVehicles; }
    const std::vector<std::shared_ptr<Platform::Texture>>& Garage() const { return mGarage; }
    /// The vehicles in pairs (stretched, painted) framed round the vehicle, three pairs a row, then the
    /// garage's viewpoints whole.
    std::vector<SheetGroup> SheetGroups() const;

private:
    enum class Step {
        SetUpProfile,
        AwaitLevel,
        OpenGarage,
        GarageView,
        CloseGarage,
        SelectVehicle,
        Stretch,
        AwaitWideView,
        Paint,
        Done,
    };

    void Go(Step step);
    void Fail(std::string reason);
    double Now() const;
    /// Taps the first pressable button bound to `component`.`operation`; false when there is none.
    bool TapBound(const char* component, const char* operation);
    /// The window's picture of the world as it is now, without the HUD unless `hud`.
    std::shared_ptr<Platform::Texture> Capture(bool hud);
    bool SetUpProfile();
    bool SelectVehicle(Orin::Velmora::CarType type);
    void StartPaint();

    Platform::World& mWorld;
    WindowRun& mRun;
    Step mStep = Step::SetUpProfile;
    double mStepSince = 0;
    std::uint64_t mLoadsSeen = 0;
    std::optional<Orin::Velmora::Gesture> mGesture;
    std::unique_ptr<Orin::Velmora::Bot> mBot;
    std::size_t mVehicle = 0;
    bool mGarageDone = false;
    std::size_t mGarageViews = 0;
    double mStillSince = -1;
    /// The colour being painted; faded on by the palette rather than sprayed.
    Platform::Color mColour = Platform::Color::White();
    bool mFading = false;
    std::vector<ShowcaseVehicle> mVehicles;
    std::vector<std::shared_ptr<Platform::Texture>> mGarage;
    std::string mFailReason;
};
