/*
 * Fills the local ad network's settings from a JSON file or from single name=value texts. Both
 * routes look names up in one table of numeric fields and store through the same range check, so a
 * file and an override accept the same names and limits. Load starts from default settings and
 * tolerates bad entries: each is logged and skipped while the rest still apply. ApplyOverride
 * changes the object it is called on, and reports a refused assignment by returning false with
 * nothing changed.
 */
#include "platform/sdk/LocalAdSettings.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"

namespace Platform {

namespace {

// Ties a key to the member it sets and the inclusive range it accepts. A new numeric setting needs
// only a row in the table below.
struct NumberField {
    const char* name;
    double LocalAdSettings::*member;
    double min;
    double max;
};

// Marks a field with no practical maximum, which SetNumber then words as "at least". It is finite,
// so an infinite value still fails the range check.
constexpr double NO_LIMIT = 1e9;
constexpr NumberField NUMBER_FIELDS[] = {
    {"fillRate", &LocalAdSettings::fillRate, 0.0, 1.0},
    {"loadSeconds", &LocalAdSettings::loadSeconds, 0.0, NO_LIMIT},
    {"displayFailureRate", &LocalAdSettings::displayFailureRate, 0.0, 1.0},
    {"earlyCloseRate", &LocalAdSettings::earlyCloseRate, 0.0, 1.0},
    {"onScreenSeconds", &LocalAdSettings::onScreenSeconds, 0.01, NO_LIMIT},
};
// Kept out of the table because it is a 64-bit whole number: passing through a double would round
// some values above 2^53.
constexpr const char* SEED_FIELD = "seed";
/// A settings file is a handful of numbers; anything near this size was named by mistake.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

std::string KnownKeys() {
    std::string keys;
    for (const NumberField& f : NUMBER_FIELDS) keys += std::string(f.name) + ", ";
    return keys + SEED_FIELD;
}

const NumberField* FindField(std::string_view name) {
    for (const NumberField& f : NUMBER_FIELDS)
        if (name == f.name) return &f;
    return nullptr;
}

/// Stores `value` in the field `name`; on failure logs what is wrong at `where` and, when the value is
/// dropped and play goes on, what is kept instead.
bool SetNumber(LocalAdSettings& settings, const NumberField& field, double value, std::string_view where, bool keeps) {
    // Written as a negated "in range" test so that NaN, for which every comparison is false, is
    // refused too.
    if (!(value >= field.min && value <= field.max)) {
        const std::string range =
            field.max >= NO_LIMIT ? Format("at least {0}", field.min) : Format("{0} to {1}", field.min, field.max);
        const std::string kept = keeps ? Format("; keeping {0}", settings.*field.member) : std::string();
        LogError("{0}: {1} = {2} is out of range ({3}){4}", where, field.name, value, range, kept);
        return false;
    }
    settings.*field.member = value;
    return true;
}

} // namespace

std::optional<LocalAdSettings> LocalAdSettings::Load(const std::filesystem::path& file) {
    const std::string where = LogSafe(file.string());
    const FileText read = ReadRegularFile(file, MAX_FILE_BYTES);
    if (!read.Ok()) {
        if (read.status == ReadStatus::TooLarge)
            LogError("{0}: the ad settings file is larger than {1} bytes", where, MAX_FILE_BYTES);
        else
            LogError("{0}: the ad settings file is {1}", where, Describe(read.status));
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested below.
    const nlohmann::json doc = nlohmann::json::parse(read.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        LogError("{0}: the ad settings are not a JSON object", where);
        return std::nullopt;
    }
    LocalAdSettings settings;
    for (const auto& [key, value] : doc.items()) {
        if (key == SEED_FIELD) {
            // Holds only for non-negative integer literals: 7 passes, while -7 and 7.0 are
            // refused.
            if (value.is_number_unsigned())
                settings.seed = value.get<std::uint64_t>();
            else
                LogError("{0}: seed must be a whole number of at least 0; the world's seed is used", where);
        } else if (const NumberField* field = FindField(key)) {
            if (value.is_number())
                SetNumber(settings, *field, value.get<double>(), where, true);
            else
                LogError("{0}: {1} must be a number; keeping {2}", where, field->name, settings.*field->member);
        } else {
            LogError("{0}: unknown ad setting \"{1}\" ignored (known: {2})", where, LogSafe(key), KnownKeys());
        }
    }
    return settings;
}

bool LocalAdSettings::ApplyOverride(std::string_view assignment) {
    const std::string where = Format("ad setting override \"{0}\"", LogSafe(assignment));
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        LogError("{0}: expected name=value", where);
        return false;
    }
    // Splits at the first '=', so "fillRate=0.5" gives "fillRate" and "0.5".
    const std::string_view name = assignment.substr(0, eq);
    const std::string_view text = assignment.substr(eq + 1);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (name == SEED_FIELD) {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // Parsing stops at the first character that does not fit, so "12x" yields 12 without an
        // error; comparing `end` with `last` refuses such leftovers.
        if (error != std::errc() || end != last || text.empty()) {
            LogError("{0}: seed must be a whole number of at least 0", where);
            return false;
        }
        seed = value;
        return true;
    }
    const NumberField* field = FindField(name);
    if (!field) {
        LogError("{0}: unknown ad setting \"{1}\" (known: {2})", where, LogSafe(name), KnownKeys());
        return false;
    }
    double value = 0;
    // This also accepts "nan" and "inf"; the range check in SetNumber turns them away.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || text.empty()) {
        LogError("{0}: {1} must be a number", where, field->name);
        return false;
    }
    return SetNumber(*this, *field, value, where, false);
}

} // namespace Platform
