// The page's game: the same world as `velmora play` (save store and services in the data folder, the
// first scene of the build), in the browser's canvas. The address may ask for the bot:
// `?bot=perfect&levels=N&seed=S[&vehicle=TYPE][&ads=1]` lets it play N levels through touch events (choosing
// TYPE whenever it is owned or affordable, watching the rewarded videos offered with ads=1); each finished
// level prints `velmora: level <n> stage <s> money <m>` to the console. The data folder is kept in IndexedDB.
//
// main() returns once the page's frames run; everything the frames use lives for the page's life.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/Bot.h"
#include "bot/BotPolicy.h"
#include "bot/PointerDriver.h"
#include "game/flow/ProfileStore.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Enum.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/gl/AdOverlay.h"
#include "platform/sdk/LocalAdService.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/web/PersistedFolder.h"
#include "platform/web/TouchInjector.h"
#include "platform/web/WebServices.h"
#include "platform/web/WebWindow.h"

namespace {

using namespace Orin::Velmora;

struct PageOptions {
    std::string bot;
    int levels = 1;
    std::uint64_t seed = 1;
    std::string vehicle;
    bool ads = false;
};

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

PageOptions ParseOptions(int argc, char** argv) {
    PageOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        bool ok = true;
        if (name == "--bot")
            options.bot = value;
        else if (name == "--levels")
            ok = ParseNumber(value, options.levels) && options.levels > 0;
        else if (name == "--seed")
            ok = ParseNumber(value, options.seed);
        else if (name == "--vehicle")
            options.vehicle = value;
        else if (name == "--ads" && (value == "0" || value == "1"))
            options.ads = value == "1";
        else
            ok = false;
        if (!ok)
            Platform::LogError("page: {0}={1} is not understood; left out", Platform::LogSafe(name.substr(2)),
                               Platform::LogSafe(value));
    }
    if (options.levels <= 0) options.levels = 1;
    return options;
}

class TouchPointerDriver : public PointerDriver {
public:
    explicit TouchPointerDriver(Platform::WebWindow& window) : mTouch(window) {}
    void Press(Platform::Vec2 screen) override {
        mTouch.Press(screen);
        mHeld = true;
    }
    void Move(Platform::Vec2 screen) override { mTouch.Move(screen); }
    void Release(Platform::Vec2 screen) override {
        mTouch.Release(screen);
        mHeld = false;
    }
    /// A finger is on the screen.
    bool Held() const { return mHeld; }

private:
    Platform::TouchInjector mTouch;
    bool mHeld = false;
};

/// Frame figures for the page's measurements: all frames, and those while the bot sprays paint (its finger
/// down in the colour step).
struct FrameStats {
    std::uint64_t frames = 0;
    std::uint64_t sprayFrames = 0;
    double sprayMs = 0;
    /// Every spraying frame's time: the median is the figure, steadier than the mean against a stalled frame.
    std::vector<double> sprayFrameMs;
    double worstSprayMs = 0;
    /// The whole colour step (camera pan, palette or spray tool).
    std::uint64_t colourFrames = 0;
    double colourMs = 0;
    double lastFrame = -1;
};

struct Page {
    std::unique_ptr<Platform::World> world;
    std::unique_ptr<Platform::WebWindow> window;
    std::unique_ptr<Platform::PersistedFolder> folder;
    std::unique_ptr<TouchPointerDriver> driver;
    std::unique_ptr<Bot> bot;
    FrameStats stats;
    bool adCloseHeld = false;
    Bot::Phase phase = Bot::Phase::Waiting;
    std::string answer;
};

/// The bot's finger is down with the spray tool out (taps on a palette do not count).
bool Spraying(const Page& page) {
    if (!page.bot || !page.driver || page.bot->CurrentPhase() != Bot::Phase::Painting || !page.driver->Held())
        return false;
    Platform::WorldScope scope(*page.world);
    const ColorChangeableSprayMode* spray = ColorChangeableSprayMode::Inst();
    return spray && spray->currentPaintState() == ColorChangeableSprayMode::PaintState::PaintingMode;
}

