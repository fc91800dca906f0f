// The bot in the play window (`velmora play --bot POLICY`): its options, the pointer it acts through (real
// mouse events in the window's queue), the level phase read from the controllers, and one picture per
// phase for `--shots DIR`.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Window.h"
#include "bot/PointerDriver.h"
#include "platform/gl/MouseInjector.h"

namespace CLI {
class App;
}

struct WindowBotOptions {
    /// Empty: the player plays.
    std::string policy;
    std::uint64_t seed = 1;
    /// Empty: no pictures.
    std::filesystem::path shotsDir;
    /// 0: until the bot is done or the window is closed.
    int levels = 0;
    /// Empty: the policy chooses the vehicle.
    std::string vehicle;
    /// The bot watches the rewarded videos offered.
    bool watchAds = false;
};

/// Adds `--bot POLICY`, `--seed S`, `--shots DIR`, `--levels N` and `--vehicle TYPE` to `play`.
void AddWindowBotOptions(CLI::App& play, WindowBotOptions& options);

class WindowPointerDriver : public Orin::Velmora::PointerDriver {
public:
    explicit WindowPointerDriver(Platform::GameWindow& window) : mMouse(window) {}
    void Press(Platform::Vec2 screen) override { mMouse.Press(screen); }
    void Move(Platform::Vec2 screen) override { mMouse.Move(screen); }
    void Release(Platform::Vec2 screen) override { mMouse.Release(screen); }

private:
    Platform::MouseInjector mMouse;
};

/// The bot of `options.policy` acting through `driver`, one action per call; empty when this build has no
/// bot (logged).
FrameHook MakeBotHook(Platform::World& world, Orin::Velmora::PointerDriver& driver, const WindowBotOptions& options);

/// Where the level is, in the order a level goes through it. None: no level flow in the scene, or an ad
/// covers the screen.
enum class WindowPhase : std::uint8_t { None, Select, Stretch, Place, Spray, Offer, Clear, Garage, Gauge };

/// Read from the controllers that are active in `world`'s scene.
WindowPhase DetectPhase(Platform::World& world);
/// "01_select.png" …; null for phases without a picture.
const char* ShotName(WindowPhase phase);

/// When a phase is pictured: after it has shown for `settle` seconds, the bot holding still meanwhile unless
/// the picture needs it acting.
struct ShotTiming {
    double settle;
    bool botWaits;
};

/// One picture per phase, the first time each shows: once the phase has settled (panels slide in, the
/// camera pans), so that it is pictured as it opened; the spray is pictured while the bot sprays.
class PhaseShots {
public:
    /// Panels slide in within this.
    static constexpr double SETTLE_SECONDS = 0.8;
    /// The placement's first pan and the unlock gauge's fill last 2 s: picture the view they end in.
    static constexpr double LONG_SETTLE_SECONDS = 2.3;
    /// The can and its jet show only while spraying: picture the spray this far into the bot's strokes.
    static constexpr double SPRAYING_SECONDS = 1.5;

    static ShotTiming TimingOf(WindowPhase phase);

    /// Makes `folder` when missing; when it cannot be made, logs it and saves nothing.
    explicit PhaseShots(std::filesystem::path folder);

    /// After each frame, with the phase now and the real time of the game clock.
    void AfterFrame(Platform::GameWindow& window, WindowPhase phase, double seconds);
    /// A phase still to be pictured is settling: whoever acts should wait.
    bool Waiting() const { return mWaiting; }
    const std::vector<std::filesystem::path>& Saved() const { return mSaved; }
    const std::filesystem::path& Folder() const { return mFolder; }

private:
    std::filesystem::path mFolder;
    bool mEnabled = true;
    WindowPhase mPhase = WindowPhase::None;
    double mSince = 0;
    bool mWaiting = false;
    std::array<bool, 9> mTaken{};
    std::vector<std::filesystem::path> mSaved;
};
