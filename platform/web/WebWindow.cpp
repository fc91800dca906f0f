/*
 * Turns page events into WindowEvents and runs one world step and one draw per browser frame.
 * Open() makes the GL context and the renderer, then registers the static handlers with a pointer
 * to Impl. The handlers queue what they hear, and hiding the page also drains the queue at once.
 * Frame() asks the before-frame hook, updates the sizes, hands the queue to the feed, steps the
 * world, draws and tells the after-frame hook. Open() must succeed before Run() or RunFrame(),
 * since Frame() draws through the renderer made there.
 */
#include "platform/web/WebWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/World.h"
#include "platform/gl/FramePacer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/InputFeed.h"
#include "platform/gl/WindowEvent.h"
#include "platform/input/Input.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"

namespace {

// The GPU's own name, from a throwaway context: the canvas's context is made once, with its multisampling
// chosen by it. Empty where the browser keeps the name to itself.
EM_JS(void, VelmoraGpuName, (char* out, int size), {
    let name = "";
    try {
        // getContext gives null where WebGL 2 is missing, hence the `gl &&` guards below: the name
        // then comes out empty instead of throwing.
        const gl = document.createElement("canvas").getContext("webgl2");
        const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        name = String((info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || "");
        // Browsers limit how many WebGL contexts live at once; losing this one frees its place now
        // rather than at some later garbage collection.
        const lose = gl && gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
    } catch (e) {
        name = "";
    }
    stringToUTF8(name, out, size);
});

std::string BrowserGpuName() {
    // stringToUTF8 writes at most 256 bytes including the terminator, so a longer name is cut
    // short and the buffer still ends in zero.
    char name[256] = {};
    VelmoraGpuName(name, static_cast<int>(sizeof name));
    return name;
}

} // namespace

namespace Platform {

namespace {

struct CodeKey {
    std::string_view code;
    Key key;
};
// KeyboardEvent.code names the physical key, whatever the layout: the debugging keys stay where they are.
constexpr CodeKey kKeys[] = {
    {"KeyA", Key::A},
    {"KeyB", Key::B},
    {"KeyC", Key::C},
    {"KeyD", Key::D},
    {"KeyE", Key::E},
    {"KeyF", Key::F},
    {"KeyG", Key::G},
    {"KeyH", Key::H},
    {"KeyI", Key::I},
    {"KeyJ", Key::J},
    {"KeyK", Key::K},
    {"KeyL", Key::L},
    {"KeyM", Key::M},
    {"KeyN", Key::N},
    {"KeyO", Key::O},
    {"KeyP", Key::P},
    {"KeyQ", Key::Q},
    {"KeyR", Key::R},
    {"KeyS", Key::S},
    {"KeyT", Key::T},
    {"KeyU", Key::U},
    {"KeyV", Key::V},
    {"KeyW", Key::W},
    {"KeyX", Key::X},
    {"KeyY", Key::Y},
    {"KeyZ", Key::Z},
    {"Digit0", Key::Num0},
    {"Digit1", Key::Num1},
    {"Digit2", Key::Num2},
    {"Digit3", Key::Num3},
    {"Digit4", Key::Num4},
    {"Digit5", Key::Num5},
    {"Digit6", Key::Num6},
    {"Digit7", Key::Num7},
    {"Digit8", Key::Num8},
    {"Digit9", Key::Num9},
    {"Space", Key::Space},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
};

// Compares whole names, case included: "Digit1" finds Key::Num1, while "Numpad1" is not in the
// table and gives Key::None, which OnKey() leaves to the browser.
Key FromCode(std::string_view code) {
    for (const CodeKey& k : kKeys)
        if (k.code == code) return k.key;
    return Key::None;
}

} // namespace

// Holds the state that the browser's callbacks share. It lives on the heap behind mImpl, so the
// address registered with the browser stays the same until the window is destroyed.
struct WebWindow::Impl {
    World& world;
    WebWindowOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<GlRenderer> renderer;
    InputFeed feed;
    FramePacer pacer;
    /// The page's events in arrival order, handed to the feed at the start of the next frame (the browser
    /// may call in at any time, also from inside a frame when the bot dispatches a touch).
    std::vector<WindowEvent> queued;
    std::function<bool()> beforeFrame;
    std::function<void()> afterFrame;
    // Starts at 1 by 1 and is never set lower, because OnTouch() divides by it.
    Vec2 css{1, 1};
    Vec2Int drawable{1, 1};
    std::uint64_t frames = 0;
    bool wasHidden = false;
    double firstFrameMs = -1;
    // RenderStats() returns a reference, so it needs an object that outlives the call even when
    // there is no renderer yet.
    GlRenderer::Stats noStats;

