/*
 * Plays the bot through a number of levels without a window, on the save data in a given folder,
 * and turns the outcome into text and an exit status. RunAutoplay drives the run: policy, folder
 * lock, world, sound output and bot are set up in that order, and each refusal returns before the
 * next step starts. While the bot plays, its level callback prints one line per result; afterwards
 * the sound output is finished, the results are summed and ReportSaves decides whether the saving
 * counts as a success. LevelSceneHasFlow answers its question in a world of its own and shares
 * nothing with a run.
 */
#include "app/Autoplay.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "bot/Simulation.h"
#include "bot/Stats.h"
#include "game/flow/UserManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Enum.h"
#include "platform/core/LogText.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"

// CLI11 keeps references to the fields, so `options` must live until the command line has been
// parsed. There is no switch here for `watchAds` or `vehicle`; they keep their defaults unless the
// caller sets them.
void AddAutoplayOptions(CLI::App& command, AutoplayOptions& options) {
    command.add_option("--levels", options.levels, "Levels to play")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    command.add_option("--policy", options.policy, "perfect, casual or spender")->check(PolicyName());
    command.add_option("--seed", options.seed, "Seed of the bot and the world")->check(SeedNumber());
    command.add_flag("--log", options.echoLog, "Echo the game's log while the bot plays");
    command.add_flag("--trace", options.trace, "Log every gesture of the bot (shown with --log)");
    command.add_option("--audio", options.audio, "Where the sound goes: silent or wav:FILE (the whole run's mix)")
        ->check([](const std::string& spec) -> std::string {
            // An empty string tells CLI11 that the value is accepted. The size test refuses a bare
            // "wav:", which is exactly four characters and names no file; "wav:a" passes.
            if (spec == "silent" || (spec.rfind("wav:", 0) == 0 && spec.size() > 4)) return {};
            return "expected silent or wav:FILE";
        });
    command.add_flag("--rss", options.rss, "Print the resident size every 100 levels and after the last");
}

std::optional<long> ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    // Cutting six characters removes "VmRSS:"; std::stol then skips the blanks and stops at the
    // unit, so "VmRSS:   5120 kB" gives 5120. If the file did not open, the first getline fails
    // and the result is empty.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return std::nullopt;
}

bool LevelSceneHasFlow() {
    Platform::WorldOptions wo;
    wo.echoLog = false;
    Platform::World world(wo);
    Platform::WorldScope scope(world);
    // The order of the tests matters: front() on an empty build list would be undefined, so
    // emptiness is ruled out before the first scene is loaded.
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return false;
    if (!world.Scenes().LoadNow(world.Scenes().BuildList().front())) return false;
    return Orin::Velmora::HasLevelFlow(world);
}

bool ReportSaves(Platform::World& world) {
    const Platform::SaveStore* store = world.Service<Platform::SaveStore>();
    // The path goes through LogSafe once here because both the warnings and the error below print
    // it.
    const std::string file = store ? Platform::LogSafe(store->FilePath().string()) : std::string("the save file");
    if (store)
        for (const std::filesystem::path& aside : store->MovedAside())
            std::fprintf(stderr,
                         "velmora: warning: %s could not be read; it was moved to %s and play started from a new "
                         "profile\n",
                         file.c_str(), Platform::LogSafe(aside.string()).c_str());
    // A run that reached no save point, or whose save points all wrote, is a success without a
    // message.
    const Orin::Velmora::SavePointCount* saves = world.Service<Orin::Velmora::SavePointCount>();
    if (!saves || saves->failed == 0) return true;
    // With 3 written and 2 failed this is 5: the warning says "2 of 5" and the result is still
    // true. With 0 written and 5 failed the result is false.
    const int all = saves->written + saves->failed;
    if (saves->written == 0) {
        std::fprintf(stderr,
                     "velmora: nothing was saved: none of the %d save point(s) could write %s (--log says why)\n", all,
                     file.c_str());
        return false;
    }
    std::fprintf(stderr, "velmora: warning: %d of %d save points could not write %s (--log says why)\n", saves->failed,
                 all, file.c_str());
    return true;
}

