// What the commands of `velmora` share on the command line: the data folder, the local ad network's
// settings and the bot's watching of ads, and checks of numbers and names that say in one readable line what
// is allowed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/sdk/LocalAdSettings.h"
#include "platform/store/WriterLock.h"

/// Exit status of a command line that cannot be carried out as written (a bad option, a data folder or a
/// file that cannot be used). Nothing has been played or written when it is returned.
inline constexpr int EXIT_USAGE = 2;
/// Another process writes to the data folder.
inline constexpr int EXIT_IN_USE = 3;

/// A whole number from `min` to `max`, in decimal digits (a leading minus for negative bounds); anything
/// else is refused with the range in the message.
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max);
/// A seed: a whole number from 0 to 2^64 - 1, refused rather than wrapped when out of range.
CLI::Validator SeedNumber();
/// A policy of the bot: perfect, casual or spender.
CLI::Validator PolicyName();

/// Adds `--data-dir DIR` to `command` (every command takes it, before or after the command's name).
void AddDataDirOption(CLI::App& command, std::string& dataDir);
/// Just before a command writes to the data folder: makes it when it is missing and takes its writer lock,
/// held for as long as `writer` lives. 0 when the command may go on; otherwise one line on stderr and the exit
/// status: EXIT_USAGE when the folder cannot be made, EXIT_IN_USE when another process writes there.
int ClaimDataDir(const std::filesystem::path& dataDir, std::optional<Platform::WriterLock>& writer);

struct AdOptions {
    /// The bot watches the rewarded videos offered.
    bool watch = false;
    /// Settings file of the local ad network; empty: its defaults.
    std::string settingsFile;
    /// "name=value" settings applied after the file, in order.
    std::vector<std::string> overrides;
};

/// Adds `--ad-settings FILE` and `--ad key=value` to `command`, and with `watchSwitch` the `--ads` switch.
void AddAdOptions(CLI::App& command, AdOptions& options, bool watchSwitch);
/// The settings the options ask for; nothing, after one error line, when the file cannot be used or an
/// override is refused.
std::optional<Platform::LocalAdSettings> ResolveAdSettings(const AdOptions& options);
