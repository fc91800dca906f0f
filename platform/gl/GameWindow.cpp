/*
 * Runs a world inside an SDL window with an OpenGL context, turning SDL events into WindowEvents
 * for the InputFeed and the real clock into world steps. Open must succeed before RunFrame does
 * anything; each running frame then reads events, refreshes sizes, syncs input, steps the world,
 * draws, swaps and sleeps, in that order. A minimised window skips everything after the events.
 * Post goes the other way, building an SDL event from a WindowEvent, so that posted input takes
 * the same path as the player's. Window, context and renderer live in Impl, whose Close releases
 * them after a failed Open as well as at destruction.
 */
#include "platform/gl/GameWindow.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <SDL2/SDL.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/gl/FramePacer.h"
#include "platform/gl/InputFeed.h"
#include "platform/gl/ScreenCapture.h"
#include "platform/input/Input.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"

namespace Platform {

namespace {

/// While minimised the window only waits for the system, this long at a time.
constexpr int MINIMIZED_WAIT_MS = 100;

// One table serves both directions, FromSdl and ToSdl, so a key sent through Post comes back as
// the same Key.
struct KeyPair {
    Key key;
    SDL_Keycode sdl;
};
constexpr KeyPair kKeys[] = {
    {Key::A, SDLK_a},         {Key::B, SDLK_b},           {Key::C, SDLK_c},           {Key::D, SDLK_d},
    {Key::E, SDLK_e},         {Key::F, SDLK_f},           {Key::G, SDLK_g},           {Key::H, SDLK_h},
    {Key::I, SDLK_i},         {Key::J, SDLK_j},           {Key::K, SDLK_k},           {Key::L, SDLK_l},
    {Key::M, SDLK_m},         {Key::N, SDLK_n},           {Key::O, SDLK_o},           {Key::P, SDLK_p},
    {Key::Q, SDLK_q},         {Key::R, SDLK_r},           {Key::S, SDLK_s},           {Key::T, SDLK_t},
    {Key::U, SDLK_u},         {Key::V, SDLK_v},           {Key::W, SDLK_w},           {Key::X, SDLK_x},
    {Key::Y, SDLK_y},         {Key::Z, SDLK_z},           {Key::Num0, SDLK_0},        {Key::Num1, SDLK_1},
    {Key::Num2, SDLK_2},      {Key::Num3, SDLK_3},        {Key::Num4, SDLK_4},        {Key::Num5, SDLK_5},
    {Key::Num6, SDLK_6},      {Key::Num7, SDLK_7},        {Key::Num8, SDLK_8},        {Key::Num9, SDLK_9},
    {Key::Space, SDLK_SPACE}, {Key::Return, SDLK_RETURN}, {Key::Escape, SDLK_ESCAPE}, {Key::Backspace, SDLK_BACKSPACE},
    {Key::Tab, SDLK_TAB},     {Key::Left, SDLK_LEFT},     {Key::Right, SDLK_RIGHT},   {Key::Up, SDLK_UP},
    {Key::Down, SDLK_DOWN},   {Key::F1, SDLK_F1},         {Key::F2, SDLK_F2},         {Key::F3, SDLK_F3},
    {Key::F4, SDLK_F4},       {Key::F5, SDLK_F5},         {Key::F6, SDLK_F6},         {Key::F7, SDLK_F7},
    {Key::F8, SDLK_F8},       {Key::F9, SDLK_F9},         {Key::F10, SDLK_F10},       {Key::F11, SDLK_F11},
    {Key::F12, SDLK_F12},
};

// The keypad's Enter is folded into Return before the table is searched, so ToSdl(Key::Return)
// gives the main key. Keys outside the table become Key::None, and Translate still passes those
// on.
Key FromSdl(SDL_Keycode code) {
    if (code == SDLK_KP_ENTER) return Key::Return;
    for (const KeyPair& k : kKeys)
        if (k.sdl == code) return k.key;
    return Key::None;
}

SDL_Keycode ToSdl(Key key) {
    for (const KeyPair& k : kKeys)
        if (k.key == key) return k.sdl;
    return SDLK_UNKNOWN;
}

// A null driver name, which SDL returns when no video driver is running, counts as not a fallback.
bool IsFallbackDriver(const char* driver) {
    const std::string_view d = driver ? driver : "";
    return d == "offscreen" || d == "dummy";
}

// An empty SDL_VIDEODRIVER counts as not set. SkipUnreachableWayland sets an SDL hint and leaves
// the environment alone, so this keeps telling the user's own choice apart from the narrowed list.
bool DriverAskedFor() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

/// Without a runtime folder no Wayland compositor can be reached, yet probing for one makes the Wayland
/// client library print an error line of its own on stderr. Leave Wayland out of the drivers tried then.
void SkipUnreachableWayland() {
    if (DriverAskedFor() || EnvSet("XDG_RUNTIME_DIR") || EnvSet("WAYLAND_SOCKET")) return;
    // An absolute path in WAYLAND_DISPLAY names the socket directly and needs no runtime folder,
    // so Wayland stays in the list.
    if (const char* display = std::getenv("WAYLAND_DISPLAY"); display && *display == '/') return;
    // Joins the other drivers in SDL's own order, which is the order they are tried in: x11,
    // wayland, KMSDRM becomes "x11,KMSDRM". The hint works only if it is set before the video
    // subsystem starts, so both callers run this first.
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "wayland") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Only differences between two readings mean anything, as the clock's starting point is
// unspecified. Being steady, it does not jump when the system time is changed.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Holds what one window owns. Window, context and renderer are all set after a successful Open and
// all null after a failed one, which is what the null checks in the methods rely on.
struct GameWindow::Impl {
    World& world;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    std::unique_ptr<GlRenderer> renderer;
    InputFeed feed;
    FramePacer pacer;
    std::uint64_t frames = 0;
    bool quit = false;
    bool wasMinimized = false;
    // Gives RenderStats something to refer to while there is no renderer.
    GlRenderer::Stats noStats;

