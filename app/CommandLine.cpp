/*
 * Holds the option checks and setup steps that several commands share. The validators only judge
 * the text and return a message, empty when it is accepted; CLI11 converts the value for the bound
 * variable itself. After parsing, ResolveAdSettings turns the ad options into settings, and
 * ClaimDataDir prepares and locks the folder just before a command writes there.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "bot/BotPolicy.h"
#include "platform/core/Format.h"
#include "platform/core/LogText.h"
#include "platform/store/DataDir.h"

namespace {

// std::from_chars takes no leading blanks or plus sign, and no minus for an unsigned T. A number
// too large for T comes back as an error instead of wrapping.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The end test refuses trailing text: "12x" parses as 12 but stops one character short of
    // `last`.
    return !text.empty() && error == std::errc() && end == last;
}

} // namespace

CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            std::int64_t value = 0;
            if (ParseWhole(text, value) && value >= min && value <= max) return {};
            return Platform::Format("must be a whole number from {0} to {1}, not \"{2}\"", min, max,
                                    Platform::LogSafe(text));
        },
        Platform::Format("{0}..{1}", min, max));
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            if (ParseWhole(text, value)) return {};
            return Platform::Format("must be a whole number from 0 to {0}, not \"{1}\"",
                                    std::to_string(std::numeric_limits<std::uint64_t>::max()), Platform::LogSafe(text));
        },
        "SEED");
}

CLI::Validator PolicyName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The same parser that RunAutoplay uses, so a name accepted here is also known there.
            if (Orin::Velmora::ParseBotPolicy(text)) return {};
            return Platform::Format("no policy \"{0}\" (perfect, casual or spender)", Platform::LogSafe(text));
        },
        "POLICY");
}

void AddDataDirOption(CLI::App& command, std::string& dataDir) {
    command.add_option("--data-dir", dataDir,
                       "Folder of the save file and service logs (default: the player's data folder)");
}

int ClaimDataDir(const std::filesystem::path& dataDir, std::optional<Platform::WriterLock>& writer) {
    std::string whyNot;
    if (!Platform::PrepareDataDir(dataDir, true, whyNot)) {
        std::fprintf(stderr, "velmora: cannot use the data folder: %s\n", whyNot.c_str());
        return EXIT_USAGE;
    }
    // Built inside the caller's optional, so the lock outlasts this function and is released with
    // the caller's variable.
    writer.emplace(dataDir);
    if (writer->GetState() != Platform::WriterLock::State::Taken) return 0;
    std::fprintf(stderr, "velmora: another velmora process is using the data folder %s; not starting\n",
                 Platform::LogSafe(dataDir.string()).c_str());
    return EXIT_IN_USE;
}

void AddAdOptions(CLI::App& command, AdOptions& options, bool watchSwitch) {
    if (watchSwitch) command.add_flag("--ads", options.watch, "The bot watches the rewarded videos offered");
    command.add_option("--ad-settings", options.settingsFile, "Settings file of the local ad network (JSON)");
    // The target is a vector, so `--ad a=1 --ad b=2` collects both in the order given.
    command.add_option("--ad", options.overrides, "One setting of the local ad network, e.g. --ad fillRate=0.5")
        ->type_name("KEY=VALUE");
}

std::optional<Platform::LocalAdSettings> ResolveAdSettings(const AdOptions& options) {
    Platform::LocalAdSettings settings;
    if (!options.settingsFile.empty()) {
        std::optional<Platform::LocalAdSettings> loaded = Platform::LocalAdSettings::Load(options.settingsFile);
        if (!loaded) return std::nullopt;
        settings = *loaded;
    }
    // Applied on top of the file's values, or of the defaults when no file was named; the first
    // refused override gives up the whole result.
    for (const std::string& o : options.overrides)
        if (!settings.ApplyOverride(o)) return std::nullopt;
    return settings;
}
