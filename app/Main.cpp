// The velmora executable: plays the game in a window, or headless where there is no display; shows and
// resets the saved profile.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Showcase.h"
#include "app/Simulate.h"
#include "app/Window.h"
#include "app/WindowBot.h"
#include "game/flow/ProfileStore.h"
#include "platform/core/LogText.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"
#include "platform/store/DataDir.h"
#include "platform/store/SaveStore.h"
#include "platform/store/WriterLock.h"

namespace {

struct RunOptions {
    int frames = 300;
    bool dev = false;
};

// Walks the tree depth first, parent before children. The empty string printed with width depth *
// 2 makes the indent: depth 3 gives six blanks.
void PrintTree(const Platform::SceneObject& o, int depth) {
    std::printf("%*s- %s%s (%zu components)\n", depth * 2, "", o.Name().c_str(), o.ActiveSelf() ? "" : " [inactive]",
                o.ComponentCount());
    for (std::size_t i = 0; i < o.ChildCount(); ++i) PrintTree(*o.Child(i), depth + 1);
}

/// The world of one player: save store and services in the data folder, the first scene of the build loaded.
bool PrepareWorld(Platform::World& world, const std::filesystem::path& dataDir, const Platform::LocalAdSettings& ads,
                  bool windowed) {
    Platform::WorldScope scope(world);
    world.SetService(std::make_unique<Platform::SaveStore>(dataDir));
    Platform::ServiceSettings settings;
    settings.dataDir = dataDir;
    settings.ads = ads;
    // In a window the player closes ads and links open in the desktop's browser.
    settings.ads.autoClose = !windowed;
    settings.browser.openOnDesktop = windowed;
    Platform::Services::Install(world, settings);
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return false;
    world.Boot();
    return world.Scenes().LoadNow(world.Scenes().BuildList().front());
}

int RunHeadless(const std::filesystem::path& dataDir, const RunOptions& options, const Platform::LocalAdSettings& ads) {
    std::optional<Platform::WriterLock> writer;
    if (const int refused = ClaimDataDir(dataDir, writer)) return refused;
    Platform::WorldOptions wo;
    wo.developerMode = options.dev;
    Platform::World world(wo);
    if (!PrepareWorld(world, dataDir, ads, false)) return 1;
    Platform::WorldScope scope(world);
    std::printf("Loaded scene %s: %zu objects and components\n", world.Scenes().ActiveName().c_str(),
                world.ObjectCount());
    for (const auto& root : world.Roots()) PrintTree(*root, 1);
    for (int i = 0; i < options.frames; ++i) world.Step();
    std::printf("Ran %d frames headless (%.1f s of game time, target %d fps)\n", options.frames, world.GetClock().time,
                world.GetClock().targetFrameRate);
    return 0;
}

/// `velmora play` where no window can open: what its options ask for, headless, or one line saying why not.
/// The player's save is played on only when the bot was asked for with a number of levels.
int RunPlayWithoutDisplay(const std::filesystem::path& dataDir, const std::string& why, const RunOptions& options,
                          bool framesGiven, const WindowBotOptions& bot, const Platform::LocalAdSettings& ads) {
    const std::string reason = Platform::LogSafe(why);
    if (!bot.shotsDir.empty()) {
        std::fprintf(stderr,
                     "velmora play: no display here (%s): pictures (--shots) need a window; "
                     "scripts/screenshots runs one under Xvfb\n",
                     reason.c_str());
        return 1;
    }
    if (!bot.policy.empty()) {
        if (bot.levels <= 0) {
            std::fprintf(stderr,
                         "velmora play: no display here (%s): the bot plays headless only the levels it is "
                         "given (--levels N)\n",
                         reason.c_str());
            return 1;
        }
        if (framesGiven) {
            std::fprintf(stderr, "velmora play: --frames runs the level scene without the bot; give --bot or "
                                 "--frames, not both\n");
            return EXIT_USAGE;
        }
        std::printf("No display here (%s): the bot plays %d level(s) headless.\n", reason.c_str(), bot.levels);
        AutoplayOptions autoplay;
        autoplay.levels = bot.levels;
        autoplay.policy = bot.policy;
        autoplay.seed = bot.seed;
        autoplay.watchAds = bot.watchAds;
        autoplay.vehicle = bot.vehicle;
        return RunAutoplay(dataDir, autoplay, ads);
    }
    if (framesGiven) {
        std::printf("No display here (%s): running the level scene headless for %d frames.\n", reason.c_str(),
                    options.frames);
        return RunHeadless(dataDir, options, ads);
    }
    std::fprintf(stderr,
                 "velmora play: no display here (%s); `velmora play --bot POLICY --levels N` or "
                 "`velmora autoplay` plays headless\n",
                 reason.c_str());
    return 1;
}

int RunPlay(const std::filesystem::path& dataDir, const RunOptions& options, bool framesGiven,
            const Platform::WindowOptions& window, const WindowBotOptions& bot, const Platform::LocalAdSettings& ads) {
    std::string why;
    if (!HasDisplay(&why)) return RunPlayWithoutDisplay(dataDir, why, options, framesGiven, bot, ads);
    std::optional<Platform::WriterLock> writer;
    if (const int refused = ClaimDataDir(dataDir, writer)) return refused;
    Platform::WorldOptions wo;
    wo.developerMode = options.dev;
    Platform::World world(wo);
    if (!PrepareWorld(world, dataDir, ads, true)) return 1;
    return RunWindowed(world, window, bot);
}

int ShowProfile(const std::filesystem::path& dataDir) {
    const std::optional<std::string> json = Orin::Velmora::ShowStoredProfile(dataDir);
    if (!json) return 1;
    std::printf("%s\n", json->c_str());
    return 0;
}

/// One writer per data folder: a second game, autoplay or reset there would save over the first one's
/// progress, so it stops before opening the store. 0 when this process may write (the lock is then held
/// by `lock` until the command returns), else the exit status.
int ResetProfile(const std::filesystem::path& dataDir, bool yes) {
    if (!yes) {
        std::printf("Delete the saved profile in %s? Money, stage and unlocks will be lost. [y/N] ",
                    dataDir.string().c_str());
        std::fflush(stdout);
        std::string answer;
        if (!std::getline(std::cin, answer) || (answer != "y" && answer != "Y" && answer != "yes")) {
            std::printf("Nothing deleted.\n");
            return 1;
        }
    }
    std::optional<Platform::WriterLock> writer;
    if (const int refused = ClaimDataDir(dataDir, writer)) return refused;
    Platform::SaveStore store(dataDir);
    if (!Orin::Velmora::DeleteProfile(store)) return 1;
    std::printf("Profile deleted.\n");
    return 0;
}

void AddRunOptions(CLI::App& command, RunOptions& options) {
    command.add_flag("--dev", options.dev, "Developer mode: the debugging keys and the screenshot command act");
}

/// Where the data folder came from, for the line that refuses it.
std::string DataDirSource(const std::string& option) {
    if (!option.empty()) return "--data-dir";
    const char* env = std::getenv("VELMORA_DATA_DIR");
    return env && *env ? "VELMORA_DATA_DIR" : "the default data folder";
}

/// A command line that cannot be carried out (CLI11's messages) gets one line and EXIT_USAGE; help is
/// printed as asked.
int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::fprintf(stderr, "velmora: %s (velmora --help lists the commands and options)\n",
                     Platform::LogSafe(e.what()).c_str());
        return EXIT_USAGE;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Velmora: pick a car, stretch it into a limousine, fit parts, paint it and sell it."};
    app.require_subcommand(0, 1);
    std::string dataDirOption;
    AddDataDirOption(app, dataDirOption);

