// The play window: a resizable portrait window with an OpenGL 3.3 core context, running the world on the
// real clock. One frame: the system's events become input (InputFeed), the screen size is the drawable's,
// the world steps by the real time since the last frame (clamped), GlRenderer draws it, and the window
// waits out the rest of the world's target frame time. Closing the window ends the run.
//
// The window and GL context belong to this object; nothing here is process-wide beyond what the system
// library itself keeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/WindowEvent.h"
#include "platform/gl/WindowOptions.h"
#include "platform/render/Texture.h"

namespace Platform {

class InputFeed;
class World;

class GameWindow {
public:
    explicit GameWindow(World& world);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Whether a window can be shown here: the video system starts on a real display. The system's
    /// invisible fallback drivers count only when asked for by name (SDL_VIDEODRIVER).
    static bool HasDisplay(std::string* why = nullptr);

    /// Opens the window; false with the reason in `error` (also logged).
    bool Open(const WindowOptions& options, std::string* error = nullptr);
    bool IsOpen() const;

    /// Runs one frame; false once the player has closed the window (or it is not open).
    bool RunFrame();
    /// Runs frames until the window is closed; 0.
    int Run();
    void RequestQuit();

    /// Draws the world as it is now (nothing steps) and writes the picture as a PNG file; false, logged,
    /// when it cannot.
    bool CaptureScreen(const std::filesystem::path& path);
    /// The same picture as pixels, bottom row first; null when the window is not open.
    std::shared_ptr<Texture> ReadScreen();

    /// Hands `event` to the system's event queue, as the system would; the next frame reads it. Mouse
    /// positions are rounded to whole window points, as the system reports them.
    void Post(const WindowEvent& event);
    /// The window point (origin top-left) where the mouse stands over screen pixel `screen` (origin
    /// bottom-left, drawable pixels: what Input reports).
    Vec2 ScreenToWindowPoint(Vec2 screen) const;

    /// Samples per pixel the world is drawn with (WindowOptions::multisamples), 0 where GL refused them.
    int Multisamples() const;
    Vec2Int DrawableSize() const;
    Vec2Int WindowSize() const;
    std::uint64_t FramesRun() const;
    const GlRenderer::Stats& RenderStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace Platform