int RunAutoplay(const std::filesystem::path& dataDir, const AutoplayOptions& options,
                const Platform::LocalAdSettings& ads) {
    using namespace Orin::Velmora;
    // The command line was checked; a policy from elsewhere that is not known is a caller's fault.
    const std::optional<BotPolicy> policy = ParseBotPolicy(options.policy);
    if (!policy) {
        std::fprintf(stderr, "velmora: no policy \"%s\" (perfect, casual or spender)\n",
                     Platform::LogSafe(options.policy).c_str());
        return EXIT_USAGE;
    }
    // Declared before the world, so it is destroyed after it: the folder stays locked until the
    // world is gone, on the early returns too.
    std::optional<Platform::WriterLock> writer;
    // A nonzero status from ClaimDataDir is passed on unchanged, its message already printed.
    if (const int refused = ClaimDataDir(dataDir, writer)) return refused;
    std::unique_ptr<Platform::World> world =
        MakePlayerWorld({.dataDir = dataDir, .seed = options.seed, .adSettings = ads, .echoLog = options.echoLog});
    if (!world) {
        std::fprintf(stderr, "The level scene does not load.\n");
        return 1;
    }
    if (!HasLevelFlow(*world)) {
        std::fprintf(stderr, "The level scene has no level flow (GameLoopManager): nothing to play.\n");
        return 1;
    }
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(*world);
    // Set before the bot plays, so the chosen output is in place from its first level.
    audio.SetOutput(Platform::OutputFromSpec(options.audio));
    // The bot is built on this driver and the world, so both are declared ahead of it and outlive
    // it.
    HeadlessPointerDriver driver(*world);
    Bot bot(*world, driver, *policy, options.seed,
            {.levels = options.levels, .watchAds = options.watchAds, .trace = options.trace});
    // Unlike an unknown policy, an unknown vehicle name does not stop the run; it costs one
    // warning and the choice stays with the policy.
    if (!options.vehicle.empty()) {
        if (const std::optional<CarType> type = Platform::EnumFromName<CarType>(options.vehicle))
            bot.PreferVehicle(*type);
        else
            std::fprintf(stderr, "velmora: warning: no vehicle \"%s\"; the policy chooses\n",
                         Platform::LogSafe(options.vehicle).c_str());
    }
    bot.onLevel = [&options](const LevelResult& r) {
        std::printf("%s\n", LevelLine(r).c_str());
        // With 250 levels asked for, the results numbered 100, 200 and 250 are followed by a
        // memory line. Where the size cannot be read, the line is left out.
        if (options.rss && (r.level % 100 == 0 || r.level == options.levels))
            if (const std::optional<long> kb = ResidentKilobytes())
                std::printf("resident after level %d: %ld kB\n", r.level, *kb);
        // Output to a pipe or a file is buffered in blocks; flushing here makes each level visible
        // as soon as it is done.
        std::fflush(stdout);
    };
    const bool ok = RunBot(*world, bot);
    if (!audio.Finish()) {
        std::fprintf(stderr, "The sound file could not be written (%s).\n", options.audio.c_str());
        return 1;
    }
    const auto& results = bot.Results();
    int stars = 0;
    std::int64_t frames = 0;
    for (const LevelResult& r : results) {
        stars += r.stars;
        frames += r.frames;
    }
    // back() on an empty vector is undefined, so a run without a single result reports a default
    // LevelResult.
    const LevelResult last = results.empty() ? LevelResult{} : results.back();
    // The stage is counted from 0 inside and from 1 in print: 4 shows as 5, and 0 means that no
    // level was completed. Play time is frames times the fixed step, so it is game time, not the
    // time the process took.
    std::printf("%zu of %d levels completed (%s), %d stars, money $%d, stage %d, garage rank %d, gauge %d, %.0f s "
                "of play\n",
                results.size(), options.levels, std::string(BotPolicyName(*policy)).c_str(), stars, last.money,
                results.empty() ? 0 : last.stage + 1, last.garageRank, last.gauge,
                static_cast<double>(frames) * Platform::FIXED_STEP_SECONDS);
    if (!ok) std::printf("Gave up: %s\n", bot.FailReason().c_str());
    // Flushed before ReportSaves writes to stderr, so the totals come first when both streams end
    // up in the same place.
    std::fflush(stdout);
    // Called on its own line rather than inside the condition, so the save warnings appear even
    // when the bot gave up.
    const bool saved = ReportSaves(*world);
    return ok && saved ? 0 : 1;
}