Page& ThePage() {
    static Page page;
    return page;
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Presses and releases the close button of a finished full-screen ad; true while an ad is up (the bot
/// waits, as a player would).
bool HandleAd(Page& page) {
    const Platform::LocalAdService* ads = Platform::Services::Of(*page.world).LocalAds();
    const Platform::OnScreenAd* ad = ads && ads->OnScreen() ? &*ads->OnScreen() : nullptr;
    if (!ad) {
        page.adCloseHeld = false;
        return false;
    }
    if (!ad->finished) return true;
    const Platform::Vec2Int size = page.window->DrawableSize();
    const Platform::UiRect close = Platform::AdOverlay::LayoutFor(*ad, size.x, size.y).closeButton;
    const Platform::Vec2 centre = (close.min + close.max) * 0.5f;
    if (page.adCloseHeld)
        page.driver->Release(centre);
    else
        page.driver->Press(centre);
    page.adCloseHeld = !page.adCloseHeld;
    return true;
}

bool PrepareWorld(Page& page) {
    Platform::WorldOptions wo;
    page.world = std::make_unique<Platform::World>(wo);
    Platform::World& world = *page.world;
    Platform::WorldScope scope(world);
    const std::filesystem::path dataDir = Platform::PersistedFolder::MOUNT;
    world.SetService(std::make_unique<Platform::SaveStore>(dataDir));
    Platform::ServiceSettings settings;
    settings.dataDir = dataDir;
    settings.ads.autoClose = false;
    settings.browser.openOnDesktop = false;
    Platform::Services::Install(world, settings);
    Platform::InstallWebServices(world);
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return false;
    world.Boot();
    if (!world.Scenes().LoadNow(world.Scenes().BuildList().front())) return false;
    page.folder = std::make_unique<Platform::PersistedFolder>(dataDir);
    return true;
}

void StartBot(Page& page, const PageOptions& options) {
    const std::optional<BotPolicy> policy = ParseBotPolicy(options.bot);
    if (!policy) {
        Platform::LogError("page: bot={0}: no such policy (perfect, casual, spender); the game is left to the player",
                           Platform::LogSafe(options.bot));
        return;
    }
    page.driver = std::make_unique<TouchPointerDriver>(*page.window);
    page.bot = std::make_unique<Bot>(*page.world, *page.driver, *policy, options.seed,
                                     BotOptions{.levels = options.levels, .watchAds = options.ads});
    if (!options.vehicle.empty()) {
        if (const std::optional<CarType> type = Platform::EnumFromName<CarType>(options.vehicle))
            page.bot->PreferVehicle(*type);
        else
            Platform::LogError("page: vehicle={0}: no such vehicle; the policy chooses",
                               Platform::LogSafe(options.vehicle));
    }
    page.bot->onLevel = [](const LevelResult& r) {
        std::printf("velmora: level %d stage %d money %d\n", r.level, r.stage, r.money);
        std::printf("velmora: vehicle %s\n", std::string(Platform::EnumName(r.vehicle)).c_str());
        std::fflush(stdout);
    };
    page.window->SetBeforeFrame([&page] {
        if (HandleAd(page)) return true;
        if (page.bot->Done()) {
            if (page.bot->Failed())
                std::printf("velmora: the bot gave up: %s\n", Platform::LogSafe(page.bot->FailReason()).c_str());
            std::printf("velmora: bot done after %zu level(s)\n", page.bot->Results().size());
            std::fflush(stdout);
            return false;
        }
        page.bot->Tick();
        if (page.bot->CurrentPhase() != page.phase) {
            page.phase = page.bot->CurrentPhase();
            std::printf("velmora: phase %s\n", std::string(Bot::PhaseName(page.phase)).c_str());
            std::fflush(stdout);
        }
        return true;
    });
}

} // namespace

extern "C" {

/// The stored profile as one JSON object, as `velmora profile show` prints it.
__attribute__((used)) const char* velmora_profile_json() {
    Page& page = ThePage();
    if (!page.world) return "{}";
    Platform::WorldScope scope(*page.world);
    const Platform::SaveStore* store = page.world->Service<Platform::SaveStore>();
    page.answer = store ? ProfileJson(*store) : ProfileJson(DefaultProfile(), 0);
    return page.answer.c_str();
}

/// 1 when every committed save has reached the browser's storage.
__attribute__((used)) int velmora_save_idle() {
    Page& page = ThePage();
    return page.folder && page.folder->Idle() ? 1 : 0;
}

/// What the game's sound reached: whether a device took it, samples queued on it and the loud ones among
/// them, the player's switch, and the plays of the part snap (the first sound of a level the bot makes).
__attribute__((used)) const char* velmora_audio_json() {
    Page& page = ThePage();
    if (!page.world) return "{}";
    Platform::WorldScope scope(*page.world);
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(*page.world);
    const Platform::DeviceFigures device = audio.Output().Device();
    const Platform::AudioSource* snap = audio.Find("Snap");
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "{\"device\":%s,\"muted\":%s,\"queued\":%llu,\"loud\":%llu,\"snaps\":%llu}",
                  audio.Output().Discards() ? "false" : "true", audio.Muted() ? "true" : "false",
                  static_cast<unsigned long long>(device.queued), static_cast<unsigned long long>(device.loud),
                  static_cast<unsigned long long>(snap ? snap->Plays() : 0));
    page.answer = buffer;
    return page.answer.c_str();
}

__attribute__((used)) const char* velmora_frame_stats() {
    Page& page = ThePage();
    const FrameStats& s = page.stats;
    const double mean = s.sprayFrames ? s.sprayMs / static_cast<double>(s.sprayFrames) : 0;
    const double colourMean = s.colourFrames ? s.colourMs / static_cast<double>(s.colourFrames) : 0;
    std::vector<double> sorted = s.sprayFrameMs;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double median = sorted.empty() ? 0 : *middle;
    const double first = page.window ? page.window->FirstFrameMs() : -1;
    const bool paused = page.world && Platform::Services::Of(*page.world).Lifecycle().Paused();
    const Platform::GlRenderer::Stats none;
    const Platform::GlRenderer::Stats& drawn = page.window ? page.window->RenderStats() : none;
    char buffer[512];
    std::snprintf(
        buffer, sizeof buffer,
        "{\"frames\":%llu,\"firstFrameMs\":%.1f,\"sprayFrames\":%llu,\"sprayMeanMs\":%.2f,\"sprayMedianMs\":%.2f,"
        "\"sprayWorstMs\":%.2f,\"meshDraws\":%zu,\"hudItems\":%zu,\"glyphs\":%zu,\"particles\":%zu,"
        "\"paused\":%s,\"phase\":\"%s\",\"spraying\":%s,\"colourFrames\":%llu,\"colourMeanMs\":%.2f}",
        static_cast<unsigned long long>(s.frames), first, static_cast<unsigned long long>(s.sprayFrames), mean, median,
        s.worstSprayMs, drawn.meshDraws, drawn.hudItems, drawn.glyphs, drawn.particles, paused ? "true" : "false",
        page.bot ? std::string(Bot::PhaseName(page.bot->CurrentPhase())).c_str() : "",
        Spraying(page) ? "true" : "false", static_cast<unsigned long long>(s.colourFrames), colourMean);
    page.answer = buffer;
    return page.answer.c_str();
}
}