    explicit Impl(World& w) : world(w), feed(w) {}

    // Registering null removes each listener, so no later event arrives with a pointer to a
    // destroyed Impl. The targets must match those used in Open(); a listener added there needs
    // its line here.
    ~Impl() {
        const char* canvas = options.canvas.c_str();
        emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
        emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
        emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
        emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
        emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        // Deleting GL objects acts on the current context, so this one is made current before the
        // renderer goes.
        if (context) emscripten_webgl_make_context_current(context);
        renderer.reset(); // its GL objects go while the context still exists
        if (context) emscripten_webgl_destroy_context(context);
    }

    // Brings the canvas, the feed and the world's screen to one size. Runs at the end of Open()
    // and in every frame, so a resized window, a rotated device or a changed zoom is picked up
    // without a listener of its own.
    void UpdateSizes() {
        double w = 1, h = 1;
        emscripten_get_element_css_size(options.canvas.c_str(), &w, &h);
        // A page zoomed out can report a ratio below 1; the floor keeps at least one drawable
        // pixel per CSS pixel.
        const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
        css = {static_cast<float>(std::max(w, 1.0)), static_cast<float>(std::max(h, 1.0))};
        // Rounded to whole pixels: 411.4 CSS pixels at a ratio of 2.625 make 1079.925, so 1080. A
        // canvas laid out with no size still gets 1 by 1.
        const Vec2Int pixels{std::max(1, static_cast<int>(std::lround(w * ratio))),
                             std::max(1, static_cast<int>(std::lround(h * ratio)))};
        // Setting a canvas's size clears it and remakes its buffer even when the numbers are the
        // same, so it is done only on a change.
        if (pixels != drawable) {
            emscripten_set_canvas_element_size(options.canvas.c_str(), pixels.x, pixels.y);
            drawable = pixels;
        }
        // The feed needs both sizes: mouse events are queued in CSS pixels, while the world's
        // screen is in drawable pixels.
        feed.SetSizes(
            {std::max(1, static_cast<int>(std::lround(css.x))), std::max(1, static_cast<int>(std::lround(css.y)))},
            drawable);
        world.Screen().width = drawable.x;
        world.Screen().height = drawable.y;
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        Impl& m = *static_cast<Impl*>(self);
        // Whatever is neither a start nor a move counts as a release, so a touch cancelled by the
        // system also lifts its finger.
        const WindowEventKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WindowEventKind::TouchDown
                                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WindowEventKind::TouchMove
                                                                          : WindowEventKind::TouchUp;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that rest on the screen; without this check, a second
            // finger going down would send another TouchDown for the first.
            if (!t.isChanged) continue;
            // Touch positions go as 0..1 of the canvas, as the desktop's system reports fingers.
            const Vec2 n{static_cast<float>(t.targetX) / m.css.x, static_cast<float>(t.targetY) / m.css.y};
            m.queued.push_back(WindowEvent::Touch(kind, n, static_cast<std::int64_t>(t.identifier)));
        }
        return EM_TRUE; // no scrolling, zooming or mouse copies of the touch
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        Impl& m = *static_cast<Impl*>(self);
        // Only the main button plays. The DOM reports button 0 for plain moves as well, so these
        // pass, with or without a button held.
        if (e->button != 0) return EM_FALSE;
        const WindowEventKind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WindowEventKind::MouseDown
                                     : type == EMSCRIPTEN_EVENT_MOUSEUP ? WindowEventKind::MouseUp
                                                                        : WindowEventKind::MouseMove;
        m.queued.push_back(WindowEvent::Mouse(kind, {static_cast<float>(e->targetX), static_cast<float>(e->targetY)}));
        // EM_TRUE suppresses the browser's default action. Only the press, heard on the canvas
        // itself, is claimed; moves and releases are heard on the whole window and stay usable by
        // the rest of the page.
        return kind == WindowEventKind::MouseDown ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        Impl& m = *static_cast<Impl*>(self);
        const Key key = FromCode(e->code);
        if (key == Key::None) return EM_FALSE;
        // Auto-repeat is dropped, so a held key gives one KeyDown. It still returns EM_TRUE, or
        // the browser would act on the repeats, such as scrolling on a held arrow key.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
        m.queued.push_back(WindowEvent::KeyEvent(
            type == EMSCRIPTEN_EVENT_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp, key));
        return EM_TRUE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        Impl& m = *static_cast<Impl*>(self);
        // Queued even when it is drained right away, so events that came earlier are handled
        // before the pause.
        m.queued.push_back(WindowEvent::Of(e->hidden ? WindowEventKind::Minimized : WindowEventKind::Restored));
        // A hidden page gets no frames: the pause has to reach the game now, not on the next frame.
        if (e->hidden) m.Drain();
        return EM_FALSE;
    }

    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
        // Queued without draining: a page that lost focus can still be visible and get frames, so
        // the next one delivers this.
        static_cast<Impl*>(self)->queued.push_back(WindowEvent::Of(WindowEventKind::FocusLost));
        return EM_FALSE;
    }

