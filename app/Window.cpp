/*
 * Runs the game in a window, one frame per step. Opening registers a screen read-back with the
 * world and notes the scene load count, from which the levels played are later counted. Before
 * each frame either the bot's hook acts, an ad is closed or the bot is held still; after it the
 * phase pictures see the new frame and the level limit is tested. Without a hook the player has
 * the mouse, ads included.
 */
#include "app/Window.h"

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/WindowBot.h"
#include "kit/ScreenCapture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/gl/AdOverlay.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"

namespace {

/// The kit's screen read-back over the window: the world drawn as it is now, read from GL.
class WindowScreenCapture : public Orin::ScreenCapture {
public:
    explicit WindowScreenCapture(Platform::GameWindow& window) : mWindow(window) {}

    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        // A failed read leaves the caller's buffer and sizes untouched.
        const auto shot = mWindow.ReadScreen();
        if (!shot) return false;
        const std::span<const std::uint8_t> data = shot->Data();
        rgba.assign(data.begin(), data.end());
        width = shot->Width();
        height = shot->Height();
        return true;
    }

private:
    Platform::GameWindow& mWindow;
};

} // namespace

bool HasDisplay(std::string* why) { return Platform::GameWindow::HasDisplay(why); }

void AddWindowOptions(CLI::App& command, Platform::WindowOptions& options) {
    // The callback keeps a reference to `options` and runs while the command line is parsed, so
    // `options` must still exist then.
    command
        .add_option_function<std::string>(
            "--size", [&options](const std::string& text) { options.SetSizeFromText(text); },
            "Window size in points, WIDTHxHEIGHT (default 540x960)")
        ->type_name("WxH");
}

WindowRun::WindowRun(Platform::World& world)
    : mWorld(world), mWindow(world), mPointer(std::make_unique<WindowPointerDriver>(mWindow)) {}

// This body runs before the members are destroyed, so `mWindow` is still alive when its read-back
// is taken out.
WindowRun::~WindowRun() {
    // The read-back must not outlive the window it reads.
    if (mCaptureRegistered) Orin::ScreenCapture::Register(mWorld, nullptr);
}

bool WindowRun::Open(const Platform::WindowOptions& options, std::string* error) {
    if (!mWindow.Open(options, error)) return false;
    Orin::ScreenCapture::Register(mWorld, std::make_unique<WindowScreenCapture>(mWindow));
    mCaptureRegistered = true;
    // The scene is already loaded by now; counting from here keeps that load out of the levels
    // played.
    mLoadsAtOpen = mWorld.Scenes().LoadCount();
    return true;
}

void WindowRun::SetPhaseShots(const std::filesystem::path& folder) {
    Platform::WorldScope scope(mWorld);
    mShots = std::make_unique<PhaseShots>(folder);
}

Orin::Velmora::PointerDriver& WindowRun::Pointer() { return *mPointer; }

int WindowRun::LevelsPlayed() const { return static_cast<int>(mWorld.Scenes().LoadCount() - mLoadsAtOpen); }

bool WindowRun::HandleAd() {
    const Platform::LocalAdService* ads = Platform::Services::Of(mWorld).LocalAds();
    const Platform::OnScreenAd* ad = ads && ads->OnScreen() ? &*ads->OnScreen() : nullptr;
    if (!ad) {
        // Forgets a press left over from the last ad, so that the next one starts with a press
        // again.
        mAdCloseHeld = false;
        return false;
    }
    if (!ad->finished) return true;
    const Platform::Vec2Int size = mWindow.DrawableSize();
    const Platform::UiRect close = Platform::AdOverlay::LayoutFor(*ad, size.x, size.y).closeButton;
    const Platform::Vec2 centre = (close.min + close.max) * 0.5f;
    // Press and release fall on successive calls, with a frame between them, so the button sees a
    // held click. A button from (500, 20) to (540, 60) is clicked at (520, 40).
    if (mAdCloseHeld)
        mPointer->Release(centre);
    else
        mPointer->Press(centre);
    mAdCloseHeld = !mAdCloseHeld;
    return true;
}

bool WindowRun::Step() {
    if (!mWindow.IsOpen()) return false;
    Platform::WorldScope scope(mWorld);
    if (mHook) {
        const bool adUp = HandleAd();
        const bool waiting = mShots && mShots->Waiting();
        // The ad is handled even while a picture is pending; the hook is skipped in both cases,
        // and a skipped hook cannot end the run.
        if (!adUp && !waiting && !mHook()) return false;
    }
    if (!mWindow.RunFrame()) return false;
    if (mShots) mShots->AfterFrame(mWindow, DetectPhase(mWorld), mWorld.GetClock().unscaledTime);
    // With 1 load at opening and a limit of 3, the run ends after the frame that brings the load
    // count to 4.
    return mLevelLimit <= 0 || LevelsPlayed() < mLevelLimit;
}

int WindowRun::Run() {
    while (Step()) {
    }
    return 0;
}

int RunWindowed(Platform::World& world, const Platform::WindowOptions& options, const WindowBotOptions& bot) {
    WindowRun run(world);
    std::string why;
    if (!run.Open(options, &why)) {
        std::fprintf(stderr, "The window could not open (%s); `velmora autoplay` plays without one.\n", why.c_str());
        return 1;
    }
    Platform::WorldScope scope(world);
    // The window is heard; without a sound device it plays silently.
    Platform::AudioSystem::Of(world).SetOutput(Platform::OpenDeviceOutput());
    if (!bot.shotsDir.empty()) run.SetPhaseShots(bot.shotsDir);
    run.SetLevelLimit(bot.levels);
    // When no bot can be made the hook is empty, and the window runs for the player.
    if (!bot.policy.empty()) run.SetFrameHook(MakeBotHook(world, run.Pointer(), bot));
    const int code = run.Run();
    if (!bot.policy.empty() || run.Shots())
        std::printf("Played %d level(s) in the window%s%s\n", run.LevelsPlayed(), run.Shots() ? "; pictures in " : "",
                    run.Shots() ? run.Shots()->Folder().string().c_str() : "");
    return code;
}