    explicit Impl(World& w) : world(w), feed(w) {}

    ~Impl() { Close(); }

    // Releases in the reverse order of Open and clears each handle, so it can run after a partly
    // failed Open and again from the destructor. The context is made current first because the
    // renderer's GL deletions act on the current context.
    void Close() {
        if (context) SDL_GL_MakeCurrent(window, context);
        renderer.reset(); // its GL objects go while the context still exists
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        // SDL counts subsystem starts, so this gives back just the one start made by Open, and
        // only if that start succeeded.
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }

    // Window size is in points and drawable size in pixels; on a high-density screen a 540 × 960
    // window may have a 1080 × 1920 drawable. The feed needs both to convert between them. The
    // world's screen is kept at 1 × 1 or more, so a collapsed window does not hand it a zero size
    // to divide by.
    void UpdateSizes() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        feed.SetSizes({ww, wh}, {dw, dh});
        world.Screen().width = std::max(dw, 1);
        world.Screen().height = std::max(dh, 1);
    }

    void Translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            feed.Handle(WindowEvent::Of(WindowEventKind::Quit));
            break;
        // Mobile systems report the move to the background as application events, which are
        // handled like minimising and restoring a window.
        case SDL_APP_WILLENTERBACKGROUND:
            feed.Handle(WindowEvent::Of(WindowEventKind::Minimized));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            feed.Handle(WindowEvent::Of(WindowEventKind::Restored));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                feed.Handle(WindowEvent::Of(WindowEventKind::Quit));
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                feed.Handle(WindowEvent::Of(WindowEventKind::Minimized));
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                // SDL also sends these for a window that was not minimised, such as when it is
                // first shown or is maximised from its normal size, so Restored goes on only if
                // the feed is in the minimised state.
                if (feed.Minimized()) feed.Handle(WindowEvent::Of(WindowEventKind::Restored));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                feed.Handle(WindowEvent::Of(WindowEventKind::FocusLost));
                break;
            // SDL sends this for every change of size, including those the program makes itself;
            // SDL_WINDOWEVENT_RESIZED covers only changes from outside, so handling both would
            // report one resize twice.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                feed.Handle(WindowEvent::Of(WindowEventKind::Resized));
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as touches; the mouse copies the system makes of them are left out.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            feed.Handle(WindowEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseDown
                                                                         : WindowEventKind::MouseUp,
                                           {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            feed.Handle(WindowEvent::Mouse(WindowEventKind::MouseMove,
                                           {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const WindowEventKind kind = e.type == SDL_FINGERDOWN ? WindowEventKind::TouchDown
                                         : e.type == SDL_FINGERUP ? WindowEventKind::TouchUp
                                                                  : WindowEventKind::TouchMove;
            // SDL gives finger positions as fractions of the window, 0 to 1 from the top left,
            // unlike the mouse's window points. They are passed on unscaled, and the finger id
            // tells simultaneous touches apart.
            feed.Handle(WindowEvent::Touch(kind, {e.tfinger.x, e.tfinger.y}, e.tfinger.fingerId));
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat of a held key is dropped, so one physical press gives one KeyDown.
            if (!e.key.repeat) feed.Handle(WindowEvent::KeyEvent(WindowEventKind::KeyDown, FromSdl(e.key.keysym.sym)));
            break;
        case SDL_KEYUP:
            feed.Handle(WindowEvent::KeyEvent(WindowEventKind::KeyUp, FromSdl(e.key.keysym.sym)));
            break;
        default:
            break;
        }
    }

    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e);
    }

    // Draws with a time step of 0 and reads the pixels back without swapping, so the picture is
    // not presented in the window. Sizes are read again first because the window may have changed
    // since the last frame. Null before a successful Open.
    std::shared_ptr<Texture> Redraw() {
        if (!window || !renderer) return nullptr;
        WorldScope scope(world);
        SDL_GL_MakeCurrent(window, context);
        UpdateSizes();
        const Vec2Int size = feed.DrawableSize();
        renderer->Draw(world, size, 0);
        return renderer->ReadPixels(size);
    }
};

GameWindow::GameWindow(World& world) : mImpl(std::make_unique<Impl>(world)) {}

GameWindow::~GameWindow() = default;

// Starts the video subsystem just to look, then stops it again. If it is already running the
// answer is true at once, without looking at the driver or the screens.
bool GameWindow::HasDisplay(std::string* why) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool ok = SDL_GetNumVideoDisplays() > 0;
    if (!ok && why) *why = "the video system found no screen";
    // SDL may start an invisible driver when no real one works, and that driver can report a
    // screen too, so the screen count alone is not enough. The driver's name is copied into `why`
    // before the subsystem stops.
    if (ok && IsFallbackDriver(driver) && !DriverAskedFor()) {
        ok = false;
        if (why)
            *why = std::string("no display to open a window on (only the invisible '") + driver +
                   "' video driver started)";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

bool GameWindow::Open(const WindowOptions& options, std::string* error) {
    Impl& m = *mImpl;
    // Logs, hands over the reason and undoes whatever Open had done so far. Callers build the
    // message before the call, so SDL's error text is taken before Close makes further SDL calls
    // that could replace it.
    auto fail = [&](std::string why) {
        LogError("window: {0}", why);
        if (error) *error = std::move(why);
        m.Close();
        return false;
    };
    // A second call on an open window succeeds and ignores the new options.
    if (m.window) return true;
    m.options = options;
    m.pacer = FramePacer(options.maxFrameSeconds);
    // Clears a RequestQuit made before opening, which would otherwise end the run on its first
    // frame.
    m.quit = false;

    // Touches are fed as touches; without this the system would also send a mouse copy of each.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("the video system did not start: ") + SDL_GetError());
    // Set as soon as the start succeeds, so that each later failure stops the subsystem again
    // through Close.
    m.videoStarted = true;
    if (IsFallbackDriver(SDL_GetCurrentVideoDriver()) && !DriverAskedFor())
        return fail("there is no display (use `velmora autoplay`, or run under Xvfb)");

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With ALLOW_HIGHDPI the drawable can have more pixels than the window has points, which is
    // why UpdateSizes asks for both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::clamp(options.width, WindowOptions::MIN_SIDE, WindowOptions::MAX_SIDE),
                                std::clamp(options.height, WindowOptions::MIN_SIDE, WindowOptions::MAX_SIDE), flags);
    if (!m.window) return fail(std::string("the window could not be made: ") + SDL_GetError());
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(m.window, m.context);
    SDL_GL_SetSwapInterval(0); // the frame pacer holds the rate

    m.renderer = std::make_unique<GlRenderer>();
    std::string why;
    if (!m.renderer->Init(options.fontPath, &why, options.multisamples)) return fail(why);

    // Input first: the HUD's pointer routing reads it in the same frame.
    m.world.Ensure<Input>();
    // A player closes ads with the close button; the headless viewer's auto-close is not for a window.
    if (LocalAdService* ads = Services::Of(m.world).LocalAds()) ads->Settings().autoClose = false;
    m.UpdateSizes();
    return true;
}

bool GameWindow::IsOpen() const { return mImpl->window != nullptr; }

// Every path that returns true expects another call. A quit found while reading events returns
// before the step, so that last frame is neither drawn nor counted.
bool GameWindow::RunFrame() {
    Impl& m = *mImpl;
    if (!m.window || m.quit) return false;
    WorldScope scope(m.world);
    SDL_GL_MakeCurrent(m.window, m.context);

    const int target = m.world.GetClock().targetFrameRate;
    float delta = m.pacer.BeginFrame(SteadySeconds(), target);
    m.Pump();
    if (m.feed.QuitRequested()) m.quit = true;
    if (m.quit) return false;
    if (m.feed.Minimized()) {
        // Nothing to show and the game is paused: sleep on the system's queue and start the clock afresh.
        m.wasMinimized = true;
        // With a null event pointer SDL leaves the waiting event in the queue, where the next
        // frame's Pump reads it. An event such as a restore ends the wait early; otherwise the
        // loop comes round after the time limit to check again.
        SDL_WaitEventTimeout(nullptr, MINIMIZED_WAIT_MS);
        return true;
    }
    if (m.wasMinimized) {
        m.wasMinimized = false;
        // A new pacer treats the next frame as its first: at a target of 60 the world gets 1/60 s
        // instead of the time spent waiting, and the schedule of due times starts from now.
        m.pacer = FramePacer(m.options.maxFrameSeconds);
        delta = m.pacer.BeginFrame(SteadySeconds(), target);
    }

    // Sizes come before Sync and Step, so input and world both work with this frame's window size.
    m.UpdateSizes();
    m.feed.Sync();
    // Services may be installed anew after the window opened; a player always closes ads by hand.
    if (LocalAdService* ads = Services::Of(m.world).LocalAds()) ads->Settings().autoClose = false;
    m.world.Step(delta);
    // The renderer gets the delta the world's clock holds after the step, not the real one passed
    // to Step.
    m.renderer->Draw(m.world, m.feed.DrawableSize(), m.world.GetClock().deltaTime);
    SDL_GL_SwapWindow(m.window);
    ++m.frames;

    // The target is read again because the step may have changed it. At 60 frames a second, a
    // first frame whose work took 5 ms sleeps about 11.7 ms of its 16.7 ms.
    const double sleep = m.pacer.SleepBeforeNext(SteadySeconds(), m.world.GetClock().targetFrameRate);
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    // A RequestQuit made during the step ends the run here, after that frame has been shown.
    return !m.quit;
}

int GameWindow::Run() {
    while (RunFrame()) {
    }
    return 0;
}

void GameWindow::RequestQuit() { mImpl->quit = true; }

std::shared_ptr<Texture> GameWindow::ReadScreen() { return mImpl->Redraw(); }

bool GameWindow::CaptureScreen(const std::filesystem::path& path) {
    const auto pixels = mImpl->Redraw();
    if (!pixels) {
        LogError("screenshot {0}: the window is not open", path.string());
        return false;
    }
    std::string why;
    if (!ScreenCapture::WritePng(*pixels, path, &why)) {
        LogError("screenshot: {0}", why);
        return false;
    }
    return true;
}

// Does nothing while the window is not open. The event is only queued, so its effect shows when
// the next RunFrame pumps the queue.
void GameWindow::Post(const WindowEvent& event) {
    Impl& m = *mImpl;
    if (!m.window) return;
    SDL_Event e;
    // Fields not set below stay 0, and Translate depends on that: a zero `which` is not the touch
    // mouse and a zero `repeat` is a first press, so neither event is dropped.
    std::memset(&e, 0, sizeof e);
    const Uint32 id = SDL_GetWindowID(m.window);
    auto windowEvent = [&](Uint8 what) {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
    };
    switch (event.kind) {
    case WindowEventKind::MouseDown:
    case WindowEventKind::MouseUp:
        e.type = event.kind == WindowEventKind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = event.kind == WindowEventKind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        // lround takes halves away from zero, so 10.5 becomes 11.
        e.button.x = static_cast<Sint32>(std::lround(event.position.x));
        e.button.y = static_cast<Sint32>(std::lround(event.position.y));
        break;
    case WindowEventKind::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = static_cast<Sint32>(std::lround(event.position.x));
        e.motion.y = static_cast<Sint32>(std::lround(event.position.y));
        break;
    case WindowEventKind::TouchDown:
    case WindowEventKind::TouchMove:
    case WindowEventKind::TouchUp:
        e.type = event.kind == WindowEventKind::TouchDown ? SDL_FINGERDOWN
                 : event.kind == WindowEventKind::TouchUp ? SDL_FINGERUP
                                                          : SDL_FINGERMOTION;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = event.finger;
        // Touch positions stay fractions of the window, as SDL reports them, and are not rounded.
        e.tfinger.x = event.position.x;
        e.tfinger.y = event.position.y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = id;
        break;
    case WindowEventKind::KeyDown:
    case WindowEventKind::KeyUp:
        e.type = event.kind == WindowEventKind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = event.kind == WindowEventKind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        // A key outside the table goes out as SDLK_UNKNOWN and comes back from FromSdl as
        // Key::None.
        e.key.keysym.sym = ToSdl(event.key);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        break;
    case WindowEventKind::Minimized:
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        break;
    case WindowEventKind::Restored:
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        break;
    case WindowEventKind::FocusLost:
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
    case WindowEventKind::Resized:
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        break;
    case WindowEventKind::Quit:
        e.type = SDL_QUIT;
        break;
    }
    // SDL returns 0 when an event filter drops the event and a negative number on failure; only
    // the failure is logged.
    if (SDL_PushEvent(&e) < 0) LogError("window: an event could not be queued: {0}", SDL_GetError());
}

Vec2 GameWindow::ScreenToWindowPoint(Vec2 screen) const { return mImpl->feed.ScreenToMouse(screen); }

int GameWindow::Multisamples() const { return mImpl->renderer ? mImpl->renderer->Multisamples() : 0; }
// The size last given to the feed by UpdateSizes, so a resize shows here after the next frame or
// redraw. WindowSize asks SDL directly instead.
Vec2Int GameWindow::DrawableSize() const { return mImpl->feed.DrawableSize(); }

Vec2Int GameWindow::WindowSize() const {
    int w = 0, h = 0;
    if (mImpl->window) SDL_GetWindowSize(mImpl->window, &w, &h);
    return {w, h};
}

std::uint64_t GameWindow::FramesRun() const { return mImpl->frames; }

const GlRenderer::Stats& GameWindow::RenderStats() const {
    return mImpl->renderer ? mImpl->renderer->LastStats() : mImpl->noStats;
}

} // namespace Platform
