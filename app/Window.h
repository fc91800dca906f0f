// The play entry point of the `velmora` executable: the window options on the command line and the run
// of a prepared world in the window, by the player or by the autoplay bot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/gl/GameWindow.h"
#include "platform/gl/WindowOptions.h"

namespace CLI {
class App;
}
namespace Platform {
class World;
}
namespace Orin::Velmora {
class PointerDriver;
}
class PhaseShots;
class WindowPointerDriver;
struct WindowBotOptions;

/// Whether a window can open here; when not, why not in `why`.
bool HasDisplay(std::string* why = nullptr);
/// Adds `--size WxH` (default 540x960) to `command`; a bad size is logged and the default kept.
void AddWindowOptions(CLI::App& command, Platform::WindowOptions& options);

/// Asked before each frame the window runs, to act on it (post input); false ends the run.
using FrameHook = std::function<bool()>;

/// The play window over a prepared world with what the game needs of it: the screen read-back for
/// screenshots (registered while the window is open), a mouse that code can drive, and for bot runs a hook
/// before each frame, pictures of each phase and a limit on the levels played. Full-screen ads that are
/// done are closed through their close button while a hook runs: the bot plays as a player would.
class WindowRun {
public:
    explicit WindowRun(Platform::World& world);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    /// Opens the window; false with the reason in `error`.
    bool Open(const Platform::WindowOptions& options, std::string* error = nullptr);

    void SetFrameHook(FrameHook hook) { mHook = std::move(hook); }
    /// Saves one picture per phase of the level into `folder` (made if missing), named by the phase.
    void SetPhaseShots(const std::filesystem::path& folder);
    /// Ends the run once this many levels were played (scene reloads); 0: no limit.
    void SetLevelLimit(int levels) { mLevelLimit = levels; }

    /// One frame: the hook (unless a phase picture or an ad holds it), the window's frame, the pictures.
    /// False once the run is over: the window closed, the hook is done or the levels are played.
    bool Step();
    /// Steps until the run is over; 0.
    int Run();

    int LevelsPlayed() const;
    Platform::GameWindow& Window() { return mWindow; }
    /// Injects real mouse events into this window.
    Orin::Velmora::PointerDriver& Pointer();
    /// Null unless SetPhaseShots was called.
    const PhaseShots* Shots() const { return mShots.get(); }

private:
    /// Presses and releases the close button of a finished full-screen ad; true while an ad is up.
    bool HandleAd();

    Platform::World& mWorld;
    Platform::GameWindow mWindow;
    std::unique_ptr<WindowPointerDriver> mPointer;
    FrameHook mHook;
    std::unique_ptr<PhaseShots> mShots;
    int mLevelLimit = 0;
    std::uint64_t mLoadsAtOpen = 0;
    bool mCaptureRegistered = false;
    bool mAdCloseHeld = false;
};

/// Opens the window on `world` (scene loaded, booted) and runs frames until the player closes it, or with
/// `--bot` until the bot is done: 0; 1 when the window cannot open.
int RunWindowed(Platform::World& world, const Platform::WindowOptions& options, const WindowBotOptions& bot);