    void Drain() {
        WorldScope scope(world);
        std::vector<WindowEvent> events;
        // Handling an event may cause new ones, and a push into the vector being walked could
        // invalidate the loop. After the swap, newcomers land in the empty `queued` and wait for
        // the next drain.
        events.swap(queued);
        for (const WindowEvent& e : events) feed.Handle(e);
    }

    void Frame() {
        WorldScope scope(world);
        emscripten_webgl_make_context_current(context);
        // Asked before Drain(), so touches the hook dispatches are handled in this same frame. It
        // is also asked while minimized. The hook is dropped only after its call has returned,
        // never while it runs.
        if (beforeFrame && !beforeFrame()) beforeFrame = nullptr;
        UpdateSizes();
        Drain();
        const double now = emscripten_get_now() / 1000.0;
        // A minimized frame ends here: its events have been handled, but the world is not stepped,
        // nothing is drawn or counted, and the after-frame hook is not told.
        if (feed.Minimized()) {
            wasHidden = true;
            return;
        }
        if (wasHidden) {
            // The clock starts afresh: the time away is not game time.
            wasHidden = false;
            pacer = FramePacer(options.maxFrameSeconds);
        }
        const float delta = pacer.BeginFrame(now, world.GetClock().targetFrameRate);
        feed.Sync();
        // A player closes ads with the close button.
        if (LocalAdService* ads = Services::Of(world).LocalAds()) ads->Settings().autoClose = false;
        world.Step(delta);
        renderer->Draw(world, drawable, world.GetClock().deltaTime);
        ++frames;
        // Negative means not yet measured. The time is taken after the first draw call, so it
        // includes loading, the first step and that draw.
        if (firstFrameMs < 0) {
            firstFrameMs = EM_ASM_DOUBLE({ return performance.now(); });
            EM_ASM({ console.log("velmora: first frame " + Math.round($0) + " ms"); }, firstFrameMs);
        }
        // Runs after the count went up, so FramesRun() already includes this frame when the hook
        // reads it.
        if (afterFrame) afterFrame();
    }

    static void FrameCallback(void* self) { static_cast<Impl*>(self)->Frame(); }
};

