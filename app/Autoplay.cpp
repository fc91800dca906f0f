#include "app/Autoplay.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>

#include "bot/Bot.h"
#include "bot/HeadlessPointerDriver.h"
#include "bot/PlayerWorld.h"
#include "bot/Simulation.h"
#include "bot/Stats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

void AddAutoplayOptions(CLI::App& command, AutoplayOptions& options) {
    command.add_option("--levels", options.levels, "Levels to play")->check(CLI::PositiveNumber);
    command.add_option("--policy", options.policy, "perfect, casual or spender");
    command.add_option("--seed", options.seed, "Seed of the bot and the world");
    command.add_option("--ads", options.adSettings,
                       "Settings file of the local ad network (JSON); with it the bot watches rewarded videos");
    command.add_flag("--log", options.echoLog, "Echo the game's log while the bot plays");
    command.add_flag("--trace", options.trace, "Log every gesture of the bot (shown with --log)");
    command.add_option("--audio", options.audio, "Where the sound goes: silent or wav:FILE (the whole run's mix)")
        ->check([](const std::string& spec) -> std::string {
            if (spec == "silent" || (spec.rfind("wav:", 0) == 0 && spec.size() > 4)) return {};
            return "expected silent or wav:FILE";
        });
    command.add_flag("--rss", options.rss, "Print the resident size every 100 levels and after the last");
}

std::optional<long> ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return std::nullopt;
}

bool LevelSceneHasFlow() {
    Platform::WorldOptions wo;
    wo.echoLog = false;
    Platform::World world(wo);
    Platform::WorldScope scope(world);
    if (!world.Scenes().LoadBuildList() || world.Scenes().BuildList().empty()) return false;
    if (!world.Scenes().LoadNow(world.Scenes().BuildList().front())) return false;
    return Orin::Velmora::HasLevelFlow(world);
}

int RunAutoplay(const std::filesystem::path& dataDir, const AutoplayOptions& options) {
    using namespace Orin::Velmora;
    const std::optional<BotPolicy> policy = ParseBotPolicy(options.policy);
    if (!policy) std::fprintf(stderr, "Unknown policy \"%s\": playing perfect.\n", options.policy.c_str());
    std::unique_ptr<Platform::World> world = MakePlayerWorld(
        {.dataDir = dataDir, .seed = options.seed, .adSettings = options.adSettings, .echoLog = options.echoLog});
    if (!world) {
        std::fprintf(stderr, "The level scene does not load.\n");
        return 1;
    }
    if (!HasLevelFlow(*world)) {
        std::fprintf(stderr, "The level scene has no level flow (GameLoopManager): nothing to play.\n");
        return 1;
    }
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(*world);
    audio.SetOutput(Platform::OutputFromSpec(options.audio));
    HeadlessPointerDriver driver(*world);
    Bot bot(*world, driver, policy.value_or(BotPolicy::Perfect), options.seed,
            {.levels = options.levels, .watchAds = !options.adSettings.empty(), .trace = options.trace});
    bot.onLevel = [&options](const LevelResult& r) {
        std::printf("%s\n", LevelLine(r).c_str());
        if (options.rss && (r.level % 100 == 0 || r.level == options.levels))
            if (const std::optional<long> kb = ResidentKilobytes())
                std::printf("resident after level %d: %ld kB\n", r.level, *kb);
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
    const LevelResult last = results.empty() ? LevelResult{} : results.back();
    std::printf("%zu of %d levels completed (%s), %d stars, money $%d, stage %d, garage rank %d, gauge %d, %.0f s "
                "of play\n",
                results.size(), options.levels, std::string(BotPolicyName(policy.value_or(BotPolicy::Perfect))).c_str(),
                stars, last.money, results.empty() ? 0 : last.stage + 1, last.garageRank, last.gauge,
                static_cast<double>(frames) * Platform::FIXED_STEP_SECONDS);
    if (!ok) std::printf("Gave up: %s\n", bot.FailReason().c_str());
    return ok ? 0 : 1;
}