int main(int argc, char** argv) {
    Page& page = ThePage();
    const PageOptions options = ParseOptions(argc, argv);
    if (!PrepareWorld(page)) {
        std::printf("velmora: the level scene does not load\n");
        return 1;
    }
    Platform::WorldScope scope(*page.world);
    page.window = std::make_unique<Platform::WebWindow>(*page.world);
    std::string why;
    if (!page.window->Open({}, &why)) {
        std::printf("velmora: the game cannot show here: %s\n", why.c_str());
        return 1;
    }
    // Heard through the page's Web Audio; without it (no output device) the game plays silently.
    Platform::AudioSystem::Of(*page.world).SetOutput(Platform::OpenDeviceOutput());
    if (!options.bot.empty()) StartBot(page, options);
    page.window->SetAfterFrame([&page] {
        page.folder->Watch();
        FrameStats& s = page.stats;
        const double now = NowMs();
        ++s.frames;
        const double ms = now - s.lastFrame;
        if (page.bot && page.bot->CurrentPhase() == Bot::Phase::Painting && s.lastFrame >= 0) {
            ++s.colourFrames;
            s.colourMs += ms;
        }
        if (Spraying(page) && s.lastFrame >= 0) {
            ++s.sprayFrames;
            s.sprayMs += ms;
            s.sprayFrameMs.push_back(ms);
            s.worstSprayMs = std::max(s.worstSprayMs, ms);
        }
        s.lastFrame = now;
    });
    page.window->Run();
    return 0;
}
