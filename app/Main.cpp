// The velmora executable: plays the game in a window, or headless where there is no display.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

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
    CLI11_PARSE(app, argc, argv);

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