WebWindow::WebWindow(World& world) : mImpl(std::make_unique<Impl>(world)) {}

WebWindow::~WebWindow() = default;

bool WebWindow::Open(const WebWindowOptions& options, std::string* error) {
    Impl& m = *mImpl;
    // Logs the reason before moving it into `error`, and returns false so that each failing step
    // can leave Open() in one statement.
    auto fail = [&](std::string why) {
        LogError("window: {0}", why);
        if (error) *error = std::move(why);
        return false;
    };
    // Copied first, because `canvas` below points into this copy, and UpdateSizes() and the
    // destructor read the selector from it later.
    m.options = options;
    m.pacer = FramePacer(options.maxFrameSeconds);
    const char* canvas = m.options.canvas.c_str();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas: alpha values left by drawing do not let the page behind show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    // Smooth edges where the GPU affords them; a software WebGL pays for every sample, as on the desktop.
    const std::string gpu = BrowserGpuName();
    attributes.antialias = GlRenderer::AffordableMultisamples(gpu) > 0 ? EM_TRUE : EM_FALSE;
    LogInfo("window: WebGL on \"{0}\", {1}", LogSafe(gpu), attributes.antialias ? "multisampled" : "not multisampled");
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    m.context = emscripten_webgl_create_context(canvas, &attributes);
    // Emscripten reports failure as zero or a negative code, so only a positive handle is a
    // context.
    if (m.context <= 0) return fail("this browser gives no WebGL 2 context");
    emscripten_webgl_make_context_current(m.context);

    m.renderer = std::make_unique<GlRenderer>();
    std::string why;
    // After a failure here the context stays in `m.context`, and the destructor releases it.
    if (!m.renderer->Init(options.fontPath, &why)) return fail(why);

    // Listeners are added once nothing can fail any more, so an Open() that returned false has
    // left none on the page. The `true` asks for the capture phase, ahead of handlers on elements
    // further in.
    emscripten_set_touchstart_callback(canvas, &m, true, &Impl::OnTouch);
    emscripten_set_touchmove_callback(canvas, &m, true, &Impl::OnTouch);
    emscripten_set_touchend_callback(canvas, &m, true, &Impl::OnTouch);
    emscripten_set_touchcancel_callback(canvas, &m, true, &Impl::OnTouch);
    // A drag that leaves the canvas still ends where the mouse lets go.
    emscripten_set_mousedown_callback(canvas, &m, true, &Impl::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &m, true, &Impl::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &m, true, &Impl::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &m, true, &Impl::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &m, true, &Impl::OnKey);
    emscripten_set_visibilitychange_callback(&m, true, &Impl::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &m, true, &Impl::OnBlur);

    // Input first: the HUD's pointer routing reads it in the same frame.
    m.world.Ensure<Input>();
    // Sets real sizes before the first frame, so DrawableSize() is usable at once and a touch that
    // arrives early is divided by the true canvas size.
    m.UpdateSizes();
    return true;
}

void WebWindow::SetBeforeFrame(std::function<bool()> hook) { mImpl->beforeFrame = std::move(hook); }

void WebWindow::SetAfterFrame(std::function<void()> hook) { mImpl->afterFrame = std::move(hook); }

void WebWindow::Run() {
    // 0: the browser's own frame rate (requestAnimationFrame); the call returns and the page runs on.
    emscripten_set_main_loop_arg(&Impl::FrameCallback, mImpl.get(), 0, EM_FALSE);
}

void WebWindow::RunFrame() { mImpl->Frame(); }

Vec2Int WebWindow::DrawableSize() const { return mImpl->drawable; }

Vec2 WebWindow::CssSize() const { return mImpl->css; }

std::uint64_t WebWindow::FramesRun() const { return mImpl->frames; }

const GlRenderer::Stats& WebWindow::RenderStats() const {
    return mImpl->renderer ? mImpl->renderer->LastStats() : mImpl->noStats;
}

double WebWindow::FirstFrameMs() const { return mImpl->firstFrameMs; }

} // namespace Platform