    RunOptions options;
    AdOptions ads;
    Platform::WindowOptions window;
    CLI::App* play = app.add_subcommand("play", "Play in a window (without a display: what --bot or --frames ask)");
    AddRunOptions(*play, options);
    AddWindowOptions(*play, window);
    WindowBotOptions bot;
    AddWindowBotOptions(*play, bot);
    play->add_option("--frames", options.frames, "Without a display: run the level scene headless this many frames")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    CLI::App* headless = app.add_subcommand("headless", "Run the level scene headless and print what it does");
    AddRunOptions(*headless, options);
    headless->add_option("--frames", options.frames, "Frames to run")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));

    AutoplayOptions autoplayOptions;
    CLI::App* autoplay = app.add_subcommand("autoplay", "The bot plays levels headless against the saved profile");
    AddAutoplayOptions(*autoplay, autoplayOptions);
    SimulateCommandOptions simulateOptions;
    CLI::App* simulate = app.add_subcommand("simulate", "Many bot players in parallel: level table, summary, chart");
    AddSimulateOptions(*simulate, simulateOptions);
    ShowcaseOptions showcaseOptions;
    CLI::App* showcase = AddShowcaseCommand(app, showcaseOptions);
    // Every command that plays takes the ad network's settings; those where the bot plays, its watching.
    AddAdOptions(*play, ads, true);
    AddAdOptions(*headless, ads, false);
    AddAdOptions(*autoplay, ads, true);
    AddAdOptions(*simulate, ads, true);

    CLI::App* profile = app.add_subcommand("profile", "Show or reset the saved profile");
    profile->require_subcommand(1);
    CLI::App* show = profile->add_subcommand("show", "Print the stored profile as one JSON object");
    CLI::App* reset = profile->add_subcommand("reset", "Delete the stored profile (asks first)");
    bool yes = false;
    reset->add_flag("--yes", yes, "Delete without asking");
    // Users write the folder after the command as often as before it.
    for (CLI::App* command : {play, headless, autoplay, profile, show, reset})
        AddDataDirOption(*command, dataDirOption);
    if (const int status = ParseCommandLine(app, argc, argv); status >= 0) return status;

    // Everything the command line names is checked before anything is played or written.
    const std::optional<Platform::LocalAdSettings> adSettings = ResolveAdSettings(ads);
    if (!adSettings) return EXIT_USAGE;
    bot.watchAds = ads.watch;
    autoplayOptions.watchAds = ads.watch;
    simulateOptions.watchAds = ads.watch;
    if (simulate->parsed()) return RunSimulate(simulateOptions, *adSettings);
    if (showcase->parsed()) return RunShowcase(showcaseOptions, dataDirOption);

    const std::filesystem::path dataDir =
        dataDirOption.empty() ? Platform::DefaultDataDir() : std::filesystem::path(dataDirOption);
    // Made only once a command is about to write there: showing, or a play refused, leaves no folder behind.
    if (std::string whyNot; !Platform::PrepareDataDir(dataDir, false, whyNot)) {
        std::fprintf(stderr, "velmora: cannot use the data folder (%s): %s\n", DataDirSource(dataDirOption).c_str(),
                     whyNot.c_str());
        return EXIT_USAGE;
    }
    try {
        if (show->parsed()) return ShowProfile(dataDir);
        if (reset->parsed()) return ResetProfile(dataDir, yes);
        if (headless->parsed()) return RunHeadless(dataDir, options, *adSettings);
        if (autoplay->parsed()) return RunAutoplay(dataDir, autoplayOptions, *adSettings);
        return RunPlay(dataDir, options, play->count("--frames") > 0, window, bot, *adSettings);
    } catch (const std::filesystem::filesystem_error& e) {
        // The checks above should leave nothing to land here; a path that changed under us still gets one line.
        std::fprintf(stderr, "velmora: %s\n", Platform::LogSafe(e.what()).c_str());
        return EXIT_USAGE;
    }
}
