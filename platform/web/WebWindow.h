// The play window of the browser build: the page's canvas with a WebGL 2 (OpenGL ES 3) context, running the
// world on the browser's frame callback. It is the desktop GameWindow's twin: the page's events become the
// same WindowEvents (a finger is a touch, the mouse a mouse), InputFeed turns them into the world's input
// and pause, and platform/gl's GlRenderer draws. The canvas is sized to its laid-out CSS box times the
// device pixel ratio every frame, so the world's screen is always the real pixels shown.
//
// One per page: the browser's callbacks reach this object through a pointer it registers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/gl/GlRenderer.h"

namespace Platform {

class World;

struct WebWindowOptions {
    /// CSS selector of the canvas the page lays out.
    std::string canvas = "#canvas";
    /// Packaged with the page (the HUD's text).
    std::string fontPath = "/fonts/DejaVuSans.ttf";
    /// The longest world step after a stall (a slow frame, a tab brought back).
    float maxFrameSeconds = 0.1f;
};

class WebWindow {
public:
    explicit WebWindow(World& world);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    /// Makes the GL context on the canvas and listens to the page; false with the reason in `error`.
    bool Open(const WebWindowOptions& options, std::string* error = nullptr);

    /// Asked before each frame, to act on it (the bot posts its touches); false: not asked again.
    void SetBeforeFrame(std::function<bool()> hook);
    /// Told after each frame that drew.
    void SetAfterFrame(std::function<void()> hook);

    /// Hands frames to the browser's frame callback and returns; the page then runs the game.
    void Run();
    /// One frame (what the browser's callback does); for tools that drive frames themselves.
    void RunFrame();

    Vec2Int DrawableSize() const;
    /// Laid-out size of the canvas in CSS pixels.
    Vec2 CssSize() const;
    std::uint64_t FramesRun() const;
    const GlRenderer::Stats& RenderStats() const;
    /// Milliseconds since navigation when the first frame was drawn; negative before it.
    double FirstFrameMs() const;

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace Platform
