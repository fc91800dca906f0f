// The velmora executable: plays the game in a window, or headless where there is no display.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "game/flow/ProfileStore.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/store/DataDir.h"
#include "platform/store/SaveStore.h"

namespace {

struct HeadlessOptions {
    int frames = 300;
    bool dev = false;
};

void PrintTree(const Platform::SceneObject& o, int depth) {
    std::printf("%*s- %s%s (%zu components)\n", depth * 2, "", o.Name().c_str(), o.ActiveSelf() ? "" : " [inactive]",
                o.ComponentCount());
    for (std::size_t i = 0; i < o.ChildCount(); ++i) PrintTree(*o.Child(i), depth + 1);
}

int RunHeadless(const HeadlessOptions& options) {
    Platform::WorldOptions wo;
    wo.developerMode = options.dev;
    Platform::World world(wo);
    Platform::WorldScope scope(world);
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return 1;
    world.Boot();
    const std::string first = world.Scenes().BuildList().front();
    if (!world.Scenes().LoadNow(first)) return 1;
    std::printf("Loaded scene %s: %zu objects and components\n", first.c_str(), world.ObjectCount());
    for (const auto& root : world.Roots()) PrintTree(*root, 1);
    for (int i = 0; i < options.frames; ++i) world.Step();
    std::printf("Ran %d frames headless (%.1f s of game time, target %d fps)\n", options.frames, world.GetClock().time,
                world.GetClock().targetFrameRate);
    return 0;
}

int ShowProfile(const std::filesystem::path& dataDir) {
    // Showing must not create a save where there is none.
    if (!std::filesystem::exists(dataDir / Platform::SaveStore::FILE_NAME)) {
        std::printf("%s\n", Orin::Velmora::ProfileJson(Orin::Velmora::DefaultProfile(), 0).c_str());
        return 0;
    }
    Platform::SaveStore store(dataDir, {.readOnly = true});
    std::printf("%s\n", Orin::Velmora::ProfileJson(store).c_str());
    return 0;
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

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Velmora: pick a car, stretch it into a limousine, fit parts, paint it and sell it."};
    app.require_subcommand(0, 1);
    HeadlessOptions headless;
    CLI::App* play = app.add_subcommand("play", "Play in a window (headless where there is no display)");
    play->add_option("--frames", headless.frames, "Frames to run when headless");
    play->add_flag("--dev", headless.dev, "Developer mode: debugging keys and screenshots act");
    CLI::App* run = app.add_subcommand("headless", "Run the level scene headless and print what it does");
    run->add_option("--frames", headless.frames, "Frames to run");
    run->add_flag("--dev", headless.dev, "Developer mode");
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption,
                   "Folder of the save file and service logs (default: the player's data folder)");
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
    if (reset->parsed()) return ResetProfile(dataDir, yes);

    if (app.got_subcommand(run)) return RunHeadless(headless);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::printf("No display found: running the level headless instead (see `velmora headless --help`).\n");
    } else {
        std::printf("The window is not built yet: running the level headless instead.\n");
    }
    return RunHeadless(headless);
}
