// The velmora executable: plays the game in a window, or headless where there is no display; shows and
// resets the saved profile.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Autoplay.h"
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
    std::string adSettings;
    std::vector<std::string> adOverrides;
};

void PrintTree(const Platform::SceneObject& o, int depth) {
    std::printf("%*s- %s%s (%zu components)\n", depth * 2, "", o.Name().c_str(), o.ActiveSelf() ? "" : " [inactive]",
                o.ComponentCount());
    for (std::size_t i = 0; i < o.ChildCount(); ++i) PrintTree(*o.Child(i), depth + 1);
}

/// The world of one player: save store and services in the data folder, the first scene of the build loaded.
bool PrepareWorld(Platform::World& world, const std::filesystem::path& dataDir, const RunOptions& options,
                  bool windowed) {
    Platform::WorldScope scope(world);
    world.SetService(std::make_unique<Platform::SaveStore>(dataDir));
    Platform::ServiceSettings settings;
    settings.dataDir = dataDir;
    if (!options.adSettings.empty()) settings.ads = Platform::LocalAdSettings::Load(options.adSettings);
    for (const std::string& o : options.adOverrides) settings.ads.ApplyOverride(o);
    // In a window the player closes ads and links open in the desktop's browser.
    settings.ads.autoClose = !windowed;
    settings.browser.openOnDesktop = windowed;
    Platform::Services::Install(world, settings);
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return false;
    world.Boot();
    return world.Scenes().LoadNow(world.Scenes().BuildList().front());
}

int RunHeadless(const std::filesystem::path& dataDir, const RunOptions& options) {
    Platform::WorldOptions wo;
    wo.developerMode = options.dev;
    Platform::World world(wo);
    if (!PrepareWorld(world, dataDir, options, false)) return 1;
    Platform::WorldScope scope(world);
    std::printf("Loaded scene %s: %zu objects and components\n", world.Scenes().ActiveName().c_str(),
                world.ObjectCount());
    for (const auto& root : world.Roots()) PrintTree(*root, 1);
    for (int i = 0; i < options.frames; ++i) world.Step();
    std::printf("Ran %d frames headless (%.1f s of game time, target %d fps)\n", options.frames, world.GetClock().time,
                world.GetClock().targetFrameRate);
    return 0;
}

int RunPlay(const std::filesystem::path& dataDir, const RunOptions& options, const Platform::WindowOptions& window,
            const WindowBotOptions& bot) {
    if (!HasDisplay()) {
        if (LevelSceneHasFlow()) {
            std::printf("No display here: the bot plays instead (`velmora autoplay`).\n");
            return RunAutoplay(dataDir, AutoplayOptions{});
        }
        std::printf(
            "No display here: running the level headless instead (`velmora autoplay` plays without a window).\n");
        return RunHeadless(dataDir, options);
    }
    Platform::WorldOptions wo;
    wo.developerMode = options.dev;
    Platform::World world(wo);
    if (!PrepareWorld(world, dataDir, options, true)) return 1;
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
int TakeDataDirLock(const std::filesystem::path& dataDir, std::optional<Platform::WriterLock>& lock) {
    lock.emplace(dataDir);
    if (lock->GetState() != Platform::WriterLock::State::Taken) return 0;
    std::fprintf(stderr, "velmora: another velmora process is using the data folder %s; not starting\n",
                 Platform::LogSafe(dataDir.string()).c_str());
    return 3;
}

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
    Platform::SaveStore store(dataDir);
    if (!Orin::Velmora::DeleteProfile(store)) return 1;
    std::printf("Profile deleted.\n");
    return 0;
}

void AddRunOptions(CLI::App& command, RunOptions& options) {
    command.add_flag("--dev", options.dev, "Developer mode: the debugging keys and the screenshot command act");
    command.add_option("--ads", options.adSettings, "Settings file of the local ad network (JSON)");
    command.add_option("--ad", options.adOverrides, "One ad setting, e.g. --ad fillRate=0.5 (repeatable)");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Velmora: pick a car, stretch it into a limousine, fit parts, paint it and sell it."};
    app.require_subcommand(0, 1);
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption,
                   "Folder of the save file and service logs (default: the player's data folder)");

    RunOptions options;
    Platform::WindowOptions window;
    CLI::App* play = app.add_subcommand("play", "Play in a window (headless where there is no display)");
    AddRunOptions(*play, options);
    AddWindowOptions(*play, window);
    WindowBotOptions bot;
    AddWindowBotOptions(*play, bot);
    play->add_option("--frames", options.frames, "Frames to run when there is no display");
    CLI::App* headless = app.add_subcommand("headless", "Run the level scene headless and print what it does");
    AddRunOptions(*headless, options);
    headless->add_option("--frames", options.frames, "Frames to run");

    AutoplayOptions autoplayOptions;
    CLI::App* autoplay = app.add_subcommand("autoplay", "The bot plays levels headless against the saved profile");
    AddAutoplayOptions(*autoplay, autoplayOptions);
    SimulateCommandOptions simulateOptions;
    CLI::App* simulate = app.add_subcommand("simulate", "Many bot players in parallel: level table, summary, chart");
    AddSimulateOptions(*simulate, simulateOptions);

    CLI::App* profile = app.add_subcommand("profile", "Show or reset the saved profile");
    profile->require_subcommand(1);
    CLI::App* show = profile->add_subcommand("show", "Print the stored profile as one JSON object");
    CLI::App* reset = profile->add_subcommand("reset", "Delete the stored profile (asks first)");
    bool yes = false;
    reset->add_flag("--yes", yes, "Delete without asking");
    CLI11_PARSE(app, argc, argv);

    const std::filesystem::path dataDir =
        dataDirOption.empty() ? Platform::DefaultDataDir() : std::filesystem::path(dataDirOption);
    if (show->parsed()) return ShowProfile(dataDir);
    if (simulate->parsed()) return RunSimulate(simulateOptions); // Each player's folder is locked on its own.
    std::optional<Platform::WriterLock> writer;
    if (int refused = TakeDataDirLock(dataDir, writer)) return refused;
    if (reset->parsed()) return ResetProfile(dataDir, yes);
    if (headless->parsed()) return RunHeadless(dataDir, options);
    if (autoplay->parsed()) return RunAutoplay(dataDir, autoplayOptions);
    return RunPlay(dataDir, options, window, bot);
}
